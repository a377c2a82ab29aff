/*
 * Follows values between the database and the caller: columns read with good, damaged and extreme
 * contents, dates parsed from text, parameters of several kinds, and a round trip from commands to
 * reads. A value that does not fit its column reads as the empty value of its kind, which is 0,
 * blanks or a null date, and its neighbours stay as they were. Numbers out of range and unreadable
 * dates are also reported, once for a statement until beginUserAction is called. Cases that need
 * SQLite's loose column types are skipped on PostgreSQL.
 */
#include "db/command.h"
#include "db/datetext.h"
#include "db/reader.h"
#include "db/transaction.h"
#include "tests/support/db/testdatabase.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// One column of every kind; row 1 holds good values, row 2 the bad value under test, row 3 good
// values again to show that the bad one did not spill over.
const char *Table = R"(
CREATE TABLE [VALORS] ([Nro] INTEGER, [Corto] SMALLINT, [Largo] INTEGER, [Texto] VARCHAR(30), [Numero] DOUBLE,
                       [Fecha] TIMESTAMP);
)";

// The default text length of 6 is short enough for plain words to be padded or cut. The fixed id
// makes reads with different block sizes share one statement and its reports.
db::StatementDef valuesDef(int rowsPerFetch, int textLength = 6)
{
    // Nro sets the order but is not selected, so column 1 is Corto and column 5 is Fecha. The
    // tests rely on this order when they take rows by their index.
    return {.id = QStringLiteral("TEST.values"),
            .module = QStringLiteral("WTEST"),
            .mode = db::ReadMode::AllRows,
            .rowsPerFetch = rowsPerFetch,
            .sql = QStringLiteral("SELECT [Corto], [Largo], [Texto], [Numero], [Fecha] FROM [VALORS] WITH (NOLOCK) "
                                  "ORDER BY [Nro]"),
            .params = {},
            .columns = {db::ColumnDef::shortInt(), db::ColumnDef::longInt(), db::ColumnDef::text(textLength),
                        db::ColumnDef::doubleNum(), db::ColumnDef::date()}};
}

// What one row gave, kept after the row work has ended. The text keeps its padding, and a missing
// date is a null QDate.
struct Read
{
    int shortValue;
    int longValue;
    QString text;
    double number;
    QDate date;
};

struct BadCase
{
    const char *name;
    // Goes into the INSERT as SQL, so it may call functions such as randomblob, and it must give
    // exactly five values.
    const char *middleRow; // values for Corto, Largo, Texto, Numero, Fecha
    Read expected;
    // NULL, text that was cut and the legacy minimum date count as normal and give 0. A number out
    // of range or an unreadable date gives 1. Text in a number column reads as 0 without a report.
    int reports; // errors the read reports
    bool sqliteOnly = false; // a value that only a typeless SQLite column can hold
};

// Each case is combined with a number of rows per fetch.
class BadValue : public ::testing::TestWithParam<std::tuple<BadCase, int>>
{
};

// Rows per fetch of 1, 2 and 5 put the bad row in a block by itself, in one with row 1, and in one
// with both neighbours. A value written past its place in a block would damage a neighbour in the
// larger ones.
TEST_P(BadValue, ReadsAsTheEmptyValueWithoutTouchingItsNeighbours)
{
    const auto [c, rowsPerFetch] = GetParam();
    if (c.sqliteOnly && TestDatabase::onPostgreSql())
        GTEST_SKIP() << "una columna del servidor no guarda ese valor";
    // The middle row is decoded as UTF-8 because it may hold ñ or characters outside the plane;
    // the table script is plain ASCII.
    TestDatabase fx(QString::fromLatin1(Table) +
                     QStringLiteral("INSERT INTO [VALORS] VALUES (1, 11, 111, 'uno', 1.5, '2024-01-31 00:00:00.000');"
                                    "INSERT INTO [VALORS] VALUES (2, %1);"
                                    "INSERT INTO [VALORS] VALUES (3, 33, 333, 'tres', 3.5, '2024-03-01 00:00:00.000');")
                         .arg(QString::fromUtf8(c.middleRow)));
    QStringList errors;
    fx.connection().setErrorSink([&](const QString &m) { errors << m; });
    db::StatementHandle h;
    std::vector<Read> rows;
    db::read(fx.connection(), h, valuesDef(rowsPerFetch), {}, [&](const db::Row &r) {
        rows.push_back({r.integer(1), r.integer(2), r.text(3), r.number(4), r.date(5)});
    });
    // The rows are taken by index below, so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].shortValue, 11);
    EXPECT_EQ(rows[0].text, QStringLiteral("uno   "));
    EXPECT_EQ(rows[0].date, QDate(2024, 1, 31));
    const Read &m = rows[1];
    EXPECT_EQ(m.shortValue, c.expected.shortValue);
    EXPECT_EQ(m.longValue, c.expected.longValue);
    // Compared with its blanks: "dos" in a column of 6 is expected as "dos" and three blanks.
    EXPECT_EQ(m.text, c.expected.text);
    EXPECT_EQ(m.number, c.expected.number);
    // The time is dropped, not rounded: 2023-12-31 23:59:59.997 stays on the 31st. 1753-01-01
    // stands for no date and reads as null without a report, while 2024-02-30 also reads as null
    // but is reported.
    EXPECT_EQ(m.date, c.expected.date);
    // The row after the bad one matters as much as the bad one: its number, text and date must be
    // its own.
    EXPECT_EQ(rows[2].shortValue, 33);
    EXPECT_EQ(rows[2].longValue, 333);
    EXPECT_EQ(rows[2].text, QStringLiteral("tres  "));
    EXPECT_EQ(rows[2].number, 3.5);
    EXPECT_EQ(rows[2].date, QDate(2024, 3, 1));
    EXPECT_EQ(errors.size(), c.reports) << errors.join('\n').toStdString();
}

// Text lengths count code points: "abcde😀x" cut to 6 keeps the emoji whole, in seven UTF-16 units,
// and "a😀" gets four blanks. A combining mark counts as one, so "ÑN", the mark and "abc" fill the
// column. That literal is written in pieces because the letters "abcd" would otherwise be taken as
// more digits of the \x83 escape. The lowest int is written as -2147483647 - 1 because 2147483648
// does not fit an int before the minus is applied.
const BadCase BadCases[] = {
    {"AllNull", "NULL, NULL, NULL, NULL, NULL", {0, 0, QStringLiteral("      "), 0.0, QDate()}, 0},
    {"TextLongerThanTheColumn",
     "2, 22, 'Sucursal Peñarol', 2.5, '2024-02-29 00:00:00.000'",
     {2, 22, QStringLiteral("Sucurs"), 2.5, QDate(2024, 2, 29)},
     0},
    {"TextOfExactLength", "2, 22, 'SEÑA12', 2.5, NULL", {2, 22, QStringLiteral("SEÑA12"), 2.5, QDate()}, 0},
    {"EmptyText", "2, 22, '', 2.5, NULL", {2, 22, QStringLiteral("      "), 2.5, QDate()}, 0},
    // six characters, however many UTF-16 units they take; never half of one
    {"CharacterOutsideThePlaneAtTheCut", "2, 22, 'abcde😀x', 2.5, NULL", {2, 22, QStringLiteral("abcde😀"), 2.5, QDate()}, 0},
    {"OnlyCharactersOutsideThePlane", "2, 22, '😀😀😀😀😀😀😀', 2.5, NULL", {2, 22, QStringLiteral("😀😀😀😀😀😀"), 2.5, QDate()}, 0},
    {"CharacterOutsideThePlanePadded", "2, 22, 'a😀', 2.5, NULL", {2, 22, QStringLiteral("a😀    "), 2.5, QDate()}, 0},
    {"LoneHalfOfAPair", "2, 22, CAST(x'61EDA08062' AS TEXT), 2.5, NULL", {2, 22, QStringLiteral("a\uFFFDb   "), 2.5, QDate()}, 0, true},
    {"CombiningMarkIsACharacter", "2, 22, 'ÑN" "\xcc\x83" "abcd', 2.5, NULL", {2, 22, QStringLiteral("ÑN\u0303abc"), 2.5, QDate()}, 0},
    {"ShortOutOfRange", "99999, 22, 'dos', 2.5, NULL", {0, 22, QStringLiteral("dos   "), 2.5, QDate()}, 1, true},
    {"NegativeShortOutOfRange", "-40000, 22, 'dos', 2.5, NULL", {0, 22, QStringLiteral("dos   "), 2.5, QDate()}, 1, true},
    {"LongOutOfRange", "2, 9999999999, 'dos', 2.5, NULL", {2, 0, QStringLiteral("dos   "), 2.5, QDate()}, 1, true},
    {"ShortAtItsLimits",
     "32767, -2147483648, 'dos', -1e300, NULL",
     {32767, -2147483647 - 1, QStringLiteral("dos   "), -1e300, QDate()},
     0},
    {"TextInANumberColumn", "'abc', 'xyz', 'dos', 'nada', NULL", {0, 0, QStringLiteral("dos   "), 0.0, QDate()}, 0, true},
    {"GarbageDate", "2, 22, 'dos', 2.5, 'no es fecha'", {2, 22, QStringLiteral("dos   "), 2.5, QDate()}, 1, true},
    {"ImpossibleDate",
     "2, 22, 'dos', 2.5, '2024-02-30 00:00:00.000'",
     {2, 22, QStringLiteral("dos   "), 2.5, QDate()},
     1, true},
    {"LegacyMinimumDate",
     "2, 22, 'dos', 2.5, '1753-01-01 00:00:00.000'",
     {2, 22, QStringLiteral("dos   "), 2.5, QDate()},
     0},
    {"DateWithTime",
     "2, 22, 'dos', 2.5, '2023-12-31 23:59:59.997'",
     {2, 22, QStringLiteral("dos   "), 2.5, QDate(2023, 12, 31)},
     0},
    {"DateWithoutTime",
     "2, 22, 'dos', 2.5, '2023-06-15'",
     {2, 22, QStringLiteral("dos   "), 2.5, QDate(2023, 6, 15)},
     0},
    {"DateWithMicroseconds",
     "2, 22, 'dos', 2.5, '2023-06-15 10:20:30.123456'",
     {2, 22, QStringLiteral("dos   "), 2.5, QDate(2023, 6, 15)},
     0},
    {"DateWithT", "2, 22, 'dos', 2.5, '2023-06-15T10:20:30'", {2, 22, QStringLiteral("dos   "), 2.5, QDate(2023, 6, 15)}, 0},
    // Values the driver overflowed its own buffer on when it converted them to a timestamp.
    {"ThirtyTwoCharactersInADate",
     "2, 22, 'dos', 2.5, 'abcdefghijklmnopqrstuvwxyzABCDEF'",
     {2, 22, QStringLiteral("dos   "), 2.5, QDate()},
     1, true},
    {"ThirtyTwoDigitsInADate",
     "2, 22, 'dos', 2.5, '2024-01-01 00:00:00.000000000000'",
     {2, 22, QStringLiteral("dos   "), 2.5, QDate()},
     1, true},
    {"BlobInADate", "2, 22, 'dos', 2.5, randomblob(32)", {2, 22, QStringLiteral("dos   "), 2.5, QDate()}, 1, true},
    {"LongTextInADate",
     "2, 22, 'dos', 2.5, substr(replace(hex(zeroblob(2500)), '0', '7'), 1, 5000)",
     {2, 22, QStringLiteral("dos   "), 2.5, QDate()},
     1, true},
    {"NumberInADate", "2, 22, 'dos', 2.5, 45000", {2, 22, QStringLiteral("dos   "), 2.5, QDate()}, 1, true},
    {"BadTimeInADate", "2, 22, 'dos', 2.5, '2023-06-15 25:61:00'", {2, 22, QStringLiteral("dos   "), 2.5, QDate()}, 1, true},
    {"EmptyTextInADate", "2, 22, 'dos', 2.5, ''", {2, 22, QStringLiteral("dos   "), 2.5, QDate()}, 1, true},
};

INSTANTIATE_TEST_SUITE_P(Columns, BadValue,
                         ::testing::Combine(::testing::ValuesIn(BadCases), ::testing::Values(1, 2, 5)),
                         [](const auto &info) {
                             // Names must differ between combinations, so the rows per fetch are
                             // added: "AllNull_por5".
                             return std::string(std::get<0>(info.param).name) + "_por" +
                                    std::to_string(std::get<1>(info.param));
                         });

// A screen reads its list again after each box closes; the box must not come back until the user
// does something new.
TEST(Values, OutOfRangeIsReportedOnceUntilTheUserActs)
{
    // a wider column than the screen reads, which a server can hold too
    TestDatabase fx(QString::fromLatin1(Table).replace(QStringLiteral("[Corto] SMALLINT"), QStringLiteral("[Corto] INTEGER")) +
                     QStringLiteral("INSERT INTO [VALORS] VALUES (1, 70000, 1, 'a', 1, NULL);"
                                    "INSERT INTO [VALORS] VALUES (2, 80000, 1, 'b', 1, NULL);"));
    QStringList errors;
    fx.connection().setErrorSink([&](const QString &m) { errors << m; });
    db::StatementHandle h;
    // Messages expected so far after each read. Every read meets two values out of range, yet the
    // first three leave a single message; the user action before the fourth lets one more through.
    const int expected[] = {1, 1, 1, 2};
    for (int run = 0; run < 4; ++run) {
        if (run == 3)
            fx.connection().beginUserAction();
        int rows = 0;
        // The block size alternates between 5 and 1 under the same id: reading in another way must
        // not count as a new reason to report.
        db::read(fx.connection(), h, valuesDef(run % 2 == 0 ? 5 : 1), {}, [&](const db::Row &r) {
            ++rows;
            // 70000 and 80000 are beyond 32767, so both read as 0. The rows themselves are still
            // handed over.
            EXPECT_EQ(r.integer(1), 0);
        });
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(errors.size(), expected[run]) << "lectura " << run;
    }
    EXPECT_TRUE(errors.first().contains(QStringLiteral("fuera de rango")));
}

// Every damaged value in one table, read as a screen and as a program would: no crash, the empty
// date, one report for the statement.
TEST(Values, DamagedDatesNeverCrashAndAreReportedOnce)
{
    // The test needs text, blobs and plain numbers stored in a TIMESTAMP column, which SQLite
    // accepts and the server refuses.
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << "una columna de fechas del servidor no guarda otra cosa";
    // Rows 1 and 6 are good and enclose four damaged ones, so a read that gave up at the first bad
    // date would lose the last row.
    TestDatabase fx(QString::fromLatin1(Table) +
                     QStringLiteral("INSERT INTO [VALORS] ([Nro], [Fecha]) VALUES (1, '2024-01-31 00:00:00.000');"
                                    "INSERT INTO [VALORS] ([Nro], [Fecha]) VALUES (2, 'abcdefghijklmnopqrstuvwxyzABCDEF');"
                                    "INSERT INTO [VALORS] ([Nro], [Fecha]) VALUES (3, randomblob(40));"
                                    "INSERT INTO [VALORS] ([Nro], [Fecha]) VALUES (4, substr(replace(hex(zeroblob(2500)), "
                                    "'0', '2'), 1, 5000));"
                                    "INSERT INTO [VALORS] ([Nro], [Fecha]) VALUES (5, 45123.5);"
                                    "INSERT INTO [VALORS] ([Nro], [Fecha]) VALUES (6, '2024-03-01 12:30:00.250');"));
    db::Connection &conn = fx.connection();
    QStringList errors;
    conn.setErrorSink([&](const QString &m) { errors << m; });
    db::StatementHandle h;
    for (int run = 0; run < 2; ++run) {
        QList<QDate> dates;
        // First one row per fetch, as programs read, then blocks of 4: rows 1 to 4 and then 5 and
        // 6, which puts damaged values in both blocks.
        db::read(conn, h, valuesDef(run == 0 ? 1 : 4), {}, [&](const db::Row &r) { dates << r.date(5); });
        EXPECT_EQ(dates, (QList<QDate>{QDate(2024, 1, 31), QDate(), QDate(), QDate(), QDate(), QDate(2024, 3, 1)}));
    }
    // Two reads met four damaged dates each, and one message is expected for the eight.
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("Fecha inválida"))) << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("TEST.values")));
    // A bound on the message: one of the damaged values has 5,000 characters and must not be
    // copied whole into it.
    EXPECT_LT(errors.first().size(), 300); // not the 5,000 characters

    // Commands return values by another way than db::read, as variants that keep the time of day.
    // A damaged date must come as an invalid variant there, not as some default date.
    const auto rows =
        db::Command(conn, QStringLiteral("SELECT [Fecha] FROM [VALORS] ORDER BY [Nro]")).rows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0][0].toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(0, 0)));
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(rows[i][0].isValid()) << i;
    // The quarter of a second in ".250" arrives as 250 milliseconds.
    EXPECT_EQ(rows[5][0].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 30, 0, 250)));
}

// A null date marks a text that must be refused; its time is then not looked at.
struct DateTextCase
{
    QString text;
    QDate date; // null: not a date
    QTime time;
};

// Accepted is a date with two-digit month and day, alone or followed by a blank or a T and a time,
// with seconds and one to nine decimals optional. Decimals beyond the millisecond are dropped:
// ".123456789" gives 123, and ".5" gives 500. Ten decimals, a point with no digits, blanks at
// either end and a zone letter are refused.
TEST(Values, DateTextIsParsedStrictly)
{
    const DateTextCase cases[] = {
        {QStringLiteral("2024-02-29"), QDate(2024, 2, 29), QTime(0, 0)},
        {QStringLiteral("2024-02-29 13:45"), QDate(2024, 2, 29), QTime(13, 45)},
        {QStringLiteral("2024-02-29 13:45:59.997"), QDate(2024, 2, 29), QTime(13, 45, 59, 997)},
        {QStringLiteral("2024-02-29T13:45:59.5"), QDate(2024, 2, 29), QTime(13, 45, 59, 500)},
        {QStringLiteral("2024-02-29 13:45:59.123456789"), QDate(2024, 2, 29), QTime(13, 45, 59, 123)},
        {QStringLiteral("1753-01-01 00:00:00.000"), QDate(1753, 1, 1), QTime(0, 0)},
        {QStringLiteral("2023-02-29"), {}, {}},
        {QStringLiteral("2024-2-29"), {}, {}},
        {QStringLiteral(" 2024-02-29"), {}, {}},
        {QStringLiteral("2024-02-29 "), {}, {}},
        {QStringLiteral("2024-02-29 24:00"), {}, {}},
        {QStringLiteral("2024-02-29 13:45:60"), {}, {}},
        {QStringLiteral("2024-02-29 13:45:59."), {}, {}},
        {QStringLiteral("2024-02-29 13:45:59.1234567890"), {}, {}},
        {QStringLiteral("2024-02-29 13:45:59Z"), {}, {}},
        {QStringLiteral("0000-01-01"), {}, {}},
        {QStringLiteral("29/02/2024"), {}, {}},
        {QStringLiteral("2024-02-2x"), {}, {}},
        {QString(), {}, {}},
    };
    for (const DateTextCase &c : cases) {
        // Starts as a valid date on purpose: a refused text must set it to null, and a parser that
        // left it alone would fail the comparison below.
        QDate date(2000, 1, 1);
        QTime time;
        // Kept in a variable because the parser receives a bare pointer and a length, and the
        // bytes have to live through the call.
        const QByteArray bytes = c.text.toUtf8();
        const bool ok = db::parseDateText(bytes.constData(), bytes.size(), date, &time);
        EXPECT_EQ(ok, c.date.isValid()) << c.text.toStdString();
        EXPECT_EQ(date, c.date) << c.text.toStdString();
        // Only the date is required to be reset on failure, so the time is compared for accepted
        // texts alone.
        if (ok) {
            EXPECT_EQ(time, c.time) << c.text.toStdString();
        }
    }
}

// Four products, each aimed at some kind of parameter: a fifteen-digit code, a type with Ñ, types
// shorter than their CHAR(4), dates present and missing, and characters that take two UTF-16
// units.
const char *Params = R"(
CREATE TABLE [PRODUC] ([Cod_prod] DECIMAL(15,0), [Des_prod] VARCHAR(40), [Tipo] CHAR(4), [Inicio] TIMESTAMP,
                       [Nro] INTEGER);
INSERT INTO [PRODUC] VALUES (123456789012345, 'Harina 000', 'SEÑA', '2024-03-05 00:00:00.000', 1234567);
INSERT INTO [PRODUC] VALUES (7, 'Sucursal Peñarol', 'AB', NULL, 2);
INSERT INTO [PRODUC] VALUES (8, 'Azúcar', 'X', '1999-12-31 00:00:00.000', 3);
INSERT INTO [PRODUC] VALUES (9, 'Emoji', 'A😀B😀', NULL, 4);
)";

// The date is bound twice. With a null date, "[Inicio] = ?" is not true even for a row without a
// date, so the second marker opens the IS NULL branch. The CAST gives that marker a type, which
// the IS NULL test alone would not. The values must follow the markers from left to right, with
// the number last.
const db::StatementDef ByParams{
    .id = QStringLiteral("TEST.params"),
    .module = QStringLiteral("WTEST"),
    .mode = db::ReadMode::FirstRowOnly,
    .sql = QStringLiteral(
        "SELECT [Des_prod], [Cod_prod] FROM [PRODUC] WITH (NOLOCK) WHERE [Cod_prod] = ? AND [Tipo] = ? "
        "AND ([Inicio] = ? OR ([Inicio] IS NULL AND CAST(? AS TIMESTAMP) IS NULL)) AND [Nro] = ? ORDER BY [Cod_prod]"),
    .params = {db::ParamDef::doubleNum(), db::ParamDef::text(4), db::ParamDef::date(), db::ParamDef::date(),
               db::ParamDef::longInt()},
    .columns = {db::ColumnDef::text(40), db::ColumnDef::doubleNum()}};

struct ParamCase
{
    const char *name;
    // A double holds whole numbers exactly up to 2 to the 53rd, a little over nine thousand
    // million million, so fifteen digits fit without loss.
    double product;
    QString type;
    // A null date asks for the rows without one; it does not mean that the date is ignored.
    QDate start;
    int number;
    QString expected; // trimmed name, empty for no row
};

class Parameters : public ::testing::TestWithParam<ParamCase>
{
};

// The conditions are joined with AND, so finding the row shows that code, type, date and number
// all arrived as they should. One value damaged on the way would find nothing.
TEST_P(Parameters, FindTheRowTheyName)
{
    const ParamCase &c = GetParam();
    TestDatabase fx(Params);
    db::StatementHandle h;
    QString name;
    double product = 0;
    // The start date is given twice because the statement has two markers for it.
    const bool found = db::read(fx.connection(), h, ByParams, {c.product, c.type, c.start, c.start, c.number},
                                [&](const db::Row &r) {
                                    name = r.text(1);
                                    product = r.number(2);
                                });
    EXPECT_EQ(found, !c.expected.isEmpty());
    if (found) {
        EXPECT_EQ(name, c.expected.leftJustified(40, QLatin1Char(' ')));
        // Compared exactly, with no tolerance: a code that lost its last digit would be another
        // product.
        EXPECT_EQ(product, c.product);
    }
}

// A text parameter of length 4 is cut by characters: "SEÑAL" becomes "SEÑA" and finds its row, and
// "A😀B😀C" becomes "A😀B😀", six UTF-16 units. Trailing blanks do not matter, so "AB  " finds "AB".
// The text with quotes is compared as a plain value and matches no type. The last code differs by
// one in its fifteenth digit and must find nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Parameters,
    ::testing::Values(
        ParamCase{"FifteenDigitCodeAndWideText", 123456789012345.0, QStringLiteral("SEÑA"), QDate(2024, 3, 5), 1234567,
                  QStringLiteral("Harina 000")},
        ParamCase{"BlankPaddedTextParameter", 7, QStringLiteral("AB  "), QDate(), 2,
                  QStringLiteral("Sucursal Peñarol")},
        ParamCase{"EmptyDateIsNull", 7, QStringLiteral("AB"), QDate(), 2, QStringLiteral("Sucursal Peñarol")},
        ParamCase{"DateAtMidnight", 8, QStringLiteral("X"), QDate(1999, 12, 31), 3, QStringLiteral("Azúcar")},
        ParamCase{"OtherDateFindsNothing", 8, QStringLiteral("X"), QDate(1999, 12, 30), 3, QString()},
        ParamCase{"TextLongerThanItsLengthIsCut", 123456789012345.0, QStringLiteral("SEÑAL"), QDate(2024, 3, 5),
                  1234567, QStringLiteral("Harina 000")},
        ParamCase{"CharactersOutsideThePlaneAreCutWhole", 9, QStringLiteral("A😀B😀C"), QDate(), 4, QStringLiteral("Emoji")},
        ParamCase{"QuoteInTextIsAValueNotSql", 7, QStringLiteral("A' OR '1'='1"), QDate(), 2, QString()},
        ParamCase{"OtherCodeFindsNothing", 123456789012344.0, QStringLiteral("SEÑA"), QDate(2024, 3, 5), 1234567,
                  QString()}),
    [](const auto &info) { return std::string(info.param.name); });

// What the application writes through commands, the screens read back unchanged.
TEST(Values, DatesAndWideTextsRoundTrip)
{
    TestDatabase fx(Table);
    db::Connection &conn = fx.connection();
    // A leap day, a date before 1970, one past January 2038, where 32-bit time counts end, and no
    // date at all. The position in the list is stored as Nro, so the read returns the rows in this
    // same order.
    const QList<QPair<QDate, QString>> cases = {{QDate(2024, 2, 29), QStringLiteral("SEÑA")},
                                                {QDate(1940, 1, 1), QStringLiteral("Sucursal Peñarol")},
                                                {QDate(2039, 12, 31), QStringLiteral("ÁÉÍÓÚ ñ ü €")},
                                                {QDate(), QStringLiteral("sin fecha")}};
    {
        // The inner block ends the transaction and the command before anything is read back.
        db::Transaction t(conn);
        // One command is executed for the four rows with new values each time; a null QDate has to
        // be stored as no date.
        db::Command insert(conn, QStringLiteral("INSERT INTO [VALORS] ([Nro], [Fecha], [Texto]) VALUES (?, ?, ?)"));
        for (int i = 0; i < cases.size(); ++i)
            insert.execute({i, cases[i].first, cases[i].second});
        t.commit();
    }
    // the canonical stored form of a date
    EXPECT_EQ(db::Command::value(conn, QStringLiteral("SELECT [Fecha] FROM [VALORS] WHERE [Nro] = 0")).toDateTime(),
              QDateTime(QDate(2024, 2, 29), QTime(0, 0)));

    db::StatementHandle h;
    // Wide enough for the longest text here, "Sucursal Peñarol" with its 16 characters, so nothing
    // is cut and the differences can only be padding.
    auto def = valuesDef(3, 20);
    QList<QPair<QDate, QString>> back;
    db::read(conn, h, def, {}, [&](const db::Row &r) { back.append({r.date(5), r.text(3)}); });
    // The loop indexes this list by the positions of the other, so the sizes must agree first.
    ASSERT_EQ(back.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        // Two null dates compare equal, so the row without a date is covered by the same check.
        EXPECT_EQ(back[i].first, cases[i].first) << i;
        EXPECT_EQ(back[i].second, cases[i].second.leftJustified(20, QLatin1Char(' '))) << i;
        // The width is 20 characters whatever their size in bytes: "€" takes three in UTF-8 and
        // "ñ" two.
        EXPECT_EQ(back[i].second.size(), 20);
    }
}

} // namespace
