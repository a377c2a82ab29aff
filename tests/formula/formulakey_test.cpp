/*
 * Checks reading and building of the fixed-width formula key: "F", one type character, a
 * 15-character right-aligned product code and an eight-digit date. The table-driven test feeds
 * hand-built keys to Clave and compares its three output arguments. The second test builds keys
 * with make, checks their layout, then passes one back through Clave to show that the two agree.
 */
#include "services/formulakey.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase
{
    const char *name;
    QString key;
    QString type;
    double product;
    QDate start; // what PFech holds afterwards, starting from `before`
};

// Kept as the date when the type is not "P"; a "P" key with an unreadable date yields a null QDate
// instead.
const QDate before(2001, 2, 3);

// Builds the product field: "123" becomes twelve blanks and three digits, so the date starts at
// offset 17.
QString pad(const char *digits)
{
    return QString::fromLatin1(digits).rightJustified(15, QLatin1Char(' '));
}

class ClaveTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(ClaveTest, ReadsTypeProductAndStartDate)
{
    const KeyCase &c = GetParam();
    // These starting values match no expected result, so even the empty key must overwrite type
    // and product.
    QString C = QStringLiteral("?");
    double PProd = -1;
    QDate PFech = before;
    formulakey::Clave(c.key, C, PProd, PFech);
    EXPECT_EQ(C, c.type);
    EXPECT_EQ(PProd, c.product);
    EXPECT_EQ(PFech, c.start);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ClaveTest,
    ::testing::Values(KeyCase{"FormulaNode", "FP" + pad("123") + "20240601", "P", 123, QDate(2024, 6, 1)},
                      KeyCase{"FormulaNodeWithTail", "FP" + pad("2001") + "20220301xyz", "P", 2001, QDate(2022, 3, 1)},
                      KeyCase{"LargestCode", "FP" + pad("999999999999999") + "19991231", "P", 999999999999999.0,
                              QDate(1999, 12, 31)},
                      KeyCase{"MaterialKeepsDate", "FM" + pad("3002") + "        ", "M", 3002, before},
                      KeyCase{"OtherTypeIgnoresDateField", "FR" + pad("2005") + "20210104", "R", 2005, before},
                      KeyCase{"EmptyKey", "", "", 0, before}, KeyCase{"OnlyMarker", "F", "", 0, before},
                      KeyCase{"LowerCaseIsNotFormula", "Fp" + pad("77") + "20240601", "p", 77, before},
                      KeyCase{"GarbageAfterDigits", "FP" + QStringLiteral("   12AB        ") + "20240601", "P", 12,
                              QDate(2024, 6, 1)},
                      KeyCase{"GarbageProduct", "FPABC" + QString(12, ' ') + "20240601", "P", 0, QDate(2024, 6, 1)},
                      KeyCase{"ImpossibleDay", "FP" + pad("123") + "20240231", "P", 123, QDate()},
                      KeyCase{"BlankInDate", "FP" + pad("123") + "2024 601", "P", 123, QDate()},
                      KeyCase{"ShortDate", "FP" + pad("123") + "2024", "P", 123, QDate()},
                      KeyCase{"NoDateAtAll", "FP" + pad("123"), "P", 123, QDate()}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST(FormulaKey, MadeKeysFollowTheLayoutAndReadBack)
{
    const QString key = formulakey::make(formulakey::Formula, 123, QDate(2024, 6, 1));
    EXPECT_EQ(key, "FP            12320240601");

    // Without a date the key still has 2 + 15 + 8 = 25 characters.
    const QString material = formulakey::make(formulakey::Material, 3002);
    EXPECT_EQ(material.size(), 25);
    EXPECT_EQ(material.mid(1, 1), "M");
    EXPECT_EQ(material.mid(2, 15).trimmed(), "3002");

    QString C;
    double PProd = 0;
    QDate PFech;
    // Fifteen digits stay below 2^53, so the double comparison can be exact.
    formulakey::Clave(formulakey::make(formulakey::Formula, 987654321012345.0, QDate(1940, 1, 1)), C, PProd, PFech);
    EXPECT_EQ(C, "P");
    EXPECT_EQ(PProd, 987654321012345.0);
    EXPECT_EQ(PFech, QDate(1940, 1, 1));
}

} // namespace
