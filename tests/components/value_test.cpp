/*
 * Fixes the rules of Value case by case: its printed text, equality, sort order, emptiness,
 * addition and typed reading. Short checks compare values directly, while longer lists run as
 * tables of input and expected result. The comparison mode is state outside the values, and a
 * scope object changes it within a single test.
 */
#include "components/textcompare.h"
#include "components/value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(Value, NeverWrittenIsLogicalFalse)
{
    const Value v;
    EXPECT_TRUE(v.isLogical());
    EXPECT_FALSE(v.toBool());
    EXPECT_EQ(v, Value(false));
    EXPECT_FALSE(v.isNull());
}

struct TextCase
{
    Value value;
    const char *text;
};

TEST(Value, PlainTextOfEveryKind)
{
    int target = 0;
    // Dates print day first with a two-digit year, so 2039 and 1940 give 39 and 40 and the century
    // is lost. An empty date keeps its slashes between blanks, eight characters in all.
    const std::vector<TextCase> cases = {
        {Value(true), ".T."},
        {Value(false), ".F."},
        {Value(1), "1"},
        {Value(-42), "-42"},
        {Value(2.5), "2.5"},
        {Value(0.1), "0.1"},
        {Value(123456789012345LL), "123456789012345"},
        {Value(1000000.0), "1000000"},
        {Value(7u), "7"},
        {Value(std::size_t{12}), "12"},
        {Value(qsizetype{-3}), "-3"},
        {Value(QStringLiteral("SEÑA ")), "SEÑA "},
        {Value(QDate(2039, 2, 1)), "01/02/39"},
        {Value(QDate(1940, 12, 31)), "31/12/40"},
        {Value(QDate()), "  /  /  "},
        {Value::object(&target), "object"},
        {Value::null(), ".NULL."},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(c.value.plainText(), QString::fromUtf8(c.text)) << c.text;
}

TEST(Value, EqualityNeedsTheSameKind)
{
    EXPECT_EQ(Value(3), Value(3.0));
    EXPECT_FALSE(Value(1) == Value(true));
    EXPECT_FALSE(Value(QStringLiteral("1")) == Value(1));
    EXPECT_FALSE(Value(false) == Value::null());
    EXPECT_FALSE(Value(QDate()) == Value(false));
    EXPECT_EQ(Value(QDate()), Value(QDate()));
    int a = 0;
    int b = 0;
    EXPECT_EQ(Value::object(&a), Value::object(&a));
    EXPECT_FALSE(Value::object(&a) == Value::object(&b));
    // Where == just answers false for two different kinds, equalOrThrow throws.
    EXPECT_THROW(Value::equalOrThrow(Value(1), Value("1")), ValueTypeError);
    EXPECT_TRUE(Value::equalOrThrow(Value("A "), Value("A")));
}

TEST(Value, TextEqualityFollowsTheComparisonMode)
{
    EXPECT_EQ(Value("ABC  "), Value("ABC"));
    EXPECT_FALSE(Value("ABCD") == Value("ABC"));
    // Changes the mode until the test ends, so the exact checks must stay above it. From here the
    // right text only has to begin the left one: ABCD equals ABC, but AB does not.
    TextCompareScope prefix(TextCompareMode::Prefix);
    EXPECT_EQ(Value("ABCD"), Value("ABC"));
    EXPECT_FALSE(Value("AB") == Value("ABC"));
}

TEST(Value, OrderSortsByKindThenValueWithCaseApart)
{
    // Expected rank of kinds: null, logical, number, date, text. Inside a kind false comes before
    // true, the empty date before a real one, and B before a, since capitals sort ahead of small
    // letters.
    std::vector<Value> values = {
        Value("b"),   Value(QDate(2020, 1, 1)), Value(2),  Value("B"), Value(true), Value::null(), Value(-1),
        Value(false), Value(QDate()),           Value("a")};
    std::stable_sort(values.begin(), values.end(),
                     [](const Value &x, const Value &y) { return Value::compare(x, y) < 0; });
    QStringList order;
    for (const Value &v : values)
        order << v.plainText();
    EXPECT_EQ(order.join(QLatin1Char('|')), QStringLiteral(".NULL.|.F.|.T.|-1|2|  /  /  |01/01/20|B|a|b"));
}

TEST(Value, EmptinessAsTheBoldFlagReadsIt)
{
    int target = 0;
    const std::vector<std::pair<Value, bool>> cases = {
        {Value(), true},
        {Value(true), false},
        {Value(0), true},
        {Value(1), false},
        {Value(" "), true},
        {Value(""), true},
        {Value("x"), false},
        {Value(QDate()), true},
        {Value(QDate(2000, 1, 1)), false},
        {Value::null(), true},
        {Value::object(nullptr), true},
        {Value::object(&target), false},
    };
    for (const auto &[value, empty] : cases)
        EXPECT_EQ(value.isEmpty(), empty) << value.plainText().toStdString();
}

TEST(Value, PlusAddsNumbersAndJoinsTextsOnly)
{
    EXPECT_EQ(Value::plus(Value(2), Value(3.5)).toNumber(), 5.5);
    EXPECT_EQ(Value::plus(Value("ab"), Value("c ")).toText(), QStringLiteral("abc "));
    // An unwritten value is a logical, so adding it throws instead of counting as zero.
    EXPECT_THROW(Value::plus(Value(), Value(1)), ValueTypeError);
    EXPECT_THROW(Value::plus(Value("a"), Value(1)), ValueTypeError);
}

TEST(Value, ReadersOfAnotherKindGiveZero)
{
    // Text is not parsed as a number, and 2.6 rounds to 3 where truncation would give 2.
    EXPECT_EQ(Value("12").toInt(), 0);
    EXPECT_EQ(Value(2.6).toInt(), 3);
    EXPECT_TRUE(Value(5).toText().isEmpty());
    EXPECT_TRUE(Value(5).toDate().isNull());
    EXPECT_EQ(Value(5).toObject(), nullptr);
    int target = 7;
    EXPECT_EQ(*Value::object(&target).objectAs<int>(), 7);
}

} // namespace
