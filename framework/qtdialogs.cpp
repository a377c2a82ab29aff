#include "framework/qtdialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Qt's own button texts are English; the boxes speak Spanish like the rest of the screens.
int showBox(QMessageBox::Icon icon, const QString &title, const QString &text, bool question)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, QApplication::activeWindow());
    if (question) {
        box.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
        // No is the default: a stray Enter must not grant, remove or run anything.
        QPushButton *no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        box.setDefaultButton(no);
        box.setEscapeButton(no);
    } else {
        QPushButton *ok = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    box.exec();
    return box.buttonRole(box.clickedButton());
}

} // namespace

void QtDialogs::error(const QString &text)
{
    showBox(QMessageBox::Critical, QStringLiteral("ZEL"), text, false);
}

void QtDialogs::message(const QString &text)
{
    showBox(QMessageBox::Information, QStringLiteral("ZEL"), text, false);
}

bool QtDialogs::question(const QString &text, const QString &title)
{
    return showBox(QMessageBox::Question, title, text, true) == QMessageBox::YesRole;
}
