#pragma once

#include <QString>
#include <QStringList>

// What the command line asks the launcher to do. Reading it needs no application object, so that
// main() can tell before making one whether a display is needed at all.
struct LauncherOptions
{
    enum class Mode { Demo, Connect, Dsn, Help, Version, Invalid };

    Mode mode = Mode::Invalid;
    QString connection; // the ODBC connection string (Connect) or the data source name (Dsn)
    int userCode = 1;   // demo only: who signs in without a prompt
    bool userGiven = false;
    QString passwordUser;        // --crear-clave: the user (code or name) whose password is set from the terminal
    bool createDatabase = false; // --crear-base: ZEL's tables and the demo data on an empty database
    QString logFile;             // --log: where connections, errors and runs are written down
    int quitAfterMs = -1;        // hidden, for end-to-end tests: close the application after this delay
    QString error;               // Spanish, set when mode is Invalid

    // arguments without the program name
    static LauncherOptions parse(const QStringList &arguments);
    static QString usage();
    static QString versionText();

    // Help, version, refusals and the commands that only talk to the terminal run without a display.
    bool needsDisplay() const;
};
