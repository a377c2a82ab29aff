/*
 * Exercises the database layer with real statements: transactions, commands, block reads and
 * scripts. The database tests build their own TestDatabase, and those on transactions often count
 * from a second connection, since that shows what was committed and not just what the writer sees.
 * Failures are expected as db::Error, whose message is often checked too. Two parameterized suites
 * cover reading in blocks and splitting a script. Some checks depend on the engine, so they are
 * skipped or given other numbers on PostgreSQL.
 */
#include "db/command.h"
#include "db/error.h"
#include "db/reader.h"
#include "db/script.h"
#include "db/transaction.h"
#include "tests/support/db/testdatabase.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

namespace {

// The one starting row is the base of the counts below, and its key (1, 1) is the one a later test
// repeats to force an error.
const char *Schema = R"(
CREATE TABLE [FAVORI] ([UsuaCod] SMALLINT NOT NULL, [MenuCod] SMALLINT NOT NULL, [Texto] VARCHAR(45),
                       PRIMARY KEY ([UsuaCod], [MenuCod]));
INSERT INTO [FAVORI] VALUES (1, 1, 'primero');
)";

int countOn(db::Connection &c)
{
    return db::Command::value(c, QStringLiteral("SELECT COUNT(*) FROM [FAVORI]")).toInt();
}

TEST(Transaction, CommitIsSeenByOtherConnections)
{
    TestDatabase fx(Schema);
    auto other = fx.openConnection();
    {
        db::Transaction t(fx.connection());
        db::Command insert(fx.connection(), QStringLiteral("INSERT INTO [FAVORI] VALUES (?, ?, ?)"));
        EXPECT_EQ(insert.execute({1, 2, QStringLiteral("segundo")}), 1);
        EXPECT_EQ(insert.execute({1, 3, QStringLiteral("tercero")}), 1);
        // Must come before the block ends: a transaction destroyed without commit is rolled back.
        t.commit();
    }
    EXPECT_EQ(countOn(*other), 3);
}

TEST(Transaction, ErrorRollsBackEverythingDoneBeforeIt)
{
    TestDatabase fx(Schema);
    db::Connection &c = fx.connection();
    try {
        // Declared inside the try so that unwinding destroys it, and rolls back, before the
        // handler and the counts below run.
        db::Transaction t(c);
        db::Command insert(c, QStringLiteral("INSERT INTO [FAVORI] VALUES (?, ?, ?)"));
        insert.execute({1, 2, QStringLiteral("segundo")});
        insert.execute({1, 1, QStringLiteral("repetido")}); // primary key taken
        t.commit();
        FAIL() << "la clave repetida no falló";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No se pudo ejecutar la sentencia")))
            << e.message().toStdString();
        EXPECT_FALSE(e.sqlState().isEmpty());
    }
    EXPECT_EQ(countOn(c), 1);
    EXPECT_EQ(countOn(*fx.openConnection()), 1);
    // the connection is usable again, in autocommit
    db::Command::exec(c, QStringLiteral("INSERT INTO [FAVORI] VALUES (2, 1, NULL)"));
    EXPECT_EQ(countOn(*fx.openConnection()), 2);
}

TEST(Transaction, InnerTransactionJoinsTheOuterOne)
{
    TestDatabase fx(Schema);
    db::Connection &c = fx.connection();
    {
        db::Transaction outer(c);
        {
            db::Transaction inner(c);
            db::Command::exec(c, QStringLiteral("INSERT INTO [FAVORI] VALUES (5, 5, 'x')"));
            // Ends only the inner level: the row stays invisible to other connections until outer
            // commits, when the count goes from 1 to 2.
            inner.commit();
        }
        EXPECT_EQ(countOn(*fx.openConnection()), 1); // not yet committed
        outer.commit();
    }
    EXPECT_EQ(countOn(*fx.openConnection()), 2);

    {
        db::Transaction outer(c);
        db::Command::exec(c, QStringLiteral("INSERT INTO [FAVORI] VALUES (6, 6, 'y')"));
        {
            db::Transaction inner(c); // ends without commit
        }
        // An inner transaction that ended without commit dooms the outer one, so this commit
        // throws and row (6, 6) is lost: the count stays at 2.
        EXPECT_THROW(outer.commit(), db::Error);
    }
    EXPECT_EQ(countOn(c), 2);
}

TEST(Transaction, ReadLoopGoesOnWhenAProgramRollsBack)
{
    TestDatabase fx(
        QString::fromLatin1(Schema) +
        QStringLiteral("INSERT INTO [FAVORI] VALUES (1, 2, 'b'); INSERT INTO [FAVORI] VALUES (1, 3, 'c');"));
    db::Connection &c = fx.connection();
    // One row per fetch keeps the result open while the callback runs, so the rollbacks happen in
    // the middle of the read.
    const db::StatementDef def{.id = QStringLiteral("TEST.fav"),
                               .module = QStringLiteral("WTEST"),
                               .mode = db::ReadMode::AllRows,
                               .rowsPerFetch = 1,
                               .sql = QStringLiteral("SELECT [MenuCod] FROM [FAVORI] WITH (NOLOCK) ORDER BY [MenuCod]"),
                               .params = {},
                               .columns = {db::ColumnDef::shortInt()}};
    db::StatementHandle h;
    QList<int> seen;
    db::read(c, h, def, {}, [&](const db::Row &r) {
        // Columns count from 1 here, unlike the lists that Command::rows returns.
        seen << r.integer(1);
        try {
            // Each pass inserts a row, then fails on a table that does not exist, so the insert is
            // undone. The error is caught inside the callback so that it does not pass through
            // db::read. The three rows must still arrive, and the table must still hold 3.
            db::Transaction t(c);
            db::Command::exec(c, QStringLiteral("INSERT INTO [FAVORI] VALUES (9, ?, 'z')"), {r.integer(1)});
            db::Command::exec(c, QStringLiteral("INSERT INTO [NOHAY] VALUES (1)"));
            t.commit();
        } catch (const db::Error &) {
        }
    });
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
    EXPECT_EQ(countOn(c), 3);
}

// Two programs granting and withdrawing the same right at once: each reads, then writes. Both
// must get their turn (the second waits), none may fail halfway or lose the other's write.
TEST(Transaction, TwoWritersAtOnceWaitTheirTurn)
{
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << "la espera por el bloqueo de escritura es de SQLite";
    TestDatabase fx(Schema);
    constexpr int Rounds = 100;
    // One slot per thread, picked by who, so the threads share no list; the main thread reads them
    // after the joins.
    QStringList errors[2];
    QList<bool> waits[2];
    auto writer = [&](int who) {
        auto conn = fx.openConnection();
        // Hears of a wait twice, with one flag value at its start and the other at its end, so the
        // two counts must match afterwards.
        conn->setWaitObserver([&, who](bool w) { waits[who] << w; });
        for (int i = 0; i < Rounds; ++i) {
            try {
                db::Transaction t(*conn);
                // Reading and writing have to be one unit. If both threads read 0 before either
                // wrote, both would insert (5, 5) and one would break the primary key; if both
                // read 1, one delete would find nothing and a toggle would be lost.
                const int held =
                    db::Command::value(*conn, QStringLiteral("SELECT COUNT(*) FROM [FAVORI] WHERE [UsuaCod] = 5"))
                        .toInt();
                if (held == 0)
                    db::Command::exec(*conn, QStringLiteral("INSERT INTO [FAVORI] VALUES (5, 5, 'x')"));
                else
                    db::Command::exec(*conn, QStringLiteral("DELETE FROM [FAVORI] WHERE [UsuaCod] = 5"));
                t.commit();
            } catch (const db::Error &e) {
                errors[who] << e.message();
            }
        }
    };
    std::thread a(writer, 0), b(writer, 1);
    a.join();
    b.join();
    EXPECT_TRUE(errors[0].isEmpty() && errors[1].isEmpty())
        << (errors[0] + errors[1]).size() << " fallaron, p. ej.: " << (errors[0] + errors[1]).value(0).toStdString();
    // every toggle counted: an even number of them leaves the right as it was
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [FAVORI] WHERE [UsuaCod] = 5")), QStringLiteral("0"));
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [FAVORI]")), QStringLiteral("1"));
    for (const auto &w : waits)
        EXPECT_EQ(w.count(true), w.count(false)); // every wait told as ended
}

TEST(Command, BadTextFailsWithTheStatementInTheMessage)
{
    TestDatabase fx(Schema);
    // The SQLite driver may leave the real prepare to the first execution.
    try {
        db::Command bad(fx.connection(), QStringLiteral("INSERT INTO [NOHAY] VALUES (?)"));
        bad.execute({1});
        FAIL();
    } catch (const db::Error &e) {
        // Checks a shorter beginning than the transaction test does, because the failure may come
        // from preparing as well as from executing.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No se pudo"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOHAY")));
        EXPECT_FALSE(e.sqlState().isEmpty());
    }
}

TEST(Command, ParameterValuesRoundTripByType)
{
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << "una columna sin tipo solo existe en SQLite";
    TestDatabase fx(R"(CREATE TABLE [TIPOS] ([Nro] INTEGER, [V] ANY);)");
    db::Connection &c = fx.connection();
    const QVariantList values = {QVariant(42),
                                 QVariant(qlonglong(1234567890123LL)),
                                 QVariant(2.5),
                                 QVariant(true),
                                 QVariant(QStringLiteral("Sucursal Peñarol")),
                                 QVariant(QString()),
                                 QVariant(),
                                 QVariant(QDate(2024, 3, 5)),
                                 QVariant(QDateTime(QDate(2024, 3, 5), QTime(13, 45, 30, 250)))};
    {
        db::Transaction t(c);
        db::Command insert(c, QStringLiteral("INSERT INTO [TIPOS] VALUES (?, ?)"));
        // The position in the list becomes the key, so the reads below pick a value by its index:
        // 5 is the empty text, 6 the NULL, 7 the date, 8 the date with time.
        for (int i = 0; i < values.size(); ++i)
            insert.execute({i, values[i]});
        t.commit();
    }
    db::Command read(c, QStringLiteral("SELECT [V] FROM [TIPOS] WHERE [Nro] = ?"));
    EXPECT_EQ(read.scalar({0}).toLongLong(), 42);
    EXPECT_EQ(read.scalar({1}).toLongLong(), 1234567890123LL);
    EXPECT_EQ(read.scalar({2}).toDouble(), 2.5);
    EXPECT_EQ(read.scalar({3}).toLongLong(), 1);
    EXPECT_EQ(read.scalar({4}).toString(), QStringLiteral("Sucursal Peñarol"));
    // no row and NULL both give an invalid value
    EXPECT_FALSE(read.scalar({99}).isValid());
    // an empty text stays an empty text; only an invalid value is NULL
    EXPECT_EQ(db::Command::value(c, QStringLiteral("SELECT COUNT(*) FROM [TIPOS] WHERE [V] IS NULL")).toInt(), 1);
    // QVariant(QString()) holds a null QString but is itself valid, and validity decides: row 5
    // counts here, row 6 in the NULL count.
    EXPECT_EQ(db::Command::value(c, QStringLiteral("SELECT COUNT(*) FROM [TIPOS] WHERE [V] = ''")).toInt(), 1);
    // A plain date is stored as midnight with milliseconds, in the same layout as a date with
    // time.
    EXPECT_EQ(db::Command::value(c, QStringLiteral("SELECT [V] FROM [TIPOS] WHERE [Nro] = 7")).toString(),
              QStringLiteral("2024-03-05 00:00:00.000"));
    EXPECT_EQ(db::Command::value(c, QStringLiteral("SELECT [V] FROM [TIPOS] WHERE [Nro] = 8")).toString(),
              QStringLiteral("2024-03-05 13:45:30.250"));
}

TEST(Command, RowsGivesEveryRowAndColumn)
{
    TestDatabase fx(QString::fromLatin1(Schema) + QStringLiteral("INSERT INTO [FAVORI] VALUES (1, 2, 'SEÑA');"));
    db::Command q(fx.connection(),
                  QStringLiteral("SELECT [MenuCod], [Texto] FROM [FAVORI] WHERE [UsuaCod] = ? ORDER BY [MenuCod]"));
    const auto rows = q.rows({1});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("SEÑA"));
    EXPECT_TRUE(q.rows({7}).isEmpty());
    // a long text comes back whole
    const QString longText(2000, QChar(0x00F1));
    EXPECT_EQ(db::Command::value(fx.connection(), QStringLiteral("SELECT ?"), {longText}).toString(), longText);
}

// A whole result is read in blocks; every value must come back as the row-by-row read gives it.
struct BlockCase
{
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits or underscores, as gtest requires.
    const char *name;
    const char *type;                   // the column's type in CREATE TABLE
    std::function<QVariant(int)> value; // what row n holds (an invalid QVariant for NULL)
    // Driver fetches for the 100 rows on SQLite, whose driver cannot give a long value again inside
    // a block: texts of no declared length are read a row at a time, and a text longer than its
    // declared length makes the read start again that way.
    int sqliteFetches = 2;
    bool sqliteOnly = false; // a value only SQLite's unchecked lengths let in
};

class BlockRead : public ::testing::TestWithParam<BlockCase>
{
};

QString longText(int n)
{
    // past any block buffer, with characters outside the basic plane on the way
    QString text;
    // size() counts UTF-16 units and U+1D11E takes two, so one piece for n = 70 has 14: 219 pieces
    // give 3066, still under 3070, and the 220th ends the loop at 3080. The text contains n, so a
    // value taken from the wrong row shows up.
    while (text.size() < 3000 + n)
        text += QStringLiteral("Peñarol \U0001D11E %1 ").arg(n);
    return text;
}

// Writes 100 rows, reads them together through rows() and again one by one through scalar(), then
// compares the two for validity, type and value. Comparing with what was written as well catches
// an error both reads share.
TEST_P(BlockRead, HundredRowsInAFewFetchesAsTheRowByRowRead)
{
    const BlockCase &c = GetParam();
    if (c.sqliteOnly && TestDatabase::onPostgreSql())
        GTEST_SKIP() << "el servidor no guarda un texto más largo que su columna";
    TestDatabase fx(QStringLiteral("CREATE TABLE [BLOQUE] ([Nro] INTEGER NOT NULL PRIMARY KEY, [V] %1);")
                        .arg(QLatin1String(c.type)));
    db::Connection &conn = fx.connection();
    constexpr int Rows = 100;
    {
        db::Transaction t(conn);
        db::Command insert(conn, QStringLiteral("INSERT INTO [BLOQUE] VALUES (?, ?)"));
        for (int n = 0; n < Rows; ++n)
            insert.execute({n, c.value(n)});
        t.commit();
    }
    db::Command all(conn, QStringLiteral("SELECT [Nro], [V] FROM [BLOQUE] ORDER BY [Nro]"));
    // The counter may already include earlier fetches, so only the difference belongs to this
    // read.
    const int before = conn.fetchCount();
    const QList<QVariantList> rows = all.rows();
    // one full block and the short one that ends the result
    EXPECT_EQ(conn.fetchCount() - before, TestDatabase::onPostgreSql() ? 2 : c.sqliteFetches);
    ASSERT_EQ(rows.size(), Rows);

    db::Command one(conn, QStringLiteral("SELECT [V] FROM [BLOQUE] WHERE [Nro] = ?"));
    for (int n = 0; n < Rows; ++n) {
        ASSERT_EQ(rows[n].size(), 2);
        EXPECT_EQ(rows[n][0].toInt(), n);
        const QVariant single = one.scalar({n});
        const QVariant &got = rows[n][1];
        EXPECT_EQ(got.isValid(), single.isValid()) << "row " << n;
        // Compared apart because QVariant equality converts between number types, so an int 1 and
        // a double 1.0 would pass as equal.
        EXPECT_EQ(got.metaType(), single.metaType()) << "row " << n;
        EXPECT_EQ(got, single) << "row " << n;
        const QVariant written = c.value(n);
        EXPECT_EQ(got.isValid(), written.isValid()) << "row " << n;
        // Texts must also match what was written; for the other kinds only validity is checked
        // against the written value.
        if (written.metaType().id() == QMetaType::QString) {
            EXPECT_EQ(got.toString(), written.toString()) << "row " << n;
        }
    }
    // the statement reads by value again afterwards, a row at a time
    EXPECT_EQ(db::Command(conn, QStringLiteral("SELECT COUNT(*) FROM [BLOQUE]")).scalar().toInt(), Rows);
    EXPECT_EQ(all.rows().size(), Rows);
}

// NULLs are spread by remainders, so they fall among real values. The whole numbers take both
// signs: the Short case runs from -15000 to 14700, inside 16 bits. Read a row at a time, 100 rows
// take 101 fetches, the last one finding the end, which is the LongText count; the 103 of the last
// case adds two more, for the reading done before it starts again.
INSTANTIATE_TEST_SUITE_P(
    Types, BlockRead,
    ::testing::Values(
        BlockCase{"Integer", "INTEGER",
                  [](int n) { return n % 9 == 4 ? QVariant() : QVariant(n * 1000003 - 50000000); }},
        BlockCase{"Short", "SMALLINT", [](int n) { return n % 11 == 5 ? QVariant() : QVariant(n * 300 - 15000); }},
        BlockCase{"Double", "DOUBLE", [](int n) { return n % 7 == 3 ? QVariant() : QVariant(n / 8.0 - 3.3e-5); }},
        BlockCase{"Date", "TIMESTAMP",
                  [](int n) {
                      // Row 1, for example, holds 2000-02-06 01:01:59.007, which is 37 days after
                      // the last day of 1999; the milliseconds are there so that a read that drops
                      // them is noticed.
                      return n % 10 == 6 ? QVariant()
                                         : QVariant(QDateTime(QDate(1999, 12, 31).addDays(n * 37),
                                                              QTime(n % 24, n % 60, 59, n * 7 % 1000)));
                  }},
        BlockCase{"ShortText", "VARCHAR(30)",
                  [](int n) {
                      // NULL and the empty text sit side by side, so a block read that mixes them
                      // up fails. The emoji needs a surrogate pair, yet the text stays within the
                      // 30 declared characters: for n = 97 it is 10 UTF-16 units.
                      switch (n % 5) {
                      case 0: return QVariant();
                      case 1: return QVariant(QString());
                      case 2: return QVariant(QStringLiteral("SEÑA %1 \U0001F600").arg(n));
                      default: return QVariant(QStringLiteral("Contabilidad %1").arg(n));
                      }
                  }},
        BlockCase{"LongText", "TEXT",
                  [](int n) {
                      // Tested first, so a row such as 39, divisible by 13 and by 3, is NULL and
                      // not a long text.
                      if (n % 13 == 0)
                          return QVariant();
                      return n % 3 == 0 ? QVariant(longText(n)) : QVariant(QStringLiteral("corto %1").arg(n));
                  },
                  101},
        BlockCase{"TextLongerThanItsColumn", "VARCHAR(4)",
                  [](int n) { return QVariant(n == 70 ? longText(n) : QStringLiteral("%1").arg(n)); }, 103, true}),
    [](const ::testing::TestParamInfo<BlockCase> &info) { return std::string(info.param.name); });

struct SplitCase
{
    const char *name;
    QString script;
    // Expected pieces in order, trimmed and without the semicolon that ended them.
    QStringList statements;
};

class SplitScript : public ::testing::TestWithParam<SplitCase>
{
};

// The cases set the rules: semicolons inside quotes, brackets, comments or a trigger body do not
// split, and blank pieces vanish. In TriggerBody the END of the CASE must not be taken for the end
// of the body, whereas a BEGIN followed directly by a semicolon is a statement of its own. A line
// holding just GO, in small letters or with blanks around it too, also ends a statement, but [GO]
// inside a SELECT does not.
TEST_P(SplitScript, SplitsAtTheSemicolonsThatEndStatements)
{
    EXPECT_EQ(db::splitScript(GetParam().script), GetParam().statements);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Scripts, SplitScript,
    ::testing::Values(
        SplitCase{"Plain", QStringLiteral("CREATE TABLE a (x);\nINSERT INTO a VALUES (1);\n"),
                  {QStringLiteral("CREATE TABLE a (x)"), QStringLiteral("INSERT INTO a VALUES (1)")}},
        SplitCase{"SemicolonInQuotes", QStringLiteral("INSERT INTO a VALUES ('x;y', 'it''s; fine');INSERT INTO [b;c] VALUES (\"q;\")"),
                  {QStringLiteral("INSERT INTO a VALUES ('x;y', 'it''s; fine')"), QStringLiteral("INSERT INTO [b;c] VALUES (\"q;\")")}},
        SplitCase{"Comments", QStringLiteral("-- cabecera; con punto y coma\nSELECT 1; /* bloque; */ SELECT 2;\n-- fin"),
                  {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")}},
        SplitCase{"CommentMarkInsideText", QStringLiteral("INSERT INTO a VALUES ('--no es comentario');"),
                  {QStringLiteral("INSERT INTO a VALUES ('--no es comentario')")}},
        SplitCase{"TriggerBody",
                  QStringLiteral("CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET n = n + 1; "
                                 "UPDATE c SET m = CASE WHEN 1 THEN 2 END; END;\nSELECT 3;"),
                  {QStringLiteral("CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET n = n + 1; "
                                  "UPDATE c SET m = CASE WHEN 1 THEN 2 END; END"),
                   QStringLiteral("SELECT 3")}},
        SplitCase{"BeginTransactionIsNotABlock", QStringLiteral("BEGIN; SELECT 1; COMMIT;"),
                  {QStringLiteral("BEGIN"), QStringLiteral("SELECT 1"), QStringLiteral("COMMIT")}},
        SplitCase{"GoLines", QStringLiteral("SELECT 1\nGO\nSELECT 2\n  go  \nSELECT [GO]\n"),
                  {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2"), QStringLiteral("SELECT [GO]")}},
        SplitCase{"EmptyAndBlank", QStringLiteral(" ;\n;  -- nada\n"), {}},
        SplitCase{"NoFinalSemicolon", QStringLiteral("SELECT 'Peñarol'"), {QStringLiteral("SELECT 'Peñarol'")}}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST(Script, RunsAsAWholeOrNotAtAll)
{
    TestDatabase fx;
    db::Connection &c = fx.connection();
    db::runScript(
        c, QStringLiteral("CREATE TABLE [A] ([X] INTEGER); INSERT INTO [A] VALUES (1); INSERT INTO [A] VALUES (2);"));
    EXPECT_EQ(db::Command::value(c, QStringLiteral("SELECT SUM([X]) FROM [A]")).toInt(), 3);
    try {
        // The first two statements are valid and the third fails. Had they been kept, the sum
        // would be 3 + 10 = 13 and [B] would exist, so the checks below cover both an inserted row
        // and a created table.
        db::runScript(
            c, QStringLiteral(
                   "CREATE TABLE [B] ([X] INTEGER);\nINSERT INTO [A] VALUES (10);\nINSERT INTO [NOHAY] VALUES (1);"));
        FAIL();
    } catch (const db::Error &e) {
        // Statements are numbered from 1, so the failing third is named as 3.
        EXPECT_TRUE(e.message().contains(QStringLiteral("sentencia 3"))) << e.message().toStdString();
    }
    EXPECT_EQ(db::Command::value(c, QStringLiteral("SELECT SUM([X]) FROM [A]")).toInt(), 3);
    EXPECT_THROW(db::Command::value(c, QStringLiteral("SELECT COUNT(*) FROM [B]")), db::Error); // not created
}

} // namespace
