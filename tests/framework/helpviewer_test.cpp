#include "framework/helpviewer.h"

#include <gtest/gtest.h>

// The pages come from this program's own resources (helpviewer_test.qrc): topic 42 and the index.
namespace {

TEST(HelpViewer, ShowsTheTopicsOwnPage)
{
    ASSERT_TRUE(HelpViewer::hasTopic(42));
    HelpViewer viewer;
    viewer.showTopic(42);
    EXPECT_EQ(viewer.topic(), 42);
    EXPECT_EQ(viewer.pageTitle(), QStringLiteral("Tema de prueba"));
    EXPECT_TRUE(viewer.pageText().contains(QStringLiteral("F1")));
    EXPECT_TRUE(viewer.isVisible());
}

TEST(HelpViewer, ATopicWithoutAPageShowsTheIndex)
{
    EXPECT_FALSE(HelpViewer::hasTopic(1));
    HelpViewer viewer;
    viewer.showTopic(42);
    viewer.showTopic(1);
    EXPECT_EQ(viewer.topic(), 0);
    EXPECT_EQ(viewer.pageTitle(), QStringLiteral("Índice de prueba"));
    EXPECT_TRUE(viewer.pageText().contains(QStringLiteral("Tema de prueba")));
    viewer.showTopic(42);
    viewer.showIndex();
    EXPECT_EQ(viewer.topic(), 0);
    EXPECT_EQ(viewer.pageTitle(), QStringLiteral("Índice de prueba"));
}

} // namespace

#include "tests/framework/testpanel.h"
#include "tests/support/screen/eventwait.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

namespace {

// Clicks the link whose text is `text` in the page shown, where a user would.
void clickLink(HelpViewer &viewer, const QString &text)
{
    QTextBrowser *browser = viewer.browser();
    const QTextCursor found = browser->document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor inside = found;
    inside.setPosition(found.selectionStart() + 1);
    const QPoint at = browser->cursorRect(inside).center();
    ASSERT_FALSE(browser->anchorAt(at).isEmpty()) << "no link under " << text.toStdString();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
}

TEST(HelpViewer, LinksBackForwardAndTheIndexMoveThroughThePages)
{
    HelpViewer viewer;
    viewer.showTopic(42);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_FALSE(viewer.backAction()->isEnabled());
    clickLink(viewer, QStringLiteral("Otro tema"));
    EXPECT_EQ(viewer.topic(), 43);
    EXPECT_EQ(viewer.pageTitle(), QStringLiteral("Otro tema"));
    EXPECT_TRUE(viewer.windowTitle().endsWith(QStringLiteral("Otro tema")));
    clickLink(viewer, QStringLiteral("índice"));
    EXPECT_EQ(viewer.topic(), 0);

    viewer.backAction()->trigger();
    EXPECT_EQ(viewer.topic(), 43);
    viewer.backAction()->trigger();
    EXPECT_EQ(viewer.topic(), 42);
    EXPECT_FALSE(viewer.backAction()->isEnabled());
    ASSERT_TRUE(viewer.forwardAction()->isEnabled());
    viewer.forwardAction()->trigger();
    EXPECT_EQ(viewer.topic(), 43);
    viewer.indexAction()->trigger();
    EXPECT_EQ(viewer.topic(), 0);
    EXPECT_EQ(viewer.pageTitle(), QStringLiteral("Índice de prueba"));

    // the list of topics opens the page chosen
    QListWidget *list = viewer.topicList();
    QList<QListWidgetItem *> items = list->findItems(QStringLiteral("Tema de prueba"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    EXPECT_EQ(viewer.topic(), 42);
}

TEST(HelpViewer, SearchKeepsThePagesThatHoldEveryWordIgnoringCaseAndAccents)
{
    HelpViewer viewer;
    viewer.showIndex();
    struct Case
    {
        const char *text;
        QList<int> topics;
    };
    const Case cases[] = {
        {"menu", {42}},                // typed without the accent
        {"LÍNEA mensajes", {42}},      // every word, in any case
        {"página", {42, 43}},
        {"página segunda", {43}},
        {"inexistente", {}},
        {"", {42, 43}},
    };
    const auto listed = [&viewer] {
        QList<int> topics;
        for (int row = 0; row < viewer.topicList()->count(); ++row)
            if (const int topic = viewer.topicList()->item(row)->data(Qt::UserRole).toInt(); topic > 0)
                topics << topic;
        return topics;
    };
    for (const Case &c : cases) {
        EXPECT_EQ(viewer.search(QString::fromUtf8(c.text)), c.topics) << c.text;
        EXPECT_EQ(listed(), c.topics) << c.text;
    }
    // typed into the field, as the user does, after Ctrl+F took the focus there from the page
    viewer.search(QString());
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    viewer.browser()->setFocus();
    QTest::keyClick(viewer.browser(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), viewer.searchField());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("segunda"));
    EXPECT_EQ(listed(), QList<int>{43});
    // Enter finds the text in the page shown, again from the top after the last place
    viewer.showTopic(42);
    viewer.searchField()->setText(QStringLiteral("página"));
    QTest::keyClick(viewer.searchField(), Qt::Key_Return);
    EXPECT_EQ(viewer.browser()->textCursor().selectedText(), QStringLiteral("página"));
    EXPECT_TRUE(viewer.findInPage(QStringLiteral("página")));
    EXPECT_FALSE(viewer.findInPage(QStringLiteral("inexistente")));
}

TestPanel *gHelpPanel = nullptr;

// The main menu is modal and ends the application when Esc closes it: its help must take the
// focus above it, and Esc there must close only the help.
TEST(HelpViewer, F1AboveAModalScreenTakesTheFocusAndEscClosesOnlyTheHelp)
{
    FrameworkWorld w;
    w.values.mainProgram = QStringLiteral("WTest");
    PanelSpec spec = TestPanel::testSpec(true);
    spec.helpTopic = 42;
    bool helpHadFocus = false, helpClosed = false, screenStayed = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([] { return gHelpPanel && !gHelpPanel->firstActivation(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        HelpViewer *help = gHelpPanel->hasHelpViewer() ? gHelpPanel->helpViewer() : nullptr;
        helpHadFocus = help && waitUntil([help] {
                           return QApplication::activeWindow() == help && QApplication::focusWidget() &&
                                  QApplication::focusWidget()->window() == help;
                       });
        if (help) {
            EXPECT_EQ(help->topic(), 42);
            // offscreen lets a blocked window take the focus; Qt gives input to a window beside a modal
            // one only when the modal one is its ancestor
            ASSERT_TRUE(help->windowHandle());
            EXPECT_TRUE(gHelpPanel->windowHandle()->isAncestorOf(help->windowHandle(), QWindow::IncludeTransients))
                << "the screen's modality blocks its help";
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        processFor(20);
        helpClosed = help && !help->isVisible();
        screenStayed = gHelpPanel && !gHelpPanel->released() && gHelpPanel->isVisible();
        if (gHelpPanel && !gHelpPanel->released()) {
            // back on the screen, Esc closes it as before
            gHelpPanel->activateWindow();
            waitUntil([] { return QApplication::activeWindow() == gHelpPanel; });
            QTest::keyClick(gHelpPanel, Qt::Key_Escape);
        }
    });
    enterPanel<TestPanel>(gHelpPanel, [&] { return new TestPanel(w.context, spec); });
    resetApplicationQuit();
    EXPECT_TRUE(helpHadFocus);
    EXPECT_TRUE(helpClosed);
    EXPECT_TRUE(screenStayed);
    EXPECT_EQ(gHelpPanel, nullptr);
}

} // namespace
