#pragma once

// Shared by the database benchmarks: a SQLite file of n rows in the column kinds of a real screen
// statement, and the same rows on the PostgreSQL server named by ZEL_TEST_PG (tools/bench starts one).

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <string>

namespace dbbench {

// [Nro] long key, [Corto] short, [Largo] long, [Texto] text 30, [Numero] double, [Fecha] date.
inline QString createFile(const QTemporaryDir &dir, int rows)
{
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA synchronous = OFF; BEGIN;"
                 "CREATE TABLE [MOVIMI] ([Nro] INTEGER PRIMARY KEY, [Corto] SMALLINT, [Largo] INTEGER,"
                 " [Texto] VARCHAR(30), [Numero] DOUBLE, [Fecha] TIMESTAMP);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO [MOVIMI] VALUES (?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (int i = 1; i <= rows; ++i) {
        char text[64];
        char date[32];
        std::snprintf(text, sizeof text, "Movimiento de Peñarol %d", i);
        std::snprintf(date, sizeof date, "20%02d-%02d-%02d 00:00:00.000", 10 + i % 20, 1 + i % 12, 1 + i % 28);
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_int(insert, 2, i % 1000);
        sqlite3_bind_int(insert, 3, i * 7);
        sqlite3_bind_text(insert, 4, text, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 5, i * 1.25);
        sqlite3_bind_text(insert, 6, date, -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// The raw side's ODBC handles: one connection and one prepared statement, freed at the end.
struct RawStatement
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;

    RawStatement(const QString &connectionString, const char *sql)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        QByteArray cs = connectionString.toUtf8();
        SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR *>(cs.data()), SQL_NTS, nullptr, 0, nullptr,
                         SQL_DRIVER_NOPROMPT);
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        SQLPrepare(stmt, reinterpret_cast<SQLCHAR *>(const_cast<char *>(sql)), SQL_NTS);
    }
    ~RawStatement()
    {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;
};

// Runs one text on a connection of its own; false when the server refuses it.
inline bool execRaw(const QString &connectionString, const QString &sql)
{
    RawStatement raw(connectionString, "SELECT 1");
    const std::u16string text = sql.toStdU16String();
    const SQLRETURN rc = SQLExecDirectW(raw.stmt, reinterpret_cast<SQLWCHAR *>(const_cast<char16_t *>(text.c_str())),
                                        SQLINTEGER(text.size()));
    return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
}

// The psqlODBC options the launcher adds (app/connectionstring.h), so that both sides read as users do.
inline QString serverString()
{
    const QString server = qEnvironmentVariable("ZEL_TEST_PG");
    if (server.isEmpty())
        return {};
    return server + QStringLiteral(";UseDeclareFetch=0;BoolsAsChar=0;TextAsLongVarchar=0;MaxVarcharSize=4000;"
                                   "CommLog=0;Debug=0;");
}

// The rows of createFile in a schema of their own on the server; the connection string that reads
// them, or empty without a server. dropServerTable removes the schema.
inline QString createServerTable(int rows)
{
    const QString server = serverString();
    if (server.isEmpty())
        return {};
    const QString schema = QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid());
    const bool made = execRaw(
        server, QStringLiteral(
                    "DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1; "
                    "CREATE TABLE %1.\"MOVIMI\" (\"Nro\" INTEGER PRIMARY KEY, \"Corto\" SMALLINT, "
                    "\"Largo\" INTEGER, \"Texto\" VARCHAR(30), \"Numero\" DOUBLE PRECISION, \"Fecha\" TIMESTAMP(3)); "
                    "INSERT INTO %1.\"MOVIMI\" SELECT i, i %% 1000, i * 7, 'Movimiento de Peñarol ' || i, i * 1.25, "
                    "make_timestamp(2010 + i %% 20, 1 + i %% 12, 1 + i %% 28, 0, 0, 0) "
                    "FROM generate_series(1, %2) AS i; ANALYZE %1.\"MOVIMI\"")
                    .arg(schema)
                    .arg(rows)
                    .replace(QLatin1String("%%"), QLatin1String("%")));
    if (!made) {
        std::fprintf(stderr, "no se pudo preparar la tabla en el servidor PostgreSQL\n");
        return {};
    }
    return server + QStringLiteral("ConnSettings={SET search_path TO %1}").arg(schema);
}

inline void dropServerTable()
{
    const QString server = serverString();
    if (!server.isEmpty())
        execRaw(server,
                QStringLiteral("DROP SCHEMA IF EXISTS bench_%1 CASCADE").arg(QCoreApplication::applicationPid()));
}

} // namespace dbbench
