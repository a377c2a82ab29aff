#pragma once

#include <QHash>
#include <QLoggingCategory>
#include <QString>
#include <functional>

// Where a misspelt event name is reported; the test programs turn these reports into failures.
Q_DECLARE_LOGGING_CATEGORY(programmingErrors)

// The named events of a screen, apart from its window: the table of bodies, the current event and
// the in-event and pending-refresh flags. A top-level event ends with the form refresh, which the
// window supplies; a sub-event does not. Names compare ignoring case and surrounding blanks.
//
// A top-level event is where a failure stops: whatever its body (or the refresh after it) throws
// is caught there, the current event and the in-event flag are put back as they were before it,
// and the failure handler is told. Sub-events and steps let a failure through to the event that
// runs them, so the rest of that event does not go on from half-done work.
class EventDispatcher
{
public:
    using Body = std::function<void()>;
    using UnknownEventHandler = std::function<void(const QString &report)>;
    // `event` is the top-level event that failed; `message` what went wrong (failureMessage()).
    using FailureHandler = std::function<void(const QString &event, const QString &message)>;

    // Name of the logging category the reports go to.
    static constexpr const char *ReportCategory = "zel.programming";

    // `owner` names the screen in the reports.
    explicit EventDispatcher(QString owner = QString());

    void setFormRefresh(std::function<void()> refresh) { m_formRefresh = std::move(refresh); }
    // Called with the report's text after it is logged, so the user sees it too.
    void setUnknownEventHandler(UnknownEventHandler handler) { m_unknownEvent = std::move(handler); }
    // Called once the dispatcher's state is back; without one, failures are logged as warnings.
    void setFailureHandler(FailureHandler handler) { m_failure = std::move(handler); }
    // Called each time the outermost top-level event is over, its failure (if any) reported.
    void setEventEnded(std::function<void()> ended) { m_eventEnded = std::move(ended); }

    // Adds or replaces a named event.
    void registerEvent(const QString &name, Body body);
    bool hasEvent(const QString &name) const;

    // Top-level event: the body, then the form refresh. A name not in the table is reported and
    // answers false.
    bool runEvent(const QString &name);
    // Sub-event: the body only; the current event name is kept around it. Reported like runEvent.
    bool runSubEvent(const QString &name);
    // The framework's own events (Start, Exit, Enter), which a screen may leave out: quiet when absent.
    bool runOptionalEvent(const QString &name);
    // A top-level event whose body is not in the table (what a function key does by itself).
    void runAs(const QString &name, const Body &body);
    // Runs `body` with `name` as the current event, without the form refresh: the steps of a reload.
    void runStep(const QString &name, const Body &body);
    // The screen's body of `name`, when it has one, run as a step (the Refresh that ends a reload).
    void runOptionalStep(const QString &name);

    QString currentEvent() const { return m_currentEvent; }
    bool inEvent() const { return m_inEvent; }
    // How many top-level events are running now, one inside the other.
    int depth() const { return m_depth; }
    int pendingRefresh() const { return m_pendingRefresh; }
    // 1: reload at the end of the event; 2: reload keeping the hidden grid's position.
    void setPendingRefresh(int mode) { m_pendingRefresh = mode; }
    // The pending mode, which is cleared.
    int takePendingRefresh();

    // The form refresh waits while an event body runs, and does nothing during Exit, Start and Load.
    bool refreshHeld() const;
    // Whether the window repaints after a refresh that did not reload: an event is current and it is
    // none of Exit, Load and Refresh.
    bool eventWantsRepaint() const;

private:
    static QString key(const QString &name) { return name.trimmed().toLower(); }
    const Body *find(const QString &name) const;
    void reportUnknown(const QString &name) const;
    // Runs `work`; answers the failure's message, empty when it ended normally.
    static QString attempt(const Body &work);

    QString m_owner;
    QHash<QString, Body> m_events; // by key()
    QString m_currentEvent;
    bool m_inEvent = false;
    int m_pendingRefresh = 0;
    int m_depth = 0;
    std::function<void()> m_formRefresh;
    UnknownEventHandler m_unknownEvent;
    FailureHandler m_failure;
    std::function<void()> m_eventEnded;
};
