/*
 * Asks which dossier or voucher to explore and leaves the answer in public fields, to be read once
 * the dialog is accepted. The chosen kind decides which inputs are enabled and how long a type may
 * be. On OK the input is checked step by step: either the fields of one kind are filled and the
 * dialog closes, or the first problem is shown and it stays open.
 */
#include "programs/dossier/dossierprompt.h"

#include "framework/promptform.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using promptform::messageLabel;
using promptform::okCancel;
using promptform::wholeNumber;

DossierPrompt::DossierPrompt(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Explorar carpeta/comprobante"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("clase"));
    m_kind->addItems({QStringLiteral("Carpeta"), QStringLiteral("Comprobante")});
    m_system = new QLineEdit(this);
    m_system->setObjectName(QStringLiteral("sistema"));
    m_system->setMaxLength(3);
    m_system->setToolTip(QStringLiteral("VEN ventas, COM compras, ST.. stock, CYF pagos"));
    m_type = new QLineEdit(this);
    m_type->setObjectName(QStringLiteral("tipo"));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("numero"));
    m_account = new QLineEdit(this);
    m_account->setObjectName(QStringLiteral("cuenta"));
    form->addRow(QStringLiteral("&Explorar:"), m_kind);
    form->addRow(QStringLiteral("&Sistema:"), m_system);
    form->addRow(QStringLiteral("&Tipo:"), m_type);
    form->addRow(QStringLiteral("&Número:"), m_number);
    form->addRow(QStringLiteral("C&uenta:"), m_account);
    layout->addLayout(form);
    m_message = messageLabel(this);
    layout->addWidget(m_message);
    layout->addWidget(okCancel(this));
    connect(m_kind, &QComboBox::currentIndexChanged, this, &DossierPrompt::kindChanged);
    // Adding the items selected the first one before the signal was connected, so the initial
    // state has to be set by hand.
    kindChanged();
    promptform::fitTitle(this);
}

void DossierPrompt::kindChanged()
{
    const bool voucher = m_kind->currentIndex() == 1;
    m_system->setEnabled(voucher);
    m_account->setEnabled(voucher);
    // QLineEdit cuts text that exceeds a new limit: ABCDEFG typed for a voucher becomes ABCD on
    // switching to a dossier, and switching back does not restore it.
    m_type->setMaxLength(voucher ? 7 : 4);
}

void DossierPrompt::accept()
{
    // Results of an earlier attempt are dropped first, so only the kind accepted last is ever
    // filled.
    m_problem.clear();
    SisCod.clear();
    StkMTi.clear();
    CarpTip.clear();
    StkMNr = StkMCu = CarpNro = 0;
    bool ok = false;
    const double number = wholeNumber(m_number->text(), 9, &ok);
    const QString type = m_type->text().trimmed().toUpper();
    if (type.isEmpty()) {
        m_problem = QStringLiteral("Indique el tipo.");
    } else if (!ok || number <= 0) {
        m_problem = QStringLiteral("El número debe ser un número entero mayor que 0.");
    } else if (m_kind->currentIndex() == 0) {
        CarpTip = type.left(4);
        CarpNro = number;
    } else {
        const QString system = m_system->text().trimmed().toUpper();
        if (system != QLatin1String("VEN") && system != QLatin1String("COM") && system != QLatin1String("CYF") &&
            !system.startsWith(QLatin1String("ST"))) {
            m_problem = QStringLiteral("Sistema inválido: VEN, COM, CYF o uno que empiece con ST.");
        } else {
            // An empty account counts as 0 and leaves ok as the number check set it, which is true
            // in this branch.
            const double account = m_account->text().trimmed().isEmpty() ? 0 : wholeNumber(m_account->text(), 7, &ok);
            if (!ok) {
                m_problem = QStringLiteral("La cuenta debe ser un número de hasta 7 dígitos.");
            } else {
                SisCod = system;
                StkMTi = type.left(7);
                StkMNr = number;
                StkMCu = account;
            }
        }
    }
    // Set even when there is no problem, which wipes the message of the previous attempt.
    m_message->setText(m_problem);
    if (m_problem.isEmpty())
        QDialog::accept();
}
