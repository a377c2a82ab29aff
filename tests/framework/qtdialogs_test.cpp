#include "framework/qtdialogs.h"
#include "tests/support/screen/eventwait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

enum class Box { Error, Message, Question };

struct BoxCase
{
    const char *name;
    Box box;
    QMessageBox::Icon icon;
    QStringList buttons;
    // What the user does in the box: click the button with this text, or press this key.
    QString clickText;
    int key;
    bool expectedAnswer;
};

// Reads what the box shows, then answers it as the case says; empty texts when no box came up.
struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

void answerBoxWhenShown(const BoxCase &c, SeenBox &seen)
{
    QTimer::singleShot(0, [&c, &seen] {
        QMessageBox *box = nullptr;
        waitUntil([&box] {
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return box != nullptr;
        });
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        if (!c.clickText.isEmpty()) {
            for (QAbstractButton *b : box->buttons())
                if (b->text() == c.clickText)
                    b->click();
        } else {
            QTest::keyClick(box, Qt::Key(c.key));
        }
    });
}

class QtDialogsTest : public ::testing::TestWithParam<BoxCase>
{
};

TEST_P(QtDialogsTest, BoxesSpeakSpanishAndOnlyYesProceeds)
{
    const BoxCase &c = GetParam();
    QtDialogs dialogs;
    SeenBox seen;
    answerBoxWhenShown(c, seen);
    const QString text = QStringLiteral("Agregar a Favoritos?");
    bool answer = false;
    switch (c.box) {
    case Box::Error: dialogs.error(text); break;
    case Box::Message: dialogs.message(text); break;
    case Box::Question: answer = dialogs.question(text, QStringLiteral("ZEL")); break;
    }
    EXPECT_EQ(seen.title, QStringLiteral("ZEL"));
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.icon, c.icon);
    QStringList shown = seen.buttons;
    shown.sort();
    QStringList expected = c.buttons;
    expected.sort();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(answer, c.expectedAnswer);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Boxes, QtDialogsTest,
    ::testing::Values(
        BoxCase{"ErrorClickAceptar", Box::Error, QMessageBox::Critical, {QStringLiteral("Aceptar")},
                QStringLiteral("Aceptar"), 0, false},
        BoxCase{"ErrorEnter", Box::Error, QMessageBox::Critical, {QStringLiteral("Aceptar")}, {}, Qt::Key_Return,
                false},
        BoxCase{"MessageEscape", Box::Message, QMessageBox::Information, {QStringLiteral("Aceptar")}, {},
                Qt::Key_Escape, false},
        BoxCase{"QuestionYes", Box::Question, QMessageBox::Question, {QStringLiteral("&Sí"), QStringLiteral("&No")},
                QStringLiteral("&Sí"), 0, true},
        BoxCase{"QuestionNo", Box::Question, QMessageBox::Question, {QStringLiteral("&Sí"), QStringLiteral("&No")},
                QStringLiteral("&No"), 0, false},
        BoxCase{"QuestionEnterIsNo", Box::Question, QMessageBox::Question,
                {QStringLiteral("&Sí"), QStringLiteral("&No")}, {}, Qt::Key_Return, false},
        BoxCase{"QuestionEscapeIsNo", Box::Question, QMessageBox::Question,
                {QStringLiteral("&Sí"), QStringLiteral("&No")}, {}, Qt::Key_Escape, false},
        BoxCase{"QuestionAltSIsYes", Box::Question, QMessageBox::Question,
                {QStringLiteral("&Sí"), QStringLiteral("&No")}, {}, Qt::Key_S, true}),
    [](const ::testing::TestParamInfo<BoxCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
