/*
 * Checks how named events run: the name that is current during a body, the form refresh that
 * follows, and what becomes of unknown names and exceptions. The fixture's events and its refresh
 * callback write to one log, so a single list comparison proves both order and state. Tests put
 * extra behaviour into a body through hooks, looked up by event name when the event runs. Nested
 * events, sub-events and steps differ in whether they change the current name and whether a
 * refresh follows. A failure is caught by the innermost full event around it, which restores the
 * dispatcher's state.
 */
#include "components/arrayerror.h"
#include "db/error.h"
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
        // The current name and the held state are recorded at the moment of the refresh, because
        // both are restored once the event ends.
        events.setFormRefresh([this] {
            log << QStringLiteral("refresh:%1:%2")
                       .arg(events.currentEvent(),
                            events.refreshHeld() ? QStringLiteral("held") : QStringLiteral("free"));
            if (refreshHook)
                refreshHook();
        });
        events.setUnknownEventHandler([this](const QString &report) { shown << report; });
        for (const char *name : {"Outer", "Inner", "Sub"}) {
            const QString n = QString::fromLatin1(name);
            // The name is captured by value, since the loop variable is gone by the time the body
            // runs.
            events.registerEvent(n, [this, n] {
                log << QStringLiteral("%1:%2:%3")
                           .arg(n, events.currentEvent(),
                                events.inEvent() ? QStringLiteral("in") : QStringLiteral("out"));
                // A name without a hook gives an empty function, so an event without one just logs
                // itself.
                if (const auto hook = hooks.value(n))
                    hook();
            });
        }
    }

    EventDispatcher events{QStringLiteral("WTest")};
    QStringList log;
    QStringList shown;
    QHash<QString, std::function<void()>> hooks;
    std::function<void()> refreshHook;
};

TEST_F(EventDispatcherTest, TopLevelEventEndsWithOneRefreshAndSubEventsWithNone)
{
    // Calls both kinds from inside a body: the sub-event keeps "Outer" as current name, while the
    // full event switches to "Inner" and back, as the "after" entry shows.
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
    // An empty name and inEvent() false are the idle state that a finished event must leave
    // behind.
    EXPECT_TRUE(events.currentEvent().isEmpty());
    EXPECT_FALSE(events.inEvent());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(EventDispatcherTest, NamesIgnoreCaseAndBlanksAndALaterRegistrationReplaces)
{
    EXPECT_TRUE(events.hasEvent(QStringLiteral("  oUTER ")));
    // The same event in other letters: the fixture's "Outer" body must not run any more, so the
    // log holds "new" alone.
    events.registerEvent(QStringLiteral("OUTER"), [this] { log << QStringLiteral("new"); });
    ASSERT_TRUE(events.runSubEvent(QStringLiteral("outer")));
    EXPECT_EQ(log, QStringList{QStringLiteral("new")});
}

TEST_F(EventDispatcherTest, ABodyThatReplacesItselfRunsToItsEnd)
{
    int steps = 0;
    // The body owns a captured text and replaces its own registration while running. If the
    // dispatcher ran the stored closure in place, the replacement would destroy that text before
    // it is logged.
    events.registerEvent(QStringLiteral("Again"), [this, &steps, text = QStringLiteral("still here")] {
        events.registerEvent(QStringLiteral("Again"), [] {});
        // The closure that registered the new body is still the one running.
        log << text;
        ++steps;
    });
    events.runEvent(QStringLiteral("Again"));
    // The second run meets the empty replacement, so steps stays at 1.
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
    // Starts as true, so the false checked below has to come from the call.
    bool ran = true;
    if (what == QLatin1String("event"))
        ran = events.runEvent(QStringLiteral("Outr"));
    else if (what == QLatin1String("sub-event"))
        ran = events.runSubEvent(QStringLiteral("Outr"));
    else if (what == QLatin1String("optional event"))
        ran = events.runOptionalEvent(QStringLiteral("Outr"));
    else {
        // The step's call gives no result to check, so the flag is set by hand and the empty log
        // is the real check.
        events.runOptionalStep(QStringLiteral("Outr"));
        ran = false;
    }
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.isEmpty()) << "neither a body nor the form refresh ran";
    if (GetParam().reported) {
        // One report must name both the dispatcher, "WTest", and the misspelt event in quotes, and
        // the handler must have received the same text.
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

// Holding and repainting are independent answers: "Exit" holds without a repaint, and "Modificar
// Menú" repaints without holding.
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
    // A step makes the given name current just for its body, so both answers are taken inside it.
    // The empty name stands for no event at all.
    events.runStep(QString::fromUtf8(GetParam().current), [&] {
        held = events.refreshHeld();
        repaint = events.eventWantsRepaint();
    });
    EXPECT_EQ(held, GetParam().held);
    EXPECT_EQ(repaint, GetParam().repaint);
    EXPECT_TRUE(events.currentEvent().isEmpty()) << "a step restores the name";
}

// Case is ignored here too: "START" and "load" are recognised as they stand.
INSTANTIATE_TEST_SUITE_P(Names, RefreshState,
                         ::testing::Values(StateCase{"", false, false}, StateCase{"Exit", true, false},
                                           StateCase{"START", true, true}, StateCase{"load", true, false},
                                           StateCase{"Refresh", false, false},
                                           StateCase{"Modificar Menú", false, true}));

TEST(EventDispatcherRefresh, KeyActionsRunAsEventsAndThePendingModeIsTakenOnce)
{
    EventDispatcher events;
    QStringList seen;
    // Taking the pending mode returns it and sets it back to 0, so the refresh that reads it uses
    // it up.
    events.setFormRefresh(
        [&] { seen << QStringLiteral("%1:%2").arg(events.currentEvent()).arg(events.takePendingRefresh()); });
    events.runAs(QStringLiteral("Key"), [&] {
        EXPECT_TRUE(events.inEvent());
        EXPECT_TRUE(events.refreshHeld());
        events.setPendingRefresh(2);
    });
    // An empty action still counts as an event and gets its refresh. It logs "Key:0" because the
    // first refresh already took the 2.
    events.runAs(QStringLiteral("Key"), {});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Key:2"), QStringLiteral("Key:0")}));
    EXPECT_EQ(events.pendingRefresh(), 0);
}

struct FailureCase
{
    const char *label;
    const char *where; // "body", "sub-event", "step", "refresh" or "nested"
    // A plain function pointer, so each case can throw a different type; the lambdas given for it
    // must not capture anything.
    void (*fail)();
    const char *message;
};

class EventFailures : public EventDispatcherTest, public ::testing::WithParamInterface<FailureCase>
{
};

// A failure anywhere inside a top-level event stops at that event: the handler hears of it once,
// the dispatcher's state is what it was before, and the next event runs as usual.
TEST_P(EventFailures, StopAtTheTopLevelEventAndLeaveTheDispatcherAsItWas)
{
    const FailureCase &c = GetParam();
    const QString where = QString::fromLatin1(c.where);
    QStringList failures;
    // The name is passed in because the current one is already restored when the handler runs:
    // empty for a top-level event, but not for a nested one, whose outer event is still going.
    events.setFailureHandler([&](const QString &event, const QString &message) {
        failures << event + QStringLiteral(": ") + message;
        EXPECT_TRUE(events.currentEvent().isEmpty() || where == QLatin1String("nested"));
    });
    bool sawPendingAfter = false;
    hooks[QStringLiteral("Sub")] = [&] {
        if (where == QLatin1String("sub-event"))
            c.fail();
    };
    hooks[QStringLiteral("Inner")] = [&] {
        if (where == QLatin1String("nested"))
            c.fail();
    };
    hooks[QStringLiteral("Outer")] = [&] {
        // Requested before anything can fail, so the end of the test can tell whether the failure
        // dropped it. The fixture's refresh never takes it.
        events.setPendingRefresh(1);
        if (where == QLatin1String("body"))
            c.fail();
        events.runSubEvent(QStringLiteral("Sub"));
        events.runStep(QStringLiteral("Load"), [&] {
            if (where == QLatin1String("step"))
                c.fail();
        });
        events.runEvent(QStringLiteral("Inner"));
        sawPendingAfter = events.pendingRefresh() == 1;
        log << QStringLiteral("after:%1").arg(events.currentEvent());
    };
    // The name is checked because Inner's refresh comes through here as well; without that, the
    // failure would be caught at Inner and not at Outer.
    refreshHook = [&] {
        if (where == QLatin1String("refresh") && events.currentEvent() == QLatin1String("Outer"))
            c.fail();
    };

    // True even though the event fails: the result says that the name was known, and failures go
    // to the handler.
    EXPECT_TRUE(events.runEvent(QStringLiteral("Outer")));

    // A nested failure is reported under the inner event's name; the other places report Outer,
    // even when a sub-event or step threw.
    const QString failed = where == QLatin1String("nested") ? QStringLiteral("Inner") : QStringLiteral("Outer");
    EXPECT_EQ(failures, QStringList{failed + QStringLiteral(": ") + QString::fromUtf8(c.message)});
    EXPECT_TRUE(events.currentEvent().isEmpty());
    EXPECT_FALSE(events.inEvent());
    EXPECT_EQ(events.depth(), 0);
    // the outer event goes on only past a failure that an event inside it caught
    const bool outerWentOn = where == QLatin1String("nested") || where == QLatin1String("refresh");
    EXPECT_EQ(log.contains(QStringLiteral("after:Outer")), outerWentOn) << log.join(' ').toStdString();
    EXPECT_EQ(sawPendingAfter, outerWentOn);
    // a failed event's reload is dropped; the outer event's own request outlives a nested failure
    EXPECT_EQ(events.pendingRefresh(), where == QLatin1String("nested") ? 1 : 0);

    // the next event runs in full, with its refresh
    log.clear();
    // The hooks would throw again and refer to this test's locals, so they go before the follow-up
    // event.
    hooks.clear();
    refreshHook = nullptr;
    EXPECT_TRUE(events.runEvent(QStringLiteral("Sub")));
    EXPECT_EQ(log, (QStringList{QStringLiteral("Sub:Sub:in"), QStringLiteral("refresh:Sub:free")}));
    EXPECT_EQ(failures.size(), 1);
}

// Database and array errors pass on their own text, without the "xget" given to the array error.
// The thrown 7 is no exception class, so it is reported with a general message.
INSTANTIATE_TEST_SUITE_P(
    Where, EventFailures,
    ::testing::Values(
        FailureCase{"DatabaseErrorInTheBody", "body",
                    [] { throw db::Error(QStringLiteral("La base de datos está ocupada")); },
                    "La base de datos está ocupada"},
        FailureCase{"DatabaseErrorInASubEvent", "sub-event",
                    [] { throw db::Error(QStringLiteral("La base de datos está ocupada")); },
                    "La base de datos está ocupada"},
        FailureCase{"ArrayErrorInAStep", "step",
                    [] { throw ArrayError(QStringLiteral("Índice fuera de rango"), QStringLiteral("xget")); },
                    "Índice fuera de rango"},
        FailureCase{"ArrayErrorInTheRefresh", "refresh",
                    [] { throw ArrayError(QStringLiteral("Índice fuera de rango"), QStringLiteral("xget")); },
                    "Índice fuera de rango"},
        FailureCase{"AnythingInANestedEvent", "nested", [] { throw 7; }, "Error inesperado del programa."}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
