/*
 * Gives each test a database of its own, on SQLite or PostgreSQL, from one script written for
 * SQLite. On SQLite exec passes the whole script to the sqlite3 library; on PostgreSQL it splits
 * it, has forServer respell the statements and sends them over the object's raw connection. One
 * admin connection, shared by the whole process, creates and drops the schemas, while search_path
 * in the connection string points the other connections at the object's schema. The engine is
 * settled once per process, on first use.
 */
#include "tests/support/db/testdatabase.h"

#include "db/script.h"
#include "demo/demodatabase.h"
#include "demo/schemascript.h"
#include "tests/support/db/rawodbc.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// What the launcher adds for the PostgreSQL driver, so that tests read the server as users do.
const QString PostgresOptions = QStringLiteral(
    "UseDeclareFetch=0;BoolsAsChar=0;TextAsLongVarchar=0;MaxVarcharSize=4000;CommLog=0;Debug=0;");

QString serverString()
{
    return qEnvironmentVariable("ZEL_TEST_PG");
}

QString withOptions(const QString &server)
{
    QString out = server.trimmed();
    if (!out.isEmpty() && !out.endsWith(QLatin1Char(';')))
        out += QLatin1Char(';');
    return out + PostgresOptions;
}

// The PostgreSQL copy of a test program needs a server; without one its tests are skipped, not failed,
// so that ctest run by hand stays green. tools/test always starts one, and then an unreachable server
// fails every test that opens a database.
class ServerCheck : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (TestDatabase::onPostgreSql() && serverString().isEmpty())
            GTEST_SKIP() << "no hay servidor PostgreSQL de prueba (ZEL_TEST_PG sin definir); tools/test inicia uno";
    }
};

[[maybe_unused]] const ::testing::Environment *const Check = ::testing::AddGlobalTestEnvironment(new ServerCheck);

RawOdbc &admin()
{
    static std::unique_ptr<RawOdbc> connection;
    if (!connection) {
        connection = std::make_unique<RawOdbc>(withOptions(serverString()));
        // A schema still in use by a stuck client must not hang the end of a test.
        connection->exec(QStringLiteral("SET lock_timeout = '5s'"));
    }
    return *connection;
}

QString unbracketed(QString name)
{
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        return name.mid(1, name.size() - 2);
    return name;
}

// Doubles inner quotes, so a"b becomes "a""b"; quoting also keeps PostgreSQL from folding the name
// to lower case.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

TestDatabase::Engine TestDatabase::engine()
{
    // Read once and kept: changing ZEL_TEST_ENGINE later in the process has no effect. A value
    // other than "postgresql", in whatever letter case, selects SQLite.
    static const Engine e =
        qEnvironmentVariable("ZEL_TEST_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0
            ? Engine::PostgreSql
            : Engine::Sqlite;
    return e;
}

TestDatabase::TestDatabase(const QString &sql)
{
    if (engine() == Engine::PostgreSql) {
        if (serverString().isEmpty())
            throw std::runtime_error("ZEL_TEST_PG no está definido");
        // Process id plus a random number in base 36 keeps parallel test programs apart. The
        // result holds only lower-case letters, digits and underscores, so it needs no quoting in
        // CREATE SCHEMA, DROP SCHEMA or search_path.
        m_schema = QStringLiteral("t_%1_%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(QRandomGenerator::global()->generate64(), 0, 36);
        admin().exec(QStringLiteral("CREATE SCHEMA %1").arg(m_schema));
        exec(sql);
        return;
    }
    if (!m_dir.isValid())
        throw std::runtime_error("no se pudo crear la carpeta temporal de la base de prueba");
    m_path = m_dir.filePath(QStringLiteral("fixture.db"));
    // Setting user_version makes SQLite write a database header, so even without a script there is
    // a real file for the read-only open in rawSqliteQuery.
    exec(sql.isEmpty() ? QStringLiteral("PRAGMA user_version = 1;") : sql);
}

TestDatabase::~TestDatabase()
{
    // Both connections close first: an unfinished transaction on either would hold locks that DROP
    // SCHEMA waits for, until the lock timeout set in admin() ends the wait.
    m_connection.reset();
    m_raw.reset();
    if (m_schema.isEmpty())
        return;
    try {
        admin().exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema));
    } catch (const std::exception &e) {
        ADD_FAILURE() << "no se pudo borrar el esquema de prueba " << m_schema.toStdString() << ": " << e.what();
    }
}

RawOdbc &TestDatabase::raw() const
{
    if (!m_raw)
        m_raw = std::make_unique<RawOdbc>(connectionString());
    return *m_raw;
}

// SQLite's own statements spelt for PostgreSQL; anything else through the schema's type words.
QString TestDatabase::forServer(const QString &sql) const
{
    // Matches only a trigger whose whole body is one SELECT RAISE(ABORT or FAIL, 'message').
    // Groups: 1 name, 2 timing, 3 event, 4 table, 5 optional WHEN condition, 6 message with its
    // quotes. The pattern is anchored at both ends, so other triggers, and text with a semicolon
    // after END, fall through to the type-word translation.
    static const QRegularExpression trigger(
        QStringLiteral(R"(^CREATE\s+TRIGGER\s+(\S+)\s+(BEFORE|AFTER)\s+(INSERT|UPDATE|DELETE)\s+ON\s+(\S+)\s+)"
                       R"((?:FOR\s+EACH\s+ROW\s+)?(?:WHEN\s+(.*?)\s+)?BEGIN\s+SELECT\s+RAISE\s*\(\s*(?:ABORT|FAIL)\s*,)"
                       R"(\s*('(?:[^']|'')*')\s*\)\s*;\s*END$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression dropTrigger(QStringLiteral(R"(^DROP\s+TRIGGER\s+(?:IF\s+EXISTS\s+)?(\S+)$)"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insertOrIgnore(QStringLiteral(R"(^INSERT\s+OR\s+IGNORE\s+INTO\b)"),
                                                   QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pragma(QStringLiteral(R"(^PRAGMA\b)"), QRegularExpression::CaseInsensitiveOption);
    auto pg = [](const QString &text) { return SchemaScript::forDialect(text, db::Dialect::PostgreSql); };

    if (pragma.match(sql).hasMatch())
        return {};
    if (const auto m = trigger.match(sql); m.hasMatch()) {
        const QString name = unbracketed(m.captured(1));
        const QString table = unbracketed(m.captured(4));
        // PostgreSQL's DROP TRIGGER must name the table and SQLite's does not, so the table is
        // remembered here. The upper-case key makes the later lookup ignore letter case.
        m_triggerTables.insert(name.toUpper(), table);
        const QString function = quoted(QStringLiteral("zel_trg_") + name);
        const QString when = m.captured(5).isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(pg(m.captured(5)));
        // A PostgreSQL trigger runs a function, so two statements come out. For trigger T1 BEFORE
        // DELETE ON [OPCION] raising 'no', function "zel_trg_T1" raises 'no' and trigger "T1" on
        // "OPCION" calls it. The single arg() call with all seven values matters: chained calls
        // would also replace a %1 that appears inside the message or condition.
        return QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $zel$ BEGIN RAISE EXCEPTION "
                              "%2; END $zel$;\nCREATE TRIGGER %3 %4 %5 ON %6 FOR EACH ROW%7 EXECUTE FUNCTION %1()")
            .arg(function, m.captured(6), quoted(name), m.captured(2), m.captured(3), quoted(table), when);
    }
    if (const auto m = dropTrigger.match(sql); m.hasMatch()) {
        const QString name = unbracketed(m.captured(1));
        const QString table = m_triggerTables.value(name.toUpper());
        if (table.isEmpty())
            throw std::runtime_error("DROP TRIGGER de un disparador que la prueba no creó: " + name.toStdString());
        return QStringLiteral("DROP TRIGGER %1 ON %2").arg(quoted(name), quoted(table));
    }
    if (insertOrIgnore.match(sql).hasMatch())
        return pg(QString(sql).replace(insertOrIgnore, QStringLiteral("INSERT INTO"))) +
               QStringLiteral(" ON CONFLICT DO NOTHING");
    return pg(sql);
}

void TestDatabase::exec(const QString &sql) const
{
    if (engine() == Engine::PostgreSql) {
        QStringList statements;
        // Translated in script order, since a CREATE TRIGGER must be noted before a DROP TRIGGER
        // further down looks it up.
        for (const QString &statement : db::splitScript(sql)) {
            const QString text = forServer(statement);
            if (!text.isEmpty())
                statements << text;
        }
        if (!statements.isEmpty())
            raw().exec(statements.join(QStringLiteral(";\n")));
        return;
    }
    sqlite3 *handle = nullptr;
    const QByteArray file = m_path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string error = handle ? sqlite3_errmsg(handle) : "sin memoria";
        sqlite3_close(handle);
        throw std::runtime_error("no se pudo abrir la base de prueba: " + error);
    }
    sqlite3_busy_timeout(handle, 2000);
    // A test file need not survive a power cut; syncing every insert made fixtures slow.
    sqlite3_exec(handle, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;", nullptr, nullptr, nullptr);
    char *error = nullptr;
    const QByteArray text = SchemaScript::forDialect(sql, db::Dialect::Sqlite).toUtf8();
    const int rc = sqlite3_exec(handle, text.constData(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(handle);
    if (rc != SQLITE_OK)
        throw std::runtime_error("error en el SQL de la base de prueba: " + message);
}

QList<QStringList> TestDatabase::rawQuery(const QString &sql) const
{
    if (engine() == Engine::PostgreSql)
        return raw().query(forServer(sql));
    return rawSqliteQuery(m_path, sql);
}

QList<QStringList> TestDatabase::rawSqliteQuery(const QString &path, const QString &sql)
{
    sqlite3 *handle = nullptr;
    // Read-only without the create flag: a wrong path throws instead of leaving an empty database
    // behind.
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        throw std::runtime_error("no se pudo abrir la base");
    }
    sqlite3_busy_timeout(handle, 2000);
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
            // A null pointer means SQL NULL; an empty text comes back as a valid pointer and stays
            // an empty string.
            row << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
        }
        rows << row;
    }
    // The statement goes first, because sqlite3_close refuses a handle that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return rows;
}

// First column of the first row. No rows gives a null QString, which differs from a stored NULL,
// read as "<null>" on SQLite.
QString TestDatabase::rawValue(const QString &sql) const
{
    const auto rows = rawQuery(sql);
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
}

QString TestDatabase::connectionString() const
{
    // ConnSettings runs as the session starts, so unqualified table names resolve to this object's
    // schema. It can be appended directly because withOptions ends in a semicolon.
    if (engine() == Engine::PostgreSql)
        return withOptions(serverString()) + QStringLiteral("ConnSettings={SET search_path TO %1}").arg(m_schema);
    return DemoDatabase::connectionString(m_path);
}

db::Connection &TestDatabase::connection()
{
    if (!m_connection)
        m_connection = std::make_unique<db::Connection>(connectionString());
    return *m_connection;
}

std::unique_ptr<db::Connection> TestDatabase::openConnection() const
{
    return std::make_unique<db::Connection>(connectionString());
}
