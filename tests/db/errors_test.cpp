/*
 * Drives the database layer into failure and checks what the caller gets back: a db::Error when a
 * connection cannot open, or a false result and one message to the error sink when a read fails.
 * Tables of cases cover password masking, the rewriting of SQL for each dialect, and the judgement
 * of which driver errors are worth repeating. The lock tests join these pieces: a second SQLite
 * connection holds the file while db::read repeats, telling the wait observer and, if the lock
 * stays, the error sink. Sinks and observers belong to a connection, so each test sets its own
 * before reading.
 */
#include "demo/demodatabase.h"
#include "db/connection.h"
#include "db/diagnostic.h"
#include "db/error.h"
#include "db/reader.h"
#include "tests/support/db/testdatabase.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <chrono>
#include <thread>

namespace {

// Three rows against a fetch size of two in the statement below, so a full read needs more than
// one fetch. The ñ in the last name checks that text comes through decoded.
const char *Table = R"(
CREATE TABLE [USUARI] ([UsuaCod] SMALLINT PRIMARY KEY, [UsuaNom] VARCHAR(10));
INSERT INTO [USUARI] VALUES (1, 'Supervisor');
INSERT INTO [USUARI] VALUES (2, 'Ana');
INSERT INTO [USUARI] VALUES (3, 'Peñarol');
)";

// The good statement that the tests read, or copy and spoil by changing the id, the SQL or the
// columns. The name is column 1 and the code column 2, whatever their order in the table.
const db::StatementDef Users{
    .id = QStringLiteral("TEST.users"),
    .module = QStringLiteral("WTEST"),
    .mode = db::ReadMode::AllRows,
    .rowsPerFetch = 2,
    .sql = QStringLiteral("SELECT [UsuaNom], [UsuaCod] FROM [USUARI] WITH (NOLOCK) ORDER BY [UsuaCod] "),
    .params = {},
    .columns = {db::ColumnDef::text(10), db::ColumnDef::shortInt()}};

// Matches a five-character SQLSTATE in brackets, such as [HY000], anywhere in a message.
const QRegularExpression SqlState(QStringLiteral(R"(\[[0-9A-Z]{5}\])"));

// For braced passwords the secret is the part a careless masker would leave behind. In
// {Clave}}Larga;x} the doubled brace is an escaped one, so masking that stopped at the first brace
// would still show "Larga".
struct OpenCase
{
    const char *name;
    QString connection; // %1: a temporary folder
    QString secret;     // must not appear in the message
    QString hint;       // the Spanish explanation it must carry
};

class OpenFailure : public ::testing::TestWithParam<OpenCase>
{
};

// The constructor must throw db::Error: a connection that opens ends the test at FAIL.
TEST_P(OpenFailure, ThrowsASpanishMessageWithTheDriversStateAndNoPassword)
{
    QTemporaryDir dir;
    QString cs = GetParam().connection;
    // Several cases have no folder to fill in, and QString::arg warns when the text has no place
    // marker.
    if (cs.contains(QLatin1String("%1")))
        cs = cs.arg(dir.path());
    try {
        db::Connection c(cs);
        FAIL() << "se abrió " << cs.toStdString();
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No se pudo abrir la conexión con la base de datos")))
            << e.message().toStdString();
        EXPECT_TRUE(SqlState.match(e.message()).hasMatch()) << e.message().toStdString();
        EXPECT_FALSE(e.sqlState().isEmpty());
        EXPECT_TRUE(e.message().contains(GetParam().hint)) << e.message().toStdString();
        // A text always contains the empty string, so a case without a secret would fail the
        // checks below.
        if (!GetParam().secret.isEmpty()) {
            EXPECT_FALSE(e.message().contains(GetParam().secret)) << e.message().toStdString();
            // The standard what() text is checked as well, since a caller that catches
            // std::exception would log that one.
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(GetParam().secret));
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Connection, OpenFailure,
    ::testing::Values(OpenCase{"MissingDriver", QStringLiteral("Driver=NoExisteEsteControlador;Database=%1/a.db;"), {},
                               QStringLiteral("no está instalado")},
                      OpenCase{"MissingDriverWithPassword",
                               QStringLiteral("Driver={Controlador Falso};Server=x;UID=sa;PWD=Secreto99;"),
                               QStringLiteral("Secreto99"), QStringLiteral("no está instalado")},
                      OpenCase{"BracedPassword", QStringLiteral("Driver=Nada;Password={Otro;Secreto};"),
                               QStringLiteral("Otro;Secreto"), QStringLiteral("no está instalado")},
                      OpenCase{"BracedPasswordWithEscapedBrace", QStringLiteral("Driver=Nada;PWD={Clave}}Larga;x};"),
                               QStringLiteral("Larga"), QStringLiteral("no está instalado")},
                      OpenCase{"UnreachableFolder",
                               DemoDatabase::connectionString(QStringLiteral("%1/no/hay/carpeta/x.db"), true), {},
                               QStringLiteral("archivo de la base de datos")},
                      OpenCase{"MissingFileIsNotCreated", DemoDatabase::connectionString(QStringLiteral("%1/falta.db")),
                               {}, QStringLiteral("archivo de la base de datos")},
                      OpenCase{"UnknownDataSource", QStringLiteral("DSN=zel_no_existe;PWD=clave1234"),
                               QStringLiteral("clave1234"), QStringLiteral("origen de datos")}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

// The driver manager's length is 16 bits: 65,536 more bytes used to be cut off without a word, and
// the connection opened with what was left.
TEST(Connection, StringLongerThanTheDriverManagerTakesIsRefused)
{
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << "la longitud se comprueba igual con cualquier motor";
    // The fixture supplies a connection string that really opens, so length is what separates the
    // accepted case from the refused ones.
    TestDatabase fx(Table);
    const QString start = fx.connectionString();
    struct Case
    {
        qsizetype padding; // bytes after the connection string
        bool opens;
    };
    const QByteArray head = start.toUtf8();
    // The first two cases sit on either side of the limit: totals of 32767 bytes, which opens, and
    // 32768, which does not. With 65536 bytes of padding, a length cut to 16 bits would equal that
    // of the original string and seem valid.
    for (const Case c : {Case{32767 - head.size(), true}, Case{32768 - head.size(), false}, Case{65536, false},
                         Case{200000, false}}) {
        // The four characters of "PWD=" count as padding, hence the subtraction. The filler is
        // ASCII, so characters and bytes agree and the total is exactly the head plus the padding.
        const QString cs = start + QStringLiteral("PWD=") + QString(c.padding - 4, QLatin1Char('s'));
        try {
            db::Connection conn(cs);
            EXPECT_TRUE(c.opens) << "se abrió con " << cs.toUtf8().size() << " bytes";
        } catch (const db::Error &e) {
            EXPECT_FALSE(c.opens) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("acepta como mucho 32767"))) << e.message().toStdString();
            // The refusal must state the limit without echoing the string, so neither the filler
            // password nor the file path may appear.
            EXPECT_FALSE(e.message().contains(QStringLiteral("ssss")));
            EXPECT_FALSE(e.message().contains(fx.path()));
        }
    }
}

// SQLite creates a missing file on open unless told not to. The throw alone would not show that,
// so the folder is checked afterwards too.
TEST(Connection, MissingFileIsNotLeftBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("falta.db"));
    EXPECT_THROW(db::Connection c(DemoDatabase::connectionString(path)), db::Error);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Connection, MaskedHidesEveryPassword)
{
    // Keys match in any case and with blanks around the equals sign, which are kept. A braced
    // value runs to its closing brace, past semicolons and doubled braces: {ab}}c;d} is one
    // password, and {}}} is a password made of a single brace. "pwdman" and "PWD.db" stay because
    // they are values, not keys.
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("Driver=X;UID=sa;PWD=abc;"), QStringLiteral("Driver=X;UID=sa;PWD=****;")},
        {QStringLiteral("pwd = abc"), QStringLiteral("pwd = ****")},
        {QStringLiteral("Driver=X;Password={a;b};Server=s"), QStringLiteral("Driver=X;Password=****;Server=s")},
        {QStringLiteral("UID=pwdman;Database=PWD.db"), QStringLiteral("UID=pwdman;Database=PWD.db")},
        {QStringLiteral("PWD=a;Driver=X;PWD=b"), QStringLiteral("PWD=****;Driver=X;PWD=****")},
        {QStringLiteral("Driver=X;PWD={ab}}c;d};Server=s"), QStringLiteral("Driver=X;PWD=****;Server=s")},
        {QStringLiteral("PWD={}}};UID=u"), QStringLiteral("PWD=****;UID=u")},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(db::Connection::masked(in), out) << in.toStdString();
}

TEST(Connection, KnowsItsDialect)
{
    TestDatabase fx(Table);
    const db::Dialect expected = TestDatabase::onPostgreSql() ? db::Dialect::PostgreSql : db::Dialect::Sqlite;
    EXPECT_EQ(fx.connection().dialect(), expected);
    const QString text = QStringLiteral("SELECT [A] FROM [T] WITH (NOLOCK)");
    // The member form must give the same text as the static one called with the connection's own
    // dialect, so the cases below, which use the static form, hold for open connections too.
    EXPECT_EQ(fx.connection().adaptSql(text), db::Connection::adaptSql(expected, text));
}

struct AdaptCase
{
    const char *name;
    QString sql;
    QString sqlite;
    QString postgres; // SQL Server and unknown engines get the text unchanged
};

class AdaptSql : public ::testing::TestWithParam<AdaptCase>
{
};

// SQLite understands bracketed names, so it loses only the lock hint, along with the blanks before
// it. PostgreSQL also gets double-quoted names, with a quote inside a name doubled: [a"b] becomes
// "a""b". String literals pass untouched in both, and so does a bracket that is never closed.
TEST_P(AdaptSql, EachDialectGetsTheTextItRuns)
{
    const AdaptCase &c = GetParam();
    EXPECT_EQ(db::Connection::adaptSql(db::Dialect::Sqlite, c.sql), c.sqlite);
    EXPECT_EQ(db::Connection::adaptSql(db::Dialect::PostgreSql, c.sql), c.postgres);
    // Brackets and NOLOCK are SQL Server's own syntax, and an unknown engine gets no guesses, so
    // both must return the input as it was.
    EXPECT_EQ(db::Connection::adaptSql(db::Dialect::SqlServer, c.sql), c.sql);
    EXPECT_EQ(db::Connection::adaptSql(db::Dialect::Other, c.sql), c.sql);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Dialects, AdaptSql,
    ::testing::Values(
        AdaptCase{"Hint", QStringLiteral("SELECT [A] FROM [T] WITH (NOLOCK) ORDER BY [A]"),
                  QStringLiteral("SELECT [A] FROM [T] ORDER BY [A]"), QStringLiteral(R"(SELECT "A" FROM "T" ORDER BY "A")")},
        AdaptCase{"HintsInAJoinInAnyCase",
                  QStringLiteral("SELECT T1.[A] FROM ([T] T1 WITH (NOLOCK) INNER JOIN [U] T2 with(nolock) ON T2.[A] = T1.[A])"),
                  QStringLiteral("SELECT T1.[A] FROM ([T] T1 INNER JOIN [U] T2 ON T2.[A] = T1.[A])"),
                  QStringLiteral(R"(SELECT T1."A" FROM ("T" T1 INNER JOIN "U" T2 ON T2."A" = T1."A"))")},
        AdaptCase{"HintWithBlanksBeforeALineEnd", QStringLiteral("SELECT [A] FROM [T]  WITH ( NOLOCK )\nWHERE [A] = ?"),
                  QStringLiteral("SELECT [A] FROM [T]\nWHERE [A] = ?"), QStringLiteral("SELECT \"A\" FROM \"T\"\nWHERE \"A\" = ?")},
        AdaptCase{"KeywordAsAName", QStringLiteral("SELECT [WITH] FROM [T]"), QStringLiteral("SELECT [WITH] FROM [T]"),
                  QStringLiteral(R"(SELECT "WITH" FROM "T")")},
        AdaptCase{"BracketsInALiteralStay", QStringLiteral("SELECT [A] FROM [T] WHERE [B] = '[x]' OR [B] = 'it''s [y]'"),
                  QStringLiteral("SELECT [A] FROM [T] WHERE [B] = '[x]' OR [B] = 'it''s [y]'"),
                  QStringLiteral(R"(SELECT "A" FROM "T" WHERE "B" = '[x]' OR "B" = 'it''s [y]')")},
        AdaptCase{"HintInALiteralStays", QStringLiteral("SELECT 'a WITH (NOLOCK)' FROM [T]"),
                  QStringLiteral("SELECT 'a WITH (NOLOCK)' FROM [T]"), QStringLiteral(R"(SELECT 'a WITH (NOLOCK)' FROM "T")")},
        AdaptCase{"QuoteInsideABracketedName", QStringLiteral("SELECT [a\"b] FROM [T]"),
                  QStringLiteral("SELECT [a\"b] FROM [T]"), QStringLiteral(R"(SELECT "a""b" FROM "T")")},
        AdaptCase{"AccentedNames", QStringLiteral("SELECT [Año], [Peña] FROM [TABLA]"),
                  QStringLiteral("SELECT [Año], [Peña] FROM [TABLA]"), QStringLiteral(R"(SELECT "Año", "Peña" FROM "TABLA")")},
        AdaptCase{"UnclosedBracketIsLeftAlone", QStringLiteral("SELECT [A FROM T"), QStringLiteral("SELECT [A FROM T"),
                  QStringLiteral("SELECT [A FROM T")}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST(Errors, BadStatementIsReportedOnceAndEndsTheRead)
{
    TestDatabase fx(Table);
    QStringList errors;
    fx.connection().setErrorSink([&](const QString &m) { errors << m; });
    auto def = Users;
    def.id = QStringLiteral("TEST.bad");
    def.sql = QStringLiteral("SELECT [UsuaNom], [UsuaCod] FROM [NOHAY] WITH (NOLOCK) ORDER BY [UsuaCod]");
    db::StatementHandle h;
    int rows = 0;
    // A failed read returns false and calls the row function for nothing, just as a caller would
    // see with no rows; the message in the sink is what tells the two apart.
    EXPECT_FALSE(db::read(fx.connection(), h, def, {}, [&](const db::Row &) { ++rows; }));
    EXPECT_EQ(rows, 0);
    // The handle must finish at the end of data, so that a loop testing its status stops instead
    // of asking again.
    EXPECT_EQ(h.status, db::EndOfData);
    // An assertion rather than an expectation, because the lines below take the first message and
    // would read past an empty list.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("TEST.bad")));
    EXPECT_TRUE(errors.first().contains(QStringLiteral("NOHAY")));
    EXPECT_TRUE(SqlState.match(errors.first()).hasMatch());
    EXPECT_EQ(fx.connection().RepeatCall, 0);
}

TEST(Errors, SameErrorIsReportedOnceUntilTheUserActs)
{
    TestDatabase fx(Table);
    db::Connection &conn = fx.connection();
    QStringList errors;
    conn.setErrorSink([&](const QString &m) { errors << m; });
    auto bad = Users;
    bad.id = QStringLiteral("TEST.bad");
    bad.sql = QStringLiteral("SELECT [UsuaNom], [UsuaCod] FROM [NOHAY]");
    // The SQL stays the same and only the id changes, which shows that the statement's identity is
    // part of what makes an error "the same".
    auto other = bad;
    other.id = QStringLiteral("TEST.other");
    db::StatementHandle h, o;
    // Three failures in a row, as a screen that refreshes might cause, must give a single message.
    for (int i = 0; i < 3; ++i)
        db::read(conn, h, bad, {}, [](const db::Row &) {});
    EXPECT_EQ(errors.size(), 1);
    db::read(conn, o, other, {}, [](const db::Row &) {}); // another statement is another error
    EXPECT_EQ(errors.size(), 2);
    // Starting a user action forgets what was already reported. Of the two reads that follow, the
    // first reports again and the second is silent, which takes the count from 2 to 3.
    conn.beginUserAction();
    db::read(conn, h, bad, {}, [](const db::Row &) {});
    db::read(conn, h, bad, {}, [](const db::Row &) {});
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(errors.at(2), errors.at(0));
    // a good read in between reads as always
    int rows = 0;
    db::StatementHandle u;
    db::read(conn, u, Users, {}, [&](const db::Row &) { ++rows; });
    EXPECT_EQ(rows, 3);
}

TEST(Errors, MoreColumnsBoundThanSelectedIsReportedNotRead)
{
    TestDatabase fx(Table);
    QStringList errors;
    fx.connection().setErrorSink([&](const QString &m) { errors << m; });
    auto def = Users;
    // Three columns are now declared but the SQL still selects two. The mismatch must be caught
    // before a row is handed over, as the third value would have no source.
    def.columns.push_back(db::ColumnDef::date());
    db::StatementHandle h;
    int rows = 0;
    db::read(fx.connection(), h, def, {}, [&](const db::Row &) { ++rows; });
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(errors.size(), 1);
}

TEST(Errors, DefaultSinkIsUsedWhenNoneIsSet)
{
    TestDatabase fx(Table);
    auto def = Users;
    def.sql = QStringLiteral("SELECT nada");
    db::StatementHandle h;
    // No sink is set in this test, so the failure takes the default route. Only the false result
    // is checked, not where the message went.
    EXPECT_FALSE(db::read(fx.connection(), h, def, {}, [](const db::Row &) {}));
}

// One driver record with the verdict expected from each engine, since the same native code can
// mean different things in each.
struct TransientCase
{
    const char *name;
    db::Diagnostic record;
    db::Transience sqlite, sqlServer, postgres;
};

class Transient : public ::testing::TestWithParam<TransientCase>
{
};

// SQLite goes by the low byte of the native code, where 5 is busy and 6 is locked: 261 is 256 + 5
// and 517 is 512 + 5, so both count as busy. PostgreSQL goes by the states 40001 and 40P01. SQL
// Server accepts 40001 and also native code 601. A lost link or a missing table is not transient
// for any of the three.
TEST_P(Transient, IsJudgedByTheEngineThatSaidIt)
{
    const TransientCase &c = GetParam();
    // behind an information record, as drivers often put them
    const db::Diagnostics records = {{QStringLiteral("01000"), 0, QStringLiteral("info")}, c.record};
    EXPECT_EQ(db::transience(records, db::Dialect::Sqlite), c.sqlite);
    EXPECT_EQ(db::transience(records, db::Dialect::SqlServer), c.sqlServer);
    EXPECT_EQ(db::transience(records, db::Dialect::PostgreSql), c.postgres);
    // The yes-or-no form must agree with the detailed one: true for busy and for rolled back
    // alike.
    EXPECT_EQ(db::isTransient(records, db::Dialect::PostgreSql), c.postgres != db::Transience::None);
}

using T = db::Transience;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Engines, Transient,
    ::testing::Values(
        TransientCase{"SqliteBusy", {QStringLiteral("HY000"), 5, QStringLiteral("database is locked (5)")}, T::Busy, T::None, T::None},
        TransientCase{"SqliteTableLocked", {QStringLiteral("HY000"), 6, QStringLiteral("database table is locked (6)")}, T::Busy, T::None, T::None},
        TransientCase{"SqliteBusyRecovery", {QStringLiteral("HY000"), 261, QStringLiteral("busy recovery")}, T::Busy, T::None, T::None},
        TransientCase{"SqliteBusyAsOdbc2State", {QStringLiteral("S1000"), 517, QStringLiteral("busy snapshot")}, T::Busy, T::None, T::None},
        TransientCase{"SqliteOtherError", {QStringLiteral("HY000"), 1, QStringLiteral("no such table")}, T::None, T::None, T::None},
        TransientCase{"ServerErrorWithFiveInItsLowByte", {QStringLiteral("HY000"), 0x105, QStringLiteral("some server error")}, T::Busy, T::None, T::None},
        TransientCase{"SqlServerDeadlockVictim", {QStringLiteral("40001"), 1205, QStringLiteral("deadlock victim")}, T::None, T::RolledBack, T::RolledBack},
        TransientCase{"SqlServerNolockDataMoved", {QStringLiteral("HY000"), 601, QStringLiteral("data movement")}, T::None, T::RolledBack, T::None},
        TransientCase{"PostgresSerialization", {QStringLiteral("40001"), 1, QStringLiteral("could not serialize access")}, T::None, T::RolledBack, T::RolledBack},
        TransientCase{"PostgresDeadlock", {QStringLiteral("40P01"), 1, QStringLiteral("deadlock detected")}, T::None, T::None, T::RolledBack},
        TransientCase{"UnrelatedServerHY000", {QStringLiteral("HY000"), 6, QStringLiteral("general error")}, T::Busy, T::None, T::None},
        TransientCase{"MissingTable", {QStringLiteral("42S02"), 208, QStringLiteral("Invalid object name")}, T::None, T::None, T::None},
        TransientCase{"LinkFailure", {QStringLiteral("08S01"), 0, QStringLiteral("link failure")}, T::None, T::None, T::None}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

const char *const SqliteLocks = "el bloqueo del archivo es de SQLite; el del servidor se prueba en tests/server";

// Another program holds the file locked through its own SQLite connection.
class Locker
{
public:
    explicit Locker(const QString &path)
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        // An exclusive transaction keeps the reading connection out. The changed name is never
        // committed, so a reader that sees "Bloqueo" would have read through the lock.
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN EXCLUSIVE; UPDATE [USUARI] SET [UsuaNom] = 'Bloqueo' WHERE [UsuaCod] = 2;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    ~Locker()
    {
        // The transaction ends before the connection closes. When release() was already called,
        // this does nothing.
        release();
        sqlite3_close(m_db);
    }
    // Can be called more than once: the flag keeps the destructor from sending a second ROLLBACK
    // after an explicit release. The flag is a plain bool, so a thread that calls this must be
    // joined before the object is destroyed.
    void release()
    {
        if (!m_released)
            sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
        m_released = true;
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_released = false;
};

// A connection whose driver does not wait itself, so that every busy answer reaches the layer.
std::unique_ptr<db::Connection> impatient(const TestDatabase &fx)
{
    // Opens the fixture's own file a second time. The tests declare the result after the fixture,
    // so it is closed before the fixture goes away.
    return std::make_unique<db::Connection>(
        QStringLiteral("Driver=SQLite3;Database=%1;Timeout=1;NoCreat=1;").arg(fx.path()));
}

TEST(Busy, LockThatStaysIsRepeatedThenReportedOnceAndTheLoopEnds)
{
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << SqliteLocks;
    TestDatabase fx(Table);
    auto conn = impatient(fx);
    // Allows three repeats before the layer gives up; repeatedCalls() is compared with this number
    // below.
    conn->setRetryPolicy(3, 5);
    QStringList errors;
    QList<bool> waits;
    conn->setErrorSink([&](const QString &m) {
        waits << false; // the wait is over before the box shows
        errors << m;
    });
    conn->setWaitObserver([&](bool waiting) { waits << waiting; });
    db::StatementHandle h;
    int rows = 0;
    {
        // The inner block ends the lock before the second read, which must find the file free.
        Locker lock(fx.path());
        EXPECT_FALSE(db::read(*conn, h, Users, {}, [&](const db::Row &) { ++rows; }));
    }
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(conn->repeatedCalls(), 3);
    // One true when waiting starts, then two falses: one from the observer and one added by the
    // sink. Three repeats still make a single wait, so the observer is not called for each of
    // them.
    EXPECT_EQ(waits, (QList<bool>{true, false, false}));
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("ocupada"))) << errors.first().toStdString();
    EXPECT_EQ(conn->RepeatCall, 0);

    // once the other program lets go, the same statement reads normally, without waiting
    EXPECT_TRUE(db::read(*conn, h, Users, {}, [&](const db::Row &) { ++rows; }));
    // The first read added nothing to the count, so all three rows come from this second read,
    // made with the same handle that had failed.
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(errors.size(), 1);
    // Still three entries: a read that meets no lock must not announce a wait.
    EXPECT_EQ(waits.size(), 3);
}

TEST(Busy, LockReleasedWhileRepeatingGivesTheRowsWithoutAnError)
{
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << SqliteLocks;
    TestDatabase fx(Table);
    auto conn = impatient(fx);
    conn->setRetryPolicy(1000, 10); // room for a slow machine; the lock goes after 150 ms
    QStringList errors;
    conn->setErrorSink([&](const QString &m) { errors << m; });
    QList<bool> waits;
    conn->setWaitObserver([&](bool waiting) { waits << waiting; });
    // Taken before the thread starts, so the read below is sure to meet the lock at least at
    // first.
    Locker lock(fx.path());
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        lock.release();
    });
    db::StatementHandle h;
    QStringList names;
    const bool any = db::read(*conn, h, Users, {}, [&](const db::Row &r) { names << r.text(1).trimmed(); });
    // Joined before the checks and before the lock is destroyed. Destroying a thread that is still
    // joinable would end the whole program.
    releaser.join();
    EXPECT_TRUE(any);
    // "Ana" shows that the locker's change was rolled back, and the full list that the repeats
    // neither lost nor doubled a row.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Supervisor"), QStringLiteral("Ana"), QStringLiteral("Peñarol")}));
    // How many repeats fit in the wait depends on the machine, so the test asks only for more than
    // none.
    EXPECT_GT(conn->repeatedCalls(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(waits, (QList<bool>{true, false}));
}

TEST(Busy, RepeatCountStartsAgainForEachFetch)
{
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << SqliteLocks;
    TestDatabase fx(Table);
    auto conn = impatient(fx);
    conn->setRetryPolicy(2, 1);
    QStringList errors;
    conn->setErrorSink([&](const QString &m) { errors << m; });
    db::StatementHandle h;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // Without this the second failure would count as already reported, and the message count
        // would stay at 1.
        conn->beginUserAction(); // the user tries again
        // Lives for one pass of the loop, so the next pass can take the lock again.
        Locker lock(fx.path());
        EXPECT_FALSE(db::read(*conn, h, Users, {}, [](const db::Row &) {}));
        // The counter is a running total for the connection: 2 after the first pass and 4 after
        // the second. If the allowance were not renewed, the second read would add no repeats and
        // the total would stay at 2.
        EXPECT_EQ(conn->repeatedCalls(), 2 * attempt);
        EXPECT_EQ(errors.size(), attempt);
    }
}

} // namespace
