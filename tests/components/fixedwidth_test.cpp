/*
 * Checks the helpers that write numbers and texts into fields of a set width, join them into keys
 * and read them back by position. The tables pair an input with the exact field expected, and
 * later tests chain the helpers, feeding what one writes to another that measures or reads it.
 * Positions start at 1 and widths count whole characters, not UTF-16 code units, throughout. Bad
 * positions, widths or contents give an empty, zero or clamped result.
 */
#include "components/fixedwidth.h"

#include <gtest/gtest.h>

#include <limits>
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
    // The sign takes a place too, so -50 does not fit in 2 and the whole field turns to asterisks
    // instead of losing a digit. With 0 places the field is empty, so even 7 leaves no asterisk.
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
    // A width counts a pair as one character: "a😀b" cut to 2 keeps the whole emoji, although that
    // is three code units. A negative width acts as 0.
    const std::vector<TextCase> cases = {
        {"AB", 4, "AB  "}, {"ABCDEF", 4, "ABCD"}, {"", 3, "   "},  {"SEÑA", 4, "SEÑA"}, {"SEÑAL", 4, "SEÑA"},
        {"Ñ", 2, "Ñ "},    {"ABC", 0, ""},        {"ABC", -2, ""}, {"a😀b", 2, "a😀"},    {"😀", 3, "😀  "},
    };
    for (const TextCase &c : cases) {
        const QString result = fixedwidth::text(QString::fromUtf8(c.value), c.width);
        EXPECT_EQ(result, QString::fromUtf8(c.text)) << c.value;
        // The field must have exactly the width asked for, whether it was padded or cut, with
        // negative widths counted as 0.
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
    // Reading skips leading blanks, takes a sign only if a digit follows at once, and stops at the
    // first other character: "  7 8" gives 7 and "- 4" gives 0. Numbers too large for the type
    // stop at its limits instead of wrapping round.
    const std::vector<LeadingCase> cases = {
        {"   12", 12},
        {"12AB", 12},
        {"  7 8", 7},
        {"AB12", 0},
        {"", 0},
        {"    ", 0},
        {"****", 0},
        {" -3", -3},
        {"+4", 4},
        {"- 4", 0},
        {"0012", 12},
        {"99999999999999999999999", 9223372036854775807LL},
        {"-9223372036854775808", std::numeric_limits<long long>::min()},
        {"-99999999999999999999999", std::numeric_limits<long long>::min()},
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
    // The range from start to start + length - 1 is laid over the text and only the overlap is
    // returned. Start 0 with length 2 covers positions 0 and 1, so "ABC" gives "A"; start -5 with
    // length 3 ends at -3 and gives nothing.
    const std::vector<MidCase> cases = {
        {"ABCDEF", 1, 3, "ABC"}, {"ABCDEF", 4, 2, "DE"}, {"ABCDEF", 5, 10, "EF"},  {"ABC", 4, 2, ""},
        {"ABC", 10, 1, ""},      {"", 1, 5, ""},         {"ABC", 0, 2, "A"},       {"ABC", -5, 3, ""},
        {"ABC", 2, 0, ""},       {"ABC", 2, -1, ""},     {"XSEÑAY", 2, 4, "SEÑA"}, {"a😀bc", 2, 2, "😀b"},
        {"a😀bc", 5, 1, ""},
    };
    for (const MidCase &c : cases)
        EXPECT_EQ(fixedwidth::mid(QString::fromUtf8(c.text), c.start, c.length), QString::fromUtf8(c.result))
            << c.text << " " << c.start << " " << c.length;
    // Without a length the result runs to the end of the text, and a start past the end gives an
    // empty text.
    EXPECT_EQ(fixedwidth::mid(QStringLiteral("ABCDEF"), 3), QStringLiteral("CDEF"));
    EXPECT_EQ(fixedwidth::mid(QStringLiteral("ABC"), 9), QString());
}

// Whole characters: a pair outside the basic plane is one, a combining mark is one of its own, a
// lone half of a pair is one and stays as it is. No field starts or ends inside a pair.
TEST(FixedWidth, CharactersNotCodeUnits)
{
    const QString pair = QStringLiteral("😀");
    const QString tilde = QStringLiteral("N\u0303"); // "Ñ" spelt as a letter and a combining mark
    const QString lone = QString(QChar(0xD83D));
    const QString stray = QString(
        QChar(QChar::ReplacementCharacter)); // what a text field writes for it     // the first half of a pair, alone
    struct Case
    {
        const char *what;
        QString value;
        int length;
        int start, count;
        QString midResult;
        int width;
        QString textResult;
    };
    // A lone half comes back unchanged from mid, but text writes the replacement character for it,
    // so the two expected results differ in those rows. The over-long value has 201 characters in
    // 202 code units, and position 201 must still find the whole pair.
    const std::vector<Case> cases = {
        {"pair", QStringLiteral("4") + pair, 2, 2, 1, pair, 3, QStringLiteral("4") + pair + QStringLiteral(" ")},
        {"pair cut at the width", pair + pair + QStringLiteral("x"), 3, 2, 5, pair + QStringLiteral("x"), 1, pair},
        {"pairs only", pair + pair + pair, 3, 3, 1, pair, 2, pair + pair},
        {"combining mark", QStringLiteral("SE") + tilde + QStringLiteral("A"), 5, 3, 1, QStringLiteral("N"), 3,
         QStringLiteral("SEN")},
        {"lone half", QStringLiteral("a") + lone + QStringLiteral("b"), 3, 2, 1, lone, 2, QStringLiteral("a") + stray},
        {"lone half at the end", QStringLiteral("ab") + lone, 3, 3, 4, lone, 4, QStringLiteral("ab") + stray + " "},
        {"empty", QString(), 0, 1, 3, QString(), 2, QStringLiteral("  ")},
        {"over-long", QString(200, u'x') + pair, 201, 201, 9, pair, 5, QStringLiteral("xxxxx")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fixedwidth::length(c.value), c.length) << c.what;
        EXPECT_EQ(fixedwidth::mid(c.value, c.start, c.count), c.midResult) << c.what;
        EXPECT_EQ(fixedwidth::text(c.value, c.width), c.textResult) << c.what;
        EXPECT_EQ(fixedwidth::length(fixedwidth::text(c.value, c.width)), c.width) << c.what;
        // a key's fields never join across their edges
        const QString key = fixedwidth::text(c.value, c.width) + fixedwidth::text(c.value.right(1), 1);
        // Taking right(1) cuts by code unit, so a value ending in a pair hands over only its
        // second half. That half must still fill one place of its own, which makes the key one
        // longer than the first field.
        EXPECT_EQ(fixedwidth::length(key), c.width + 1) << c.what;
        // the fields of a text put back together give the text
        QString joined;
        // Steps of two characters may ask for one past the end on the last round, as with length 3
        // at position 3; mid then returns just what is left.
        for (int i = 1; i <= c.length; i += 2)
            joined += fixedwidth::mid(c.value, i, 2);
        EXPECT_EQ(joined, c.value) << c.what;
    }
}

struct PlaceCase
{
    QString value;
    int start;
    QString field;
    QString result;
};

TEST(FixedWidth, PlaceReplacesWholeCharactersAtAPosition)
{
    const QString pair = QStringLiteral("😀");
    // The field covers as many characters as it holds: "xy" at 1 replaces the pair and the B. A
    // start past the end is reached with blanks, so "AB" at 5 gains two before the x, and start 0
    // leaves the text as it was.
    const std::vector<PlaceCase> cases = {
        {QStringLiteral("ABCDE"), 3, QStringLiteral("x"), QStringLiteral("ABxDE")},
        {pair + pair + QStringLiteral("C"), 2, QStringLiteral("x"), pair + QStringLiteral("xC")},
        {pair + QStringLiteral("BC"), 1, QStringLiteral("xy"), QStringLiteral("xyC")},
        {QStringLiteral("AB"), 5, QStringLiteral("x"), QStringLiteral("AB  x")},
        {QStringLiteral("AB"), 2, pair, QStringLiteral("A") + pair},
        {QStringLiteral("AB"), 0, QStringLiteral("x"), QStringLiteral("AB")},
    };
    for (const PlaceCase &c : cases)
        EXPECT_EQ(fixedwidth::place(c.value, c.start, c.field), c.result) << qPrintable(c.value) << " " << c.start;
}

TEST(FixedWidth, LoneHalvesOfNeighbouringFieldsStayTwoCharacters)
{
    // Put side by side unchanged, these two halves would form one valid pair and the key would
    // count 4 characters. Since text replaces each half first, the key keeps its 5 and later
    // positions do not shift.
    const QString high = QString(QChar(0xDBDB));
    const QString low = QString(QChar(0xDFDB));
    const QString key = fixedwidth::text(QStringLiteral("ab") + high, 3) +
                        fixedwidth::text(low + QStringLiteral("c"), 2);
    EXPECT_EQ(fixedwidth::length(key), 5);
    EXPECT_EQ(fixedwidth::mid(key, 4, 2), QString(QChar(QChar::ReplacementCharacter)) + QStringLiteral("c"));
}

TEST(FixedWidth, AsterisksTellANumberThatDidNotFit)
{
    // 120 needs three places and -1000 needs five with its sign, so both fields are asterisks. A
    // field such as "*1", with a digit in it, does not count as overflowed, nor does an empty one.
    EXPECT_TRUE(fixedwidth::overflowed(fixedwidth::number(120, 2)));
    EXPECT_TRUE(fixedwidth::overflowed(fixedwidth::number(-1000, 4)));
    for (const char *field : {" 9", "", "  ", "*1", "0"})
        EXPECT_FALSE(fixedwidth::overflowed(QString::fromLatin1(field))) << field;
}

// A key built from fields reads back field by field.
TEST(FixedWidth, KeyRoundTrip)
{
    // The fields lie at 1, 2 to 5, 6 to 7, 8 to 16 and 17, which adds up to 17 characters. The
    // positions read below must follow any change to these widths.
    const QString key = QStringLiteral("M") + fixedwidth::number(12, 4) + fixedwidth::number(3, 2) +
                        fixedwidth::text(QStringLiteral("SEÑALES"), 9) + QStringLiteral("N");
    EXPECT_EQ(fixedwidth::length(key), 17);
    EXPECT_EQ(fixedwidth::numberAt(key, 2, 4), 12);
    EXPECT_EQ(fixedwidth::numberAt(key, 6, 2), 3);
    EXPECT_EQ(fixedwidth::mid(key, 8, 9), QStringLiteral("SEÑALES  "));
    EXPECT_EQ(fixedwidth::mid(key, 17, 1), QStringLiteral("N"));
    // Cut to three characters the key holds only two blanks of its number field, and blanks read
    // as 0.
    EXPECT_EQ(fixedwidth::numberAt(key.left(3), 2, 4), 0);
}

} // namespace
