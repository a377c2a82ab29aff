#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

// One round of pending events, including the deletions asked for by deleteLater (which a test,
// running outside any event loop, would otherwise never see).
inline void pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(1);
}

// After something asked the application to end its event loop, lets the application run and end
// one loop of its own, so the loops of the tests that follow run normally again.
inline void resetApplicationQuit()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    QCoreApplication::exec();
}

// Processes events until `condition` holds or `timeoutMs` has passed; answers the condition.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 3000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        pump();
    }
    return true;
}

// Processes events for `ms` milliseconds.
inline void processFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        pump();
    }
}
