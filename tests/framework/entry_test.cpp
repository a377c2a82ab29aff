/*
 * Exercises the entry function that opens a panel through a global pointer: it builds the window
 * or reuses the open one, may run an event loop until it closes, and clears the pointer
 * afterwards. Because a call can block, the tests queue a timer first and drive the window from
 * its callback while the entry is waiting. The panel's static counters show how many windows were
 * built and destroyed. The shared program values decide whether a modeless entry loops and whether
 * closing a window ends the whole program.
 */
#include "tests/framework/testpanel.h"
#include "tests/support/screen/eventwait.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The entry function fills this pointer and clears it when the window closes, so non-null means a
// window is open.
TestPanel *gPanel = nullptr;

class EntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gPanel = nullptr;
        // The counters are static and would carry over from the previous test, which would upset
        // the exact counts checked below.
        TestPanel::built = 0;
        TestPanel::destroyed = 0;
    }
    void TearDown() override
    {
        // A test that stopped early can leave its window open; it is closed here, and events run
        // briefly so that pending deletion can happen before the next test.
        if (gPanel) {
            gPanel->closePanel();
            processFor(5);
        }
        gPanel = nullptr;
    }

    TestPanel *entry(bool modal)
    {
        return enterPanel<TestPanel>(
            gPanel, [this, modal] { return new TestPanel(w.context, TestPanel::testSpec(modal)); },
            [this](TestPanel &p) {
                // Runs while the panel still exists, so its log is copied here for checks made
                // after the window is gone.
                ++unloads;
                unloadedLog = p.log;
            });
    }

    int unloads = 0;
    QStringList unloadedLog;

    FrameworkWorld w;
};

TEST_F(EntryTest, ModalEntryReturnsWhenTheWindowClosesAndReusesTheOpenWindow)
{
    // An impossible address as a marker: if the callback never ran, it would differ from the null
    // in first, and the comparison below would fail instead of passing on two nulls.
    TestPanel *second = reinterpret_cast<TestPanel *>(1);
    TestPanel *first = nullptr;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([] { return gPanel && !gPanel->firstActivation(); }));
        first = gPanel;
        second = entry(true); // called again while the window is open
        QTest::keyClick(gPanel, Qt::Key_Escape);
    });
    // This call blocks until Escape closes the window. It returns null because the panel is
    // already destroyed by then.
    EXPECT_EQ(entry(true), nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(TestPanel::built, 1);
    EXPECT_EQ(TestPanel::destroyed, 1);
    EXPECT_EQ(gPanel, nullptr) << "the global reference goes with the window";
    // The caller got the window's final values once, after Exit ran.
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(unloadedLog, (QStringList{QStringLiteral("Start"), QStringLiteral("Refresh"), QStringLiteral("Exit")}));
    // After closing, the entry point builds a new window.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([] { return gPanel && !gPanel->firstActivation(); }));
        gPanel->closePanel();
    });
    entry(true);
    EXPECT_EQ(TestPanel::built, 2);
}

TEST_F(EntryTest, ModelessPanelWithoutOwnLoopReturnsAtOnceAndIsReused)
{
    w.values.readEventsMarker = false; // a caller declared it: no loop of our own
    // With the marker declared false the call returns with the window still open, so a pointer
    // comes back instead of null.
    TestPanel *p = entry(false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(entry(false), p);
    EXPECT_EQ(TestPanel::built, 1);
    ASSERT_TRUE(waitUntil([p] { return !p->firstActivation(); }));
    p->closePanel();
    EXPECT_EQ(gPanel, nullptr);
    // The pointer is cleared at once by closePanel, but the deletion happens later, so this has to
    // wait for it.
    ASSERT_TRUE(waitUntil([] { return TestPanel::destroyed == 1; })) << "a window nobody waits for deletes itself";
    EXPECT_EQ(unloads, 0) << "nobody is waiting for its values";
}

TEST_F(EntryTest, ModelessPanelRunsItsOwnLoopUntilItCloses)
{
    // No marker declared: the entry point runs the event loop itself and returns when the window goes.
    bool sawMarkerFalse = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([] { return gPanel && !gPanel->firstActivation(); }));
        // Sampled while the entry's loop is running, since the marker is withdrawn again before
        // the entry returns.
        sawMarkerFalse = w.values.readEventsMarker == std::optional<bool>(false);
        EXPECT_TRUE(w.values.keepReadingEvents);
        gPanel->closePanel();
    });
    EXPECT_EQ(entry(false), nullptr);
    EXPECT_TRUE(sawMarkerFalse) << "screens opened from it must not run loops of their own";
    EXPECT_FALSE(w.values.readEventsMarker.has_value()) << "the marker it declared goes with it";
    EXPECT_EQ(TestPanel::destroyed, 1);
}

TEST_F(EntryTest, ClosingTheMainProgramEndsTheEventLoop)
{
    // Lower case and surrounding blanks must not keep the panel from being recognised as the main
    // program.
    w.values.mainProgram = QStringLiteral(" wtest ");
    // With the marker true the entry runs its own loop, and the callback below can run only inside
    // that.
    w.values.readEventsMarker = true;
    bool loopEnded = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([] { return gPanel && !gPanel->firstActivation(); }));
        // An outer loop (the application's) must end as well.
        QTimer::singleShot(0, [&] { QTest::keyClick(gPanel, Qt::Key_Escape); });
        QEventLoop outer;
        outer.exec();
        loopEnded = true;
    });
    entry(false);
    EXPECT_TRUE(loopEnded);
    EXPECT_FALSE(w.values.keepReadingEvents);
    // Quitting affects the whole process, so it is undone here for the tests that follow.
    resetApplicationQuit();
}

TEST_F(EntryTest, ClosingAnotherPanelLeavesTheMainLoopRunning)
{
    w.values.mainProgram = QStringLiteral("WVzel");
    w.values.readEventsMarker = false;
    TestPanel *p = entry(false);
    ASSERT_TRUE(waitUntil([p] { return !p->firstActivation(); }));
    QEventLoop outer;
    bool stillRunning = false;
    // The close comes first and the probe 50 ms later. Had the close ended the loop, exec would
    // return before the probe and stillRunning would stay false.
    QTimer::singleShot(0, [&] { p->closePanel(); });
    QTimer::singleShot(50, &outer, [&] {
        stillRunning = true;
        outer.quit();
    });
    outer.exec();
    EXPECT_TRUE(stillRunning);
}

} // namespace
