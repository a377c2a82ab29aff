/*
 * Checks for several pairs of names whether closing a screen ends the running event loop. A timer
 * closes the panel inside a local loop, and a later timer notes that the loop is still alive; if
 * the close ends the application, that second timer never gets its turn. The cases show that
 * letter case and outer blanks do not matter, that a longer name with the same beginning is no
 * match, and that an empty main program ends nothing.
 */
#include "tests/framework/testpanel.h"
#include "tests/support/screen/eventwait.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct MainProgramCase
{
    const char *mainProgram;
    const char *closedProgram;
    bool endsApplication;
};

// GoogleTest finds this by argument type and uses it to describe a case in its output.
void PrintTo(const MainProgramCase &c, std::ostream *os)
{
    *os << '"' << c.mainProgram << "\" closing \"" << c.closedProgram << '"';
}

class MainProgramNameTest : public ::testing::TestWithParam<MainProgramCase>
{
};

// Closing a screen ends the application only when that screen is the main program itself: the
// permissions screen "Wvzel2", opened from the main menu "Wvzel", must hand control back to it.
TEST_P(MainProgramNameTest, OnlyTheMainProgramItselfEndsTheApplication)
{
    const MainProgramCase &c = GetParam();
    FrameworkWorld w;
    w.values.mainProgram = QString::fromUtf8(c.mainProgram);
    w.values.readEventsMarker = false;
    PanelSpec spec = TestPanel::testSpec(false);
    spec.programName = QString::fromUtf8(c.closedProgram);
    auto *panel = new TestPanel(w.context, spec);
    panel->show();
    ASSERT_TRUE(waitUntil([panel] { return !panel->firstActivation(); }));

    QEventLoop outer;
    bool outerSurvived = false;
    QTimer::singleShot(0, panel, [panel] { panel->closePanel(); });
    // Fires 100 ms after the close is due, and only if the loop has not ended by then.
    QTimer::singleShot(100, &outer, [&] {
        outerSurvived = true;
        outer.quit();
    });
    outer.exec();

    EXPECT_EQ(outerSurvived, !c.endsApplication) << c.closedProgram << " closed, main program " << c.mainProgram;
    if (c.endsApplication) {
        EXPECT_FALSE(w.values.keepReadingEvents);
    }
    // Only the cases that ended the loop have a quit to clear before later tests run loops of
    // their own.
    if (!outerSurvived)
        resetApplicationQuit();
    delete panel;
}

INSTANTIATE_TEST_SUITE_P(Programs, MainProgramNameTest,
                         ::testing::Values(MainProgramCase{"Wvzel", "Wvzel", true},
                                           MainProgramCase{" wvzel ", "WVZEL", true},
                                           MainProgramCase{"Wvzel", "Wvzel2", false},
                                           MainProgramCase{"Wvzel", "WExpProc", false},
                                           MainProgramCase{"", "Wvzel", false}));

} // namespace
