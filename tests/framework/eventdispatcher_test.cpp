#include "framework/eventdispatcher.h"
#include "tests/framework/reportcatcher.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A dispatcher whose events and form refreshes write what they saw to one log, in order.
class EventDispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        events.setFormRefresh([this] {
            log << QStringLiteral("refresh:%1:%2")
                       .arg(events.currentEvent(),
                            events.refreshHeld() ? QStringLiteral("held") : QStringLiteral("free"));
        });
        events.setUnknownEventHandler([this](const QString &report) { shown << report; });
        for (const char *name : {"Outer", "Inner", "Sub"}) {
            const QString n = QString::fromLatin1(name);
            events.registerEvent(n, [this, n] {
                log << QStringLiteral("%1:%2:%3")
                           .arg(n, events.currentEvent(),
                                events.inEvent() ? QStringLiteral("in") : QStringLiteral("out"));
                if (const auto hook = hooks.value(n))
                    hook();
            });
        }
    }

    EventDispatcher events{QStringLiteral("WTest")};
    QStringList log;
    QStringList shown;
    QHash<QString, std::function<void()>> hooks;
};

TEST_F(EventDispatcherTest, TopLevelEventEndsWithOneRefreshAndSubEventsWithNone)
{
    hooks[QStringLiteral("Outer")] = [this] {
        events.runSubEvent(QStringLiteral("Sub"));
        events.runEvent(QStringLiteral("Inner"));
        log << QStringLiteral("after:%1").arg(events.currentEvent());
    };
    ASSERT_TRUE(events.runEvent(QStringLiteral("Outer")));
    EXPECT_EQ(log, (QStringList{
                       QStringLiteral("Outer:Outer:in"),
                       // a sub-event runs under the caller's name and leaves no refresh
                       QStringLiteral("Sub:Outer:in"),
                       QStringLiteral("Inner:Inner:in"),
                       // the nested event's refresh comes while the outer body still runs: held
                       QStringLiteral("refresh:Inner:held"),
                       QStringLiteral("after:Outer"),
                       QStringLiteral("refresh:Outer:free"),
                   }));
    EXPECT_TRUE(events.currentEvent().isEmpty());
    EXPECT_FALSE(events.inEvent());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(EventDispatcherTest, NamesIgnoreCaseAndBlanksAndALaterRegistrationReplaces)
{
    EXPECT_TRUE(events.hasEvent(QStringLiteral("  oUTER ")));
    events.registerEvent(QStringLiteral("OUTER"), [this] { log << QStringLiteral("new"); });
    ASSERT_TRUE(events.runSubEvent(QStringLiteral("outer")));
    EXPECT_EQ(log, QStringList{QStringLiteral("new")});
}

TEST_F(EventDispatcherTest, ABodyThatReplacesItselfRunsToItsEnd)
{
    int steps = 0;
    events.registerEvent(QStringLiteral("Again"), [this, &steps, text = QStringLiteral("still here")] {
        events.registerEvent(QStringLiteral("Again"), [] {});
        // The closure that registered the new body is still the one running.
        log << text;
        ++steps;
    });
    events.runEvent(QStringLiteral("Again"));
    events.runEvent(QStringLiteral("Again"));
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(log.first(), QStringLiteral("still here"));
}

struct UnknownCase
{
    const char *what;
    bool reported;
};

class UnknownEvents : public EventDispatcherTest, public ::testing::WithParamInterface<UnknownCase>
{
};

TEST_P(UnknownEvents, AMisspeltNameIsReportedAndRunsNothing)
{
    const QString what = QString::fromLatin1(GetParam().what);
    ReportCatcher catcher;
    bool ran = true;
    if (what == QLatin1String("event"))
        ran = events.runEvent(QStringLiteral("Outr"));
    else if (what == QLatin1String("sub-event"))
        ran = events.runSubEvent(QStringLiteral("Outr"));
    else if (what == QLatin1String("optional event"))
        ran = events.runOptionalEvent(QStringLiteral("Outr"));
    else {
        events.runOptionalStep(QStringLiteral("Outr"));
        ran = false;
    }
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.isEmpty()) << "neither a body nor the form refresh ran";
    if (GetParam().reported) {
        ASSERT_EQ(catcher.reports().size(), 1);
        EXPECT_TRUE(catcher.reports().first().contains(QStringLiteral("WTest")));
        EXPECT_TRUE(catcher.reports().first().contains(QStringLiteral("\"Outr\"")));
        EXPECT_EQ(shown, catcher.reports());
    } else {
        EXPECT_TRUE(catcher.reports().isEmpty());
        EXPECT_TRUE(shown.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, UnknownEvents,
                         ::testing::Values(UnknownCase{"event", true}, UnknownCase{"sub-event", true},
                                           // the framework's own events are optional for a screen
                                           UnknownCase{"optional event", false}, UnknownCase{"optional step", false}));

struct StateCase
{
    const char *current;
    bool held;
    bool repaint;
};

class RefreshState : public ::testing::TestWithParam<StateCase>
{
};

TEST_P(RefreshState, TheCurrentEventDecidesWhetherTheRefreshWaitsAndRepaints)
{
    EventDispatcher events;
    bool held = false;
    bool repaint = false;
    events.runStep(QString::fromUtf8(GetParam().current), [&] {
        held = events.refreshHeld();
        repaint = events.eventWantsRepaint();
    });
    EXPECT_EQ(held, GetParam().held);
    EXPECT_EQ(repaint, GetParam().repaint);
    EXPECT_TRUE(events.currentEvent().isEmpty()) << "a step restores the name";
}

INSTANTIATE_TEST_SUITE_P(Names, RefreshState,
                         ::testing::Values(StateCase{"", false, false}, StateCase{"Exit", true, false},
                                           StateCase{"START", true, true}, StateCase{"load", true, false},
                                           StateCase{"Refresh", false, false},
                                           StateCase{"Modificar Menú", false, true}));

TEST(EventDispatcherRefresh, KeyActionsRunAsEventsAndThePendingModeIsTakenOnce)
{
    EventDispatcher events;
    QStringList seen;
    events.setFormRefresh(
        [&] { seen << QStringLiteral("%1:%2").arg(events.currentEvent()).arg(events.takePendingRefresh()); });
    events.runAs(QStringLiteral("Key"), [&] {
        EXPECT_TRUE(events.inEvent());
        EXPECT_TRUE(events.refreshHeld());
        events.setPendingRefresh(2);
    });
    events.runAs(QStringLiteral("Key"), {});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Key:2"), QStringLiteral("Key:0")}));
    EXPECT_EQ(events.pendingRefresh(), 0);
}

} // namespace
