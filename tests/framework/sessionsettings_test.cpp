#include "framework/sessionsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeySequence>
#include <gtest/gtest.h>

namespace {

struct DateCase
{
    const char *text;
    QDate expected; // null: the empty date
    bool ok;
};

class DateParse : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(DateParse, ReadsDdMmYyWithTheCenturyWindow)
{
    bool ok = !GetParam().ok;
    const QDate d = SessionSettings::parseDate(QString::fromUtf8(GetParam().text), &ok);
    EXPECT_EQ(d, GetParam().expected);
    EXPECT_EQ(ok, GetParam().ok);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DateParse,
    ::testing::Values(DateCase{"01/02/39", QDate(2039, 2, 1), true}, DateCase{"01/02/40", QDate(1940, 2, 1), true},
                      DateCase{"31/12/99", QDate(1999, 12, 31), true}, DateCase{"01/01/00", QDate(2000, 1, 1), true},
                      DateCase{"1/2/03", QDate(2003, 2, 1), true}, DateCase{"15/08/1939", QDate(1939, 8, 15), true},
                      DateCase{"29/02/24", QDate(2024, 2, 29), true}, DateCase{"  /  /  ", QDate(), true},
                      DateCase{"", QDate(), true}, DateCase{"29/02/23", QDate(), false},
                      DateCase{"02/13/20", QDate(), false}, DateCase{"abc", QDate(), false},
                      DateCase{"01/02/123", QDate(), false}));

TEST(SessionSettings, YearWindowEdges)
{
    const std::pair<int, int> cases[] = {{0, 2000}, {39, 2039}, {40, 1940}, {99, 1999}, {2024, 2024}};
    for (auto [in, out] : cases)
        EXPECT_EQ(SessionSettings::expandYear(in), out) << in;
}

TEST(SessionSettings, DatesAndTimesFormatTheSessionWay)
{
    EXPECT_EQ(SessionSettings::formatDate(QDate(2039, 2, 1)), QStringLiteral("01/02/39"));
    EXPECT_EQ(SessionSettings::formatDate(QDate()), QStringLiteral("  /  /  "));
    EXPECT_EQ(SessionSettings::formatLongDate(QDate(1940, 2, 1)), QStringLiteral("01/02/1940"));
    EXPECT_EQ(SessionSettings::formatTime(QTime(17, 5, 9)), QStringLiteral("17:05:09"));
    EXPECT_EQ(SessionSettings::parseTime(QStringLiteral("23:59")), QTime(23, 59));
    EXPECT_FALSE(SessionSettings::parseTime(QStringLiteral("24:00")).isValid());
    // A formatted date reads back as itself inside the window.
    for (QDate d : {QDate(1940, 1, 1), QDate(1999, 12, 31), QDate(2000, 1, 1), QDate(2039, 12, 31)})
        EXPECT_EQ(SessionSettings::parseDate(SessionSettings::formatDate(d)), d);
}

struct NumberCase
{
    double value;
    int decimals;
    const char *text;
};

class NumberFormat : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberFormat, PointForDecimalsCommaForThousands)
{
    const auto &c = GetParam();
    EXPECT_EQ(SessionSettings::formatNumber(c.value, c.decimals), QString::fromUtf8(c.text));
    bool ok = false;
    EXPECT_DOUBLE_EQ(SessionSettings::parseNumber(QString::fromUtf8(c.text), &ok),
                     QString::number(c.value, 'f', c.decimals).toDouble());
    EXPECT_TRUE(ok);
}

INSTANTIATE_TEST_SUITE_P(Numbers, NumberFormat,
                         ::testing::Values(NumberCase{0, 0, "0"}, NumberCase{999, 0, "999"},
                                           NumberCase{1000, 0, "1,000"}, NumberCase{1234567.891, 2, "1,234,567.89"},
                                           NumberCase{-1234.5, 1, "-1,234.5"}, NumberCase{-0.001, 2, "0.00"},
                                           NumberCase{12.5, 3, "12.500"}));

TEST(SessionSettings, BadNumbersAreRefused)
{
    for (const char *bad : {"", "1.234,5", "12,34", "abc", "1..2", ","}) {
        bool ok = true;
        EXPECT_EQ(SessionSettings::parseNumber(QString::fromUtf8(bad), &ok), 0) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(SessionSettings, AppliedLocaleUsesTheSameConventions)
{
    SessionSettings::apply();
    const QLocale l;
    EXPECT_EQ(l.decimalPoint(), QStringLiteral("."));
    EXPECT_EQ(l.groupSeparator(), QStringLiteral(","));
    EXPECT_EQ(l.toString(QTime(18, 30), QLocale::ShortFormat), QStringLiteral("18:30"));
    EXPECT_EQ(l.toString(1234567.5, 'f', 1), QStringLiteral("1,234,567.5"));
    EXPECT_EQ(l.toString(QDate(2039, 2, 1), QLocale::ShortFormat), SessionSettings::formatDate(QDate(2039, 2, 1)));
    // what Qt's dialogs and calendars show around the session's formats is Spanish
    EXPECT_EQ(l.language(), QLocale::Spanish);
    EXPECT_EQ(l.monthName(12), QStringLiteral("diciembre"));
    EXPECT_EQ(l.dayName(1), QStringLiteral("lunes"));
}

TEST(SessionSettings, QtsOwnTextsAreSpanish)
{
    ASSERT_TRUE(SessionSettings::installQtTranslations()) << "Qt's Spanish translations are not installed";
    EXPECT_TRUE(SessionSettings::installQtTranslations()) << "a second call installs nothing more";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+K")).toString(QKeySequence::NativeText), QStringLiteral("Control+K"));
    // the file dialog's type column: missing from Qt's own Spanish catalogue
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Carpeta"));
    // and what the catalogue has still comes from it
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Folder"), QStringLiteral("Carpeta"));
}

TEST(SessionSettings, FileDialogsDateTheSpanishWayUnlessTheUserChoseOtherwise)
{
    const struct
    {
        const char *lcAll;
        const char *lcTime;
        const char *expectedTime;
    } cases[] = {
        {"", "", "es_MX.UTF-8"},
        {"", "de_DE.UTF-8", "de_DE.UTF-8"},
        {"en_US.UTF-8", "", ""},
    };
    const QByteArray savedAll = qgetenv("LC_ALL"), savedTime = qgetenv("LC_TIME");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.lcAll) + "/" + c.lcTime);
        qputenv("LC_ALL", c.lcAll);
        qputenv("LC_TIME", c.lcTime);
        SessionSettings::preferSpanishSystemDates();
        EXPECT_EQ(qgetenv("LC_TIME"), QByteArray(c.expectedTime));
    }
    qputenv("LC_ALL", savedAll);
    qputenv("LC_TIME", savedTime);
}

} // namespace
