#include "app/launcher.h"
#include "framework/qtdialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>
#include <memory>

namespace {

// Setting a password and creating a database are terminal commands: they must also work where there
// is no display.
bool terminalCommand(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if ((std::strncmp(argv[i], "--crear-clave", 13) == 0 && (argv[i][13] == '\0' || argv[i][13] == '=')) ||
            std::strcmp(argv[i], "--crear-base") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    std::unique_ptr<QCoreApplication> app;
    if (terminalCommand(argc, argv))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zel"));
    // Qt's own dialogs (print, preview, file) speak Spanish like the rest of the application.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    QtDialogs dialogs;
    Launcher launcher(dialogs);
    return launcher.run(QCoreApplication::arguments().mid(1));
}
