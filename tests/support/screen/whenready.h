#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Runs `action` once from whatever event loop is running (a modal dialog's, a window's own) as soon
// as `ready` holds, instead of after a fixed delay that a slow or busy machine may not meet.
// Everything is bound to `scope`: once it is gone nothing runs, so nothing leaks into the next test.
// If `ready` never holds the test fails, and the modal dialog in front is rejected so that the loop
// waiting for it ends instead of hanging the whole program.
inline void whenReady(QObject *scope, std::function<bool()> ready, std::function<void()> action, int timeoutMs = 10000)
{
    auto *poll = new QTimer(scope);
    poll->setInterval(5);
    QObject::connect(
        poll, &QTimer::timeout, poll,
        [poll, ready = std::move(ready), action = std::move(action), deadline = QDeadlineTimer(timeoutMs)] {
            if (ready()) {
                poll->stop(); // it stays with `scope`: the action may well pump deletions
                action();
            } else if (deadline.hasExpired()) {
                poll->stop();
                ADD_FAILURE() << "what the test waited for did not come";
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    dialog->reject();
            }
        });
    poll->start();
}

// The active modal widget when it is a `T`.
template<typename T>
T *activeModal()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}
