#pragma once

#include "db/connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class RawOdbc;

// A throw-away test database built from an SQL text, with a real ODBC connection on it:
//
//     TestDatabase fx(R"( CREATE TABLE [OPCION] (...); INSERT INTO [OPCION] VALUES (...); )");
//     db::Connection &conn = fx.connection();
//     EXPECT_EQ(fx.rawValue("SELECT COUNT(*) FROM [OPCION]"), "3");
//
// The engine comes from ZEL_TEST_ENGINE: unset or "sqlite", a SQLite file whose script runs through
// the sqlite3 library; "postgresql", a schema of its own on the server named by ZEL_TEST_PG (a
// connection string with server, port, database and credentials), dropped at the end. Scripts are
// written the SQLite way (brackets, SQLite's type words, BEFORE triggers that RAISE(ABORT, '...'),
// INSERT OR IGNORE), may use the demo's neutral type words (IDENTITY, DATETIME, NVARCHAR) and are spelt
// for each engine as SchemaScript does for the demo. exec, rawQuery and rawValue go past the code
// under test. A broken script fails with a std::runtime_error naming the
// engine's error. Without a configured server every test of the program is skipped, with the reason.
class TestDatabase
{
public:
    enum class Engine { Sqlite, PostgreSql };

    explicit TestDatabase(const QString &sql = {});
    ~TestDatabase();

    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    static Engine engine();
    static bool onPostgreSql() { return engine() == Engine::PostgreSql; }

    // The connection, opened on first use and kept until the fixture ends.
    db::Connection &connection();

    // Another client of the same database.
    std::unique_ptr<db::Connection> openConnection() const;

    // Runs more SQL past the layer, e.g. to change data between reads.
    void exec(const QString &sql) const;

    // Every value as text, NULL as "<null>", in SQLite's spelling on every engine.
    QList<QStringList> rawQuery(const QString &sql) const;
    // The same straight read of any SQLite file, through the sqlite3 library.
    static QList<QStringList> rawSqliteQuery(const QString &path, const QString &sql);
    QString rawValue(const QString &sql) const;

    QString connectionString() const;

    // The SQLite file; empty on a server.
    QString path() const { return m_path; }

private:
    QString forServer(const QString &sql) const;
    RawOdbc &raw() const;

    QTemporaryDir m_dir;
    QString m_path;
    QString m_schema;
    mutable std::unique_ptr<RawOdbc> m_raw;
    mutable QHash<QString, QString> m_triggerTables;
    std::unique_ptr<db::Connection> m_connection;
};
