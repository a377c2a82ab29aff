#pragma once

#include <QString>
#include <QStringList>

// What the command line asks the launcher to do.
struct LauncherOptions
{
    enum class Mode { Demo, Connect, Dsn, Help, Invalid };

    Mode mode = Mode::Invalid;
    QString connection; // the ODBC connection string (Connect) or the data source name (Dsn)
    int userCode = 1;   // demo only: who signs in without a prompt
    bool userGiven = false;
    QString passwordUser; // --crear-clave: the user (code or name) whose password is set from the terminal
    bool createDatabase = false; // --crear-base: ZEL's tables and the demo data on an empty database
    int quitAfterMs = -1; // hidden, for end-to-end tests: close the application after this delay
    QString error;        // Spanish, set when mode is Invalid

    // arguments without the program name
    static LauncherOptions parse(const QStringList &arguments);
    static QString usage();
};
