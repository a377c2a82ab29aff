#include "app/launcher.h"
#include "app/launcheroptions.h"
#include "framework/qtdialogs.h"
#include "framework/sessionsettings.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    // Read before any application object exists: help, version, a refused line and the terminal
    // commands must work where there is no display, and a QApplication aborts without one.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    SessionSettings::preferSpanishSystemDates();
    std::unique_ptr<QCoreApplication> app;
    if (LauncherOptions::parse(arguments).needsDisplay())
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zel"));
    // the sign-in dialog and the first error boxes already speak Spanish with the session's formats
    SessionSettings::installQtTranslations();
    SessionSettings::apply();
    QtDialogs dialogs;
    Launcher launcher(dialogs);
    return launcher.run(QCoreApplication::arguments().mid(1));
}
