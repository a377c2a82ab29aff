/*
 * Makes the shared parts of small Qt dialogs as children of the widget passed in, so Qt deletes
 * them with that parent, and checks typed whole numbers. Placing the parts in a layout is left to
 * the caller, and no state is kept between calls.
 */
#include "framework/promptform.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

namespace promptform {

QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("aceptar"));
    buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelar"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QLabel *messageLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("mensaje"));
    label->setStyleSheet(QStringLiteral("color: #b00000"));
    return label;
}

void fitTitle(QDialog *dialog)
{
    // the frame's buttons and margins take about this much beside the title
    const int frame = 160;
    // The minimum width only grows: a title 300 pixels wide asks for 460, and a dialog whose
    // minimum is already 500 keeps it.
    const int wanted = dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) + frame;
    dialog->setMinimumWidth(std::max(dialog->minimumWidth(), wanted));
}

// The length is counted with leading zeros, so "0042" is refused for 3 digits. ok is written
// unconditionally and must not be null.
double wholeNumber(const QString &text, int digits, bool *ok)
{
    const QString t = text.trimmed();
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    *ok = number.match(t).hasMatch() && t.size() <= digits;
    return *ok ? t.toDouble() : 0;
}

} // namespace promptform
