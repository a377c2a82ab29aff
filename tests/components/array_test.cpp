/*
 * Pins down a growable table of Values with rows and columns counted from 1: how it grows,
 * searches, sorts, copies and reports failures. Writing to a row beyond the store enlarges it in
 * steps, and tope follows the highest row used, which is as far as find looks unless given a
 * limit. Most tests fill a small array and compare its cells as joined text through column.
 * Failures are turned into text by failureOf, so that the wording can be checked. Each test builds
 * its own arrays; the text comparison mode lives outside them and is changed only within a scope
 * object.
 */
#include "components/array.h"
#include "components/textcompare.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Column 1 of rows 1..n as plain text, "|"-joined.
QString column(const array &a, int col, int n)
{
    QStringList cells;
    for (int r = 1; r <= n; ++r)
        cells << a.get(r, col).plainText();
    return cells.join(QLatin1Char('|'));
}

// Gives the message of an ArrayError, or a marker text when nothing was thrown, so that a missing
// failure shows up as a plain mismatch. Other exceptions pass through and fail the test.
QString failureOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const ArrayError &e) {
        return e.message();
    }
    return QStringLiteral("<no failure>");
}

// The first pair is what the constructor is asked for, the second what the array must report.
struct SizeCase
{
    int filas;
    int columnas;
    int rows;
    int columns;
};

TEST(Array, ConstructionSizes)
{
    // A dimension of 0 becomes 1, each on its own: {0, 6} gives 1 x 6 and {4, 0} gives 4 x 1.
    for (const SizeCase &c : std::vector<SizeCase>{{0, 0, 1, 1}, {3, 6, 3, 6}, {0, 6, 1, 6}, {4, 0, 4, 1}}) {
        array a(c.filas, c.columnas);
        EXPECT_EQ(a.rows, c.rows);
        EXPECT_EQ(a.columns, c.columns);
        EXPECT_EQ(a.tope, 0);
        EXPECT_EQ(a.step, 10);
        EXPECT_EQ(a.get(c.rows, c.columns), Value(false));
        // Every cell holds false, yet find returns 0, its answer for no match, because tope is 0
        // and no row counts as used.
        EXPECT_EQ(a.find(Value(false)), 0);
    }
}

struct GrowCase
{
    int initialRows;
    int writtenRow;
    int rows;
    int tope;
};

// The new size is the initial count plus as many whole steps of 10 as the row needs. From 3 rows,
// writing row 24 gives 33, since 23 would be one short; from 1 row, row 11 fits after one step and
// row 12 takes a second. tope becomes the written row even when nothing grows.
TEST(Array, GrowsInStepsFromTheInitialRowCount)
{
    const std::vector<GrowCase> cases = {{1, 2, 11, 2}, {1, 11, 11, 11}, {1, 12, 21, 12}, {3, 5, 13, 5},
                                         {3, 3, 3, 3},  {3, 24, 33, 24}, {3, 1, 3, 1}};
    for (const GrowCase &c : cases) {
        array a(c.initialRows, 6);
        a.set(c.writtenRow, 1, Value(0));
        EXPECT_EQ(a.rows, c.rows) << c.initialRows << "/" << c.writtenRow;
        EXPECT_EQ(a.tope, c.tope);
    }
}

TEST(Array, GrowingKeepsCellsAndNewCellsAreFalse)
{
    array a(3, 6);
    a.set(2, 3, Value("b"));
    a.set(5, 1, Value(7));
    EXPECT_EQ(a.rows, 13);
    EXPECT_EQ(a.get(2, 3).toText(), QStringLiteral("b"));
    // Writing row 5 added rows 4 to 13 at once; apart from the written cell they must all read as
    // false.
    for (int r = 4; r <= 13; ++r)
        for (int c = 1; c <= 6; ++c) {
            if (!(r == 5 && c == 1)) {
                EXPECT_EQ(a.get(r, c), Value(false)) << r << "," << c;
            }
        }
    // Asking for a lower row than tope does not bring tope down.
    a.checksize(2);
    EXPECT_EQ(a.tope, 5);
}

TEST(Array, GetWithoutColumnReadsColumnOne)
{
    array a(2, 2);
    a.set(1, 1, Value("x"));
    EXPECT_EQ(a.get(1).toText(), QStringLiteral("x"));
    EXPECT_EQ(a.get(1, 0).toText(), QStringLiteral("x"));
}

TEST(Array, AssignWritesUpToEighteenColumnsAndFalseForMissingValues)
{
    array six(1, 6);
    six.set(2, 5, Value("old"));
    six.assign(2, {Value("a"), Value("b")});
    // Row 2 is replaced as a whole: the "old" in column 5 gives way to false, because only two
    // values were passed for six columns.
    EXPECT_EQ(column(six, 1, 2), QStringLiteral(".F.|a"));
    QStringList row;
    for (int c = 1; c <= 6; ++c)
        row << six.get(2, c).plainText();
    EXPECT_EQ(row.join(QLatin1Char(',')), QStringLiteral("a,b,.F.,.F.,.F.,.F."));

    array wide(1, 20);
    wide.set(1, 19, Value("keep19"));
    wide.set(1, 20, Value("keep20"));
    std::vector<Value> values;
    for (int i = 1; i <= 20; ++i)
        values.emplace_back(i);
    // Twenty values are offered, but only the first 18 are stored; columns 19 and 20 keep what
    // they held.
    wide.assign(1, values);
    EXPECT_EQ(wide.get(1, 18).toInt(), 18);
    EXPECT_EQ(wide.get(1, 19).toText(), QStringLiteral("keep19"));
    EXPECT_EQ(wide.get(1, 20).toText(), QStringLiteral("keep20"));
    // With no values the row is filled with false, yet it still counts as used, so tope moves to
    // 3.
    wide.assign(3);
    EXPECT_EQ(wide.tope, 3);
    EXPECT_EQ(wide.get(3, 1), Value(false));
}

TEST(Array, AddtoAddsNumbersJoinsTextsAndRefusesFalseCells)
{
    array a(2, 2);
    a.set(1, 1, Value(2));
    a.addto(1, 1, Value(3.5));
    EXPECT_EQ(a.get(1, 1).toNumber(), 5.5);
    a.set(1, 2, Value("ab"));
    a.addto(1, 2, Value("cd"));
    EXPECT_EQ(a.get(1, 2).toText(), QStringLiteral("abcd"));

    // Cell (2, 1) was never written and holds false, which is not treated as zero: adding a number
    // fails and leaves the cell as it was.
    const QString message = failureOf([&] { a.addto(2, 1, Value(1)); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Tipos de datos incompatibles"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Array parameters:\n\n")));
    EXPECT_EQ(a.get(2, 1), Value(false));
    EXPECT_FALSE(failureOf([&] { a.addto(1, 1, Value("x")); }).startsWith(QStringLiteral("<no")));
}

TEST(Array, CprowCopiesTheWholeRowAndGrows)
{
    array a(1, 3);
    a.assign(1, {Value("a"), Value(2), Value(QDate(2001, 2, 3))});
    // The store grows from 1 row to 21 during the copy, so the source row has to survive the
    // enlargement. Comparing the two rows alone would not show a loss in both, hence the check of
    // "a" at the end.
    a.cprow(1, 12);
    EXPECT_EQ(a.rows, 21);
    EXPECT_EQ(a.tope, 12);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(a.get(12, c), a.get(1, c));
    EXPECT_EQ(a.get(1, 1).toText(), QStringLiteral("a"));
}

struct FindCase
{
    Value cell;
    Value searched;
    bool found;
};

// Trailing spaces make no difference on either side, but a mere prefix does not match: "ABC" does
// not find "ABCD", even when the caller's mode is Prefix. The caller's mode must be unchanged
// afterwards.
TEST(Array, FindIsExactWhateverTheCallersMode)
{
    const std::vector<FindCase> cases = {
        {Value("ABC   "), Value("ABC"), true},
        {Value("ABC"), Value("ABC  "), true},
        {Value("ABCD"), Value("ABC"), false},
        {Value("AB"), Value("ABC"), false},
        {Value(3), Value(3.0), true},
        {Value(3), Value(4), false},
        {Value(QDate(2020, 1, 2)), Value(QDate(2020, 1, 2)), true},
    };
    for (TextCompareMode mode : {TextCompareMode::Exact, TextCompareMode::Prefix}) {
        TextCompareScope callers(mode);
        for (const FindCase &c : cases) {
            array a(3, 2);
            // The null in row 1 is met before the matching row 2, and comparing with it throws.
            a.set(1, 2, Value::null());
            a.set(2, 2, c.cell);
            EXPECT_THROW(a.find(c.searched, 2), ArrayError);
            // Row 1 now gets a value of the same kind that does not match, as a cell of another
            // kind would throw as well. The search then passes on to row 2.
            a.set(1, 2, c.cell.isText() ? Value("zzz") : c.cell.isNumber() ? Value(-1) : Value(QDate(1999, 1, 1)));
            EXPECT_EQ(a.find(c.searched, 2), c.found ? 2 : 0) << c.cell.plainText().toStdString();
            EXPECT_EQ(textCompareMode(), mode);
        }
    }
}

TEST(Array, FindLimitsAndDuplicates)
{
    array a(20, 1);
    a.set(1, 1, Value("x"));
    a.set(2, 1, Value("k"));
    a.set(3, 1, Value("k"));
    a.checksize(3);
    // Of two equal cells the upper one is reported.
    EXPECT_EQ(a.find(Value("k")), 2);
    // The third argument is the last row to look at: 0 or a negative number searches nothing, and
    // 1 stops before the first "k" in row 2.
    EXPECT_EQ(a.find(Value("k"), 0, 0), 0);
    EXPECT_EQ(a.find(Value("k"), 1, 1), 0);
    EXPECT_EQ(a.find(Value("x"), 1, -4), 0);

    // A row above tope holding a value is only seen with a limit.
    array b(20, 1);
    b.set(1, 1, Value(1));
    array c = b;
    // copy fills three rows but leaves tope at 1, so the value in row 3 is found only when the
    // limit reaches it. A limit of 4 is beyond the three rows and throws.
    c.copy({{Value(1)}, {Value(2)}, {Value(3)}});
    EXPECT_EQ(c.tope, 1);
    EXPECT_EQ(c.find(Value(3)), 0);
    EXPECT_EQ(c.find(Value(3), 1, 3), 3);
    EXPECT_THROW(c.find(Value(9), 1, 4), ArrayError);
}

TEST(Array, FindReportsCellsOfAnotherKind)
{
    array a(2, 1);
    a.set(1, 1, Value("1"));
    a.set(2, 1, Value(1));
    // The match in row 1 ends the search before the number in row 2 is compared. The search for
    // the number 1 below meets the text "1" first and throws, although row 2 would match.
    EXPECT_EQ(a.find(Value("1")), 1);
    const QString message = failureOf([&] { a.find(Value(1)); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Tipos de datos incompatibles"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Array parameters:\n\n")));
}

TEST(Array, SortOrdersWholeRowsIncludingRowsAboveTope)
{
    array a(4, 2);
    a.assign(1, {Value(1), Value("b")});
    a.assign(2, {Value(2), Value("a")});
    a.assign(3, {Value(3), Value("B")});
    // Row 4 was never written: false sorts before every text.
    a.sort(2);
    EXPECT_EQ(column(a, 1, 4), QStringLiteral(".F.|3|2|1"));
    EXPECT_EQ(column(a, 2, 4), QStringLiteral(".F.|B|a|b"));
    // The second argument is the number of rows to sort, with -1 for all of them; the third, 1,
    // asks for descending order, which puts false last.
    a.sort(1, -1, 1);
    EXPECT_EQ(column(a, 1, 4), QStringLiteral("3|2|1|.F."));
    EXPECT_EQ(column(a, 2, 4), QStringLiteral("B|a|b|.F."));

    // A count of 0 leaves the rows alone. A count of 2 sorts only the first two, turning 3, 2, 1
    // into 2, 3, 1, and a count above the four rows throws.
    a.sort(2, 0);
    EXPECT_EQ(column(a, 1, 4), QStringLiteral("3|2|1|.F."));
    a.sort(1, 2);
    EXPECT_EQ(column(a, 1, 4), QStringLiteral("2|3|1|.F."));
    EXPECT_THROW(a.sort(3), ArrayError);
    EXPECT_THROW(a.sort(1, 5), ArrayError);
}

TEST(Array, SortKeepsTheOrderOfEqualKeys)
{
    array a(5, 2);
    // The keys are 1, 0, 1, 0, 1. Rows 2 and 4 come first, then 1, 3 and 5, each group in its
    // former order.
    for (int r = 1; r <= 5; ++r)
        a.assign(r, {Value(r % 2), Value(r)});
    a.sort(1);
    EXPECT_EQ(column(a, 2, 5), QStringLiteral("2|4|1|3|5"));
}

TEST(Array, InsertedAndDeletedColumnsKeepEveryCell)
{
    array a(1, 3);
    a.assign(1, {Value("a"), Value("b"), Value("c")});
    a.inscol(2);
    EXPECT_EQ(a.columns, 4);
    EXPECT_EQ(QStringList(
                  {a.get(1, 1).plainText(), a.get(1, 2).plainText(), a.get(1, 3).plainText(), a.get(1, 4).plainText()})
                  .join(QLatin1Char(',')),
              QStringLiteral("a,.F.,b,c"));
    a.delcol(2);
    EXPECT_EQ(a.columns, 3);
    // Growing to row 15 after the width has changed twice shows that the enlargement uses the
    // current column count and keeps row 1 intact.
    a.set(15, 3, Value("z"));
    EXPECT_EQ(a.dump().section(QLatin1Char('\n'), 0, 0), QStringLiteral("01: a; b; c; "));
    EXPECT_EQ(a.get(15, 3).toText(), QStringLiteral("z"));
    // A column may be inserted one past the last, which appends it. With four columns, 6 is too
    // far.
    a.inscol(4);
    EXPECT_EQ(a.columns, 4);
    EXPECT_EQ(a.get(1, 3).toText(), QStringLiteral("c"));
    EXPECT_THROW(a.inscol(6), ArrayError);
    EXPECT_THROW(a.delcol(0), ArrayError);
    // The only column cannot be deleted, and the refusal leaves it in place.
    array one(2, 1);
    EXPECT_THROW(one.delcol(1), ArrayError);
    EXPECT_EQ(one.columns, 1);
}

TEST(Array, CopyTakesDimensionsAndCellsButKeepsTope)
{
    array a(1, 1);
    // tope is set to 7 beforehand so that the copy can be seen to leave it alone, even though only
    // two rows remain. The short second row is filled up with false.
    a.checksize(7);
    a.copy({{Value("a"), Value(1)}, {Value("b")}});
    EXPECT_EQ(a.rows, 2);
    EXPECT_EQ(a.columns, 2);
    EXPECT_EQ(a.tope, 7);
    EXPECT_EQ(a.get(2, 1).toText(), QStringLiteral("b"));
    EXPECT_EQ(a.get(2, 2), Value(false));
    // An empty source is refused before the present contents are touched.
    EXPECT_THROW(a.copy({}), ArrayError);
    EXPECT_EQ(a.rows, 2);
}

TEST(Array, CloneHasTheCellsButNoUsedRows)
{
    array a(3, 2);
    a.set(1, 2, Value("x"));
    a.set(5, 2, Value("y"));
    // Changed after the growth to 13 rows, so it affects no size here; the clone must have the
    // default of 10, not this 3.
    a.step = 3;
    const array b = a.clone();
    EXPECT_EQ(b.rows, 13);
    EXPECT_EQ(b.columns, 2);
    EXPECT_EQ(b.tope, 0);
    EXPECT_EQ(b.step, 10);
    EXPECT_EQ(b.get(5, 2).toText(), QStringLiteral("y"));
    // The cells were copied but tope is 0, so without a limit the search covers no rows.
    EXPECT_EQ(b.find(Value("x"), 2), 0);
    EXPECT_EQ(b.find(Value("x"), 2, 1), 1);
}

TEST(Array, DumpShowsAtMostTenRows)
{
    array small(2, 2);
    small.set(1, 1, Value(1));
    small.set(1, 2, Value("a"));
    EXPECT_EQ(small.dump(), QStringLiteral("01: 1; a; \n02: .F.; .F.; \n"));

    array big(12, 1);
    int target = 0;
    big.set(1, 1, Value::object(&target));
    big.set(2, 1, Value(QDate(2024, 3, 9)));
    big.set(3, 1, Value(true));
    const QStringList lines = big.dump().split(QLatin1Char('\n'));
    // Ten rows out of twelve, plus the empty piece after the final line break.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("01: object; "));
    EXPECT_EQ(lines[1], QStringLiteral("02: 09/03/24; "));
    EXPECT_EQ(lines[2], QStringLiteral("03: .T.; "));
    EXPECT_EQ(lines[9], QStringLiteral("10: .F.; "));
}

TEST(Array, FailureMessagesDescribeTheArray)
{
    array a(3, 6);
    a.set(5, 1, Value(1));
    // Taken before the failing calls, so the same text in every message also shows that none of
    // them altered the cells.
    const QString dump = a.dump();

    struct FailureCase
    {
        const char *what;
        std::function<void()> operation;
        QString parameters;
    };
    // Only set names the row and column it was given; get and cprow leave the heading bare. The
    // dimensions read 13 x 6 because writing row 5 enlarged the initial three rows by one step.
    const std::vector<FailureCase> cases = {
        {"get beyond rows", [&] { a.get(14, 1); }, QStringLiteral("Array parameters:")},
        {"get beyond columns", [&] { a.get(1, 7); }, QStringLiteral("Array parameters:")},
        {"set beyond columns", [&] { a.set(1, 7, Value(1)); },
         QStringLiteral("Array parameters: fila = 1 columna = 7")},
        {"set on row 0", [&] { a.set(0, 1, Value(1)); }, QStringLiteral("Array parameters: fila = 0 columna = 1")},
        {"cprow from nowhere", [&] { a.cprow(99, 2); }, QStringLiteral("Array parameters:")},
    };
    for (const FailureCase &c : cases) {
        const QString message = failureOf(c.operation);
        const QString expected = QStringLiteral("Subíndice fuera de rango\n\nArray dimensions: 13 x 6\n") +
                                 c.parameters + QStringLiteral("\n\nArray dump:\n") + dump;
        EXPECT_EQ(message, expected) << c.what;
    }
}

TEST(Array, AFailingSetHasAlreadyGrownTheStore)
{
    array a(3, 6);
    // The row is made room for before the column is checked. Row 20 takes the store from 3 to 23
    // rows and tope to 20, and only then does column 9 of 6 fail; neither is rolled back.
    const QString message = failureOf([&] { a.set(20, 9, Value(1)); });
    EXPECT_TRUE(
        message.contains(QStringLiteral("Array dimensions: 23 x 6\nArray parameters: fila = 20 columna = 9\n\n")))
        << message.toStdString();
    EXPECT_EQ(a.rows, 23);
    EXPECT_EQ(a.tope, 20);
}

TEST(Array, AnImpossibleGrowthNamesTheRowAndLeavesTheStore)
{
    array a(1, 6);
    struct GrowthCase
    {
        std::function<void()> operation;
        QString parameters;
    };
    // All cases work on the same array, so each relies on the one before having left it at one row
    // with tope 0. The message names the requested row, and set adds its column.
    const std::vector<GrowthCase> cases = {
        {[&] { a.checksize(2000000000); }, QStringLiteral("Array parameters: fila = 2000000000\n")},
        {[&] { a.assign(2000000000, {Value(1)}); }, QStringLiteral("Array parameters: fila = 2000000000\n")},
        {[&] { a.cprow(1, 2000000000); }, QStringLiteral("Array parameters: fila = 2000000000\n")},
        {[&] { a.set(2000000000, 1, Value(1)); }, QStringLiteral("Array parameters: fila = 2000000000 columna = 1\n")},
    };
    for (const GrowthCase &c : cases) {
        const QString message = failureOf(c.operation);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Memoria insuficiente"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Array dimensions: 1 x 6\n") + c.parameters))
            << message.toStdString();
        EXPECT_EQ(a.rows, 1);
        EXPECT_EQ(a.tope, 0);
    }
}

TEST(Array, ErrorCarriesTheOperation)
{
    array a(1, 1);
    try {
        a.get(2);
        // Reached only if get returns, which would mean that reading row 2 of a one-row array went
        // unreported.
        FAIL() << "no failure";
    } catch (const ArrayError &e) {
        EXPECT_EQ(e.method(), QStringLiteral("get"));
        EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
    }
}

} // namespace
