#include "components/fixedwidth.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct NumberCase
{
    long long value;
    int places;
    const char *text;
};

TEST(FixedWidth, NumbersAreRightAligned)
{
    const std::vector<NumberCase> cases = {
        {1, 4, "   1"}, {1234, 4, "1234"}, {0, 2, " 0"}, {12345, 4, "****"},
        {-5, 3, " -5"}, {-50, 2, "**"},    {7, 0, ""},   {123456789012345LL, 15, "123456789012345"},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(fixedwidth::number(c.value, c.places), QString::fromUtf8(c.text)) << c.value;
}

struct TextCase
{
    const char *value;
    int width;
    const char *text;
};

TEST(FixedWidth, TextsArePaddedOrCutByCharacters)
{
    const std::vector<TextCase> cases = {
        {"AB", 4, "AB  "}, {"ABCDEF", 4, "ABCD"}, {"", 3, "   "},  {"SEÑA", 4, "SEÑA"}, {"SEÑAL", 4, "SEÑA"},
        {"Ñ", 2, "Ñ "},    {"ABC", 0, ""},        {"ABC", -2, ""}, {"a😀b", 2, "a😀"},    {"😀", 3, "😀  "},
    };
    for (const TextCase &c : cases) {
        const QString result = fixedwidth::text(QString::fromUtf8(c.value), c.width);
        EXPECT_EQ(result, QString::fromUtf8(c.text)) << c.value;
        EXPECT_EQ(fixedwidth::length(result), std::max(c.width, 0)) << c.value;
    }
}

struct LeadingCase
{
    const char *text;
    long long value;
};

TEST(FixedWidth, LeadingNumberReadsDigitsAfterBlanksAndGarbageAsZero)
{
    const std::vector<LeadingCase> cases = {
        {"   12", 12}, {"12AB", 12}, {"  7 8", 7}, {"AB12", 0},
        {"", 0},       {"    ", 0},  {"****", 0},  {" -3", -3},
        {"+4", 4},     {"- 4", 0},   {"0012", 12}, {"99999999999999999999999", 9223372036854775807LL},
    };
    for (const LeadingCase &c : cases)
        EXPECT_EQ(fixedwidth::leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

struct MidCase
{
    const char *text;
    int start;
    int length;
    const char *result;
};

TEST(FixedWidth, SubstringsAreOneBasedAndNeverFailOnShortTexts)
{
    const std::vector<MidCase> cases = {
        {"ABCDEF", 1, 3, "ABC"}, {"ABCDEF", 4, 2, "DE"}, {"ABCDEF", 5, 10, "EF"},  {"ABC", 4, 2, ""},
        {"ABC", 10, 1, ""},      {"", 1, 5, ""},         {"ABC", 0, 2, "A"},       {"ABC", -5, 3, ""},
        {"ABC", 2, 0, ""},       {"ABC", 2, -1, ""},     {"XSEÑAY", 2, 4, "SEÑA"}, {"a😀bc", 2, 2, "😀b"},
        {"a😀bc", 5, 1, ""},
    };
    for (const MidCase &c : cases)
        EXPECT_EQ(fixedwidth::mid(QString::fromUtf8(c.text), c.start, c.length), QString::fromUtf8(c.result))
            << c.text << " " << c.start << " " << c.length;
    EXPECT_EQ(fixedwidth::mid(QStringLiteral("ABCDEF"), 3), QStringLiteral("CDEF"));
    EXPECT_EQ(fixedwidth::mid(QStringLiteral("ABC"), 9), QString());
}

// A key built from fields reads back field by field.
TEST(FixedWidth, KeyRoundTrip)
{
    const QString key = QStringLiteral("M") + fixedwidth::number(12, 4) + fixedwidth::number(3, 2) +
                        fixedwidth::text(QStringLiteral("SEÑALES"), 9) + QStringLiteral("N");
    EXPECT_EQ(fixedwidth::length(key), 17);
    EXPECT_EQ(fixedwidth::numberAt(key, 2, 4), 12);
    EXPECT_EQ(fixedwidth::numberAt(key, 6, 2), 3);
    EXPECT_EQ(fixedwidth::mid(key, 8, 9), QStringLiteral("SEÑALES  "));
    EXPECT_EQ(fixedwidth::mid(key, 17, 1), QStringLiteral("N"));
    EXPECT_EQ(fixedwidth::numberAt(key.left(3), 2, 4), 0);
}

} // namespace
