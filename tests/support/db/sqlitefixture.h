#pragma once

#include "db/connection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A throw-away SQLite file built from an SQL text, with a real ODBC connection on it:
//
//     SqliteFixture fx(R"( CREATE TABLE [OPCION] (...); INSERT INTO [OPCION] VALUES (...); )");
//     db::Connection &conn = fx.connection();
//
// The script runs through the sqlite3 library (several statements, fast); the connection goes
// through the ODBC driver manager and the SQLite driver like the application's. A broken script
// fails the constructor with a std::runtime_error naming the SQLite error.
class SqliteFixture
{
public:
    explicit SqliteFixture(const QString &sql = {});
    ~SqliteFixture();

    SqliteFixture(const SqliteFixture &) = delete;
    SqliteFixture &operator=(const SqliteFixture &) = delete;

    // The connection, opened on first use and kept until the fixture ends.
    db::Connection &connection();

    // Another independent connection to the same file.
    std::unique_ptr<db::Connection> openConnection() const;

    // Runs more SQL directly on the file (outside ODBC), e.g. to change data between reads.
    void exec(const QString &sql) const;

    QString path() const { return m_path; }
    QString connectionString() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<db::Connection> m_connection;
};
