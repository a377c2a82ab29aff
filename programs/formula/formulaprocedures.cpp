/*
 * Carries out the explorer's formula commands over one connection: it builds the tree, looks up
 * which formula is valid at a date, and opens the windows to edit, copy, print, total, search and
 * compare. contained() is the barrier that turns an exception into a reported message, so dialogs
 * are constructed inside it, where their first reads may fail. m_source is shared by the tree, the
 * look-ups and several windows. While a list of materials is shown, listingMaterials() has to come
 * before the pgetproceso() calls and materialsListed() after them.
 */
#include "programs/formula/formulaprocedures.h"

#include "programs/formula/formuladbsource.h"
#include "programs/formula/formulacopydialog.h"
#include "programs/formula/formulaeditor.h"
#include "programs/formula/formulahourseditor.h"
#include "programs/formula/formulaprintdialog.h"
#include "programs/formula/formulatotalsdialog.h"
#include "programs/formula/formulaexplosion.h"
#include "programs/formula/formulacomparisondialog.h"
#include "programs/formula/formulawhereuseddialog.h"
#include "programs/formula/productdateprompt.h"
#include "services/services.h"
#include "services/session.h"
#include "components/dialogs.h"
#include "components/treerowtable.h"
#include "db/connection.h"
#include "framework/failuremessage.h"
#include "framework/longwork.h"

#include <QApplication>

namespace {

const QString CancelledTotalsText = QStringLiteral("Cálculo de totales cancelado: no se muestra nada.");

QString code(double product)
{
    return QString::number(product, 'f', 0);
}

} // namespace

FormulaProcedures::FormulaProcedures(db::Connection &connection, Dialogs &dialogs)
    : m_db(connection), m_dialogs(dialogs), m_source(std::make_unique<FormulaDbSource>(connection)),
      m_copyStatements(connection), m_products(connection, ProductDatePrompt::productsSql())
{
}

FormulaProcedures::~FormulaProcedures() = default;

// Without an explorer date the formula's own start is used. An explorer date that is set but
// invalid is passed on as it is, and the dialogs read it as "the latest formulas".
QDate FormulaProcedures::explorerDate(const QDate &start) const
{
    return m_explorerDate.value_or(start);
}

QWidget *FormulaProcedures::parentWindow() const
{
    return m_parent ? m_parent : QApplication::activeWindow();
}

// Runs the work at once, so lambdas may capture the caller's variables by reference. The exception
// is read inside the handler, since std::current_exception() holds it only there. Callers with
// output parameters must set them to a harmless value themselves, before the call or after a false
// answer.
bool FormulaProcedures::contained(const QString &what, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (...) {
        // through the connection, so a lookup failing for every row of a list is shown once
        const QString text = what + QLatin1Char('\n') + failureMessage(std::current_exception());
        m_db.reportOnce(text, text);
        return false;
    }
}

void FormulaProcedures::parbolproceso(double &Prod, QDate &Fecha, QString &Raiz, array &Arbol, int &Tope)
{
    const bool built = contained(
        QStringLiteral("No se pudo armar el árbol de la fórmula del producto %1.").arg(code(Prod)), [&] {
            FormulaExplosion explosion(*m_source);
            LongWork work(parentWindow(), QStringLiteral("Leyendo las fórmulas del árbol…"), false);
            explosion.setStep([&work](int rows) { return work.step(rows); });
            const std::vector<FormulaTreeRow> rows = explosion.explode(Prod, Fecha,
                                                                       Raiz.trimmed() != QStringLiteral("N"));
            m_lookups = explosion.formulaLookups();
            m_componentReads = explosion.componentReads();
            // The table has at least one row even for an empty tree; Tope carries the real count,
            // so 0 rows give a table of 1 and a Tope of 0. Table rows count from 1, vector indexes
            // from 0.
            array table = newTreeRowTable(qMax(1, int(rows.size())));
            for (size_t i = 0; i < rows.size(); ++i) {
                const FormulaTreeRow &r = rows[i];
                putTreeRow(table, int(i) + 1, {r.text, r.icon, r.bold, r.key, r.parentRow});
            }
            // Assigned only when the whole table is filled, so a failure on the way never shows in
            // the caller's array.
            Arbol = std::move(table);
            Tope = int(rows.size());
        });
    if (!built) {
        // no half tree: the explorer shows none
        Arbol = newTreeRowTable(1);
        Tope = 0;
    }
}

// Reads the formulas of a product's raw materials in one go, so that a list of 200 materials does
// not need 200 separate look-ups in pgetproceso(). The old listing is dropped first, so neither an
// invalid start nor a failed read can leave answers that belong to another product.
void FormulaProcedures::listingMaterials(double product, const QDate &start, const QDate &date)
{
    m_listing.reset();
    if (!start.isValid())
        return;
    // on failure the look-ups go one by one, and say so themselves
    try {
        m_listing = Listing{date, m_source->materialFormulas(product, start, date)};
    } catch (...) {
        m_listing.reset();
    }
}

// Later look-ups must see formulas saved in the meantime, so the answers read for the list are not
// kept beyond it.
void FormulaProcedures::materialsListed()
{
    m_listing.reset();
}

void FormulaProcedures::pgetproceso(double &Prod, QDate &Fecha, QDate &Resultado)
{
    // Cleared before anything else: an invalid date means "no formula", and that is what the
    // caller gets if the search fails.
    Resultado = QDate();
    // The listing answers only for the date it was read at; another date, or a product it does not
    // hold, goes to the database.
    if (m_listing && m_listing->date == Fecha) {
        const auto found = m_listing->starts.constFind(Prod);
        if (found != m_listing->starts.constEnd()) {
            Resultado = *found;
            return;
        }
    }
    contained(QStringLiteral("No se pudo buscar la fórmula vigente del producto %1.").arg(code(Prod)),
              [&] { Resultado = m_source->formulaAt(Prod, Fecha).value_or(QDate()); });
}

void FormulaProcedures::tzproce(double &Prod, QDate &Fecha)
{
    contained(QStringLiteral("No se pudo abrir la fórmula del producto %1; no se cambió nada.").arg(code(Prod)), [&] {
        FormulaEditor editor(m_db, m_dialogs, Prod, Fecha, parentWindow());
        // Fecha is changed only after an accepted edit, because the saved formula may have another
        // start than the one opened.
        if (editor.exec() == QDialog::Accepted)
            Fecha = editor.savedStart();
    });
}

void FormulaProcedures::tzhoras(double &Prod, QDate &Fecha)
{
    contained(QStringLiteral("No se pudieron abrir las horas de la fórmula del producto %1; no se cambió nada.")
                  .arg(code(Prod)),
              [&] {
                  FormulaHoursEditor editor(m_db, m_dialogs, Prod, Fecha, parentWindow());
                  editor.exec();
              });
}

void FormulaProcedures::wzcopy(double &Prod, QString &Tipo, QDate &Fecha)
{
    contained(QStringLiteral("No se pudo copiar la fórmula del producto %1; no se cambió nada.").arg(code(Prod)), [&] {
        FormulaCopyDialog dialog(m_db, m_dialogs, Prod, Tipo, Fecha, parentWindow(), &m_copyStatements);
        dialog.exec();
    });
}

// The dialog reads the database in its constructor, so that has to run inside contained() too.
// Fecha picks the formula itself, the explorer's date its sub-formulas.
void FormulaProcedures::wproceso(double &Prod, QDate &Fecha)
{
    contained(QStringLiteral("No se pudo preparar la impresión de la fórmula del producto %1.").arg(code(Prod)), [&] {
        FormulaPrintDialog dialog(m_db, m_dialogs, *m_source, Prod, Fecha, explorerDate(Fecha), parentWindow());
        const auto [company, user] = signature();
        dialog.setSignature(company, user);
        dialog.exec();
    });
}

void FormulaProcedures::wnewts(double &Prod, QDate &Fecha, QString &)
{
    contained(
        QStringLiteral("No se pudieron calcular los totales de la fórmula del producto %1.").arg(code(Prod)), [&] {
            std::optional<FormulaTotalsDialog::Totals> totals;
            {
                // The inner block ends the progress before the message or the totals window opens.
                LongWork work(parentWindow(), QStringLiteral("Calculando los totales de la fórmula…"), true);
                totals = FormulaTotalsDialog::compute(*m_source, Prod, Fecha, explorerDate(Fecha), &work);
            }
            if (!totals) {
                m_dialogs.message(CancelledTotalsText);
                return;
            }
            FormulaTotalsDialog dialog(*m_source, Prod, Fecha, explorerDate(Fecha), std::move(*totals), parentWindow());
            const auto [company, user] = signature();
            dialog.setSignature(company, user);
            dialog.setDialogs(&m_dialogs);
            dialog.exec();
        });
}

// Answers two empty texts without services or a session. Of the values puspusu() fills in, only
// the user's name is used.
std::pair<QString, QString> FormulaProcedures::signature() const
{
    Session *session = m_services ? m_services->session : nullptr;
    if (!session)
        return {};
    QString company(40, QLatin1Char(' '));
    session->pgetnemp(company);
    int user = 0;
    int branch = 0;
    QString name, workstation, branchName, title;
    session->puspusu(user, name, workstation, branch, branchName, title);
    return {company.trimmed(), name.trimmed()};
}

void FormulaProcedures::whereUsed(double &Prod, QDate &Fecha)
{
    // Working on copies keeps what is typed in the prompt from changing the caller's product and
    // date. Product 0 means none is selected, so it is asked for; leaving the prompt ends the
    // command without a message.
    double product = Prod;
    QDate date = Fecha;
    if (product == 0) {
        ProductDatePrompt prompt(m_db, parentWindow(), &m_products);
        prompt.setWindowTitle(QStringLiteral("Dónde se usa"));
        if (prompt.exec() != QDialog::Accepted)
            return;
        product = prompt.product();
        date = prompt.date();
    }
    contained(QStringLiteral("No se pudo buscar dónde se usa el producto %1.").arg(code(product)), [&] {
        const auto [company, user] = signature();
        FormulaWhereUsedDialog dialog(m_db, m_dialogs, product, date, company, user, parentWindow(), m_source.get());
        dialog.exec();
    });
}

// Compares the formula at Fecha with the one at today's date, read when the command runs.
void FormulaProcedures::compareDates(double &Prod, QDate &Fecha)
{
    contained(QStringLiteral("No se pudo comparar la fórmula del producto %1.").arg(code(Prod)), [&] {
        const auto [company, user] = signature();
        FormulaComparisonDialog dialog(m_db, m_dialogs, *m_source, Prod, Fecha, QDate::currentDate(), company, user,
                                       parentWindow());
        dialog.exec();
    });
}
