#pragma once

#include "services/zeltimer.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

// The delayed-key timer: after the delay, the keys reach the focused control of the active window as
// real key events, so whatever handles them runs after the event that started the timer has ended.
class QtZeltimer : public QObject, public zeltimer
{
    Q_OBJECT
public:
    explicit QtZeltimer(QObject *parent = nullptr);
    ~QtZeltimer() override;

    void start(const QString &keys, int delay) override;
    bool isActive() const { return m_timer.isActive(); }

    struct Key
    {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    // "{F12}", "{ENTER}", "{ESC}", "{TAB}", "{HOME}", "+{TAB}" (Shift), "^{HOME}" (Ctrl), "%x" (Alt), plain
    // characters. Unknown braces give nothing.
    static QList<Key> parseKeys(const QString &keys);

private:
    void deliver();

    QTimer m_timer;
    QList<Key> m_pending;
};

class QtZeltimerFactory : public ZeltimerFactory
{
public:
    std::unique_ptr<zeltimer> create() override;
};
