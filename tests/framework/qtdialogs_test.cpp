/*
 * Checks what the user sees when a dialog box opens, and how error text is divided between a box's
 * main text and its details. The box calls block until answered, so each test first queues a
 * zero-delay timer whose callback runs inside the box's own event loop, copies what is shown and
 * then closes it. The parameterised cases run each box with one click or key; the ErrorBox tests
 * follow a real database error through Panel::failureText into both the Qt box and the scripted
 * one, then check the wording and the splitting with plain strings.
 */
#include "db/command.h"
#include "db/connection.h"
#include "db/error.h"
#include "framework/errortext.h"
#include "framework/panel.h"
#include "framework/qtdialogs.h"
#include "tests/support/screen/scripteddialogs.h"
#include "tests/support/screen/eventwait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

enum class Box { Error, Message, Question };

// One box, one way of answering it and what must come of it.
struct BoxCase
{
    // Used as the test's name suffix, so it must be unique among the cases and hold only letters,
    // digits or underscores.
    const char *name;
    Box box;
    QMessageBox::Icon icon;
    // Exact labels, with the & that marks the mnemonic; the order does not matter, as both sides
    // are sorted before comparing.
    QStringList buttons;
    // What the user does in the box: click the button with this text, or press this key.
    QString clickText;
    // Read only when clickText is empty; the click cases leave it 0.
    int key;
    // Only a question gives an answer, so error and message cases expect the initial false.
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

// Call it before opening the box, since the opening call does not return until the box is
// answered. Both arguments are captured by reference and must outlive the callback.
void answerBoxWhenShown(const BoxCase &c, SeenBox &seen)
{
    QTimer::singleShot(0, [&c, &seen] {
        QMessageBox *box = nullptr;
        // The timer may fire before the box has become the active modal widget, so poll for it.
        waitUntil([&box] {
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return box != nullptr;
        });
        // With no box, seen keeps its empty texts and the title check in the test fails.
        if (!box)
            return;
        // Everything is copied before answering, because the box may be gone once the dialog call
        // returns.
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
            // The key goes without a modifier, so the case with Key_S sends a plain S to the box
            // itself, not to a button.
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
    // Stays false for error and message, whose calls yield no answer to store.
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

// A failure of the database as the screens report it: one sentence of what happened and what to
// do, the driver's lines under the details, in the application's box and in the tests' seam alike.
TEST(ErrorBox, TheDriversLinesGoUnderTheDetails)
{
    // A fresh directory means e.db has no tables, so reading OPCION fails with the driver's own
    // message. Declared before the connection, the directory is removed only after the connection
    // is destroyed.
    QTemporaryDir dir;
    db::Connection connection(QStringLiteral("Driver=SQLite3;Database=%1").arg(dir.filePath("e.db")));
    QString driverText;
    try {
        db::Command::value(connection, QStringLiteral("SELECT COUNT(*) FROM [OPCION]"));
    } catch (const db::Error &e) {
        driverText = QString::fromUtf8(e.what());
    }
    // If the read did not throw, driverText is empty and the test stops here, before any box
    // opens.
    ASSERT_TRUE(driverText.contains(QStringLiteral("no such table"))) << driverText.toStdString();
    const QString reported = Panel::failureText(QStringLiteral("Refresh"), driverText);

    QString shown, details;
    // Queued ahead of the error call, which blocks until accept() ends it; shown and details are
    // filled by then.
    QTimer::singleShot(0, [&] {
        QMessageBox *box = nullptr;
        waitUntil([&box] { return (box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())); });
        if (!box)
            return;
        shown = box->text();
        details = box->detailedText();
        box->accept();
    });
    QtDialogs().error(reported);
    ScriptedDialogs scripted;
    scripted.error(reported);

    // value(0) gives an empty string when nothing was recorded, so a missing report fails the
    // checks instead of indexing out of range.
    for (const QString &text : {shown, scripted.shownErrors().value(0)}) {
        EXPECT_TRUE(text.startsWith(QStringLiteral("No se pudo actualizar la pantalla."))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(ErrorText::databaseAdvice())) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("no such table"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("SELECT"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    }
    for (const QString &text : {details, scripted.errorDetails().value(0)}) {
        EXPECT_TRUE(text.contains(QStringLiteral("no such table: OPCION"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("SELECT COUNT(*) FROM [OPCION]"))) << text.toStdString();
    }
    EXPECT_EQ(scripted.errors(), QStringList{reported}) << "the seam keeps the whole text too";
}

TEST(ErrorBox, SaysInSpanishWhatCouldNotBeDone)
{
    // The padded, lower-case " start " must be recognised as the Start event, while a name with no
    // sentence of its own is quoted unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"Refresh", "No se pudo actualizar la pantalla."},
        {" start ", "No se pudo preparar la pantalla."},
        {"Exit", "No se pudo terminar de cerrar la pantalla."},
        {"Barra de menú", "No se pudo armar la barra de menú."},
        // the screens' own events and commands keep their names
        {"DobleClick", "No se pudo completar «DobleClick»."},
        {"Id_addfav", "No se pudo completar «Id_addfav»."},
    };
    for (const auto &[what, said] : cases)
        EXPECT_EQ(Panel::failureText(QString::fromUtf8(what), QStringLiteral("detalle")),
                  QString::fromUtf8(said) + QStringLiteral("\ndetalle"))
            << what;
}

TEST(ErrorBox, TextsWithoutDriverLinesStayWhole)
{
    struct Case
    {
        const char *message;
        const char *text;
        const char *details;
    };
    // Line breaks alone do not split a message: "Línea uno.\nLínea dos." stays whole with empty
    // details. In the last two cases the details begin at the line starting with [HY000] and run
    // to the end, so "segunda línea" goes with them.
    const Case cases[] = {
        {"Solo el supervisor puede modificar los menúes desde aquí", "Solo el supervisor puede modificar los menúes desde aquí", ""},
        {"Línea uno.\nLínea dos.", "Línea uno.\nLínea dos.", ""},
        // a layer that said the same as the one below it says it once
        {"Error de la base de datos.\nError de la base de datos.\n[HY000] disk I/O error\nsegunda línea",
         "Error de la base de datos. Vuelva a intentarlo; si el error sigue, avise al responsable del sistema con los "
         "detalles.",
         "[HY000] disk I/O error\nsegunda línea"},
        // what to do was said already
        {"La tabla T está ocupada; intente de nuevo.\n[HY000] database is locked (código nativo 5)",
         "La tabla T está ocupada; intente de nuevo.", "[HY000] database is locked (código nativo 5)"},
    };
    for (const Case &c : cases) {
        const ErrorText parts = ErrorText::split(QString::fromUtf8(c.message));
        EXPECT_EQ(parts.text, QString::fromUtf8(c.text)) << c.message;
        EXPECT_EQ(parts.details, QString::fromUtf8(c.details)) << c.message;
    }
}

} // namespace
