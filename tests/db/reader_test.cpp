/*
 * Runs the read layer against a small menu table and checks what its callers rely on: rows in
 * order, text padded to its column width, the result released however the loop ends, and one
 * preparation per statement id on a connection. Most tests pass a definition and a handle to
 * db::read and then look at the handle's status, the open result, the error sink or the
 * connection's counters. The database is built anew in each test, so counts and handle numbers
 * start over. The last test goes through the single operations in the order a read needs them:
 * declare, set the text, bind, give values, fetch, release.
 */
#include "db/command.h"
#include "db/reader.h"
#include "db/statementlayer.h"
#include "db/transaction.h"
#include "tests/support/db/testdatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Seven options of menu 1 and two of menu 2, in the shape the screens read them.
const char *MenuScript = R"(
CREATE TABLE [OPCION] ([MenuCod] SMALLINT, [MenuOpt] SMALLINT, [MenuOptNom] VARCHAR(30), [MenuOptHlp] VARCHAR(70),
                       PRIMARY KEY ([MenuCod], [MenuOpt]));
INSERT INTO [OPCION] VALUES (1, 1, 'Ventas', 'Ayuda ventas');
INSERT INTO [OPCION] VALUES (1, 2, 'Compras', 'Ayuda compras');
INSERT INTO [OPCION] VALUES (1, 3, 'Stock', NULL);
INSERT INTO [OPCION] VALUES (1, 4, 'Producción', 'Ayuda producción');
INSERT INTO [OPCION] VALUES (1, 5, 'Tesorería', 'Ayuda tesorería');
INSERT INTO [OPCION] VALUES (1, 6, 'Contabilidad', 'Ayuda contabilidad');
INSERT INTO [OPCION] VALUES (1, 7, 'Sistema', 'Ayuda sistema');
INSERT INTO [OPCION] VALUES (2, 1, 'Facturas', 'Ayuda facturas');
INSERT INTO [OPCION] VALUES (2, 2, 'Remitos', 'Ayuda remitos');
CREATE TABLE [LOG] ([Texto] VARCHAR(30));
)";

// The id is the key the prepared statement is found under, so two of these that are open at once
// on one connection need different ids. rowsPerFetch changes how the rows are cut into blocks, not
// which rows come back: seven for menu 1, two for menu 2.
db::StatementDef optionsOf(int rowsPerFetch, const QString &id = QStringLiteral("TEST.options"))
{
    // The parameter and column lists are positional: the one marker takes the first parameter, and
    // the columns follow the SELECT list, so a change in the text has to be repeated in them.
    return {.id = id,
            .module = QStringLiteral("WTEST"),
            .mode = db::ReadMode::AllRows,
            .rowsPerFetch = rowsPerFetch,
            .sql = QStringLiteral("SELECT [MenuCod], [MenuOpt], [MenuOptNom] FROM [OPCION] WITH (NOLOCK) "
                                  "WHERE [MenuCod] = ? ORDER BY [MenuCod], [MenuOpt] "),
            .params = {db::ParamDef::shortInt(4)},
            .columns = {db::ColumnDef::shortInt(), db::ColumnDef::shortInt(), db::ColumnDef::text(30)}};
}

// The order is descending, so the first row for menu 1 is option 7, not option 1. A read that took
// the lowest key or the row inserted first would give itself away.
const db::StatementDef FirstOption{
    .id = QStringLiteral("TEST.first"),
    .module = QStringLiteral("WTEST"),
    .mode = db::ReadMode::FirstRowOnly,
    .sql = QStringLiteral("SELECT [MenuOpt], [MenuOptHlp] FROM [OPCION] WITH (NOLOCK) WHERE [MenuCod] = ? "
                          "ORDER BY [MenuCod], [MenuOpt] DESC"),
    .params = {db::ParamDef::shortInt(4)},
    .columns = {db::ColumnDef::shortInt(), db::ColumnDef::text(70)}};

// Holds the messages a connection reports, so that a test can ask for none, for exactly one or for
// a certain text in it.
struct Collected
{
    QStringList errors;
    // The sink writes through this object's address, so the object must stay where it is and be
    // alive whenever the connection reports something.
    void attach(db::Connection &c)
    {
        c.setErrorSink([this](const QString &m) { errors << m; });
    }
};

// The form in which a text column is expected: filled with blanks up to n and, because of the last
// argument, cut when longer. "Ventas" with n = 30 becomes six letters and 24 blanks.
QString pad(const QString &s, int n)
{
    return s.leftJustified(n, QLatin1Char(' '), true);
}

// The parameter is the number of rows per fetch.
class BlockFetch : public ::testing::TestWithParam<int>
{
};

// Rows per fetch below, at and above the size of the result, and not dividing it.
TEST_P(BlockFetch, ReadsEveryRowInOrderAcrossBlockBoundaries)
{
    TestDatabase fx(MenuScript);
    Collected sink;
    sink.attach(fx.connection());
    db::StatementHandle h;
    QList<int> options;
    QStringList names;
    // Columns are numbered from 1 in the order of the definition: 1 is the menu, 2 the option, 3
    // its name.
    const bool any = db::read(fx.connection(), h, optionsOf(GetParam()), {1}, [&](const db::Row &row) {
        EXPECT_EQ(row.integer(1), 1);
        options << row.integer(2);
        names << row.text(3);
    });
    EXPECT_TRUE(any);
    // A row lost or repeated where two blocks meet shows up here. With 3 rows per fetch the blocks
    // are 1 to 3, 4 to 6 and 7 alone.
    EXPECT_EQ(options, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(names.size(), 7);
    EXPECT_EQ(names.at(0), pad(QStringLiteral("Ventas"), 30));
    // Ten characters but eleven bytes in UTF-8: a width counted in bytes would leave this name one
    // blank short.
    EXPECT_EQ(names.at(3), pad(QStringLiteral("Producción"), 30));
    EXPECT_EQ(names.at(6), pad(QStringLiteral("Sistema"), 30));
    // After a complete read the handle still names the statement and its status says the data
    // ended, but no result stays open under it.
    EXPECT_EQ(h.status, db::EndOfData);
    EXPECT_FALSE(db::HasOpenResult(fx.connection(), h.handle));
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('\n').toStdString();
}

// With seven rows, 1 to 5 need several blocks, 7 fills one block exactly, so its size does not
// tell that the data ended, and 8 and 50 leave the single block short.
INSTANTIATE_TEST_SUITE_P(RowsPerFetch, BlockFetch, ::testing::Values(1, 2, 3, 4, 5, 7, 8, 50));

// Seven rows match, yet the row work must run once, with the option that the descending order puts
// first.
TEST(Reader, FirstRowOnlyGivesTheFirstInOrderAndReleasesTheResult)
{
    TestDatabase fx(MenuScript);
    db::StatementHandle h;
    int calls = 0;
    int option = 0;
    QString help;
    EXPECT_TRUE(db::read(fx.connection(), h, FirstOption, {1}, [&](const db::Row &row) {
        ++calls;
        option = row.integer(1);
        help = row.text(2);
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(option, 7);
    EXPECT_EQ(help, pad(QStringLiteral("Ayuda sistema"), 70));
    // The read stopped with six more matching rows in the table, so reaching the end of the data
    // cannot be what closes the result; the read has to release it.
    EXPECT_FALSE(db::HasOpenResult(fx.connection(), h.handle));
}

// Only trimmed copies are kept, so each row's text is written over the previous one: a shorter
// value or a NULL after a longer one must not show what was there before.
TEST(Reader, TextColumnShowsOnlyTheCurrentRowWhenThePreviousValueWasNotKept)
{
    TestDatabase fx(MenuScript);
    // Two rows per fetch put the NULL of option 3 at the start of the second block, right after
    // "Ayuda compras", and longer and shorter texts keep alternating from there on.
    const db::StatementDef helps{
        .id = QStringLiteral("TEST.helps"),
        .module = QStringLiteral("WTEST"),
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = 2,
        .sql = QStringLiteral("SELECT [MenuOptHlp] FROM [OPCION] WHERE [MenuCod] = ? ORDER BY [MenuOpt]"),
        .params = {db::ParamDef::shortInt(4)},
        .columns = {db::ColumnDef::text(70)}};
    db::StatementHandle h;
    QStringList seen;
    QList<qsizetype> sizes;
    db::read(fx.connection(), h, helps, {1}, [&](const db::Row &row) {
        sizes << row.text(1).size();
        seen << row.text(1).trimmed();
    });
    // The third entry is the NULL: its blanks trim down to an empty string, where leftovers of the
    // row before would read "Ayuda compras" or a part of it.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Ayuda ventas"), QStringLiteral("Ayuda compras"), QString(),
                                 QStringLiteral("Ayuda producción"), QStringLiteral("Ayuda tesorería"),
                                 QStringLiteral("Ayuda contabilidad"), QStringLiteral("Ayuda sistema")}));
    // With parentheses this is a list of seven entries of 70, not the two numbers 7 and 70: the
    // full width is expected on every row, the NULL one included.
    EXPECT_EQ(sizes, QList<qsizetype>(7, 70));
}

// Menu 9 has no rows, so the read returns false without running the row work, and the caller's
// variable keeps what it had.
TEST(Reader, NoRowLeavesTheCallerAloneAndTheStatementRunsAgainAtOnce)
{
    TestDatabase fx(MenuScript);
    db::StatementHandle h;
    const auto def = optionsOf(5);
    QString name = QStringLiteral("antes");
    EXPECT_FALSE(db::read(fx.connection(), h, def, {9}, [&](const db::Row &row) { name = row.text(3); }));
    EXPECT_EQ(name, QStringLiteral("antes"));
    EXPECT_EQ(h.status, db::EndOfData);
    EXPECT_FALSE(db::HasOpenResult(fx.connection(), h.handle));

    int rows = 0;
    // The same handle goes straight into a second read with another value, with no reset in
    // between. The name left at the end is that of the last row, option 2 of menu 2.
    EXPECT_TRUE(db::read(fx.connection(), h, def, {2}, [&](const db::Row &row) {
        ++rows;
        name = row.text(3);
    }));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(name, pad(QStringLiteral("Remitos"), 30));
}

// The prepared statement belongs to the id on the connection, not to the handle object: five fresh
// handles must all end up with the same number.
TEST(Reader, StatementIsPreparedOnceHoweverOftenAWindowIsBuilt)
{
    TestDatabase fx(MenuScript);
    db::Connection &conn = fx.connection();
    // Later counts are taken relative to this one, so whatever was prepared while the database was
    // set up does not matter.
    const int before = conn.prepareCount();
    int firstHandle = -1;
    for (int window = 0; window < 5; ++window) {
        db::StatementHandle h; // a new window starts its handles again
        EXPECT_EQ(h.handle, -1);
        int rows = 0;
        // The parameter goes 1, 2, 1, 2, 1, so the rows must go 7, 2, 7, 2, 7: sharing the
        // preparation must not bring back the values of the window before.
        db::read(conn, h, optionsOf(3), {window % 2 + 1}, [&](const db::Row &) { ++rows; });
        EXPECT_EQ(rows, window % 2 == 0 ? 7 : 2);
        if (window == 0)
            firstHandle = h.handle;
        // On the first pass this compares the handle with itself; from the second on it proves the
        // reuse.
        EXPECT_EQ(h.handle, firstHandle);
    }
    EXPECT_EQ(conn.prepareCount() - before, 1);
    int found = -1;
    // The lookup by id must give the number the windows received, without adding a preparation.
    EXPECT_TRUE(db::FindStatement(conn, QStringLiteral("TEST.options"), found));
    EXPECT_EQ(found, firstHandle);
}

// Both connections see the same tables, but a statement declared on one is unknown to the other
// until that one declares it too.
TEST(Reader, DeclarationsBelongToTheirConnection)
{
    TestDatabase fx(MenuScript);
    auto other = fx.openConnection();
    db::StatementHandle a, b;
    db::read(fx.connection(), a, optionsOf(2), {1}, [](const db::Row &) {});
    int found = -1;
    EXPECT_FALSE(db::FindStatement(*other, QStringLiteral("TEST.options"), found));
    int rows = 0;
    db::read(*other, b, optionsOf(2), {1}, [&](const db::Row &) { ++rows; });
    EXPECT_EQ(rows, 7);
    // One preparation of its own: the second connection did not borrow the statement that the
    // first had ready.
    EXPECT_EQ(other->prepareCount(), 1);
}

// The outer result stays open while other statements run on its connection, among them commits,
// and must still give its seven rows.
TEST(Reader, LoopRunningOtherStatementsPerRowStillReadsAllItsRows)
{
    TestDatabase fx(MenuScript);
    db::Connection &conn = fx.connection();
    Collected sink;
    sink.attach(conn);
    // Each statement has a handle of its own; the two nested ones are kept across the passes and
    // reused on each.
    db::StatementHandle outer, inner, first;
    QList<int> outerOptions;
    int innerRows = 0;
    // Blocks of two make the outer result 2, 2, 2 and 1 rows, so three of its fetches come after a
    // commit made inside the loop. A result closed by that commit would leave the list short.
    db::read(conn, outer, optionsOf(2, QStringLiteral("TEST.outer")), {1}, [&](const db::Row &row) {
        outerOptions << row.integer(2);
        // another AllRows result open at the same time, read to its end
        db::read(conn, inner, optionsOf(1, QStringLiteral("TEST.inner")), {2}, [&](const db::Row &) { ++innerRows; });
        // and a FirstRowOnly one
        db::read(conn, first, FirstOption, {2}, [](const db::Row &) {});
        // and a program that writes and commits in between
        db::Transaction t(conn);
        // The outer row is used here after two nested reads, so its values have to survive them.
        db::Command::exec(conn, QStringLiteral("INSERT INTO [LOG] ([Texto]) VALUES (?)"), {row.text(3).trimmed()});
        t.commit();
    });
    EXPECT_EQ(outerOptions, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(innerRows, 7 * 2);
    EXPECT_EQ(db::Command::value(conn, QStringLiteral("SELECT COUNT(*) FROM [LOG]")).toInt(), 7);
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('\n').toStdString();
}

// Both reads carry the same id and so mean the same prepared statement. Running it again would
// take away the result that the outer loop is still reading, so the inner read is turned down and
// the outer one goes on.
TEST(Reader, ReadingAStatementInsideItsOwnLoopIsRefusedWithoutBreakingTheLoop)
{
    TestDatabase fx(MenuScript);
    db::Connection &conn = fx.connection();
    Collected sink;
    sink.attach(conn);
    db::StatementHandle h;
    const auto def = optionsOf(2);
    int outer = 0;
    int nested = 0;
    db::read(conn, h, def, {1}, [&](const db::Row &) {
        ++outer;
        // A handle that knows nothing yet: the refusal has to come from the statement found by its
        // id, not from the handle object.
        db::StatementHandle again;
        EXPECT_FALSE(db::read(conn, again, def, {2}, [&](const db::Row &) { ++nested; }));
    });
    EXPECT_EQ(outer, 7);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(sink.errors.size(), 1); // the same refusal, once
}

// Under one id there is one text. If the second definition were accepted, its caller would get the
// rows and columns of the first statement.
TEST(Reader, SameIdWithAnotherTextIsReportedAndNotRead)
{
    TestDatabase fx(MenuScript);
    db::Connection &conn = fx.connection();
    Collected sink;
    sink.attach(conn);
    db::StatementHandle a, b;
    db::read(conn, a, optionsOf(2), {1}, [](const db::Row &) {});
    // All of FirstOption except the id, which is the one already taken by the read above.
    auto clash = FirstOption;
    clash.id = QStringLiteral("TEST.options");
    int rows = 0;
    EXPECT_FALSE(db::read(conn, b, clash, {1}, [&](const db::Row &) { ++rows; }));
    EXPECT_EQ(rows, 0);
    // Stops the test here when the count is wrong, because first() on an empty list is not
    // allowed.
    ASSERT_EQ(sink.errors.size(), 1);
    EXPECT_TRUE(sink.errors.first().contains(QStringLiteral("TEST.options")));
}

// Handles count from 0 on each connection, so the same number can mean different statements. A
// handle brought from another connection has to be checked against the id before it is used.
TEST(Reader, HandleKeptFromAnotherConnectionIsLookedUpAgain)
{
    TestDatabase fx(MenuScript);
    auto other = fx.openConnection();
    db::StatementHandle stale;
    db::StatementHandle unused;
    db::read(*other, unused, FirstOption, {1}, [](const db::Row &) {}); // handle 0 on the other connection
    db::read(*other, stale, optionsOf(2), {1}, [](const db::Row &) {}); // handle 1 there
    // The rest depends on this number: the stale handle must collide with the one that FirstOption
    // gets on the other connection.
    ASSERT_EQ(stale.handle, 1);
    db::StatementHandle first;
    db::read(fx.connection(), first, optionsOf(2, QStringLiteral("TEST.x")), {1}, [](const db::Row &) {});
    db::StatementHandle second;
    db::read(fx.connection(), second, FirstOption, {1}, [](const db::Row &) {}); // handle 1 here: another statement
    // the stale handle must not run that other statement
    int rows = 0;
    // Two rows prove that the right statement ran: FirstOption, which holds number 1 here, would
    // have handed over a single row.
    EXPECT_TRUE(db::read(fx.connection(), stale, optionsOf(2), {2}, [&](const db::Row &) { ++rows; }));
    EXPECT_EQ(rows, 2);
}

// The exception must reach the caller as it was thrown, and the result must be closed on the way
// out. The read that follows shows that the statement can run again from its first row.
TEST(Reader, ExceptionFromTheRowWorkStillReleasesTheResult)
{
    TestDatabase fx(MenuScript);
    db::StatementHandle h;
    EXPECT_THROW(
        db::read(fx.connection(), h, optionsOf(2), {1}, [](const db::Row &) { throw std::runtime_error("x"); }),
        std::runtime_error);
    EXPECT_FALSE(db::HasOpenResult(fx.connection(), h.handle));
    int rows = 0;
    db::read(fx.connection(), h, optionsOf(2), {1}, [&](const db::Row &) { ++rows; });
    EXPECT_EQ(rows, 7);
}

// The row work answers whether to go on. The count goes 1, 2, 3, and 3 < 3 is false, so the third
// row is the last one handed over, although the first block of five already holds two more. The
// read still returns true because there were rows.
TEST(Reader, ReadWhileStopsEarlyAndReleases)
{
    TestDatabase fx(MenuScript);
    db::StatementHandle h;
    int rows = 0;
    EXPECT_TRUE(db::readWhile(fx.connection(), h, optionsOf(5), {1}, [&](const db::Row &) { return ++rows < 3; }));
    EXPECT_EQ(rows, 3);
    EXPECT_FALSE(db::HasOpenResult(fx.connection(), h.handle));
}

// The definition declares one parameter and the list is empty: the caller gets false and one
// message.
TEST(Reader, WrongNumberOfParametersIsReportedNotRun)
{
    TestDatabase fx(MenuScript);
    Collected sink;
    sink.attach(fx.connection());
    db::StatementHandle h;
    EXPECT_FALSE(db::read(fx.connection(), h, optionsOf(5), {}, [](const db::Row &) {}));
    EXPECT_EQ(sink.errors.size(), 1);
}

// A full block does not tell whether more rows follow. One row per fetch takes seven full blocks
// and an empty one, 8 fetches; 3 per fetch gives 3 + 3 + 1, 3 fetches; 7 per fetch needs a second
// fetch to find the end; 8 is short at once.
struct RoundTripCase
{
    int rowsPerFetch;
    int fetches; // block fetches that reach the driver for the seven rows
};

class RoundTrips : public ::testing::TestWithParam<RoundTripCase>
{
};

// A short block is the last one: no further fetch is sent to learn that the result ended.
TEST_P(RoundTrips, OneExecuteAndOneFetchPerBlock)
{
    TestDatabase fx(MenuScript);
    db::Connection &conn = fx.connection();
    db::StatementHandle h;
    int rows = 0;
    db::read(conn, h, optionsOf(GetParam().rowsPerFetch), {1}, [&](const db::Row &) { ++rows; });
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(conn.prepareCount(), 1);
    EXPECT_EQ(conn.executeCount(), 1);
    EXPECT_EQ(conn.fetchCount(), GetParam().fetches);
    // A command counts on the same connection: one preparation, one execution and one fetch for
    // its single value.
    db::Command::value(conn, QStringLiteral("SELECT COUNT(*) FROM [OPCION]"));
    EXPECT_EQ(conn.prepareCount(), 2);
    EXPECT_EQ(conn.executeCount(), 2);
    EXPECT_EQ(conn.fetchCount(), GetParam().fetches + 1);
}

INSTANTIATE_TEST_SUITE_P(RowsPerFetch, RoundTrips,
                         ::testing::Values(RoundTripCase{1, 8}, RoundTripCase{3, 3}, RoundTripCase{7, 2},
                                           RoundTripCase{8, 1}, RoundTripCase{50, 1}));

// The operations one by one, as a screen that does not use db::read would call them.
TEST(StatementLayer, PatternByHand)
{
    TestDatabase fx(MenuScript);
    db::Connection &conn = fx.connection();
    int h = -1;
    // The id is unknown on a new connection, so the statement has to be declared, given its text
    // and bound before the first fetch. Declaring it also fills h, which the later calls need.
    ASSERT_FALSE(db::FindStatement(conn, QStringLiteral("HAND"), h));
    EXPECT_NE(db::HandleReturnCode(conn, db::DeclareStatement(conn, QStringLiteral("WTEST"), QStringLiteral("HAND"),
                                                              db::ReadMode::AllRows, h)),
              db::EndOfData);
    ASSERT_GE(h, 0);
    db::SetSqlText(
        conn, h, QStringLiteral("SELECT [MenuOpt] FROM [OPCION] WITH (NOLOCK) WHERE [MenuCod] = ? ORDER BY [MenuOpt]"));
    // The result has two rows, so one block of four holds it whole, while FetchNext below still
    // moves one row at a time.
    db::SetRowsPerFetch(conn, h, 4);
    db::BindColumn(conn, h, 1, db::ColumnDef::shortInt());
    db::BindParameter(conn, h, 1, db::ParamDef::shortInt(4));
    db::SetParameterValue(conn, h, 1, 2);
    // Set before each fetch to enter the loop: left at 0, the fetch would not be called at all.
    // HandleReturnCode puts it back to 0 when the call is finished and leaves it set when the call
    // has to be made again.
    conn.RepeatCall = 1;
    int status = 0;
    while (conn.RepeatCall != 0)
        status = db::HandleReturnCode(conn, db::FetchFirst(conn, h));
    QList<int> seen;
    // The status is tested before a row is touched, so an empty result, which ends at FetchFirst,
    // skips the body.
    while (status != db::EndOfData) {
        // The column is read for the current row first; its value is then taken as a number, hence
        // the conversion to int.
        db::ReadColumn(conn, h, 1);
        seen << int(db::ColumnNumber(conn, h, 1));
        conn.RepeatCall = 1;
        while (conn.RepeatCall != 0)
            status = db::HandleReturnCode(conn, db::FetchNext(conn, h));
    }
    EXPECT_NE(db::HandleReturnCode(conn, db::ReleaseResult(conn, h)), -1);
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    EXPECT_EQ(conn.RepeatCall, 0);
}

} // namespace
