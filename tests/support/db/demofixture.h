#pragma once

#include "demo/demodatabase.h"
#include "tests/support/db/testdatabase.h"

#include <QString>
#include <QStringList>
#include <sqlite3.h>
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
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        throw std::runtime_error("no se pudo abrir la base");
    }
    sqlite3_stmt *stmt = nullptr;
    QList<QStringList> rows;
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(handle);
        sqlite3_close(handle);
        throw std::runtime_error("SQL inválido: " + message);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
            row << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
        }
        rows << row;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return rows;
}

inline QString rawValue(const QString &path, const QString &sql)
{
    const auto rows = rawQuery(path, sql);
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
}
