#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// The application's programs, reachable by name. A name that comes from the database only ever
// selects one of the registered programs: an unknown name is reported, never executed or looked up
// anywhere else.
class ProgramRegistry
{
public:
    // Arguments pass by reference: a program may change them and the caller copies them back.
    using Arguments = QList<QVariant>;
    using Program = std::function<void(Arguments &)>;
    using Reporter = std::function<void(const QString &)>;

    // Names are compared ignoring case and surrounding blanks. Registering a name again replaces it.
    void add(const QString &name, Program program);
    void remove(const QString &name);
    bool contains(const QString &name) const;
    QStringList names() const;

    // Runs the program and returns true once it has finished; false (and a report) when no program
    // has that name, or when it failed: whatever it throws stops here, so the screen that ran it
    // goes on.
    bool run(const QString &name, Arguments &args);
    bool run(const QString &name);

    // Where unknown names are reported (the screens connect their error box); default: a warning.
    void setReporter(Reporter reporter);
    static QString unknownProgramText(const QString &name);
    static QString failedProgramText(const QString &name, const QString &message);

private:
    static QString normalised(const QString &name);
    void report(const QString &text) const;

    QHash<QString, Program> m_programs;
    QHash<QString, QString> m_displayNames;
    Reporter m_reporter;
};
