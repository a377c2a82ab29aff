#include "tests/framework/testpanel.h"
#include "tests/support/screen/eventwait.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Follows the window's modality state as Qt announces it: a blocked window takes no input.
class BlockedWatch : public QObject
{
public:
    bool blocked = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowBlocked)
            blocked = true;
        else if (event->type() == QEvent::WindowUnblocked)
            blocked = false;
        return false;
    }
};

struct ModelessCase
{
    const char *name;
    // The modeless screen runs the event loop itself (nobody declared the marker) or returns at once.
    bool ownLoop;
};

class ModelessFromModalTest : public ::testing::TestWithParam<ModelessCase>
{
};

// The formula explorer is opened from the modal main menu: it must start, take keys and close
// back to the menu, not sit blocked behind it.
TEST_P(ModelessFromModalTest, ModelessScreenOpenedFromModalOneStartsAndTakesKeys)
{
    const ModelessCase &c = GetParam();
    FrameworkWorld w;
    TestPanel menu(w.context, TestPanel::testSpec(true));
    QPointer<TestPanel> explorer;
    bool explorerStarted = false;
    bool explorerRefreshed = false;
    bool blocked = true;
    BlockedWatch watch;
    bool escClosedIt = false;
    bool menuStillOpen = false;

    QTimer::singleShot(0, &menu, [&] {
        ASSERT_TRUE(waitUntil([&] { return !menu.firstActivation(); }));
        if (!c.ownLoop)
            w.values.readEventsMarker = false;
        QTimer::singleShot(0, &menu, [&] {
            ASSERT_TRUE(waitUntil([&] { return explorer && explorer->count(QStringLiteral("Start")) == 1; }));
            explorerStarted = true;
            explorerRefreshed = explorer->count(QStringLiteral("Refresh")) >= 1;
            blocked = watch.blocked;
            QTest::keyClick(explorer->field, Qt::Key_Escape);
            escClosedIt = waitUntil([&] { return !explorer || explorer->released(); });
            menuStillOpen = !menu.released();
            menu.closePanel();
        });
        explorer = new TestPanel(w.context, TestPanel::testSpec(false));
        explorer->installEventFilter(&watch);
        explorer->enter({});
        if (explorer && c.ownLoop)
            delete explorer.data();
    });
    menu.enter({});
    processFor(5);

    EXPECT_TRUE(explorerStarted) << "the modeless screen never got its first activation";
    EXPECT_TRUE(explorerRefreshed);
    EXPECT_FALSE(blocked) << "the modal screen blocks the modeless one opened from it";
    EXPECT_TRUE(escClosedIt) << "Esc in the modeless screen did not reach it";
    EXPECT_TRUE(menuStillOpen) << "closing the modeless screen must leave the modal one open";
    delete explorer.data();
}

INSTANTIATE_TEST_SUITE_P(Loops, ModelessFromModalTest,
                         ::testing::Values(ModelessCase{"OwnEventLoop", true}, ModelessCase{"NoOwnLoop", false}),
                         [](const ::testing::TestParamInfo<ModelessCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
