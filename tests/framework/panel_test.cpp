/*
 * Takes a screen window from its first activation to its close, through function keys, commands,
 * menu bar, reloads, message line and cancel question. open() shows a TestPanel and waits until
 * its first activation is over, so a test using it begins with Start and Refresh already in the
 * panel's log. Tests then send keys or commands and compare the log or the count of an event;
 * hooks run extra code inside an event. The first load counts as one Refresh, so a single reload
 * brings the count to 2. Dialogs and menu-bar loads are read back from the FrameworkWorld that the
 * panel was built on.
 */
#include "framework/helpviewer.h"
#include "framework/hiddengrid.h"
#include "framework/listbox.h"
#include "tests/framework/reportcatcher.h"
#include "tests/framework/testpanel.h"
#include "tests/support/screen/eventwait.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

const QString NoRows = QStringLiteral("No hay registros que cumplan la condición");
// The number is fixed text and does not follow the limit in force: the test that sets the limit to
// 0 expects these same words.
const QString RowLimit = QStringLiteral("Número de lineas excedió el límite de10000");

class PanelTest : public ::testing::Test
{
protected:
    // Shows a panel built directly (not through an entry point) and waits for its first activation.
    TestPanel *open(PanelSpec spec = TestPanel::testSpec())
    {
        auto *p = new TestPanel(w.context, std::move(spec));
        // Kept as a QPointer, which turns null if the panel is deleted before TearDown gets to it.
        panels.push_back(p);
        p->show();
        p->activateWindow();
        // A panel that closes itself in Start may never finish its first activation, so release
        // ends the wait too. An ASSERT would not compile here, because the function returns a
        // value.
        EXPECT_TRUE(waitUntil([p] { return !p->firstActivation() || p->released(); }));
        return p;
    }

    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the panels go while the world they
        // were built on still exists.
        for (auto &p : panels)
            if (p) {
                p->closePanel();
                delete p.data();
            }
        processFor(1);
    }

    FrameworkWorld w;
    std::vector<QPointer<TestPanel>> panels;
};

TEST_F(PanelTest, FirstActivationRunsStartThenRefreshAndLeavesOneGridRow)
{
    TestPanel *p = open();
    // Comparing the whole log checks the order as well, and that no other event was logged.
    EXPECT_EQ(p->log, (QStringList{QStringLiteral("Start"), QStringLiteral("Refresh")}));
    EXPECT_EQ(p->grid()->rowCount(), 1);
    EXPECT_EQ(p->grid()->date(0), QDate::currentDate());
    EXPECT_EQ(p->panelIdField()->text(), QStringLiteral("WTest"));
    EXPECT_FALSE(p->panelIdField()->isVisible());
    EXPECT_EQ(p->size(), QSize(799, 539));
    EXPECT_EQ(QApplication::focusWidget(), p->grid());
    EXPECT_TRUE(p->currentEvent().isEmpty());
}

TEST_F(PanelTest, StartThatClosesTheWindowStopsTheFirstActivation)
{
    // Not made with open(), because the hook must be in place before show() leads to the first
    // activation.
    auto *p = new TestPanel(w.context);
    panels.push_back(p);
    p->hooks[QStringLiteral("Start")] = [p] { p->closePanel(); };
    p->show();
    p->activateWindow();
    ASSERT_TRUE(waitUntil([p] { return p->released(); }));
    // Lets queued work run, so that a Refresh still waiting would reach the log.
    processFor(20);
    EXPECT_EQ(p->log, (QStringList{QStringLiteral("Start"), QStringLiteral("Exit")}))
        << "no Refresh after Start closed";
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(w.menuBars.count(QStringLiteral("bzel")), 1) << "no menu-bar timer for a closed window";
}

TEST_F(PanelTest, MenuBarIsLoadedAtFirstActivationAndAgainFiftyMillisecondsAfterEachActivation)
{
    w.menuBars.commands = {{QStringLiteral("Modificar"), QStringLiteral("Modificar Menú")}};
    TestPanel *p = open();
    EXPECT_EQ(w.menuBars.count(QStringLiteral("bzel")), 1);
    // Each activation empties the bar; the timer fills it again.
    EXPECT_EQ(p->commandAction(QStringLiteral("Modificar Menú")), nullptr);
    ASSERT_TRUE(waitUntil([&] { return w.menuBars.count(QStringLiteral("bzel")) == 2; }));
    EXPECT_EQ(w.menuBars.args(QStringLiteral("bzel"), 1), (QVariantList{1, QStringLiteral("WTest")}));
    // Asked for in lower case on purpose: the lookup ignores the case of the command.
    ASSERT_NE(p->commandAction(QStringLiteral("modificar menú")), nullptr);
    // More than two periods of 50 ms, so a timer that repeated would be noticed.
    processFor(120);
    EXPECT_EQ(w.menuBars.count(QStringLiteral("bzel")), 2) << "the timer fires once per activation";

    // Another window takes the focus and gives it back: one more load, 50 ms later.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return !p->isActiveWindow(); }));
    p->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return p->isActiveWindow(); }));
    // The window is active again but the count has not moved: the load comes from the timer, not
    // from the activation itself.
    EXPECT_EQ(w.menuBars.count(QStringLiteral("bzel")), 2);
    EXPECT_TRUE(waitUntil([&] { return w.menuBars.count(QStringLiteral("bzel")) == 3; }));
}

TEST_F(PanelTest, ChoosingAMenuCommandRunsItsEvent)
{
    w.menuBars.commands = {{QStringLiteral("Modificar"), QStringLiteral("Modificar Menú")}};
    TestPanel *p = open();
    // The activation has just emptied the bar, so the action exists only once the timer has filled
    // it.
    ASSERT_TRUE(waitUntil([&] { return p->commandAction(QStringLiteral("Modificar Menú")) != nullptr; }));
    p->commandAction(QStringLiteral("Modificar Menú"))->trigger();
    EXPECT_EQ(p->count(QStringLiteral("Modificar Menú")), 1);
}

TEST_F(PanelTest, TheTogglesAreCheckedWhileWhatTheyToggleIsShown)
{
    // The second text of each pair is the command. "STATUS BAR" is found below as "Status Bar",
    // and it is the command, not the caption, that makes an entry a toggle.
    w.menuBars.commands = {{QStringLiteral("&Barra de estado"), QStringLiteral("STATUS BAR")},
                           {QStringLiteral("Identificación del &panel"), QStringLiteral("Panel Id On/Off")},
                           {QStringLiteral("Modificar"), QStringLiteral("Modificar Menú")}};
    TestPanel *p = open();
    ASSERT_TRUE(waitUntil([&] { return p->commandAction(QStringLiteral("Status Bar")) != nullptr; }));
    QAction *statusBar = p->commandAction(QStringLiteral("Status Bar"));
    QAction *panelId = p->commandAction(QStringLiteral("Panel Id On/Off"));
    ASSERT_NE(panelId, nullptr);
    EXPECT_FALSE(p->commandAction(QStringLiteral("Modificar Menú"))->isCheckable());
    ASSERT_TRUE(statusBar->isCheckable());
    ASSERT_TRUE(panelId->isCheckable());
    // The starting state matches what is on screen: the status bar is shown and the panel id is
    // hidden.
    EXPECT_TRUE(statusBar->isChecked());
    EXPECT_FALSE(panelId->isChecked());

    statusBar->trigger();
    EXPECT_FALSE(p->panelStatusBar()->isVisible());
    EXPECT_FALSE(statusBar->isChecked());
    // F2 toggles the field without the menu: the check follows it all the same
    QTest::keyClick(p->field, Qt::Key_F2);
    EXPECT_TRUE(p->panelIdField()->isVisible());
    EXPECT_TRUE(panelId->isChecked());
    // F2 has just shown the field, so the menu command now hides it. Both ways in share one state.
    panelId->trigger();
    EXPECT_FALSE(p->panelIdField()->isVisible());
    EXPECT_FALSE(panelId->isChecked());
    statusBar->trigger();
    EXPECT_TRUE(p->panelStatusBar()->isVisible());
    EXPECT_TRUE(statusBar->isChecked());
}

TEST_F(PanelTest, F5ReloadsThroughRefreshOncePerPress)
{
    TestPanel *p = open();
    for (int press = 1; press <= 2; ++press) {
        QTest::keyClick(p->field, Qt::Key_F5);
        // The first activation gave 1, so the presses bring it to 2 and then 3. The row count
        // stays at 1 because a reload replaces the rows instead of adding to them.
        EXPECT_EQ(p->count(QStringLiteral("Refresh")), 1 + press);
        EXPECT_EQ(p->grid()->rowCount(), 1);
    }
}

TEST_F(PanelTest, FunctionKeysDoNothingWhileAnEventRuns)
{
    TestPanel *p = open();
    // During an event the user presses F5, F2 and F12: none of them may start anything.
    p->hooks[QStringLiteral("Modificar Menú")] = [p] {
        // These are sent from inside the hook, so runEvent() has not returned yet when they
        // arrive.
        QTest::keyClick(p->field, Qt::Key_F5);
        QTest::keyClick(p->field, Qt::Key_F2);
        QTest::keyClick(p->field, Qt::Key_F12);
    };
    ASSERT_TRUE(p->runEvent(QStringLiteral("Modificar Menú")));
    // Still the one from the first activation.
    EXPECT_EQ(p->count(QStringLiteral("Refresh")), 1);
    EXPECT_EQ(p->count(QStringLiteral("DobleClick")), 0);
    EXPECT_FALSE(p->panelIdField()->isVisible());
    // Afterwards the keys work again.
    QTest::keyClick(p->field, Qt::Key_F12);
    EXPECT_EQ(p->count(QStringLiteral("DobleClick")), 1);
}

TEST_F(PanelTest, AFunctionKeyPressedAgainWhileItsHandlerRunsDoesNothing)
{
    TestPanel *p = open();
    int nested = 0;
    p->hooks[QStringLiteral("Modificar Menú")] = [p, &nested] {
        EXPECT_TRUE(p->onButton());
        // Only the first entry presses the key again. If the guard failed, nested would be 2 and
        // the test would fail instead of recursing without end.
        if (nested++ == 0)
            QTest::keyClick(p->field, Qt::Key_F8);
    };
    QTest::keyClick(p->field, Qt::Key_F8);
    EXPECT_EQ(nested, 1);
    EXPECT_FALSE(p->onButton());
    EXPECT_TRUE(p->functionKeyBound(Qt::Key_F8)) << "bound again once the handler is done";
}

struct KeyCase
{
    Qt::Key key;
    QString event; // what it runs in the test panel, empty for nothing
};

class FunctionKeyTable : public PanelTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(FunctionKeyTable, KeyRunsWhatThePanelSays)
{
    TestPanel *p = open();
    // Start and Refresh are in the log by now; whatever lies beyond this length was added by the
    // key.
    const QStringList before = p->log;
    QTest::keyClick(p->field, GetParam().key);
    QStringList added = p->log.mid(before.size());
    if (GetParam().event.isEmpty())
        EXPECT_TRUE(added.isEmpty()) << added.join(',').toStdString();
    else
        EXPECT_EQ(added, QStringList{GetParam().event});
    EXPECT_FALSE(p->released());
}

// F8 and F12 run what the spec names in f8Event and f12Event, and F5 reloads. The remaining keys
// must leave the log as it was, and no key in the table may close the panel.
INSTANTIATE_TEST_SUITE_P(Keys, FunctionKeyTable,
                         ::testing::Values(KeyCase{Qt::Key_F3, {}}, KeyCase{Qt::Key_F4, {}}, KeyCase{Qt::Key_F6, {}},
                                           KeyCase{Qt::Key_F7, {}}, KeyCase{Qt::Key_F9, {}}, KeyCase{Qt::Key_F10, {}},
                                           KeyCase{Qt::Key_F11, {}}, KeyCase{Qt::Key_F5, QStringLiteral("Refresh")},
                                           KeyCase{Qt::Key_F8, QStringLiteral("Modificar Menú")},
                                           KeyCase{Qt::Key_F12, QStringLiteral("DobleClick")}));

TEST_F(PanelTest, ExplorerKeysMoveTheGridAndSwallowF11F12)
{
    PanelSpec spec = TestPanel::testSpec();
    // With no event named for F8 and F12, these keys must not run any.
    spec.f8Event.clear();
    spec.f12Event.clear();
    TestPanel *p = open(spec);
    const QStringList before = p->log;
    for (Qt::Key k : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F11, Qt::Key_F12})
        QTest::keyClick(p->field, k);
    EXPECT_EQ(p->log, before);
    // The load leaves a single row, so a move has nowhere to go and the position stays at 0.
    EXPECT_EQ(p->grid()->position(), 0);
}

TEST_F(PanelTest, F2TogglesThePanelIdAndTwiceLeavesItAsItWas)
{
    TestPanel *p = open();
    QTest::keyClick(p->field, Qt::Key_F2);
    EXPECT_TRUE(p->panelIdField()->isVisible());
    QTest::keyClick(p->field, Qt::Key_F2);
    EXPECT_FALSE(p->panelIdField()->isVisible());
}

TEST_F(PanelTest, KeysAreReleasedWhenTheWindowLosesTheFocus)
{
    TestPanel *p = open();
    EXPECT_TRUE(p->functionKeyBound(Qt::Key_F5));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return !p->isActiveWindow(); }));
    EXPECT_FALSE(p->functionKeyBound(Qt::Key_F5));
    EXPECT_FALSE(p->enterBound());
    // Sent straight to the field although the window is inactive: an unbound key does nothing even
    // when it arrives.
    QTest::keyClick(p->field, Qt::Key_F5);
    EXPECT_EQ(p->count(QStringLiteral("Refresh")), 1);
}

// An error box inside a click takes the window's activation and gives it back before the click's
// event is over, when the keys cannot be bound yet.
TEST_F(PanelTest, KeysWorkAgainAfterABoxShownInsideAClick)
{
    TestPanel *p = open();
    p->hooks[QStringLiteral("DobleClick")] = [p] {
        // The pair of events is sent by hand in the middle of the click's event, as a box opening
        // and closing would cause it.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(p, &deactivate);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(p, &activate);
    };
    EXPECT_TRUE(p->dispatchCommand(QStringLiteral("DobleClick")));
    // The activation came too early to bind the keys, so they have to be bound when the event
    // ends.
    EXPECT_TRUE(p->functionKeyBound(Qt::Key_F8));
    QTest::keyClick(p->field, Qt::Key_F8);
    EXPECT_EQ(p->count(QStringLiteral("Modificar Menú")), 1);
}

struct EscCase
{
    const char *focus; // object name of the control holding the focus
};

class EscTable : public PanelTest, public ::testing::WithParamInterface<EscCase>
{
};

TEST_P(EscTable, EscClosesThePanelWhereverTheFocusIs)
{
    TestPanel *p = open();
    // Found by object name; a misspelt name in the table gives null and stops the test at the next
    // line.
    auto *target = p->findChild<QWidget *>(QString::fromUtf8(GetParam().focus));
    ASSERT_NE(target, nullptr);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_TRUE(p->released());
    EXPECT_TRUE(p->userCancel());
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->count(QStringLiteral("Exit")), 1);
}

INSTANTIATE_TEST_SUITE_P(Focus, EscTable, ::testing::Values(EscCase{"field"}, EscCase{"hiddenGrid"}));

TEST_F(PanelTest, KeysForwardedByAChildReachTheWindowKeyHandler)
{
    TestPanel *p = open();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Handed over directly, without focus or event delivery, as a child that forwards its keys
    // would do.
    EXPECT_TRUE(p->windowKey(&esc));
    EXPECT_TRUE(p->released());
    EXPECT_EQ(p->lastKey(), int(Qt::Key_Escape));
}

TEST_F(PanelTest, CloseBoxAndCloseCommandCloseLikeEsc)
{
    TestPanel *a = open();
    // This is the plain window close. It must lead to the same release as the command below, with
    // Exit run once and not again on deletion.
    a->close();
    EXPECT_TRUE(a->released());
    EXPECT_EQ(a->count(QStringLiteral("Exit")), 1);
    TestPanel *b = open();
    EXPECT_TRUE(b->dispatchCommand(QStringLiteral("close")));
    EXPECT_TRUE(b->released());
    EXPECT_EQ(b->count(QStringLiteral("Exit")), 1);
}

TEST_F(PanelTest, ExitCommandClosesEveryScreenAndEndsTheLoop)
{
    TestPanel *a = open();
    TestPanel *b = open();
    bool loopEnded = false;
    // Queued, so that the command runs once the loop below is turning; before that there would be
    // no loop to end.
    QTimer::singleShot(0, [&] { b->dispatchCommand(QStringLiteral("EXIT")); });
    QEventLoop loop;
    QTimer guard; // ends the loop if the command does not; gone with the test
    guard.setSingleShot(true);
    // Code 1 marks the timeout. The command's quit gives 0, so the comparison with 0 tells the two
    // apart.
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    guard.start(2000);
    loopEnded = loop.exec() == 0;
    EXPECT_TRUE(loopEnded);
    EXPECT_TRUE(a->released());
    EXPECT_TRUE(b->released());
    EXPECT_EQ(a->count(QStringLiteral("Exit")) + b->count(QStringLiteral("Exit")), 2);
    // The quit was meant for this loop only; later tests run loops of their own.
    resetApplicationQuit();
}

TEST_F(PanelTest, NoExitEventWhereThePanelDoesNotRunIt)
{
    PanelSpec spec = TestPanel::testSpec();
    // Closing then still releases the panel but runs no Exit event.
    spec.exitOnDestroy = false;
    TestPanel *p = open(spec);
    p->closePanel();
    EXPECT_EQ(p->count(QStringLiteral("Exit")), 0);
}

struct CommandCase
{
    QString command;
    bool handled;
    // Compared with the visibility afterwards, which works because the field starts out hidden.
    bool togglesPanelId;
};

class CommandTable : public PanelTest, public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(CommandTable, CommandNamesMatchWhateverTheirCase)
{
    TestPanel *p = open();
    // Case and outer blanks are ignored, but the rest must match in full: "  panel id on/off " is
    // handled, while "Panel Id" and an empty name are refused.
    EXPECT_EQ(p->dispatchCommand(GetParam().command), GetParam().handled);
    EXPECT_EQ(p->panelIdField()->isVisible(), GetParam().togglesPanelId);
}

INSTANTIATE_TEST_SUITE_P(Names, CommandTable,
                         ::testing::Values(CommandCase{QStringLiteral("Panel Id On/Off"), true, true},
                                           CommandCase{QStringLiteral("PANEL ID ON/OFF"), true, true},
                                           CommandCase{QStringLiteral("panel id on/off"), true, true},
                                           CommandCase{QStringLiteral("  panel id on/off "), true, true},
                                           CommandCase{QStringLiteral("Panel Id"), false, false},
                                           CommandCase{QStringLiteral(""), false, false},
                                           CommandCase{QStringLiteral("TOOLBAR"), true, false},
                                           CommandCase{QStringLiteral("first"), true, false}));

TEST_F(PanelTest, OwnCommandsComeBeforeStandardOnes)
{
    TestPanel *p = open();
    // "Refresh" as a standard command reloads through the grid; the panel's own takes its place.
    EXPECT_TRUE(p->dispatchCommand(QStringLiteral("REFRESH")));
    // One from the first activation and one from the command.
    EXPECT_EQ(p->count(QStringLiteral("Refresh")), 2);
    p->registerEvent(QStringLiteral("MiRefresco"), [p] { p->log << QStringLiteral("MiRefresco"); });
    // Ties the command to the panel's own event. From here on the same command name no longer
    // reaches the standard reload.
    p->registerCommand(QStringLiteral("Refresh"), QStringLiteral("MiRefresco"));
    EXPECT_TRUE(p->dispatchCommand(QStringLiteral("refresh")));
    EXPECT_EQ(p->count(QStringLiteral("MiRefresco")), 1);
    EXPECT_EQ(p->count(QStringLiteral("Refresh")), 2) << "the standard Refresh did not run";
}

TEST_F(PanelTest, StandardCommandsDoWhatTheySay)
{
    TestPanel *p = open();
    EXPECT_TRUE(p->dispatchCommand(QStringLiteral("Status Bar")));
    EXPECT_FALSE(p->panelStatusBar()->isVisible());
    // The choice is kept in the shared values as well as in the widget.
    EXPECT_FALSE(w.values.statusBarVisible);
    EXPECT_TRUE(p->dispatchCommand(QStringLiteral("status bar")));
    EXPECT_TRUE(p->panelStatusBar()->isVisible());

    EXPECT_TRUE(p->dispatchCommand(QStringLiteral("Confirm")));
    EXPECT_EQ(p->count(QStringLiteral("Enter")), 1);

    p->field->setText(QStringLiteral("abc"));
    // Select All and Delete work on the control that has the focus, and Delete removes what Select
    // All has marked, so the order matters.
    p->field->setFocus();
    EXPECT_TRUE(p->dispatchCommand(QStringLiteral("Select All")));
    EXPECT_EQ(p->field->selectedText(), QStringLiteral("abc"));
    EXPECT_TRUE(p->dispatchCommand(QStringLiteral("Delete")));
    EXPECT_EQ(p->field->text(), QString());

    EXPECT_TRUE(p->dispatchCommand(QStringLiteral("Help")));
    ASSERT_TRUE(p->hasHelpViewer());
    EXPECT_TRUE(p->helpViewer()->isVisible());
    EXPECT_EQ(p->helpViewer()->parentWidget(), p);
    p->helpViewer()->close();
}

TEST_F(PanelTest, PendingRefreshGivesExactlyOneReloadAtTheEndOfTheEvent)
{
    TestPanel *p = open();
    // Starts at -1, so a hook that never ran cannot be taken for a count.
    int refreshesDuringBody = -1;
    p->hooks[QStringLiteral("Modificar Menú")] = [p, &refreshesDuringBody] {
        p->setPendingRefresh(1);
        p->refreshPanel(); // asked twice; still one reload, after the body
        // The end of a sub-event must leave the waiting reload alone; only the end of the outer
        // event may carry it out.
        p->runSubEvent(QStringLiteral("DobleClick"));
        refreshesDuringBody = p->count(QStringLiteral("Refresh"));
    };
    p->runEvent(QStringLiteral("Modificar Menú"));
    EXPECT_EQ(refreshesDuringBody, 1);
    EXPECT_EQ(p->count(QStringLiteral("Refresh")), 2);
    // The flag is cleared by the reload; left set, it would cause another one after the next
    // event.
    EXPECT_EQ(p->pendingRefresh(), 0);
}

TEST_F(PanelTest, NestedTopLevelEventLeavesTheReloadToTheOuterOne)
{
    TestPanel *p = open();
    int afterInner = -1;
    p->hooks[QStringLiteral("DobleClick")] = [p] { p->setPendingRefresh(1); };
    p->hooks[QStringLiteral("Modificar Menú")] = [p, &afterInner] {
        p->runEvent(QStringLiteral("DobleClick"));
        // Taken right after the inner event has ended with its flag set. It must still be 1, since
        // an inner event started with runEvent() also leaves the reload to the outer one.
        afterInner = p->count(QStringLiteral("Refresh"));
        p->setPendingRefresh(1);
    };
    p->runEvent(QStringLiteral("Modificar Menú"));
    EXPECT_EQ(afterInner, 1);
    EXPECT_EQ(p->count(QStringLiteral("Refresh")), 2);
}

TEST_F(PanelTest, SubEventsAndUnflaggedEventsDoNotReload)
{
    TestPanel *p = open();
    p->runSubEvent(QStringLiteral("DobleClick"));
    p->runEvent(QStringLiteral("DobleClick"));
    EXPECT_EQ(p->count(QStringLiteral("Refresh")), 1);
    // An unknown event name is reported as a programming error, and a report nobody catches fails
    // the running test.
    ReportCatcher catcher;
    EXPECT_FALSE(p->runEvent(QStringLiteral("NoExiste")));
    EXPECT_EQ(p->count(QStringLiteral("Refresh")), 1);
    EXPECT_EQ(catcher.reports().size(), 1);
}

struct MisspeltCase
{
    const char *how;
};

class MisspeltNames : public PanelTest, public ::testing::WithParamInterface<MisspeltCase>
{
};

// However a name that no event has is reached, it is a programming error the developer sees: logged
// and shown in the error box, instead of nothing happening.
TEST_P(MisspeltNames, AreReportedNotIgnored)
{
    PanelSpec spec = TestPanel::testSpec();
    // Written without the accent, so it does not match the event "Modificar Menú".
    spec.f8Event = QStringLiteral("Modificar Menu");
    TestPanel *p = open(spec);
    // Registering does not check that the event exists; the error comes up when the command is
    // run.
    p->registerCommand(QStringLiteral("Id_modificar"), QStringLiteral("Modificar Menu"));
    const QStringList before = p->log;
    ReportCatcher catcher;
    const QString how = QString::fromLatin1(GetParam().how);
    if (how == QLatin1String("event"))
        EXPECT_FALSE(p->runEvent(QStringLiteral("Modificar Menu")));
    else if (how == QLatin1String("sub-event"))
        EXPECT_FALSE(p->runSubEvent(QStringLiteral("Modificar Menu")));
    else if (how == QLatin1String("command"))
        EXPECT_TRUE(p->dispatchCommand(QStringLiteral("id_modificar"))) << "the command itself is the screen's";
    else
        QTest::keyClick(p->field, Qt::Key_F8);
    EXPECT_EQ(p->log, before);
    // Exactly one report, however the name was reached, so the layers a call passes through must
    // not report it again.
    ASSERT_EQ(catcher.reports().size(), 1);
    EXPECT_TRUE(catcher.reports().first().contains(QStringLiteral("WTest")));
    EXPECT_TRUE(catcher.reports().first().contains(QStringLiteral("\"Modificar Menu\"")));
    ASSERT_EQ(w.dialogs.errors().size(), 1);
    // The box may say more than the report, but it has to contain it in full.
    EXPECT_TRUE(w.dialogs.errors().first().contains(catcher.reports().first()));
    EXPECT_TRUE(p->functionKeyBound(Qt::Key_F8)) << "the keys work again afterwards";
}

INSTANTIATE_TEST_SUITE_P(Calls, MisspeltNames,
                         ::testing::Values(MisspeltCase{"event"}, MisspeltCase{"sub-event"}, MisspeltCase{"command"},
                                           MisspeltCase{"key"}));

// The test programs' main turns a report nobody expected into a failure of the test that made it.
TEST(ProgrammingErrors, AnUnexpectedReportFailsTheRunningTest)
{
    // A dispatcher with no panel and no events. The macro passes only if the statement causes
    // exactly one non-fatal failure whose text contains the given words.
    EXPECT_NONFATAL_FAILURE(EventDispatcher(QStringLiteral("WTest")).runEvent(QStringLiteral("Nada")),
                            "WTest: no event named \"Nada\"");
}

TEST_F(PanelTest, ACommandNoTableHasIsNotAnError)
{
    TestPanel *p = open();
    ReportCatcher catcher;
    // The false result is the whole answer here, unlike a known command tied to a missing event,
    // which returns true and is reported.
    EXPECT_FALSE(p->dispatchCommand(QStringLiteral("Id_desconocido")));
    EXPECT_TRUE(catcher.reports().isEmpty());
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

TEST_F(PanelTest, CurrentEventNameIsKeptAroundSubEvents)
{
    TestPanel *p = open();
    QStringList seen;
    // Runs inside the sub-event, yet must see the name of the outer event: a sub-event does not
    // put its own name in place.
    p->hooks[QStringLiteral("DobleClick")] = [p, &seen] { seen << p->currentEvent(); };
    p->hooks[QStringLiteral("Modificar Menú")] = [p, &seen] {
        p->runSubEvent(QStringLiteral("DobleClick"));
        seen << p->currentEvent();
    };
    p->runEvent(QStringLiteral("Modificar Menú"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Modificar Menú"), QStringLiteral("Modificar Menú")}));
    EXPECT_TRUE(p->currentEvent().isEmpty());
}

TEST_F(PanelTest, MessageLineRuleFollowsTheHiddenGrid)
{
    TestPanel *p = open();
    // A load that may not add its row: the error box, and the message of the empty grid.
    p->grid()->setRowLimit(0);
    p->refreshPanel();
    // Comparing the whole list also proves that the error box came up just once.
    EXPECT_EQ(w.dialogs.errors(), QStringList{RowLimit});
    EXPECT_EQ(p->grid()->rowCount(), 0);
    EXPECT_EQ(p->message(), NoRows);
    // The next load has its row: the text goes, because it is exactly that text.
    p->grid()->setRowLimit(HiddenGrid::DefaultRowLimit);
    p->refreshPanel();
    EXPECT_EQ(p->message(), QString());
    // Any other text stays.
    p->setMessage(NoRows + QStringLiteral("."));
    p->refreshPanel();
    EXPECT_EQ(p->message(), NoRows + QStringLiteral("."));
}

TEST_F(PanelTest, DatabaseFailuresGoToTheErrorBox)
{
    open();
    // The failure goes in through the database object and must come out in the dialogs, without a
    // call to the panel.
    w.db->reportError(QStringLiteral("Error de lectura"));
    EXPECT_EQ(w.dialogs.errors(), QStringList{QStringLiteral("Error de lectura")});
}

TEST_F(PanelTest, MessageLineClearsWithEmptyTextOrOneBlank)
{
    TestPanel *p = open();
    for (const QString &clear : {QString(), QStringLiteral(" ")}) {
        // Set again on each pass, so the second way of clearing has a text to remove.
        p->setMessage(QStringLiteral("Hola"));
        EXPECT_EQ(p->message(), QStringLiteral("Hola"));
        p->setMessage(clear);
        EXPECT_EQ(p->message(), QString());
    }
}

TEST_F(PanelTest, EnterOnTheGridRunsEnterUntilAListTakesTheFocus)
{
    TestPanel *p = open();
    // A child of the panel's body, so it is deleted along with the panel.
    auto *list = new ListBox(&w.icons, p->body());
    list->show();
    p->grid()->setFocus();
    QTest::keyClick(p->grid(), Qt::Key_Return);
    EXPECT_EQ(p->count(QStringLiteral("Enter")), 1);
    list->setFocus();
    // Enter has to be unbound while a list has the focus, because the list takes Return as its own
    // double click.
    EXPECT_FALSE(p->enterBound());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(p->count(QStringLiteral("Enter")), 1);
    p->grid()->setFocus();
    EXPECT_TRUE(p->enterBound());
    // A double click on the grid counts as Enter too, bringing the count to 2.
    QTest::mouseDClick(p->grid()->viewport(), Qt::LeftButton);
    EXPECT_EQ(p->count(QStringLiteral("Enter")), 2);
}

TEST_F(PanelTest, CallingAnotherProgramKeepsFocusAndGridAndRebuildsTheMenuBar)
{
    TestPanel *p = open();
    // Waits for the load that follows the activation, so the third one checked below can only come
    // from the call.
    ASSERT_TRUE(waitUntil([&] { return w.menuBars.count(QStringLiteral("bzel")) == 2; }));
    p->field->setFocus();
    p->callProgram([&] {
        // The called program's window lives inside this function, so it is gone when the function
        // returns and the panel can become active again.
        QLineEdit elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        elsewhere.setFocus();
        waitUntil([&] { return !p->isActiveWindow(); });
        p->grid()->setFocus(); // the called program moved the focus in our window
    });
    // The focus must be back on the field that had it before the call, not on the grid that took
    // it meanwhile.
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == p->field; }));
    EXPECT_EQ(p->grid()->position(), 0);
    EXPECT_TRUE(waitUntil([&] { return w.menuBars.count(QStringLiteral("bzel")) == 3; }));
}

TEST_F(PanelTest, CancelCheckAsksOnlyAfterEsc)
{
    TestPanel *p = open();
    // With no Esc waiting, the check returns false and asks nothing.
    EXPECT_FALSE(p->cancelCheck());
    EXPECT_TRUE(w.dialogs.questions().isEmpty());

    // Esc pressed while a read runs: recorded, the window stays, the question follows.
    w.dialogs.answers({false, true});
    for (bool yes : {false, true}) {
        // Posted, not sent: it waits in the queue until cancelCheck() lets events in, as a key
        // typed during a read would. The queue takes over the event and deletes it.
        QCoreApplication::postEvent(p->field, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        EXPECT_EQ(p->cancelCheck(), yes);
        EXPECT_FALSE(p->released());
        // The first answer is no, so the cancel mark must be gone again; if it stayed, later
        // checks would see a cancel that the user had taken back.
        EXPECT_EQ(p->userCancel(), yes);
    }
    EXPECT_EQ(w.dialogs.questions(), QStringList(2, QStringLiteral("¿Cancela el programa? (S/N)")));
    EXPECT_EQ(p->message(), QStringLiteral("Programa cancelado por el usuario"));
}

TEST_F(PanelTest, HeldInputNeverReachesTheControls)
{
    TestPanel *p = open();
    p->field->setFocus();
    p->holdInput(true);
    QTest::keyClicks(p->field, QStringLiteral("xyz"));
    QTest::keyClick(p->field, Qt::Key_F5);
    p->holdInput(false);
    // Checked after the hold has ended: keys typed meanwhile are dropped, not kept for later, and
    // that includes F5.
    EXPECT_EQ(p->field->text(), QString());
    EXPECT_EQ(p->count(QStringLiteral("Refresh")), 1);
    QTest::keyClicks(p->field, QStringLiteral("ab"));
    EXPECT_EQ(p->field->text(), QStringLiteral("ab"));
}

TEST_F(PanelTest, HeaderFieldsAreReadOnlyAndShowTheirValuesAfterAReload)
{
    // Not made with open(), because the header field has to be added before the first activation
    // loads its value.
    auto *p = new TestPanel(w.context);
    panels.push_back(p);
    QString company = QStringLiteral("Uno");
    auto *tit = new QLineEdit(p->header());
    // The panel keeps the function, not the text, and asks it again at a reload, so "Dos" appears
    // after F5.
    p->addHeaderField(tit, [&company] { return company; });
    p->show();
    p->activateWindow();
    ASSERT_TRUE(waitUntil([p] { return !p->firstActivation(); }));
    EXPECT_TRUE(tit->isReadOnly());
    EXPECT_EQ(tit->text(), QStringLiteral("Uno"));
    company = QStringLiteral("Dos");
    QTest::keyClick(p->field, Qt::Key_F5);
    EXPECT_EQ(tit->text(), QStringLiteral("Dos"));
    tit->setFocus();
    // As with a list, Enter is not bound while a header field has the focus.
    EXPECT_FALSE(p->enterBound());
}

} // namespace
