/*
 * Drives the explorer's prompt as a user would, with key presses and a click on its accept button,
 * then reads the result from the dialog's public fields. A table of cases covers both kinds of
 * entry, dossier and voucher, with accepted and refused input. Two more tests check that a refusal
 * clears an earlier result and that the window has room for its title.
 */
#include "programs/dossier/dossierprompt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sends key events instead of calling setText, so the field's own limits apply as they do to a
// user. An empty text just clears the field.
void type(QLineEdit *field, const QString &text)
{
    // Without the selection, Backspace would remove one character only: typing NO over VEN would
    // give VENO.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// A missing button ends this helper but not the calling test, which goes on to its own checks.
void clickAccept(QDialog &dialog)
{
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("aceptar"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// Returns a marker text if the label is not found, so the comparison fails readably instead of
// following a null pointer.
QString shownMessage(const QDialog &dialog)
{
    const auto *label = dialog.findChild<QLabel *>(QStringLiteral("mensaje"));
    return label ? label->text() : QStringLiteral("<sin mensaje>");
}

// The typed texts come first, then the expected outcome. A refused case expects every result field
// empty or zero.
struct DossierCase
{
    const char *name;
    int kind; // 0 dossier, 1 voucher
    QString system, type, number, account;
    bool accepted;
    QString SisCod, StkMTi;
    double StkMNr, StkMCu;
    QString CarpTip;
    double CarpNro;
    // Only looked for when the entry is refused, hence empty in the accepted cases.
    const char *problemPart;
};

class DossierPromptCases : public ::testing::TestWithParam<DossierCase>
{
};

TEST_P(DossierPromptCases, HandsOnWhatTheExplorerTakes)
{
    const DossierCase &c = GetParam();
    DossierPrompt prompt;
    prompt.show();
    // fields typed while the other kind was chosen must not leak into the result
    prompt.kindField()->setCurrentIndex(1);
    // These two fields are enabled only for a voucher, so they are filled before the case's own
    // kind is chosen. In the Dossier case VEN and 77 are typed here, yet SisCod must end empty and
    // StkMCu 0.
    type(prompt.systemField(), c.system);
    type(prompt.accountField(), c.account);
    prompt.kindField()->setCurrentIndex(c.kind);
    EXPECT_EQ(prompt.systemField()->isEnabled(), c.kind == 1);
    EXPECT_EQ(prompt.accountField()->isEnabled(), c.kind == 1);
    // Typed after the kind is set, because the kind decides the length: IMPORT becomes IMPO for a
    // dossier, while TRANSFE fits whole for a voucher.
    type(prompt.typeField(), c.type);
    type(prompt.numberField(), c.number);
    clickAccept(prompt);

    EXPECT_EQ(prompt.result() == QDialog::Accepted, c.accepted) << prompt.problem().toStdString();
    // The result fields are compared for refused entries too, so a half-filled result fails.
    EXPECT_EQ(prompt.SisCod, c.SisCod);
    EXPECT_EQ(prompt.StkMTi, c.StkMTi);
    EXPECT_EQ(prompt.StkMNr, c.StkMNr);
    EXPECT_EQ(prompt.StkMCu, c.StkMCu);
    EXPECT_EQ(prompt.CarpTip, c.CarpTip);
    EXPECT_EQ(prompt.CarpNro, c.CarpNro);
    if (c.accepted) {
        EXPECT_TRUE(prompt.problem().isEmpty());
    } else {
        // A refusal must leave the window open with the reason on it, so the user can correct the
        // entry.
        EXPECT_TRUE(prompt.isVisible());
        EXPECT_TRUE(prompt.problem().contains(QString::fromUtf8(c.problemPart))) << prompt.problem().toStdString();
        EXPECT_EQ(shownMessage(prompt), prompt.problem());
        prompt.close();
    }
}

// Lower case input comes out in capitals, and an empty account counts as 0 while a number of 0 is
// refused. A type of one blank is treated as missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DossierPromptCases,
    ::testing::Values(
        DossierCase{"Dossier", 0, "VEN", "imp", "42", "77", true, "", "", 0, 0, "IMP", 42, ""},
        // the dossier type field takes four characters, the voucher type seven
        DossierCase{"DossierTypeCutToFour", 0, "", "IMPORT", "7", "", true, "", "", 0, 0, "IMPO", 7, ""},
        DossierCase{"Voucher", 1, "ven", "fc", "1234", "567", true, "VEN", "FC", 1234, 567, "", 0, ""},
        DossierCase{"VoucherWithoutAccount", 1, "COM", "RM", "9", "", true, "COM", "RM", 9, 0, "", 0, ""},
        DossierCase{"VoucherOfStock", 1, "STK", "TRANSFE", "15", "", true, "STK", "TRANSFE", 15, 0, "", 0, ""},
        DossierCase{"VoucherOfPayments", 1, "cyf", "OP", "3", "12", true, "CYF", "OP", 3, 12, "", 0, ""},
        DossierCase{"UnknownSystem", 1, "XYZ", "FC", "1", "", false, "", "", 0, 0, "", 0, "Sistema inválido"},
        DossierCase{"NoSystem", 1, "", "FC", "1", "", false, "", "", 0, 0, "", 0, "Sistema inválido"},
        DossierCase{"NoType", 0, "", " ", "1", "", false, "", "", 0, 0, "", 0, "Indique el tipo."},
        DossierCase{"NumberZero", 0, "", "IMP", "0", "", false, "", "", 0, 0, "", 0, "El número debe ser"},
        DossierCase{"NumberNotWhole", 1, "VEN", "FC", "12a", "", false, "", "", 0, 0, "", 0, "El número debe ser"},
        DossierCase{"NumberTenDigits", 0, "", "IMP", "1234567890", "", false, "", "", 0, 0, "", 0,
                    "El número debe ser"},
        DossierCase{"AccountNotNumber", 1, "VEN", "FC", "5", "abc", false, "", "", 0, 0, "", 0, "La cuenta debe ser"},
        DossierCase{"AccountEightDigits", 1, "VEN", "FC", "5", "12345678", false, "", "", 0, 0, "", 0,
                    "La cuenta debe ser"}),
    [](const auto &info) { return std::string(info.param.name); });

// Uses one dialog twice: the second entry is refused and must not leave VEN and 10 from the first
// for a caller to pick up.
TEST(DossierPrompt, RefusalAfterAnAcceptedEntryLeavesNothingBehind)
{
    DossierPrompt prompt;
    prompt.show();
    prompt.kindField()->setCurrentIndex(1);
    type(prompt.systemField(), QStringLiteral("VEN"));
    type(prompt.typeField(), QStringLiteral("FC"));
    type(prompt.numberField(), QStringLiteral("10"));
    clickAccept(prompt);
    ASSERT_EQ(prompt.result(), QDialog::Accepted);
    prompt.show();
    // Only the system is changed; the valid type and number stay in their fields, so the system
    // alone causes the refusal.
    type(prompt.systemField(), QStringLiteral("NO"));
    clickAccept(prompt);
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_TRUE(prompt.SisCod.isEmpty());
    EXPECT_EQ(prompt.StkMNr, 0);
    prompt.close();
}

// Measures the title in the dialog's own font and asks for 120 pixels more.
TEST(DossierPrompt, IsWideEnoughForItsTitle)
{
    DossierPrompt prompt;
    prompt.show();
    // the title beside the frame's buttons, not cut to "Explorar carp..."
    EXPECT_GE(prompt.width(), prompt.fontMetrics().horizontalAdvance(prompt.windowTitle()) + 120);
}

} // namespace
