/*
 * Asks for a new start date and copies a formula to it inside the database, across the three
 * tables PRPROM, PRMP and ZHORAS. accept() calls copy(), which checks the date, that the source
 * exists and that the target day is free, and then runs the three inserts in one transaction. The
 * dialog closes as accepted only when copy() succeeds; otherwise a message appears and it stays
 * open. The prepared statements come from the caller or are created by the dialog itself.
 */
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

namespace {

// A formula's rows in a table, on the day of a start.
QString rowsOnTheDay(const char *table)
{
    // The day is matched as a range from its start up to, but not including, the next day, so a
    // start stored with a time of day is found too. The table name is put into the text, as a
    // parameter cannot stand for one.
    return QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [PrPrProd] = ? AND [PrPrTipo] = ? AND [PrPrInicio] >= ? "
                          "AND [PrPrInicio] < ?")
        .arg(QLatin1String(table));
}

} // namespace

// In the three copies the first parameter stands in the SELECT list, in place of the old start,
// and the other four pick the source rows. The remaining columns pass through unchanged, so a
// column added to a table must be added to both lists here.
FormulaCopyDialog::Statements::Statements(db::Connection &connection)
    : processRows(connection, rowsOnTheDay("PRPROM")), partRows(connection, rowsOnTheDay("PRMP")),
      hourRows(connection, rowsOnTheDay("ZHORAS")),
      copyProcess(connection,
                  QStringLiteral("INSERT INTO [PRPROM] ([PrPrProd], [PrPrTipo], [PrPrInicio], [PrPrPrev], [PrPrDias], "
                                 "[PrPrHoras], [PrPrMinuto], [PrPrObs]) SELECT [PrPrProd], [PrPrTipo], ?, [PrPrPrev], "
                                 "[PrPrDias], [PrPrHoras], [PrPrMinuto], [PrPrObs] FROM [PRPROM] WHERE [PrPrProd] = ? "
                                 "AND [PrPrTipo] = ? AND [PrPrInicio] >= ? AND [PrPrInicio] < ?")),
      copyParts(
          connection,
          QStringLiteral("INSERT INTO [PRMP] ([PrPrProd], [PrPrTipo], [PrPrInicio], [PrPrMatP], [PrPrMPRef], "
                         "[PrPrMPCant], [PrPrMPCrit], [PrPrMPReca]) SELECT [PrPrProd], [PrPrTipo], ?, [PrPrMatP], "
                         "[PrPrMPRef], [PrPrMPCant], [PrPrMPCrit], [PrPrMPReca] FROM [PRMP] WHERE [PrPrProd] = ? "
                         "AND [PrPrTipo] = ? AND [PrPrInicio] >= ? AND [PrPrInicio] < ?")),
      copyHours(connection,
                QStringLiteral("INSERT INTO [ZHORAS] ([PrPrProd], [PrPrTipo], [PrPrInicio], [ActiCod], [PrPrHabRef], "
                               "[PrPrHabCan], [PrPrHabPct]) SELECT [PrPrProd], [PrPrTipo], ?, [ActiCod], [PrPrHabRef], "
                               "[PrPrHabCan], [PrPrHabPct] FROM [ZHORAS] WHERE [PrPrProd] = ? AND [PrPrTipo] = ? "
                               "AND [PrPrInicio] >= ? AND [PrPrInicio] < ?"))
{
}

// Statements handed in are only referred to and must outlive the dialog. Without them the dialog
// creates its own in m_ownStatements, which must therefore be initialised before the m_statements
// reference.
FormulaCopyDialog::FormulaCopyDialog(db::Connection &connection, Dialogs &dialogs, double product, const QString &type,
                                     const QDate &start, QWidget *parent, Statements *statements)
    : QDialog(parent), m_db(connection), m_dialogs(dialogs),
      m_statements(statements ? *statements : m_ownStatements.emplace(connection)), m_product(product),
      m_type(type.trimmed()), m_start(start)
{
    setWindowTitle(QStringLiteral("Copiar fórmula"));
    setModal(true);
    m_date = new QLineEdit(SessionSettings::formatDate(QDate::currentDate()), this);
    // Ten characters are enough for a date with a four-digit year, such as 31/12/2025.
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

// Returns true only after the commit. Each failure shows its own message and returns false,
// leaving the typed date in place to be corrected.
bool FormulaCopyDialog::copy()
{
    bool ok = false;
    const QDate target = SessionSettings::parseDate(m_date->text(), &ok);
    if (!ok || !target.isValid()) {
        m_dialogs.error(QStringLiteral("La nueva fecha de inicio no es válida: escríbala como dd/mm/aa"));
        return false;
    }
    const auto rows = [&](PreparedCommand &count, const QDate &day) {
        return count->scalar({m_product, m_type, day, day.addDays(1)}).toLongLong();
    };
    try {
        // Process or component rows are enough for the formula to exist; hours alone do not count
        // as one.
        if (rows(m_statements.processRows, m_start) == 0 && rows(m_statements.partRows, m_start) == 0) {
            m_dialogs.error(QStringLiteral("No existe la fórmula que se quiere copiar"));
            return false;
        }
        // Here hours do count, since leftover rows on the target day would mix with the copied
        // ones. Choosing the formula's own start as the target is refused by this check as well.
        if (rows(m_statements.processRows, target) > 0 || rows(m_statements.partRows, target) > 0 ||
            rows(m_statements.hourRows, target) > 0) {
            m_dialogs.error(QStringLiteral("Ya hay una fórmula de este producto que empieza el %1")
                                .arg(SessionSettings::formatDate(target)));
            return false;
        }
        db::Transaction transaction(m_db);
        // The order follows the placeholders: to copy product 100 from 1 March to 15 April, the
        // values are 15 April, 100, the type, 1 March and 2 March. One list serves all three
        // inserts because their parameters are alike.
        const QVariantList params{target, m_product, m_type, m_start, m_start.addDays(1)};
        for (PreparedCommand *copy : {&m_statements.copyProcess, &m_statements.copyParts, &m_statements.copyHours})
            copy->get().execute(params);
        transaction.commit();
    } catch (...) {
        // This handler also receives failures of the counting queries above. The exception has to
        // be read in here, as std::current_exception() is empty once the handler ends.
        m_dialogs.error(QStringLiteral("No se pudo copiar la fórmula; no se cambió nada.\n") +
                        failureMessage(std::current_exception()));
        return false;
    }
    // Set only after the commit, so a failed attempt leaves no new date behind.
    m_copied = target;
    return true;
}

void FormulaCopyDialog::accept()
{
    if (copy())
        QDialog::accept();
}
