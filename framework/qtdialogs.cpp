#include "framework/qtdialogs.h"

#include "framework/errortext.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Qt's own button texts are English; the boxes speak Spanish like the rest of the screens.
int showBox(QMessageBox::Icon icon, const QString &title, const QString &text, bool question)
{
    // The driver's lines go under the details button, out of the sentence the user reads.
    const ErrorText parts = question ? ErrorText{text, QString()} : ErrorText::split(text);
    QMessageBox box(icon, title, parts.text, QMessageBox::NoButton, QApplication::activeWindow());
    if (!parts.details.isEmpty())
        box.setDetailedText(parts.details);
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
