#include "programs/formula/formulaprocedures.h"

#include "programs/formula/formuladbsource.h"
#include "programs/formula/formulacopydialog.h"
#include "programs/formula/formulaeditor.h"
#include "programs/formula/formulahourseditor.h"
#include "programs/formula/formulaprintdialog.h"
#include "programs/formula/formulatotalsdialog.h"
#include "programs/formula/formulaexplosion.h"
#include "components/dialogs.h"
#include "components/treerowtable.h"

#include <QApplication>

FormulaProcedures::FormulaProcedures(db::Connection &connection, Dialogs &dialogs)
    : m_db(connection), m_dialogs(dialogs), m_source(std::make_unique<FormulaDbSource>(connection))
{
}

FormulaProcedures::~FormulaProcedures() = default;

QWidget *FormulaProcedures::parentWindow() const
{
    return m_parent ? m_parent : QApplication::activeWindow();
}

void FormulaProcedures::parbolproceso(double &Prod, QDate &Fecha, QString &Raiz, array &Arbol, int &Tope)
{
    FormulaExplosion explosion(*m_source);
    const std::vector<FormulaTreeRow> rows = explosion.explode(Prod, Fecha, Raiz.trimmed() != QStringLiteral("N"));
    m_lookups = explosion.formulaLookups();
    m_componentReads = explosion.componentReads();
    Arbol = newTreeRowTable(qMax(1, int(rows.size())));
    for (size_t i = 0; i < rows.size(); ++i) {
        const FormulaTreeRow &r = rows[i];
        putTreeRow(Arbol, int(i) + 1, {r.text, r.icon, r.bold, r.key, r.parentRow});
    }
    Tope = int(rows.size());
}

void FormulaProcedures::pgetproceso(double &Prod, QDate &Fecha, QDate &Resultado)
{
    Resultado = m_source->formulaAt(Prod, Fecha).value_or(QDate());
}

void FormulaProcedures::tzproce(double &Prod, QDate &Fecha)
{
    FormulaEditor editor(m_db, m_dialogs, Prod, Fecha, parentWindow());
    if (editor.exec() == QDialog::Accepted)
        Fecha = editor.savedStart();
}

void FormulaProcedures::tzhoras(double &Prod, QDate &Fecha)
{
    FormulaHoursEditor editor(m_db, m_dialogs, Prod, Fecha, parentWindow());
    editor.exec();
}

void FormulaProcedures::wzcopy(double &Prod, QString &Tipo, QDate &Fecha)
{
    FormulaCopyDialog dialog(m_db, m_dialogs, Prod, Tipo, Fecha, parentWindow());
    dialog.exec();
}

void FormulaProcedures::wproceso(double &Prod, QDate &Fecha)
{
    FormulaPrintDialog dialog(m_db, m_dialogs, *m_source, Prod, Fecha, parentWindow());
    dialog.exec();
}

void FormulaProcedures::wnewts(double &Prod, QDate &Fecha, QString &Opcion)
{
    FormulaTotalsDialog dialog(m_db, *m_source, Prod, Fecha, Opcion, parentWindow());
    dialog.exec();
}
