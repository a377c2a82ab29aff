/*
 * Checks when a text counts as equal to a code under an exact and a prefix mode, and how the
 * current mode is set and restored. The table passes the mode with each call, while the later
 * tests use the two-argument form, which follows a shared mode. That mode outlives a single test,
 * so a test that changes it has to put it back.
 */
#include "components/textcompare.h"

#include <gtest/gtest.h>

namespace {

struct CompareCase
{
    const char *text;
    const char *code;
    bool exact;
    bool prefix;
};

class TextCompareTest : public ::testing::TestWithParam<CompareCase>
{
};

TEST_P(TextCompareTest, EqualityUnderEachMode)
{
    const CompareCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QString code = QString::fromUtf8(c.code);
    EXPECT_EQ(textEquals(text, code, TextCompareMode::Exact), c.exact);
    EXPECT_EQ(textEquals(text, code, TextCompareMode::Prefix), c.prefix);
}

// Trailing blanks do not count on either side, but leading ones do. In prefix mode the text may be
// longer than the code, not the reverse: "ABCD" matches "ABC", while "AB" does not. An empty code
// matches only a blank text, even as a prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextCompareTest,
    ::testing::Values(CompareCase{"ABC", "ABC", true, true}, CompareCase{"ABC   ", "ABC", true, true},
                      CompareCase{"ABC", "ABC  ", true, true}, CompareCase{"AB", "ABC", false, false},
                      CompareCase{"ABCD", "ABC", false, true}, CompareCase{"ABC D", "ABC", false, true},
                      CompareCase{" ABC", "ABC", false, false}, CompareCase{"abc", "ABC", false, false},
                      CompareCase{"SEÑAS", "SEÑA", false, true}, CompareCase{"SEÑA", "SENA", false, false},
                      CompareCase{"", "", true, true}, CompareCase{"   ", "", true, true},
                      CompareCase{"ABC", "", false, false}, CompareCase{"DUMMY7", "DUMMY", false, true}));

TEST(TextCompareMode, ExactByDefaultAndFollowedByTheTwoArgumentForm)
{
    EXPECT_EQ(textCompareMode(), TextCompareMode::Exact);
    EXPECT_FALSE(textEquals(QStringLiteral("ORDC1"), QStringLiteral("ORDC")));
    {
        TextCompareScope scope(TextCompareMode::Prefix);
        EXPECT_TRUE(textEquals(QStringLiteral("ORDC1"), QStringLiteral("ORDC")));
    }
    EXPECT_FALSE(textEquals(QStringLiteral("ORDC1"), QStringLiteral("ORDC")));
}

TEST(TextCompareMode, ScopesRestoreTheModeTheyFoundEvenWhenNestedOrLeftByException)
{
    // Starting from Prefix shows that a scope restores the mode it found, and not simply the
    // default.
    setTextCompareMode(TextCompareMode::Prefix);
    {
        TextCompareScope outer(TextCompareMode::Exact);
        EXPECT_EQ(textCompareMode(), TextCompareMode::Exact);
        {
            TextCompareScope inner(TextCompareMode::Prefix);
            EXPECT_EQ(textCompareMode(), TextCompareMode::Prefix);
        }
        EXPECT_EQ(textCompareMode(), TextCompareMode::Exact);
        // Leaving the block by an exception still runs the destructor of the scope, which puts
        // Exact back.
        try {
            TextCompareScope thrown(TextCompareMode::Prefix);
            throw 1;
        } catch (int) {
        }
        EXPECT_EQ(textCompareMode(), TextCompareMode::Exact);
    }
    EXPECT_EQ(textCompareMode(), TextCompareMode::Prefix);
    // No scope guards the first change, so it is undone by hand before other tests run.
    setTextCompareMode(TextCompareMode::Exact);
}

} // namespace
