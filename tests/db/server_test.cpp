/*
 * Checks reads that the server interrupts or that share their connection with commits. A conflict
 * before the first row is repeated in silence, a conflict after some rows ends the read with one
 * report, another kind of error is reported without repeating, and commits made inside an open
 * read leave it whole. Each test is skipped unless the database is PostgreSQL; otherwise it builds
 * a Server, opens a further connection with the driver options it needs, and judges by the rows,
 * the sink and the connection's counters. With UseDeclareFetch=1;Fetch=2 psqlODBC reads through a
 * server cursor two rows at a time, so a failure can arrive after rows were delivered.
 */
#include "db/command.h"
#include "db/reader.h"
#include "db/transaction.h"
#include "tests/support/db/testdatabase.h"

#include <QStringList>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Failures only a server gives: these run in the PostgreSQL copy of the program (pg.db.*).
const char *const OnlyOnAServer = "fallas que solo da un servidor";

// Nine numbered rows.
const char *Numbers = R"(
CREATE TABLE [NUMERO] ([Nro] INTEGER PRIMARY KEY, [Texto] VARCHAR(20));
INSERT INTO [NUMERO] VALUES (1, 'fila 1'), (2, 'fila 2'), (3, 'fila 3'), (4, 'fila 4'), (5, 'fila 5'), (6, 'fila 6'),
                            (7, 'fila 7'), (8, 'fila 8'), (9, 'fila 9');
CREATE TABLE [ANOTA] ([Nro] INTEGER);
)";

// Functions that make the server fail a row the way a deadlock or a serialisation failure does.
const char *Failures = R"(
CREATE SEQUENCE intentos;
CREATE FUNCTION falla_en(n INTEGER, en INTEGER, estado TEXT) RETURNS INTEGER AS $$
BEGIN
  IF n = en THEN RAISE EXCEPTION 'falla provocada' USING ERRCODE = estado; END IF;
  RETURN n;
END $$ LANGUAGE plpgsql;
CREATE FUNCTION falla_primeras(veces INTEGER) RETURNS INTEGER AS $$
BEGIN
  IF nextval('intentos') <= veces THEN RAISE EXCEPTION 'conflicto provocado' USING ERRCODE = '40001'; END IF;
  RETURN 0;
END $$ LANGUAGE plpgsql;
)";

// The test database on the server, with the failing functions in its schema.
struct Server
{
    TestDatabase fx{Numbers};
    // Members are built before this body runs, so the test database exists by the time the
    // functions are created in it.
    Server() { db::Command::exec(fx.connection(), QString::fromLatin1(Failures)); }
    // Gives a connection apart from the fixture's, with its own counters, retry policy and sink.
    // The options are glued to the end of the connection string, so they have to start with a
    // semicolon.
    std::unique_ptr<db::Connection> open(const QString &options = {}) const
    {
        return std::make_unique<db::Connection>(fx.connectionString() + options);
    }
};

// The id is fixed, so a second text on the same connection needs its id changed first.
db::StatementDef numbers(const QString &sql, int rowsPerFetch)
{
    return {.id = QStringLiteral("TEST.numbers"),
            .module = QStringLiteral("WTEST"),
            .mode = db::ReadMode::AllRows,
            .rowsPerFetch = rowsPerFetch,
            .sql = sql,
            .params = {},
            .columns = {db::ColumnDef::longInt()}};
}

// Collects the messages and also the changes of the waiting state: true when the connection starts
// to wait before a repeat, false when that is over.
struct Sink
{
    QStringList errors;
    QList<bool> waits;
    void attach(db::Connection &c)
    {
        c.setErrorSink([this](const QString &m) { errors << m; });
        c.setWaitObserver([this](bool w) { waits << w; });
    }
};

struct InterruptedCase
{
    const char *name;
    const char *state;
    int rowsPerFetch;
    // The function fails at row 5. One row per fetch: the driver brings 1-2 and 3-4 and fails on
    // the next pair, so 4 rows were seen. Three per fetch: the block 1-3 arrives, the next one
    // needs row 5 and fails whole, so row 4 is not seen and 3 remain.
    int rowsBefore; // rows the server handed out before the failing fetch (psqlODBC Fetch=2)
};

class RolledBackMidRead : public ::testing::TestWithParam<InterruptedCase>
{
};

// The server threw the result away after some rows reached the screen: repeating the fetch would
// meet no data and end the read as if it were complete.
TEST_P(RolledBackMidRead, EndsTheReadWithOneReportNeverSilently)
{
    if (!TestDatabase::onPostgreSql())
        GTEST_SKIP() << OnlyOnAServer;
    Server server;
    const InterruptedCase &c = GetParam();
    auto conn = server.open(QStringLiteral(";UseDeclareFetch=1;Fetch=2"));
    EXPECT_EQ(conn->dialect(), db::Dialect::PostgreSql);
    // Repeats are allowed here on purpose: the 0 repeated calls expected below then mean that the
    // read chose not to repeat, not that it had no attempts left.
    conn->setRetryPolicy(3, 1);
    Sink sink;
    sink.attach(*conn);
    // The state goes into the text as a literal, so one query serves both the serialisation
    // failure and the deadlock.
    const auto def = numbers(
        QStringLiteral("SELECT falla_en([Nro], 5, '%1') FROM [NUMERO] WITH (NOLOCK) ORDER BY [Nro]").arg(c.state),
        c.rowsPerFetch);
    db::StatementHandle h;
    QList<int> seen;
    db::read(*conn, h, def, {}, [&](const db::Row &r) { seen << r.integer(1); });
    EXPECT_EQ(seen.size(), c.rowsBefore);
    // More than a count: the message is examined next, and a read that ended without one is the
    // very thing this test is about.
    ASSERT_EQ(sink.errors.size(), 1) << "la lectura terminó en silencio con " << seen.size() << " filas";
    EXPECT_TRUE(sink.errors.first().contains(QStringLiteral("se interrumpió"))) << sink.errors.first().toStdString();
    EXPECT_TRUE(sink.errors.first().contains(QLatin1String(c.state))) << sink.errors.first().toStdString();
    // Nothing was repeated, and no call is left marked as pending for the next statement.
    EXPECT_EQ(conn->repeatedCalls(), 0);
    EXPECT_EQ(conn->RepeatCall, 0);
    // the connection goes on
    seen.clear();
    auto good = numbers(QStringLiteral("SELECT [Nro] FROM [NUMERO] ORDER BY [Nro]"), c.rowsPerFetch);
    // The text differs from the one declared under the first id on this connection, so it needs an
    // id of its own.
    good.id = QStringLiteral("TEST.good");
    db::StatementHandle g;
    db::read(*conn, g, good, {}, [&](const db::Row &r) { seen << r.integer(1); });
    EXPECT_EQ(seen.size(), 9);
}

INSTANTIATE_TEST_SUITE_P(Server, RolledBackMidRead,
                         ::testing::Values(InterruptedCase{"SerializationOneRowPerFetch", "40001", 1, 4},
                                           InterruptedCase{"DeadlockOneRowPerFetch", "40P01", 1, 4},
                                           InterruptedCase{"SerializationInABlock", "40001", 3, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

// A failure on the first fetch leaves nothing on the screen: the statement runs again.
TEST(ServerRead, SerializationFailureOnTheFirstFetchRunsTheStatementAgain)
{
    if (!TestDatabase::onPostgreSql())
        GTEST_SKIP() << OnlyOnAServer;
    Server server;
    // Once with the driver's default way of reading and once through a cursor, because the failure
    // reaches the read by a different path in each.
    for (const QString &options : {QString(), QStringLiteral(";UseDeclareFetch=1;Fetch=2")}) {
        // With false, the next number drawn is 1. A rollback does not give sequence numbers back,
        // so the attempts draw 1 and 2, which fail, and then 3, which passes. Without this reset
        // the second round would start beyond 2 and nothing would fail.
        db::Command::exec(server.fx.connection(), QStringLiteral("SELECT setval('intentos', 1, false)"));
        auto conn = server.open(options);
        conn->setRetryPolicy(5, 1);
        Sink sink;
        sink.attach(*conn);
        db::StatementHandle h;
        QList<int> seen;
        db::read(*conn, h,
                 numbers(QStringLiteral("SELECT [Nro] + falla_primeras(2) FROM [NUMERO] ORDER BY [Nro]"), 4), {},
                 [&](const db::Row &r) { seen << r.integer(1); });
        EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << options.toStdString();
        EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('\n').toStdString();
        // Two failed attempts were repeated, and with the one that worked that makes three
        // executions.
        EXPECT_EQ(conn->repeatedCalls(), 2);
        EXPECT_EQ(conn->executeCount(), 3);
        // Two repeats but a single pair: the waiting is announced once for the whole series, not
        // once per attempt.
        EXPECT_EQ(sink.waits, (QList<bool>{true, false}));
    }
}

// The failure comes at row 1, before the screen has anything, so a repeat would be possible as far
// as the rows go. It is the error state, an internal error and not a conflict, that rules it out.
TEST(ServerRead, UnrelatedErrorIsReportedOnceAndNotRepeated)
{
    if (!TestDatabase::onPostgreSql())
        GTEST_SKIP() << OnlyOnAServer;
    Server server;
    auto conn = server.open();
    Sink sink;
    sink.attach(*conn);
    db::StatementHandle h;
    int rows = 0;
    db::read(*conn, h, numbers(QStringLiteral("SELECT falla_en([Nro], 1, 'XX000') FROM [NUMERO]"), 3), {},
             [&](const db::Row &) { ++rows; });
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(sink.errors.size(), 1);
    EXPECT_EQ(conn->repeatedCalls(), 0);
    EXPECT_TRUE(sink.waits.isEmpty());
}

// Programs write and commit while a screen's list is still open on the same connection.
TEST(ServerRead, WritesCommittedInsideAnOpenReadKeepTheReadWhole)
{
    if (!TestDatabase::onPostgreSql())
        GTEST_SKIP() << OnlyOnAServer;
    Server server;
    for (const QString &options : {QString(), QStringLiteral(";UseDeclareFetch=1;Fetch=2")}) {
        // Empties what the round before left, so that the totals at the end belong to one round.
        server.fx.exec(QStringLiteral("DELETE FROM [ANOTA];"));
        auto conn = server.open(options);
        Sink sink;
        sink.attach(*conn);
        db::StatementHandle h;
        QList<int> seen;
        // With two rows per block, most fetches of the list come after a transaction has ended
        // inside the loop, by commit or by rollback.
        db::read(*conn, h, numbers(QStringLiteral("SELECT [Nro] FROM [NUMERO] WITH (NOLOCK) ORDER BY [Nro]"), 2),
                 {}, [&](const db::Row &r) {
                     seen << r.integer(1);
                     // Lives for one row. If it goes out of scope without a commit, its insert is
                     // undone.
                     db::Transaction t(*conn);
                     db::Command::exec(*conn, QStringLiteral("INSERT INTO [ANOTA] ([Nro]) VALUES (?)"), {r.integer(1)});
                     if (r.integer(1) % 3 != 0)
                         t.commit(); // every third one is rolled back
                 });
        EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << options.toStdString();
        EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('\n').toStdString();
        // Rows 3, 6 and 9 were rolled back. 1, 2, 4, 5, 7 and 8 remain: six rows that add up to
        // 27.
        EXPECT_EQ(server.fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [ANOTA]")), QStringLiteral("6"));
        EXPECT_EQ(server.fx.rawValue(QStringLiteral("SELECT SUM([Nro]) FROM [ANOTA]")), QStringLiteral("27"));
    }
}

} // namespace
