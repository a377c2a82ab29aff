/*
 * Builds the sign-in window and runs its attempts. The accept button leads to attempt(), which
 * passes the typed user and password to the caller's checker and sorts the answer into a problem,
 * a success or a failure. Only failures are counted; the count decides the message shown and, at
 * maxAttempts, closes the dialog as rejected. After an accepted dialog, userCode() holds the user
 * who signed in.
 */
#include "app/signindialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SignInDialog::SignInDialog(Checker checker, const QString &databaseName, QWidget *parent)
    : QDialog(parent), m_checker(std::move(checker))
{
    setWindowTitle(QStringLiteral("ZEL - Ingreso"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("ZEL Sistema Integral de Gestión"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    if (!databaseName.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("Base de datos: %1").arg(databaseName), this));

    auto *form = new QFormLayout;
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("usuario"));
    m_user->setMaxLength(10);
    m_user->setToolTip(QStringLiteral("Código o nombre de usuario"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("clave"));
    m_password->setEchoMode(QLineEdit::Password);
    // keep the secret out of the clipboard and of input-method history
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_password->setContextMenuPolicy(Qt::NoContextMenu);
    form->addRow(QStringLiteral("&Usuario:"), m_user);
    form->addRow(QStringLiteral("&Clave:"), m_password);
    layout->addLayout(form);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("mensaje"));
    m_message->setStyleSheet(QStringLiteral("color: #b00000"));
    m_message->setWordWrap(true);
    layout->addWidget(m_message);

    auto *buttons = new QDialogButtonBox(this);
    m_signIn = buttons->addButton(QStringLiteral("&Ingresar"), QDialogButtonBox::AcceptRole);
    m_signIn->setObjectName(QStringLiteral("ingresar"));
    // As the default button it is also pressed by Enter in either field.
    m_signIn->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelar"));
    layout->addWidget(buttons);

    // Connected to attempt() rather than to accept(), so that the button closes the dialog only
    // once the check has given its answer.
    connect(buttons, &QDialogButtonBox::accepted, this, &SignInDialog::attempt);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_user->setFocus();
}

QString SignInDialog::messageText() const
{
    return m_message->text();
}

void SignInDialog::attempt()
{
    if (lockedOut())
        return;
    // A blank user name never reaches the checker: Check() carries code 0 and no problem, so it
    // counts as a failed attempt like a wrong password. The name is trimmed, the password is
    // passed as typed.
    const Check check = m_user->text().trimmed().isEmpty() ? Check()
                                                           : m_checker(m_user->text().trimmed(), m_password->text());
    // Cleared before the answer is looked at, so the field is empty whatever the outcome.
    m_password->clear();
    // Must come before the code is tested: a Check from problemOf() also has code 0 and would
    // otherwise use up an attempt.
    if (!check.problem.isEmpty()) {
        m_message->setText(check.problem);
        m_password->setFocus();
        return;
    }
    const int code = check.userCode;
    if (code > 0) {
        // Set before accept(), so that the code is in place when the dialog reports its result.
        m_userCode = code;
        m_message->clear();
        accept();
        return;
    }
    // With maxAttempts at 3, the first failure leaves 2 attempts, the second leaves 1 and takes
    // the singular wording, and the third makes lockedOut() true and rejects the dialog.
    ++m_failures;
    if (lockedOut()) {
        m_message->setText(QStringLiteral("Usuario o clave incorrectos. Se agotaron los intentos."));
        reject();
        return;
    }
    const int left = maxAttempts - m_failures;
    m_message->setText(left == 1 ? QStringLiteral("Usuario o clave incorrectos. Le queda 1 intento.")
                                 : QStringLiteral("Usuario o clave incorrectos. Le quedan %1 intentos.").arg(left));
    m_password->setFocus();
}
