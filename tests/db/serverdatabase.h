#pragma once

#include "db/command.h"
#include "db/connection.h"

#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <memory>

// A schema of its own on the PostgreSQL server named by ZEL_TEST_PG (tools/test starts one), dropped
// at the end. Without the variable, available() is false and the test is skipped.
//
//     ServerDatabase server("CREATE TABLE ...; INSERT ...;");
//     if (!server.available()) GTEST_SKIP() << server.why();
//     auto conn = server.open(";UseDeclareFetch=1;Fetch=2");
class ServerDatabase
{
public:
    explicit ServerDatabase(const QString &setup = {})
    {
        m_base = qEnvironmentVariable("ZEL_TEST_PG");
        if (m_base.isEmpty())
            return;
        static std::atomic<int> serial{0};
        m_schema = QStringLiteral("zel_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        m_admin = std::make_unique<db::Connection>(m_base);
        db::Command::exec(*m_admin, QStringLiteral("CREATE SCHEMA %1").arg(m_schema));
        if (!setup.isEmpty())
            exec(setup);
    }
    ~ServerDatabase()
    {
        if (m_admin)
            db::Command::exec(*m_admin, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema));
    }

    bool available() const { return !m_base.isEmpty(); }
    static const char *why() { return "sin servidor PostgreSQL de prueba (ZEL_TEST_PG)"; }

    // Another connection with the schema as its search path; options are appended as given.
    QString connectionString(const QString &options = {}) const
    {
        return m_base + QStringLiteral(";ConnSettings=SET search_path TO %1").arg(m_schema) + options;
    }
    std::unique_ptr<db::Connection> open(const QString &options = {}) const
    {
        return std::make_unique<db::Connection>(connectionString(options));
    }

    // Several statements in one text, in the schema.
    void exec(const QString &sql) const
    {
        db::Command::exec(*m_admin, QStringLiteral("SET search_path TO %1; %2").arg(m_schema, sql));
    }

private:
    QString m_base;
    QString m_schema;
    std::unique_ptr<db::Connection> m_admin;
};
