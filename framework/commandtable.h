#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The menu commands a screen answers to: its own first, then the standard ones every screen shares,
// so an own command of a standard name takes its place. Names compare ignoring case and surrounding
// blanks.
class CommandTable
{
public:
    using Action = std::function<void()>;
    struct Command
    {
        QString name;
        Action run;
    };

    explicit CommandTable(QList<Command> standard = {});

    // Adds or replaces an own command.
    void addOwn(const QString &name, Action run);
    bool hasOwn(const QString &name) const;
    // Runs the first command of that name; whether there was one. A name neither own nor standard
    // is not an error: menu bars are shared, and a screen may not know every command on its bar.
    bool dispatch(const QString &name) const;
    QStringList standardNames() const;

private:
    static QString key(const QString &name) { return name.trimmed().toLower(); }

    QHash<QString, Action> m_own;
    QList<Command> m_standard;
};
