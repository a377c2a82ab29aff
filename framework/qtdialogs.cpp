#include "framework/qtdialogs.h"

#include <QApplication>
#include <QMessageBox>

void QtDialogs::error(const QString &text)
{
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("ZEL"), text);
}

void QtDialogs::message(const QString &text)
{
    QMessageBox::information(QApplication::activeWindow(), QStringLiteral("ZEL"), text);
}

bool QtDialogs::question(const QString &text, const QString &title)
{
    // No is the default: a stray Enter must not grant, remove or run anything.
    return QMessageBox::question(QApplication::activeWindow(), title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}
