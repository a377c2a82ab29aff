#pragma once

#include <QString>
#include <memory>

// Delayed keystrokes: once the delay has passed, the keys reach the window in focus as fresh key
// events, so their handler runs after the current event has ended.
class zeltimer
{
public:
    virtual ~zeltimer() = default;

    // `keys` in the usual braces notation: "{F12}", "{ENTER}", "{ESC}", plain characters.
    virtual void start(const QString &keys, int delay) = 0;
};

// Creates the timers (the main menu creates one at its start and releases it at its exit).
class ZeltimerFactory
{
public:
    virtual ~ZeltimerFactory() = default;
    virtual std::unique_ptr<zeltimer> create() = 0;
};
