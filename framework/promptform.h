#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QWidget;

// The pieces the option prompts share, so every prompt answers the same names to the same keys.
namespace promptform {

// "Aceptar" and "Cancelar" (object names "aceptar" and "cancelar") wired to the dialog's accept and reject.
QDialogButtonBox *okCancel(QDialog *dialog);

// The line under the fields where a prompt says why it refused what was typed (object name "mensaje").
QLabel *messageLabel(QWidget *parent);

// Keeps the dialog wide enough for its title beside the buttons of the window's frame, so the
// window manager does not cut it; call after the title is set.
void fitTitle(QDialog *dialog);

// A whole number of 1 to `digits` digits, blanks around it ignored; `ok` false (and 0) for anything else.
double wholeNumber(const QString &text, int digits, bool *ok);

} // namespace promptform
