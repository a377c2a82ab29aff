/*
 * Looks a name up by its normalised key, first in the hash of own commands and then along the
 * standard list, and runs what it finds.
 */
#include "framework/commandtable.h"

CommandTable::CommandTable(QList<Command> standard) : m_standard(std::move(standard)) {}

void CommandTable::addOwn(const QString &name, Action run)
{
    m_own.insert(key(name), std::move(run));
}

bool CommandTable::hasOwn(const QString &name) const
{
    return m_own.contains(key(name));
}

bool CommandTable::dispatch(const QString &name) const
{
    const QString wanted = key(name);
    // A blank name matches nothing, even if a command was added under one.
    if (wanted.isEmpty())
        return false;
    const Command *found = nullptr;
    Action run;
    if (const auto own = m_own.constFind(wanted); own != m_own.constEnd()) {
        run = own.value();
    } else {
        // The list is searched in order, so the first of two standard commands with equal keys
        // wins.
        for (const Command &command : m_standard)
            if (key(command.name) == wanted) {
                found = &command;
                break;
            }
        if (!found)
            return false;
        run = found->run;
    }
    // A copy: the command may change the table (a screen registering its commands late).
    if (run)
        run();
    // A command with an empty action runs nothing but still counts as found.
    return true;
}

QStringList CommandTable::standardNames() const
{
    QStringList names;
    names.reserve(m_standard.size());
    for (const Command &command : m_standard)
        names << command.name;
    return names;
}
