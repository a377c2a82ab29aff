/*
 * Runs named bodies at three levels that share the current event name. runAs(), which runEvent()
 * goes through, is the top level: it counts depth, catches what the body throws, runs the form
 * refresh and then tells the handlers. Sub-events and steps only run a body and let exceptions
 * pass up to it. Bodies are copied out of the table before they run, since they may register
 * events.
 */
#include "framework/eventdispatcher.h"

#include "framework/failuremessage.h"

#include <QDebug>

Q_LOGGING_CATEGORY(programmingErrors, EventDispatcher::ReportCategory)

namespace {

// Puts the current event name back however the body it was saved for ends.
class RestoreName
{
public:
    explicit RestoreName(QString &name) : m_name(name), m_saved(name) {}
    ~RestoreName() { m_name = m_saved; }
    RestoreName(const RestoreName &) = delete;
    RestoreName &operator=(const RestoreName &) = delete;

private:
    // A reference to the live name, so the dispatcher must outlive this object.
    QString &m_name;
    QString m_saved;
};

} // namespace

EventDispatcher::EventDispatcher(QString owner) : m_owner(std::move(owner)) {}

void EventDispatcher::registerEvent(const QString &name, Body body)
{
    m_events.insert(key(name), std::move(body));
}

bool EventDispatcher::hasEvent(const QString &name) const
{
    return m_events.contains(key(name));
}

// The pointer leads into the hash and is good only until the table changes.
const EventDispatcher::Body *EventDispatcher::find(const QString &name) const
{
    const auto it = m_events.constFind(key(name));
    return it == m_events.constEnd() ? nullptr : &it.value();
}

void EventDispatcher::reportUnknown(const QString &name) const
{
    const QString report = QStringLiteral("%1: no event named \"%2\"").arg(m_owner, name);
    qCCritical(programmingErrors).noquote() << report;
    if (m_unknownEvent)
        m_unknownEvent(report);
}

bool EventDispatcher::runEvent(const QString &name)
{
    const Body *body = find(name);
    if (!body) {
        reportUnknown(name);
        return false;
    }
    // A copy: the body may register events and so change the table under us.
    runAs(name, Body(*body));
    return true;
}

bool EventDispatcher::runOptionalEvent(const QString &name)
{
    // Asking first keeps runEvent() from reporting an absent name.
    return hasEvent(name) && runEvent(name);
}

bool EventDispatcher::runSubEvent(const QString &name)
{
    const Body *found = find(name);
    if (!found) {
        reportUnknown(name);
        return false;
    }
    const Body body = *found;
    // The name stays the caller's while the body runs; unlike runStep(), nothing sets it to
    // `name`.
    RestoreName restore(m_currentEvent);
    if (body)
        body();
    return true;
}

QString EventDispatcher::attempt(const Body &work)
{
    try {
        if (work)
            work();
        return QString();
    } catch (...) {
        // failureMessage() never answers an empty text, so empty can stand for success.
        return failureMessage(std::current_exception());
    }
}

void EventDispatcher::runAs(const QString &name, const Body &body)
{
    const QString saved = m_currentEvent;
    const bool savedInEvent = m_inEvent;
    m_currentEvent = name;
    m_inEvent = true;
    ++m_depth;
    QString failure = attempt(body);
    // A nested top-level event leaves the refresh to the outer one, so a pending reload happens once.
    m_inEvent = savedInEvent;
    // The refresh runs only after a body that succeeded, with this event's name still current, and
    // its own failure is reported as this event's.
    if (failure.isEmpty())
        failure = attempt(m_formRefresh);
    // Only the outermost event drops the reload; a nested failure leaves it pending for the outer
    // event, which may still succeed.
    if (!failure.isEmpty() && m_depth == 1)
        // the reload the event asked for would only meet the same failure again
        m_pendingRefresh = 0;
    // Depth and name are put back before any handler is called, so a handler that starts an event
    // begins from settled state.
    --m_depth;
    m_currentEvent = saved;
    if (!failure.isEmpty()) {
        if (m_failure)
            m_failure(name, failure);
        else
            qWarning().noquote() << QStringLiteral("%1: \"%2\" failed: %3").arg(m_owner, name, failure);
    }
    // With one event inside another the depth goes 1, 2, 1, 0, and this is called once, at 0.
    if (m_depth == 0 && m_eventEnded)
        m_eventEnded();
}

void EventDispatcher::runStep(const QString &name, const Body &body)
{
    // Restores by destructor, because an exception from the body passes straight through here.
    RestoreName restore(m_currentEvent);
    m_currentEvent = name;
    if (body)
        body();
}

void EventDispatcher::runOptionalStep(const QString &name)
{
    if (const Body *found = find(name))
        runStep(name, Body(*found));
}

int EventDispatcher::takePendingRefresh()
{
    const int mode = m_pendingRefresh;
    m_pendingRefresh = 0;
    return mode;
}

bool EventDispatcher::refreshHeld() const
{
    // When a nested event ends, m_inEvent is back to true and its refresh is held; when the
    // outermost ends it is false, and only the three names hold it.
    const QString current = key(m_currentEvent);
    return m_inEvent || current == QLatin1String("exit") || current == QLatin1String("start") ||
           current == QLatin1String("load");
}

bool EventDispatcher::eventWantsRepaint() const
{
    const QString current = key(m_currentEvent);
    return !current.isEmpty() && current != QLatin1String("exit") && current != QLatin1String("load") &&
           current != QLatin1String("refresh");
}
