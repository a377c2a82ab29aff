/*
 * Checks a timer that turns a text such as "{F12}" into key presses and sends them to the focused
 * control after a delay. The first part tests the translation alone, without a window. The others
 * show a line edit that records its keys, wait until it has the focus, start a timer and let the
 * event loop run. Without that focus the keys would have no known receiver, so the wait must come
 * before the start.
 */
#include "programs/session/zeltimer.h"
#include "tests/support/screen/eventwait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

struct ParseCase
{
    const char *keys;
    QList<int> codes;
    // Compared with the first key only; a case that gives no keys leaves it unchecked.
    Qt::KeyboardModifiers firstModifiers;
};

class ZeltimerParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ZeltimerParse, BracesNameKeysAndPrefixesAddModifiers)
{
    const auto keys = QtZeltimer::parseKeys(QString::fromUtf8(GetParam().keys));
    QList<int> codes;
    for (const auto &k : keys)
        codes << k.key;
    EXPECT_EQ(codes, GetParam().codes);
    // Unknown names, an unclosed brace and an empty text give an empty list, which has no first
    // element to read.
    if (!keys.isEmpty()) {
        EXPECT_EQ(keys.first().modifiers, GetParam().firstModifiers);
    }
}

// Names in braces work in either case, and plain letters give one key each. A prefix adds its
// modifier to the key after it: "+{TAB}x" gives Tab with Shift and then X.
INSTANTIATE_TEST_SUITE_P(Keys, ZeltimerParse,
                         ::testing::Values(ParseCase{"{F12}", {Qt::Key_F12}, {}}, ParseCase{"{f5}", {Qt::Key_F5}, {}},
                                           ParseCase{"{ENTER}", {Qt::Key_Return}, {}},
                                           ParseCase{"{ESC}", {Qt::Key_Escape}, {}},
                                           ParseCase{"ab", {Qt::Key_A, Qt::Key_B}, {}},
                                           ParseCase{"^{HOME}", {Qt::Key_Home}, Qt::ControlModifier},
                                           ParseCase{"+{TAB}x", {Qt::Key_Tab, Qt::Key_X}, Qt::ShiftModifier},
                                           ParseCase{"{NOSUCHKEY}", {}, {}}, ParseCase{"{F12", {}, {}},
                                           ParseCase{"", {}, {}}));

// Records the keys that reach it.
class KeyTarget : public QLineEdit
{
public:
    QList<int> pressed;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        pressed << e->key();
        QLineEdit::keyPressEvent(e);
    }
};

TEST(QtZeltimer, DeliversTheKeyToTheFocusedControlAfterTheDelayNotBefore)
{
    KeyTarget target;
    target.show();
    target.activateWindow();
    target.setFocus();
    // A window gets the focus through the event loop and not at once, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &target; }));

    QtZeltimerFactory factory;
    auto timer = factory.create();
    QElapsedTimer clock;
    clock.start();
    timer->start(QStringLiteral("{F12}"), 50);
    // No events have been processed since the start, so a key here would have been sent directly
    // from the call.
    EXPECT_TRUE(target.pressed.isEmpty()) << "never inside the event that starts it";
    ASSERT_TRUE(waitUntil([&] { return !target.pressed.isEmpty(); }));
    // Allows 5 ms less than the 50 asked for, as a Qt timer may fire slightly early.
    EXPECT_GE(clock.elapsed(), 45);
    EXPECT_EQ(target.pressed, QList<int>{Qt::Key_F12});
    // Waits longer than the delay, so a timer that repeats would have delivered a second key by
    // now.
    processFor(80);
    EXPECT_EQ(target.pressed.size(), 1) << "one start, one key";
}

TEST(QtZeltimer, ReleasedTimerSendsNothing)
{
    KeyTarget target;
    target.show();
    target.activateWindow();
    target.setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &target; }));
    // Outlives the inner block and fires 20 ms after the other would have. Its F5 therefore marks
    // a moment by which the destroyed timer's F12 should have arrived.
    QtZeltimer later;
    {
        QtZeltimer timer;
        timer.start(QStringLiteral("{F12}"), 20);
        later.start(QStringLiteral("{F5}"), 40);
    }
    // had the released one survived, its key would have come first
    ASSERT_TRUE(waitUntil([&] { return !target.pressed.isEmpty(); }));
    EXPECT_EQ(target.pressed, QList<int>{Qt::Key_F5});
}

TEST(QtZeltimer, RestartBeforeItFiresSendsOnce)
{
    KeyTarget target;
    target.show();
    target.activateWindow();
    target.setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &target; }));
    QtZeltimer timer;
    timer.start(QStringLiteral("{F12}"), 30);
    // The second start must replace the first; if both stayed pending, F12 would arrive twice
    // within the wait below.
    timer.start(QStringLiteral("{F12}"), 30);
    ASSERT_TRUE(waitUntil([&] { return !target.pressed.isEmpty(); }));
    processFor(100);
    EXPECT_EQ(target.pressed, QList<int>{Qt::Key_F12});
}

} // namespace
