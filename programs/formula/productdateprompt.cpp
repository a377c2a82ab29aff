#include "programs/formula/productdateprompt.h"

#include "db/command.h"
#include "db/error.h"
#include "framework/promptform.h"
#include "framework/sessionsettings.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using promptform::messageLabel;
using promptform::okCancel;
using promptform::wholeNumber;

ProductDatePrompt::ProductDatePrompt(db::Connection &connection, QWidget *parent) : QDialog(parent), m_db(connection)
{
    setWindowTitle(QStringLiteral("Explorador de Fórmulas"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_product = new QLineEdit(this);
    m_product->setObjectName(QStringLiteral("producto"));
    m_product->setMaxLength(15);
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

void ProductDatePrompt::accept()
{
    bool ok = false;
    m_productValue = wholeNumber(m_product->text(), 15, &ok);
    m_problem.clear();
    if (!ok || m_productValue <= 0) {
        m_problem = QStringLiteral("El producto debe ser un número de 1 a 15 dígitos.");
    } else {
        // a blank date is the explorer's own "latest formula", not an error
        m_dateValue = SessionSettings::parseDate(m_date->text(), &ok);
        if (!ok) {
            m_problem = QStringLiteral(
                "Fecha inválida: use dd/mm/aa, o déjela en blanco para la fórmula más reciente.");
        } else {
            try {
                const QVariant found = db::Command::value(
                    m_db, QStringLiteral("SELECT COUNT(*) FROM [PRODUC] WHERE [Cod_prod] = ?"), {m_productValue});
                if (found.toInt() == 0)
                    m_problem = QStringLiteral("No existe el producto %1.").arg(m_product->text().trimmed());
            } catch (const db::Error &) {
                // a database without the product table still lets the explorer say so itself
            }
        }
    }
    m_message->setText(m_problem);
    if (m_problem.isEmpty())
        QDialog::accept();
}
