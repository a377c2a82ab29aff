/*
 * Keeps an ordered list of named fill steps and runs them over a connection, either on an existing
 * database or as the last stage of building a new file.
 */
#include "demo/generator.h"

#include "demo/demodatabase.h"
#include "db/error.h"
#include "db/transaction.h"

#include <QStringList>

void Generator::addStep(const QString &name, Step step)
{
    m_steps.emplace_back(name, std::move(step));
}

QStringList Generator::stepNames() const
{
    QStringList out;
    for (const auto &s : m_steps)
        out << s.first;
    return out;
}

void Generator::run(db::Connection &connection, const GeneratorSizes &sizes) const
{
    for (const auto &[name, step] : m_steps) {
        try {
            // When run() is called directly, steps committed before a failing one stay in the
            // database; under generate() the whole unfinished file is dropped.
            db::Transaction transaction(connection);
            step(connection, sizes);
            transaction.commit();
        } catch (const db::Error &e) {
            // Adds the step's name and keeps the SQL state and native code. Other exceptions, such
            // as the std::invalid_argument of generateMenu, pass through unchanged.
            throw db::Error(QStringLiteral("El generador «%1» falló.\n%2").arg(name, e.message()), e.sqlState(),
                            e.nativeCode());
        }
    }
}

void Generator::generate(const QString &path, const GeneratorSizes &sizes) const
{
    DemoDatabase::createFromScripts(path, DemoDatabase::scripts(),
                                    [&](db::Connection &connection) { run(connection, sizes); });
}
