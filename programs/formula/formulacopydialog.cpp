#include "programs/formula/formulacopydialog.h"

#include "components/dialogs.h"
#include "db/command.h"
#include "db/transaction.h"
#include "framework/failuremessage.h"
#include "framework/sessionsettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FormulaCopyDialog::FormulaCopyDialog(db::Connection &connection, Dialogs &dialogs, double product, const QString &type,
                                     const QDate &start, QWidget *parent)
    : QDialog(parent), m_db(connection), m_dialogs(dialogs), m_product(product), m_type(type.trimmed()), m_start(start)
{
    setWindowTitle(QStringLiteral("Copiar fórmula"));
    setModal(true);
    m_date = new QLineEdit(SessionSettings::formatDate(QDate::currentDate()), this);
    m_date->setMaxLength(10);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Copiar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FormulaCopyDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FormulaCopyDialog::reject);
    auto *form = new QFormLayout(this);
    form->addRow(new QLabel(QStringLiteral("Producto %1, fórmula del %2")
                                .arg(QString::number(product, 'f', 0), SessionSettings::formatDate(start)),
                            this));
    form->addRow(QStringLiteral("Nueva fecha de inicio:"), m_date);
    form->addRow(buttons);
}

bool FormulaCopyDialog::copy()
{
    bool ok = false;
    const QDate target = SessionSettings::parseDate(m_date->text(), &ok);
    if (!ok || !target.isValid()) {
        m_dialogs.error(QStringLiteral("La nueva fecha de inicio no es válida: escríbala como dd/mm/aa"));
        return false;
    }
    const QVariantList source{m_product, m_type, m_start};
    const QString count = QStringLiteral(
        "SELECT COUNT(*) FROM [%1] WHERE [PrPrProd] = ? AND [PrPrTipo] = ? AND [PrPrInicio] = ?");
    const auto rows = [&](const char *table, const QDate &date) {
        return db::Command::value(m_db, count.arg(QLatin1String(table)), {m_product, m_type, date}).toLongLong();
    };
    try {
        if (rows("PRPROM", m_start) == 0 && rows("PRMP", m_start) == 0) {
            m_dialogs.error(QStringLiteral("No existe la fórmula que se quiere copiar"));
            return false;
        }
        if (rows("PRPROM", target) > 0 || rows("PRMP", target) > 0 || rows("ZHORAS", target) > 0) {
            m_dialogs.error(QStringLiteral("Ya hay una fórmula de este producto que empieza el %1")
                                .arg(SessionSettings::formatDate(target)));
            return false;
        }
        db::Transaction transaction(m_db);
        const QVariantList params{target, m_product, m_type, m_start};
        db::Command::exec(
            m_db,
            QStringLiteral(
                "INSERT INTO [PRPROM] ([PrPrProd], [PrPrTipo], [PrPrInicio], [PrPrPrev], [PrPrDias], [PrPrHoras], "
                "[PrPrMinuto], [PrPrObs]) SELECT [PrPrProd], [PrPrTipo], ?, [PrPrPrev], [PrPrDias], [PrPrHoras], "
                "[PrPrMinuto], [PrPrObs] FROM [PRPROM] WHERE [PrPrProd] = ? AND [PrPrTipo] = ? AND [PrPrInicio] = ?"),
            params);
        db::Command::exec(
            m_db,
            QStringLiteral(
                "INSERT INTO [PRMP] ([PrPrProd], [PrPrTipo], [PrPrInicio], [PrPrMatP], [PrPrMPRef], [PrPrMPCant], "
                "[PrPrMPCrit], [PrPrMPReca]) SELECT [PrPrProd], [PrPrTipo], ?, [PrPrMatP], [PrPrMPRef], [PrPrMPCant], "
                "[PrPrMPCrit], [PrPrMPReca] FROM [PRMP] WHERE [PrPrProd] = ? AND [PrPrTipo] = ? AND [PrPrInicio] = ?"),
            params);
        db::Command::exec(
            m_db,
            QStringLiteral(
                "INSERT INTO [ZHORAS] ([PrPrProd], [PrPrTipo], [PrPrInicio], [ActiCod], [PrPrHabRef], [PrPrHabCan], "
                "[PrPrHabPct]) SELECT [PrPrProd], [PrPrTipo], ?, [ActiCod], [PrPrHabRef], [PrPrHabCan], [PrPrHabPct] "
                "FROM [ZHORAS] WHERE [PrPrProd] = ? AND [PrPrTipo] = ? AND [PrPrInicio] = ?"),
            params);
        transaction.commit();
    } catch (...) {
        m_dialogs.error(QStringLiteral("No se pudo copiar la fórmula; no se cambió nada.\n") +
                        failureMessage(std::current_exception()));
        return false;
    }
    m_copied = target;
    return true;
}

void FormulaCopyDialog::accept()
{
    if (copy())
        QDialog::accept();
}
