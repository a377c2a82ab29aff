#pragma once

#include <QDate>
#include <QString>

class array;
namespace db {
class Connection;
}

// The dossier explorer's tree-building procedures over the demo schema. Each fills a tree row
// table: with `withRoot` the explored object is row 1 and what it holds hangs from it; without, only
// what it holds, at the top. Rows of expandable types carry nothing below them (they are loaded
// when opened); lines may carry their lots.
class DossierTrees
{
public:
    // Which parts of a voucher go into its tree.
    struct Parts
    {
        bool documents = true; // documents and the dossiers the voucher belongs to
        bool lines = true;     // lines (with their lots)
        bool deliveries = true;
        bool dueDates = true;
    };

    explicit DossierTrees(db::Connection &connection);

    // Shows progress on a large dossier, which the user may cancel: false then, with an empty table
    // for a full load, or for a partial one a single row keyed as the explorer's placeholder.
    bool dossier(const QString &type, long long number, bool withRoot, array &table, int &rowCount);
    void sale(const QString &type, long long number, bool withRoot, const Parts &parts, array &table, int &rowCount);
    void purchase(const QString &type, long long number, long long account, bool withRoot, const Parts &parts,
                  array &table, int &rowCount);
    void stock(const QString &type, long long number, bool withRoot, const Parts &parts, array &table, int &rowCount);
    void payment(const QString &type, long long number, bool withRoot, const Parts &parts, array &table, int &rowCount);
    void journalEntry(const QString &type, long long number, const QDate &date, const Parts &parts, array &table,
                      int &rowCount);
    void documentMovements(const QString &code, const QString &reference, long long number, array &table,
                           int &rowCount);

    // Node text of a voucher of one of the systems ("VEN", "COM", a code beginning with "ST",
    // "CYF", "CON"), and its key; an empty key for a system it does not know.
    QString voucherKey(const QString &system, const QString &type, long long number, long long account,
                       const QDate &date) const;
    QString voucherText(const QString &system, const QString &type, long long number, long long account,
                        const QDate &date);

private:
    class Rows;
    void dossiersOf(const QString &system, const QString &type, long long number, int parent, Rows &rows);
    void documentsOf(const QString &system, const QString &type, long long number, int parent, Rows &rows);

    db::Connection &m_db;
};
