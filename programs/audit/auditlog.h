#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <deque>
#include <memory>
#include <vector>

namespace db {
class Command;
class Connection;
} // namespace db

// The audit trail as one list, newest first: the option runs (AUDITO) and the changes of rights
// (AUDPER) merged, read in blocks. Each table is read from where its last block ended (keyset on
// the date and the row number), so a block costs the same at the top and a million rows down, and
// a row whose timestamp equals its neighbour's is neither skipped nor read twice.
//
//     AuditLog log(connection, filter);
//     while (!log.atEnd())
//         for (const AuditLog::Entry &entry : log.nextBlock(200)) ...
//
// Throws db::Error when a read fails.
class AuditLog
{
public:
    struct Filter
    {
        int user = 0;          // who ran the option or changed the right; 0 any
        QString option;        // contained in the option's text; accents and case ignored
        QString workstation;   // the workstation's name starts with it; case ignored
        QDate from;            // first day, empty for no limit
        QDate to;              // last day, empty for no limit
    };

    enum class Source { OptionRun, RightChange };

    struct Entry
    {
        Source source = Source::OptionRun;
        int number = 0; // AudiNro or AuPeNro
        QDateTime when;
        int user = 0;
        QString userName;
        QString workstation;
        int branch = 0;
        QString what;     // the option's text as it was run, or the path of the option whose right changed
        int rightOf = 0;  // right changes: whose right
        QString rightOfName;
        bool granted = false;
    };

    AuditLog(db::Connection &connection, Filter filter);
    ~AuditLog();

    AuditLog(const AuditLog &) = delete;
    AuditLog &operator=(const AuditLog &) = delete;

    // The next `rows` entries (fewer only at the end).
    std::vector<Entry> nextBlock(int rows);
    bool atEnd() const;

    // Both texts with their accents taken off and in capitals, as the option filter compares them.
    static QString folded(const QString &text);
    // A LIKE pattern (escape '!') that every text holding `text` matches, whatever its accents and
    // case: the letters that take accents stand as one-character wildcards.
    static QString containsPattern(const QString &text);

    const Filter &filter() const { return m_filter; }

private:
    struct Cursor;

    void fill(Cursor &cursor, int rows);
    Entry entryOf(const Cursor &cursor, const QVariantList &row);
    QString optionPath(int menuCod, int menuOpt, const QString &name);

    db::Connection &m_db;
    Filter m_filter;
    QString m_foldedOption;
    std::unique_ptr<Cursor> m_runs;
    std::unique_ptr<Cursor> m_rights;
    std::unique_ptr<db::Command> m_parentRead;
    std::vector<std::pair<int, QString>> m_menuPaths; // menu code, path of the option that opens it
};
