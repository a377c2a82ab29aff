/*
 * Keeps callables under a trimmed, lower-case key and runs them by name, turning an unknown name
 * or an exception into a reported text and a false result. Two hashes share that key: one holds
 * the callable, the other the name as it was written, which names() and the failure text show.
 * Both must be changed together.
 */
#include "services/programregistry.h"

#include <QDebug>

QString ProgramRegistry::normalised(const QString &name)
{
    return name.trimmed().toLower();
}

void ProgramRegistry::add(const QString &name, Program program)
{
    const QString key = normalised(name);
    // An empty function is refused here, so run() never calls a std::function that has no target.
    if (key.isEmpty() || !program)
        return;
    m_programs.insert(key, std::move(program));
    m_displayNames.insert(key, name.trimmed());
}

void ProgramRegistry::remove(const QString &name)
{
    m_programs.remove(normalised(name));
    m_displayNames.remove(normalised(name));
}

bool ProgramRegistry::contains(const QString &name) const
{
    return m_programs.contains(normalised(name));
}

QStringList ProgramRegistry::names() const
{
    QStringList list = m_displayNames.values();
    list.sort(Qt::CaseInsensitive);
    return list;
}

QString ProgramRegistry::unknownProgramText(const QString &name)
{
    return QStringLiteral("No existe el programa \"%1\"").arg(name.trimmed());
}

bool ProgramRegistry::run(const QString &name, Arguments &args)
{
    const auto it = m_programs.constFind(normalised(name));
    if (it == m_programs.constEnd()) {
        report(unknownProgramText(name));
        return false;
    }
    // A copy, so a program that re-registers itself while it runs does not pull the rug.
    const Program program = it.value();
    // Read before the call: the program may remove its own entry, which would leave the iterator
    // invalid.
    const QString shown = m_displayNames.value(it.key());
    QString failure;
    try {
        program(args);
        return true;
    } catch (const std::exception &e) {
        // the database layer's and the components' errors carry their Spanish message as UTF-8
        failure = QString::fromUtf8(e.what()).trimmed();
    } catch (...) {
    }
    // Also reached when the exception is not a std::exception, or its text is blank.
    if (failure.isEmpty())
        failure = QStringLiteral("Error inesperado del programa.");
    report(failedProgramText(shown, failure));
    return false;
}

void ProgramRegistry::report(const QString &text) const
{
    if (m_reporter)
        m_reporter(text);
    else
        qWarning().noquote() << text;
}

QString ProgramRegistry::failedProgramText(const QString &name, const QString &message)
{
    // One arg() call for both values, so a "%2" inside the name is not replaced by the message.
    return QStringLiteral("El programa \"%1\" se interrumpió por un error.\n%2").arg(name.trimmed(), message);
}

bool ProgramRegistry::run(const QString &name)
{
    Arguments none;
    return run(name, none);
}

void ProgramRegistry::setReporter(Reporter reporter)
{
    m_reporter = std::move(reporter);
}
