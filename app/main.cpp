#include "app/launcher.h"
#include "framework/qtdialogs.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zel"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZEL"));
    QtDialogs dialogs;
    Launcher launcher(dialogs);
    return launcher.run(QApplication::arguments().mid(1));
}
