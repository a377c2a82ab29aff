/*
 * Drives the prompt for a product and a date as a user would, with keys and clicks, over a
 * database filled from the demo scripts. A table of entries checks what is accepted and with which
 * values, and what is refused and with which message; the single tests add the keyboard, a
 * correction after a refusal, the list of products and the calendar. Most of them type into the
 * fields, accept, and then read the dialog's result, product, date and problem. The codes and
 * names expected are those of the demo data, so a change there can alter the results here.
 */
#include "demo/demodatabase.h"
#include "programs/formula/productdateprompt.h"
#include "framework/datefield.h"
#include "framework/sessionsettings.h"
#include "tests/support/db/testdatabase.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Joins the scripts whose names start with 10_, 20_ or 30_, in the order in which scripts() gives
// them. The line break after each keeps the last line of one apart from the first of the next.
QString demoWithFormulas()
{
    QString sql;
    for (const auto &[name, text] : DemoDatabase::scripts())
        if (name.startsWith(QLatin1String("10_")) || name.startsWith(QLatin1String("20_")) ||
            name.startsWith(QLatin1String("30_")))
            sql += text + QLatin1Char('\n');
    return sql;
}

// Replaces the text by key events, so the field reacts as it does to a user. The Backspace is
// needed for an empty text: keyClicks would then send nothing, and the old contents, such as
// today's date, would stay.
void type(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Finds the button by its object name. The ASSERT stops this helper alone, not the test that
// called it; it keeps the click from going to a null button.
void clickAccept(QDialog &dialog)
{
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("aceptar"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// A missing label gives a text of its own, not an empty one, so that it cannot pass for a message
// that was cleared.
QString shownMessage(const QDialog &dialog)
{
    const auto *label = dialog.findChild<QLabel *>(QStringLiteral("mensaje"));
    return label ? label->text() : QStringLiteral("<sin mensaje>");
}

// One entry and its outcome. A productValue above zero means it must be accepted, and then the two
// values are compared; with zero, problemPart must appear in the reason given. name becomes the
// last part of the test's name, where GoogleTest takes only letters, digits and underscores.
struct ProductCase
{
    const char *name;
    QString product;
    QString date;
    double productValue; // 0: refused
    QDate dateValue;
    const char *problemPart;
};

// One database serves all the cases: it is built before the first and deleted after the last,
// while each case opens a prompt of its own on it.
class ProductDatePromptCases : public ::testing::TestWithParam<ProductCase>
{
protected:
    static TestDatabase *fx;
    static void SetUpTestSuite() { fx = new TestDatabase(demoWithFormulas()); }
    static void TearDownTestSuite()
    {
        delete fx;
        fx = nullptr;
    }
};
TestDatabase *ProductDatePromptCases::fx = nullptr;

TEST_P(ProductDatePromptCases, AcceptsOrSaysWhy)
{
    const ProductCase &c = GetParam();
    ProductDatePrompt prompt(fx->connection());
    prompt.show();
    // the date starts as today's, ready to be kept
    EXPECT_EQ(prompt.dateField()->text(), SessionSettings::formatDate(QDate::currentDate()));
    type(prompt.productField(), c.product);
    // Stands for a date field left with its empty mask: the text that formatDate gives for a null
    // date is set directly, not typed.
    if (c.date == QLatin1String("<mask>"))
        prompt.dateField()->setText(SessionSettings::formatDate(QDate()));
    else
        type(prompt.dateField(), c.date);
    clickAccept(prompt);
    if (c.productValue > 0) {
        EXPECT_EQ(prompt.result(), QDialog::Accepted) << prompt.problem().toStdString();
        EXPECT_FALSE(prompt.isVisible());
        EXPECT_EQ(prompt.product(), c.productValue);
        EXPECT_EQ(prompt.date(), c.dateValue);
        EXPECT_EQ(prompt.date().isNull(), c.dateValue.isNull());
        EXPECT_TRUE(prompt.problem().isEmpty());
    } else {
        // refused: the dialog stays open with the reason under the fields
        EXPECT_TRUE(prompt.isVisible());
        EXPECT_NE(prompt.result(), QDialog::Accepted);
        EXPECT_TRUE(prompt.problem().contains(QString::fromUtf8(c.problemPart))) << prompt.problem().toStdString();
        EXPECT_EQ(shownMessage(prompt), prompt.problem());
        // A refused prompt is still on the screen, so it is closed before the next case.
        prompt.close();
    }
}

// Dates are read day first: 1/2/1999 is 1 February. Two-digit years turn at 40, so 39 gives 2039
// and 40 gives 1940. A blank date is accepted as null, but one that is incomplete or impossible,
// such as 15/03 or 31/02/24, is refused. The product may be a code or a name, in which case the
// code found is what product() returns: CREMA DE LECHE gives 3008.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProductDatePromptCases,
    ::testing::Values(ProductCase{"ProductAndDate", "1001", "15/03/24", 1001, QDate(2024, 3, 15), ""},
                      ProductCase{"BlanksAroundAndFourDigitYear", " 1002 ", "1/2/1999", 1002, QDate(1999, 2, 1), ""},
                      ProductCase{"TwoDigitYearBefore2040", "2001", "31/12/39", 2001, QDate(2039, 12, 31), ""},
                      ProductCase{"TwoDigitYearFrom1940", "2001", "01/01/40", 2001, QDate(1940, 1, 1), ""},
                      // no date: the explorer shows the latest formula
                      ProductCase{"BlankDate", "1003", "", 1003, QDate(), ""},
                      ProductCase{"EmptyDateMask", "1003", "<mask>", 1003, QDate(), ""},
                      ProductCase{"NoProduct", "", "15/03/24", 0, {}, "El producto debe ser un número"},
                      ProductCase{"ProductZero", "0", "15/03/24", 0, {}, "El producto debe ser un número"},
                      ProductCase{"ProductNegative", "-5", "15/03/24", 0, {}, "El producto debe ser un número"},
                      ProductCase{"ProductWithDecimals", "10.5", "15/03/24", 0, {}, "El producto debe ser un número"},
                      // a name: the one product that has it, or a part of it that only one product has
                      ProductCase{"ProductByName", "CREMA DE LECHE", "15/03/24", 3008, QDate(2024, 3, 15), ""},
                      ProductCase{"ProductByPartOfItsName", " selva ", "15/03/24", 1005, QDate(2024, 3, 15), ""},
                      ProductCase{"NameOfSeveralProducts", "torta", "15/03/24", 0, {}, "Hay 2 productos cuyo nombre contiene «torta»"},
                      ProductCase{"NameOfNoProduct", "empanada", "15/03/24", 0, {}, "No hay ningún producto con el código o el nombre «empanada»."},
                      ProductCase{"UnknownProduct", "9999", "15/03/24", 0, {}, "No existe el producto 9999."},
                      ProductCase{"NoSuchDay", "1001", "31/02/24", 0, {}, "Fecha inválida"},
                      ProductCase{"DateNotADate", "1001", "hoy", 0, {}, "Fecha inválida"},
                      ProductCase{"DateWithoutYear", "1001", "15/03", 0, {}, "Fecha inválida"}),
    [](const auto &info) { return std::string(info.param.name); });

// 02/01/25 must come out as 2 January, which would show a swap of day and month. A second prompt
// is used for Escape, because the first is already closed.
TEST(ProductDatePrompt, EnterInTheDateFieldAcceptsAndEscapeCancels)
{
    TestDatabase fx(demoWithFormulas());
    ProductDatePrompt prompt(fx.connection());
    prompt.show();
    type(prompt.productField(), QStringLiteral("1001"));
    type(prompt.dateField(), QStringLiteral("02/01/25"));
    QTest::keyClick(prompt.dateField(), Qt::Key_Return);
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.date(), QDate(2025, 1, 2));

    ProductDatePrompt other(fx.connection());
    other.show();
    type(other.productField(), QStringLiteral("1001"));
    QTest::keyClick(other.productField(), Qt::Key_Escape);
    EXPECT_EQ(other.result(), QDialog::Rejected);
    EXPECT_FALSE(other.isVisible());
}

// A refusal must not wear the prompt out: with 9999 replaced by a product that exists, the same
// dialog accepts, and the old reason goes from the label.
TEST(ProductDatePrompt, CorrectedEntryIsAcceptedAfterARefusal)
{
    TestDatabase fx(demoWithFormulas());
    ProductDatePrompt prompt(fx.connection());
    prompt.show();
    type(prompt.productField(), QStringLiteral("9999"));
    clickAccept(prompt);
    ASSERT_TRUE(prompt.isVisible());
    type(prompt.productField(), QStringLiteral("1005"));
    clickAccept(prompt);
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.product(), 1005);
    EXPECT_TRUE(shownMessage(prompt).isEmpty());
}

TEST(ProductDatePrompt, TheListOfProductsFindsThemByCodeOrName)
{
    TestDatabase fx(demoWithFormulas());
    ProductDatePrompt prompt(fx.connection());
    prompt.show();
    // the list completes the field that has the focus, as the user's does
    prompt.activateWindow();
    // Without an active window the field would not get the focus, and the list would not open.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
    prompt.productField()->setFocus();
    QCompleter *completer = prompt.productCompleter();
    // Walks through the completer's rows until setCurrentRow returns false, which it does past the
    // last one. An empty list therefore ends at once.
    const auto listed = [completer] {
        QStringList shown;
        for (int row = 0; completer->setCurrentRow(row); ++row)
            shown << completer->currentCompletion();
        return shown;
    };
    struct Case
    {
        const char *typed;
        QStringList codes; // what the list offers, products in the order of their names
    };
    // The text may be anywhere in the code or the name, in either case of letters. For "100" the
    // six products from 1001 to 1006 come by name, hence 1002 first.
    const Case cases[] = {
        {"selva", {"1005"}},
        {"DE CHOCOLATE", {"2001", "3001", "1001"}},
        {"100", {"1002", "1004", "1006", "1003", "1001", "1005"}},
        {"1001", {}}, // a code in full needs no list
        {"empanada", {}},
    };
    for (const Case &c : cases) {
        type(prompt.productField(), QString::fromUtf8(c.typed));
        EXPECT_EQ(listed(), c.codes) << c.typed;
        // With nothing to offer, the list must close, even if the text typed just before had
        // opened it.
        EXPECT_EQ(completer->popup()->isVisible(), !c.codes.isEmpty()) << c.typed;
    }

    // choosing from the list puts the code in the field, and the name shows under it
    type(prompt.productField(), QStringLiteral("selva"));
    ASSERT_TRUE(completer->popup()->isVisible());
    // Down moves to the first row and Return takes it. The keys go to the popup, which handles
    // them while it is open.
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(prompt.productField()->text(), QStringLiteral("1005"));
    EXPECT_EQ(prompt.productName(), QStringLiteral("Torta Selva Negra"));
    clickAccept(prompt);
    EXPECT_EQ(prompt.result(), QDialog::Accepted) << prompt.problem().toStdString();
    EXPECT_EQ(prompt.product(), 1005);
}

// Typing 15/03/39 and opening the calendar must show that day in 2039; Right goes on to the 16th
// and Return writes it in the field. The date accepted is thus the calendar's, in the same format
// as a typed one.
TEST(ProductDatePrompt, TheCalendarPicksTheDateAndTypingStillWorks)
{
    TestDatabase fx(demoWithFormulas());
    ProductDatePrompt prompt(fx.connection());
    prompt.show();
    type(prompt.productField(), QStringLiteral("1001"));
    type(prompt.dateField(), QStringLiteral("15/03/39"));
    QTest::mouseClick(prompt.dateEditor()->calendarButton(), Qt::LeftButton);
    QCalendarWidget *calendar = prompt.dateEditor()->calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2039, 3, 15)) << "it opens at the date typed";
    // The keys are handled by a view inside the calendar, so they go to its focus widget; the
    // calendar itself is the fallback when it has none.
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Right);
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
    EXPECT_EQ(prompt.dateField()->text(), QStringLiteral("16/03/39"));
    // calendar() gives null while none is open, so here null means it has closed.
    EXPECT_EQ(prompt.dateEditor()->calendar(), nullptr) << "the calendar closes once a day is chosen";
    clickAccept(prompt);
    EXPECT_EQ(prompt.result(), QDialog::Accepted) << prompt.problem().toStdString();
    EXPECT_EQ(prompt.date(), QDate(2039, 3, 16));

    // from the keyboard, as in Qt's own date editors; a blank field opens at today
    ProductDatePrompt other(fx.connection());
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.dateField()->setFocus();
    other.dateField()->clear();
    // Alt+Down opens the calendar without the mouse. With the field cleared there is no date to
    // start from, and today's is selected.
    QTest::keyClick(other.dateField(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(other.dateEditor()->calendar(), nullptr);
    EXPECT_EQ(other.dateEditor()->calendar()->selectedDate(), QDate::currentDate());
}

// The title is measured in the prompt's own font, so the check follows the fonts of the machine,
// with 120 pixels more for the rest of the title bar.
TEST(Prompts, AreWideEnoughForTheirTitles)
{
    TestDatabase fx(demoWithFormulas());
    ProductDatePrompt prompt(fx.connection());
    prompt.show();
    // the title beside the frame's buttons
    EXPECT_GE(prompt.width(), prompt.fontMetrics().horizontalAdvance(prompt.windowTitle()) + 120);
}

} // namespace

