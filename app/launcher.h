#pragma once

#include "app/applog.h"
#include "app/launcheroptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Connection;
}
class Dialogs;
class LoggedDialogs;
struct PanelContext;

// The application around the screens: opens the database, signs the user in, builds the services
// and runs the main menu as the main program. main() only hands it the command line.
class Launcher
{
public:
    enum ExitCode {
        Ok = 0,
        DatabaseFailed = 1,
        BadArguments = 2,
        SignInFailed = 3,
        PasswordRefused = 4,
        DatabaseNotEmpty = 5
    };

    explicit Launcher(Dialogs &dialogs);
    ~Launcher();

    // Arguments without the program name. Returns the process exit code.
    int run(const QStringList &arguments);

    // Where texts for the terminal go (stdout and stderr by default).
    void setOutput(std::function<void(const QString &)> out, std::function<void(const QString &)> err);
    // The workstation name (the host name by default).
    void setWorkstation(const QString &name) { m_workstation = name; }
    // Where the demo file lives (the user's data folder by default).
    void setDemoPath(const QString &path) { m_demoPath = path; }
    // Where --crear-clave reads the new password (standard input by default).
    void setInput(int fd) { m_input = fd; }
    // What runs once the session is ready, instead of the main menu (tests); its result is the exit code.
    void setMainProgram(std::function<int(PanelContext &)> program) { m_mainProgram = std::move(program); }

    // ---- the steps, each usable on its own
    // Opens the database the options name; null (and the error reported) when it cannot.
    std::unique_ptr<db::Connection> openDatabase(const LauncherOptions &options);
    // The demo file, created on first use; the connection string for it.
    QString prepareDemo();
    // A demo file that is damaged is offered to be built again, the old one kept aside; false (and
    // the reason reported) when the demo cannot be used.
    bool checkDemoFile();
    // The user code that may work, or 0: the demo takes the code given; elsewhere the sign-in dialog.
    int signIn(db::Connection &connection, const LauncherOptions &options);
    // User (code or name) and password (the bytes typed) against the stored hash; the user code or 0.
    // Unknown, withdrawn and password-less users cost the same hash work as a wrong password. A
    // database error throws db::Error: it never decides who signs in.
    static int checkPassword(db::Connection &connection, const QString &user, const QByteArray &password);
    static int checkPassword(db::Connection &connection, const QString &user, const QString &password);
    // Adds the workstation to the branch when it is not known yet.
    static void ensureWorkstation(db::Connection &connection, const QString &workstation, int branch);

    QString demoPath() const;

private:
    int start(const LauncherOptions &options);
    void fail(const QString &message);
    // For the terminal only (and the log).
    void error(const QString &text);
    // The message with every password of the command line or of the connection hidden.
    QString safe(const QString &message) const;
    int setPassword(const LauncherOptions &options);
    int createDatabase(const LauncherOptions &options);
    int runSession(db::Connection &connection, int userCode, const LauncherOptions &options);

    AppLog m_log;
    std::unique_ptr<LoggedDialogs> m_logged;
    Dialogs &m_dialogs; // the caller's boxes, each one also written to the log
    std::function<void(const QString &)> m_out;
    std::function<void(const QString &)> m_err;
    QString m_workstation;
    QString m_demoPath;
    QString m_given; // the connection string or data source name of the command line
    std::function<int(PanelContext &)> m_mainProgram;
    int m_input = 0;
    bool m_terminalOnly = false; // a terminal command: messages go to the terminal, never to a box
};
