/*
 * Runs equality queries against a small table of awkwardly spelled texts and dates, and checks
 * which row numbers come back. Each parameterised case carries a value to look for and the rows
 * expected. The test body builds a fresh database and asks through db::Command with the bare value
 * and, for texts and plain days, also through db::read with a declared parameter type; both
 * answers must match the same list. A last test goes the other way: it writes dates as SQL
 * literals and compares the text the column ends up holding, reusing one database for its whole
 * list.
 */
#include "db/command.h"
#include "db/reader.h"
#include "tests/support/db/testdatabase.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

// A stored value is found as SQL Server finds it: texts equal whatever trailing blanks either side
// carries, dates equal by the instant, however the stored text spells it.
namespace {

// Each text column kind holds the same word padded, unpadded and longer; each row also spells the
// same instant another way.
const char *Table = R"(
CREATE TABLE [COMPAR] ([Nro] INTEGER NOT NULL PRIMARY KEY, [Fijo] CHAR(10), [Vari] VARCHAR(10), [Unic] NVARCHAR(10),
                       [Fecha] DATETIME);
INSERT INTO [COMPAR] VALUES (1, 'SEÑA      ', 'SEÑA      ', 'SEÑA      ', '2024-02-05 00:00:00');
INSERT INTO [COMPAR] VALUES (2, 'SEÑA', 'SEÑA', 'SEÑA', '2024-02-05 00:00:00.000');
INSERT INTO [COMPAR] VALUES (3, 'SEÑAS', 'SEÑAS', 'SEÑAS', '2024-02-05');
INSERT INTO [COMPAR] VALUES (4, ' SEÑA', ' SEÑA', ' SEÑA', '2024-02-05T00:00');
INSERT INTO [COMPAR] VALUES (5, 'OTRA', 'OTRA', 'OTRA', '2024-02-06 00:00:00.000');
INSERT INTO [COMPAR] VALUES (6, 'OTRA', 'OTRA', 'OTRA', '2024-02-05 00:00:00.001');
)";

struct TextCase
{
    const char *column;
    const char *value;
    QList<int> found;
};

// Trailing blanks are ignored but leading ones count: "SEÑA   " finds rows 1 and 2, while " SEÑA"
// finds row 4 alone. "SEÑ" finds nothing, which rules out a prefix match, and "SEÑAS " finds row 3
// although the stored word has no blank.
const TextCase TextCases[] = {
    {"Fijo", "SEÑA", {1, 2}},    {"Vari", "SEÑA", {1, 2}},    {"Unic", "SEÑA", {1, 2}},
    {"Fijo", "SEÑA   ", {1, 2}}, {"Vari", "SEÑA   ", {1, 2}}, {"Unic", "SEÑA   ", {1, 2}},
    {"Fijo", "SEÑ", {}},         {"Vari", " SEÑA", {4}},      {"Unic", "SEÑAS ", {3}},
};

// GoogleTest picks this up by argument lookup when it describes a failing case. This suite has no
// name generator, so its cases are told apart by number and by this text.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.column << " = '" << c.value << "'";
}

class TextEquality : public ::testing::TestWithParam<TextCase>
{
};

// Takes the first column of each row, so the query must select [Nro] first. Order is kept and list
// equality depends on it, which is why the queries sort by [Nro]. No rows gives an empty list, as
// the "SEÑ" case expects.
QList<int> numbers(const QList<QVariantList> &rows)
{
    QList<int> out;
    for (const QVariantList &row : rows)
        out << row.first().toInt();
    return out;
}

TEST_P(TextEquality, IgnoresTrailingBlanksOnEitherSide)
{
    const TextCase &c = GetParam();
    TestDatabase fx(QString::fromUtf8(Table));
    const QString column = QString::fromLatin1(c.column);
    // The value holds Ñ, which is not ASCII, so it must be decoded as UTF-8; the column names
    // above are plain ASCII.
    const QString value = QString::fromUtf8(c.value);

    // As a screen asks: a fixed-length text parameter.
    const db::StatementDef def{.id = QStringLiteral("TEST.text.%1").arg(column),
                               .module = QStringLiteral("WTEST"),
                               .mode = db::ReadMode::AllRows,
                               .rowsPerFetch = 4,
                               .sql = QStringLiteral("SELECT [Nro] FROM [COMPAR] WITH (NOLOCK) WHERE [%1] = ? "
                                                     "ORDER BY [Nro]")
                                          .arg(column),
                               .params = {db::ParamDef::text(10)},
                               .columns = {db::ColumnDef::longInt()}};
    db::StatementHandle h;
    QList<int> screen;
    // Row columns are counted from 1 here, unlike the QVariantList rows that numbers() reads from
    // the front.
    db::read(fx.connection(), h, def, {value}, [&](const db::Row &r) { screen << r.integer(1); });
    EXPECT_EQ(screen, c.found) << "lectura de pantalla";

    // As a program asks: the text as it is.
    const auto rows = db::Command(
                          fx.connection(),
                          QStringLiteral("SELECT [Nro] FROM [COMPAR] WHERE [%1] = ? ORDER BY [Nro]").arg(column))
                          .rows({value});
    EXPECT_EQ(numbers(rows), c.found) << "sentencia de programa";
}

INSTANTIATE_TEST_SUITE_P(Columns, TextEquality, ::testing::ValuesIn(TextCases));

struct DateCase
{
    const char *name;
    QVariant value;
    QList<int> found;
};

void PrintTo(const DateCase &c, std::ostream *os)
{
    *os << c.name;
}

class DateEquality : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(DateEquality, FindsTheInstantHoweverItIsStored)
{
    const DateCase &c = GetParam();
    TestDatabase fx(QString::fromUtf8(Table));
    // The screen statement declares a date parameter, so only the QDate cases go through it. The
    // QDateTime cases carry a time of day and are asked through db::Command alone.
    if (c.value.typeId() == QMetaType::QDate) {
        const db::StatementDef def{.id = QStringLiteral("TEST.date"),
                                   .module = QStringLiteral("WTEST"),
                                   .mode = db::ReadMode::AllRows,
                                   .rowsPerFetch = 4,
                                   .sql = QStringLiteral("SELECT [Nro] FROM [COMPAR] WITH (NOLOCK) WHERE [Fecha] = ? "
                                                         "ORDER BY [Nro]"),
                                   .params = {db::ParamDef::date()},
                                   .columns = {db::ColumnDef::longInt()}};
        db::StatementHandle h;
        QList<int> screen;
        db::read(fx.connection(), h, def, {c.value}, [&](const db::Row &r) { screen << r.integer(1); });
        EXPECT_EQ(screen, c.found) << "lectura de pantalla";
    }
    const auto rows = db::Command(fx.connection(),
                                  QStringLiteral("SELECT [Nro] FROM [COMPAR] WHERE [Fecha] = ? ORDER BY [Nro]"))
                          .rows({c.value});
    EXPECT_EQ(numbers(rows), c.found) << "sentencia de programa";
}

// Rows 1 to 4 spell midnight of 5 February in four ways, so both the plain day and the midnight
// QDateTime find them. Row 6 is one millisecond later: the day does not cover it, and only the
// value with that millisecond finds it.
INSTANTIATE_TEST_SUITE_P(
    Values, DateEquality,
    ::testing::Values(DateCase{"Day", QDate(2024, 2, 5), {1, 2, 3, 4}},
                      DateCase{"Midnight", QDateTime(QDate(2024, 2, 5), QTime(0, 0)), {1, 2, 3, 4}},
                      DateCase{"Millisecond", QDateTime(QDate(2024, 2, 5), QTime(0, 0, 0, 1)), {6}},
                      DateCase{"NextDay", QDate(2024, 2, 6), {5}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// The written part is pasted into the SQL as it stands, so text carries its own quotes and 45000,
// without them, goes in as a number. The kept part is the bare text read back.
struct StoredCase
{
    const char *written;
    const char *kept;
};

// What reaches a SQLite date column by insert or by update: the forms the reader takes in the one
// form the layer binds; anything else as written, for the reader to report.
TEST(StoredDate, IsKeptInTheFormTheLayerBinds)
{
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << "el servidor guarda las fechas como tales";
    // Accepted forms are filled out or cut to three decimals: .5 becomes .500 and .123456789
    // becomes .123. A keyword, a lone time, an offset, 30 February, a twelve-digit fraction and a
    // number stay exactly as written.
    const StoredCase cases[] = {
        {"'2024-02-05'", "2024-02-05 00:00:00.000"},
        {"'2024-02-05 10:20'", "2024-02-05 10:20:00.000"},
        {"'2024-02-05T10:20:30'", "2024-02-05 10:20:30.000"},
        {"'2024-02-05 10:20:30.5'", "2024-02-05 10:20:30.500"},
        {"'2024-02-05 10:20:30.123456789'", "2024-02-05 10:20:30.123"},
        {"'2024-02-05 10:20:30.000'", "2024-02-05 10:20:30.000"},
        {"'now'", "now"},
        {"'10:20'", "10:20"},
        {"'2024-02-05 10:00+02:00'", "2024-02-05 10:00+02:00"},
        {"'2024-02-30'", "2024-02-30"},
        {"'2024-01-01 00:00:00.000000000000'", "2024-01-01 00:00:00.000000000000"},
        {"45000", "45000"},
    };
    TestDatabase fx(QString::fromUtf8(Table));
    // Starts clear of the keys 1 to 6 that the table script already uses; a clash would break the
    // primary key.
    int nro = 10;
    for (const StoredCase &c : cases) {
        const QString written = QString::fromUtf8(c.written);
        // Both ways in are tried at once: a new row is inserted, and row 1 is updated. The second
        // arg() fills both places marked %2 with the same literal.
        fx.exec(QStringLiteral("INSERT INTO [COMPAR] ([Nro], [Fecha]) VALUES (%1, %2);"
                               "UPDATE [COMPAR] SET [Fecha] = %2 WHERE [Nro] = 1;")
                    .arg(nro)
                    .arg(written));
        EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT [Fecha] FROM [COMPAR] WHERE [Nro] = %1").arg(nro)),
                  QString::fromUtf8(c.kept))
            << "alta de " << c.written;
        // Row 1 is reused by each case. From the second case on it still holds the previous case's
        // different text, so an update that did nothing would show here.
        EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT [Fecha] FROM [COMPAR] WHERE [Nro] = 1")),
                  QString::fromUtf8(c.kept))
            << "cambio a " << c.written;
        ++nro;
    }
}

} // namespace
