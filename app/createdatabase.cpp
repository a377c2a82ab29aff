/*
 * Creates the tables and demo data on a database that has none of them yet. The table names are
 * taken from the scripts themselves, and that one list serves the check before the run and the
 * count reported after it. run probes first and runs the scripts only when no table answered.
 */
#include "app/createdatabase.h"

#include "db/command.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/script.h"
#include "demo/demodatabase.h"

#include <QRegularExpression>

namespace createdatabase {

QStringList tablesOfScripts()
{
    // Matches bracketed names only: "CREATE TABLE [PUESTO]" yields PUESTO. A script that wrote a
    // table name without brackets would escape the check.
    static const QRegularExpression create(QStringLiteral(R"(\bCREATE\s+TABLE\s+\[([^\]]+)\])"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const auto &script : DemoDatabase::scripts())
        for (auto it = create.globalMatch(script.second); it.hasNext();)
            tables << it.next().captured(1);
    return tables;
}

QStringList existingTables(db::Connection &connection)
{
    // Probed one by one outside any transaction: on a server a failed statement spoils the
    // transaction it runs in.
    QStringList found;
    for (const QString &table : tablesOfScripts()) {
        try {
            // The condition is false for any row, so the query asks whether the table can be read,
            // not what it holds.
            db::Command::value(connection, QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE 1 = 0").arg(table));
            found << table;
        } catch (const db::Error &) {
        }
    }
    return found;
}

Outcome run(db::Connection &connection, QString &message)
{
    const QStringList there = existingTables(connection);
    if (!there.isEmpty()) {
        message = QStringLiteral("La base de datos ya tiene tablas de ZEL (%1): no se cambió nada.")
                      .arg(there.join(QLatin1String(", ")));
        return Outcome::AlreadyThere;
    }
    try {
        db::runScript(connection, DemoDatabase::scriptFor(connection.dialect()));
    } catch (const db::Error &e) {
        // The error is thrown again with a readable text but the same state, native code and
        // transience, so callers can still tell its cause.
        throw db::Error(
            QStringLiteral("No se pudo crear la base de datos; no quedó nada a medias.\n%1").arg(e.message()),
            e.sqlState(), e.nativeCode(), e.transience());
    }
    message = QStringLiteral("Base de datos creada: %1 tablas con los datos de demostración. "
                             "Defina la clave del supervisor con --crear-clave 1.")
                  .arg(tablesOfScripts().size());
    return Outcome::Created;
}

} // namespace createdatabase
