#pragma once

#include "demo/demodatabase.h"
#include "tests/support/db/testdatabase.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

// The core and menu scripts of the demo, as one SQL text for a TestDatabase.
inline QString coreAndMenuScripts()
{
    QString sql;
    for (const auto &[name, text] : DemoDatabase::scripts())
        if (name.startsWith(QLatin1String("10_")) || name.startsWith(QLatin1String("20_")))
            sql += text + QLatin1Char('\n');
    if (sql.isEmpty())
        throw std::runtime_error("faltan los scripts de la base de demostración");
    return sql;
}

// Reads a SQLite file straight, past the code under test (the demo file of the launcher's own runs):
// every value as text, NULL as "<null>". A TestDatabase reads through rawQuery on either engine.
inline QList<QStringList> rawQuery(const QString &path, const QString &sql)
{
    return TestDatabase::rawSqliteQuery(path, sql);
}

inline QString rawValue(const QString &path, const QString &sql)
{
    const auto rows = rawQuery(path, sql);
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
}
