/*
 * Tests a helper that accompanies a long loop: it keeps a wait cursor up, opens a modal progress
 * window once a delay has passed, and says through the result of step() whether the loop should go
 * on. The fixture sets the delay to zero so that the first step already brings up the window, and
 * puts 500 ms back because the setting is static and would carry over to other tests. work() plays
 * the loop, while shownProgress() finds the window among the top-level widgets.
 */
#include "components/barra_de_progreso.h"
#include "framework/longwork.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

barra_de_progreso *shownProgress()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<barra_de_progreso *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// Runs steps for about `ms`, as a loop over rows does; returns how many steps said to go on.
int work(LongWork &lw, int ms)
{
    QElapsedTimer t;
    t.start();
    int steps = 0;
    while (t.elapsed() < ms) {
        if (!lw.step(steps))
            return steps;
        ++steps;
        std::this_thread::sleep_for(1ms);
    }
    // Time ran out without a stop. A stop at the very first step returns 0, so -1 keeps the two
    // apart.
    return -1;
}

class LongWorkTest : public ::testing::Test
{
protected:
    void SetUp() override { LongWork::setShowDelay(0ms); }
    void TearDown() override { LongWork::setShowDelay(500ms); }

    // Esc typed at the progress window while the work runs.
    static void pressEscSoon()
    {
        // work() runs no event loop of its own, so this fires only if step() lets events in. The
        // window is looked up when the timer fires, as it need not exist yet when the timer is
        // set.
        QTimer::singleShot(60, [] {
            if (barra_de_progreso *p = shownProgress()) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(p, &esc);
            }
        });
    }

    QWidget owner;
};

TEST_F(LongWorkTest, ShortWorkShowsNoWindowButABusyCursor)
{
    // Undoes the zero of SetUp: 50 ms of work must end long before the window is due.
    LongWork::setShowDelay(500ms);
    {
        LongWork lw(&owner, QStringLiteral("Calculando…"), true);
        EXPECT_EQ(work(lw, 50), -1);
        EXPECT_EQ(shownProgress(), nullptr);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LongWorkTest, LongWorkShowsAModalWindowThatGoesWithIt)
{
    {
        LongWork lw(&owner, QStringLiteral("Calculando totales…"), false);
        lw.setMaximum(100);
        lw.step(40);
        barra_de_progreso *p = shownProgress();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Calculando totales…"));
        EXPECT_EQ(p->barra->value(), 40);
    }
    EXPECT_EQ(shownProgress(), nullptr);
}

// A step per row must cost next to nothing: the bar is painted as often as events are let in, not
// at every step (ten thousand repaints took seconds).
TEST_F(LongWorkTest, StepsDoNotPaintTheBarEachTime)
{
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Only counts; returning false lets the bar paint as usual.
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    LongWork lw(&owner, QStringLiteral("Calculando…"), false);
    lw.setMaximum(10000);
    // Brings up the window, so that its bar exists before the filter is installed.
    lw.step(0);
    barra_de_progreso *p = shownProgress();
    ASSERT_NE(p, nullptr);
    p->barra->installEventFilter(&counter);
    for (int i = 1; i <= 2000; ++i)
        lw.step(i);
    // Fewer than 100 paints for 2000 steps means less than one paint in 20 steps.
    EXPECT_LT(counter.paints, 100);
    p->barra->removeEventFilter(&counter);
}

TEST_F(LongWorkTest, EscCancelsOnlyWorkThatMayBeCancelled)
{
    const struct
    {
        bool cancellable;
        bool cancelled;
    } cases[] = {{true, true}, {false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cancellable);
        LongWork lw(&owner, QStringLiteral("Cargando…"), c.cancellable);
        pressEscSoon();
        const int stoppedAt = work(lw, 400);
        EXPECT_EQ(lw.cancelled(), c.cancelled);
        // work() gives a step count of 0 or more when stopped and -1 otherwise, so its result has
        // to agree with cancelled().
        EXPECT_EQ(stoppedAt >= 0, c.cancelled);
        if (c.cancelled) {
            EXPECT_FALSE(lw.step()) << "once cancelled, every later step says stop";
            EXPECT_TRUE(shownProgress()->windowTitle().endsWith(QStringLiteral("(cancelando…)")));
        }
    }
}

} // namespace
