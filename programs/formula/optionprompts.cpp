/*
 * Two dialogs that ask what to explore and close only on valid input. Each overrides accept(),
 * which reads the fields, stores the values for the caller and sets m_problem; while that is not
 * empty the text is shown in red and the dialog stays open. The caller should read the values only
 * after the dialog was accepted, since a failed attempt can already have changed some of them. The
 * product prompt also asks the database whether the product exists, while the dossier prompt
 * checks only the form of what was typed.
 */
#include "programs/formula/optionprompts.h"

#include "db/command.h"
#include "db/error.h"
#include "framework/sessionsettings.h"

#include <QComboBox>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// accept() is virtual, so connecting to QDialog::accept still runs the dialog's own checks; the
// dialog closes only when the override calls the base version.
QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("aceptar"));
    buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancelar"));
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

// A whole number of up to `digits` digits; ok false for anything else.
double wholeNumber(const QString &text, int digits, bool *ok)
{
    // Surrounding blanks do not count towards the digits, but leading zeros do. With a limit of 7,
    // " 0042 " gives 42, while "-5", "1.5" and an empty text fail. The 15 digits used for products
    // still fit a double exactly.
    const QString t = text.trimmed();
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    *ok = number.match(t).hasMatch() && t.size() <= digits;
    return *ok ? t.toDouble() : 0;
}

} // namespace

ProductDatePrompt::ProductDatePrompt(db::Connection &connection, QWidget *parent) : QDialog(parent), m_db(connection)
{
    setWindowTitle(QStringLiteral("Explorador de Fórmulas"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_product = new QLineEdit(this);
    m_product->setObjectName(QStringLiteral("producto"));
    m_product->setMaxLength(15);
    // Today is the starting value; the user has to clear the field to get the most recent formula.
    m_date = new QLineEdit(SessionSettings::formatDate(QDate::currentDate()), this);
    m_date->setObjectName(QStringLiteral("fecha"));
    m_date->setToolTip(QStringLiteral("dd/mm/aa; en blanco, la fórmula más reciente"));
    form->addRow(QStringLiteral("&Producto:"), m_product);
    form->addRow(QStringLiteral("&Fecha:"), m_date);
    layout->addLayout(form);
    m_message = messageLabel(this);
    layout->addWidget(m_message);
    layout->addWidget(okCancel(this));
}

// Checks the product number, then the date, then the product's existence, and reports the first
// problem only. The date value is left as it was when the number is wrong.
void ProductDatePrompt::accept()
{
    bool ok = false;
    m_productValue = wholeNumber(m_product->text(), 15, &ok);
    m_problem.clear();
    // Zero is made of digits and passes wholeNumber(), so it is refused here.
    if (!ok || m_productValue <= 0) {
        m_problem = QStringLiteral("El producto debe ser un número de 1 a 15 dígitos.");
    } else {
        // a blank date is the explorer's own "latest formula", not an error
        m_dateValue = SessionSettings::parseDate(m_date->text(), &ok);
        if (!ok) {
            m_problem = QStringLiteral("Fecha inválida: use dd/mm/aa, o déjela en blanco para la fórmula más reciente.");
        } else {
            try {
                // COUNT(*) gives a row even when nothing matches, so an unknown product comes back
                // as 0 rather than as an empty result.
                const QVariant found = db::Command::value(
                    m_db, QStringLiteral("SELECT COUNT(*) FROM [PRODUC] WHERE [Cod_prod] = ?"), {m_productValue});
                if (found.toInt() == 0)
                    m_problem = QStringLiteral("No existe el producto %1.").arg(m_product->text().trimmed());
            } catch (const db::Error &) {
                // a database without the product table still lets the explorer say so itself
            }
        }
    }
    // Written on success as well, which clears the message of an earlier attempt.
    m_message->setText(m_problem);
    if (m_problem.isEmpty())
        QDialog::accept();
}

DossierPrompt::DossierPrompt(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Explorar carpeta/comprobante"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("clase"));
    // The order matters: kindChanged() and accept() tell the two kinds apart by index, 0 for a
    // dossier and 1 for a voucher.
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
    // The first index was set before the signal was connected, so the fields are put in their
    // dossier state by hand.
    kindChanged();
}

// System and account apply to vouchers only; when disabled they keep their text, which accept()
// ignores for a dossier. Shortening the type field cuts what it holds: a type of 7 characters
// drops to 4 on changing to dossier and does not come back on returning to voucher.
void DossierPrompt::kindChanged()
{
    const bool voucher = m_kind->currentIndex() == 1;
    m_system->setEnabled(voucher);
    m_account->setEnabled(voucher);
    m_type->setMaxLength(voucher ? 7 : 4);
}

// All results are cleared first, so after a success only the fields of the chosen kind are filled,
// and nothing remains from an earlier attempt when a check fails.
void DossierPrompt::accept()
{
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
        // The limit is applied again after the change to capitals, which can lengthen a text ("ß"
        // becomes "SS").
        CarpTip = type.left(4);
        CarpNro = number;
    } else {
        const QString system = m_system->text().trimmed().toUpper();
        // Compared in capitals, so "ven" is accepted. Anything beginning with ST passes, within
        // the three characters the field allows.
        if (system != QLatin1String("VEN") && system != QLatin1String("COM") && system != QLatin1String("CYF") &&
            !system.startsWith(QLatin1String("ST"))) {
            m_problem = QStringLiteral("Sistema inválido: VEN, COM, CYF o uno que empiece con ST.");
        } else {
            // A blank account means 0. `ok` is still true from the number check in that case,
            // since this branch is not reached otherwise.
            const double account = m_account->text().trimmed().isEmpty() ? 0 : wholeNumber(m_account->text(), 7, &ok);
            if (!ok) {
                m_problem = QStringLiteral("La cuenta debe ser un número de hasta 7 dígitos.");
            } else {
                // Stored only once every check has passed, so a refused voucher leaves all four
                // empty or 0.
                SisCod = system;
                StkMTi = type.left(7);
                StkMNr = number;
                StkMCu = account;
            }
        }
    }
    m_message->setText(m_problem);
    if (m_problem.isEmpty())
        QDialog::accept();
}
