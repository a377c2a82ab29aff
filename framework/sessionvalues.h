#pragma once

#include <QIcon>
#include <QString>
#include <memory>
#include <optional>

// State the screens share for the whole run, beyond what each window holds.
struct SessionValues
{
    SessionValues();
    ~SessionValues();
    SessionValues(const SessionValues &) = delete;
    SessionValues &operator=(const SessionValues &) = delete;

    // Program name of the screen started as the application's main program; closing the screen of
    // that name (ignoring case and surrounding blanks) ends the application's event loop.
    QString mainProgram;
    // The read-events marker: unset until a caller declares it; a modeless screen runs its own event
    // loop only when it is unset or true, and sets it to false for the screens it opens.
    std::optional<bool> readEventsMarker;
    // While true, a screen that runs its own event loop keeps it running.
    bool keepReadingEvents = false;
    // The work-table context published by the window last activated (-1: none yet).
    int workContext = -1;
    // Status bar shown in every screen (toggled by the "Status Bar" command).
    bool statusBarVisible = true;
    // "mnu.ico": the window icon of the screens and of the application.
    QIcon menuIcon;
};
