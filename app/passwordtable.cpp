/*
 * Reads and replaces rows of CLAVES through fixed statements whose values are bound as parameters.
 * It neither opens a transaction nor catches an error, so both are left to the caller, who can
 * pass a caught error to isMissing() to tell an absent table from other failures.
 */
#include "app/passwordtable.h"

#include "db/command.h"
#include "db/error.h"

#include <QDateTime>

namespace passwordtable {

namespace {

const QString CountSql = QStringLiteral("SELECT COUNT(*) FROM [CLAVES]");
const QString HashSql = QStringLiteral("SELECT [ClavHas] FROM [CLAVES] WHERE [UsuaCod] = ?");
const QString DeleteSql = QStringLiteral("DELETE FROM [CLAVES] WHERE [UsuaCod] = ?");
const QString InsertSql = QStringLiteral("INSERT INTO [CLAVES] ([UsuaCod], [ClavHas], [ClavFec]) VALUES (?, ?, ?)");

} // namespace

qint64 count(db::Connection &connection)
{
    return db::Command::value(connection, CountSql).toLongLong();
}

QVariant hashOf(db::Connection &connection, int userCode)
{
    return db::Command::value(connection, HashSql, {userCode});
}

void replace(db::Connection &connection, int userCode, const QString &hash)
{
    // Deleting first serves a new user and an existing one alike: with no row yet, it removes
    // nothing. Between the two statements the user has no password, which is why both must belong
    // to one transaction.
    db::Command::exec(connection, DeleteSql, {userCode});
    db::Command::exec(connection, InsertSql, {userCode, hash, QDateTime::currentDateTime()});
}

bool isMissing(const db::Error &error)
{
    // 42S02: base table not found (SQL Server), 42P01: undefined table (PostgreSQL); the SQLite
    // driver only says it in words
    return error.sqlState() == QLatin1String("42S02") || error.sqlState() == QLatin1String("42P01") ||
           error.message().contains(QLatin1String("no such table"), Qt::CaseInsensitive);
}

} // namespace passwordtable
