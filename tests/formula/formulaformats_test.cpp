#include "services/formulaformats.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase
{
    const char *format;
    double number;
    QString text;
};

QString apply(const char *format, double number)
{
    const std::string f = format;
    if (f == "nine")
        return formulaformat::ninePlaces(number);
    if (f == "six")
        return formulaformat::sixPlaces(number);
    if (f == "exact")
        return formulaformat::exact(number);
    return formulaformat::percent(number);
}

TEST(FormulaFormats, TwoDecimalsWithoutLeadingBlanks)
{
    const FormatCase cases[] = {
        {"nine", 3, "3.00"},
        {"nine", 1.5, "1.50"},
        {"nine", 0, "0.00"},
        {"nine", -0.001, "0.00"},
        {"nine", -2.5, "-2.50"},
        {"nine", 1234.5, "1234.50"},         // no thousands separator
        {"nine", 123456.78, "123456.78"},    // exactly nine characters
        {"nine", 12345678.9, "12345678.90"}, // wider than the field: shown in full
        {"six", 12.5, "12.50"},
        {"six", 999.99, "999.99"},
        {"percent", 12.5, "12.50%"},
        {"percent", 0, "0.00%"},
        {"percent", 100, "100.00%"}, // stored percent, never scaled
        {"percent", 0.5, "0.50%"},
        {"exact", 2, "2.00"},
        {"exact", 0.5, "0.50"},
        {"exact", 0.0675, "0.0675"},           // two decimals would show 0.07
        {"exact", 0.001, "0.001"},             // and this one 0.00
        {"exact", 0.1 * 0.6 * 1.125, "0.0675"}, // the product's binary noise is not shown
        {"exact", 0.000000001, "0.000000001"},
        {"exact", -0.0000000001, "0.00"},
        {"exact", 1234.25, "1234.25"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(apply(c.format, c.number), c.text) << c.format << " " << c.number;
}

} // namespace
