#include "programs/formula/formulaprocedures.h"

#include "services/menubarcatalog.h"
#include "programs/formula/formuladbsource.h"
#include "programs/formula/formulacopydialog.h"
#include "programs/formula/formulaeditor.h"
#include "programs/formula/formulahourseditor.h"
#include "programs/formula/formulaprintdialog.h"
#include "programs/formula/formulatotalsdialog.h"
#include "programs/formula/formulaexplosion.h"
#include "programs/formula/optionprompts.h"
#include "components/dialogs.h"
#include "components/treerowtable.h"
#include "services/menubarbuilder.h"
#include "services/programregistry.h"
#include "services/services.h"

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

std::unique_ptr<FormulaPrograms> makeFormulaPrograms(db::Connection &connection, Dialogs &dialogs)
{
    return std::make_unique<FormulaProcedures>(connection, dialogs);
}

std::unique_ptr<FormulaPrograms> plugFormulaPrograms(db::Connection &connection, Dialogs &dialogs, Services &services,
                                                     AppMenuBars &menuBars)
{
    std::unique_ptr<FormulaPrograms> programs = makeFormulaPrograms(connection, dialogs);
    services.formula = programs.get();
    menuBars.setFormulaLoader(&formulaMenuBar);
    if (ProgramRegistry *registry = services.programs) {
        FormulaPrograms *formula = programs.get();
        db::Connection *db = &connection;
        Dialogs *boxes = &dialogs;
        // The production menu's own options on a product and date the user chooses: a new or changed
        // formula on that date, or a copy or print of the formula in force then.
        const auto onChosenFormula = [formula, db, boxes](bool inForce, const std::function<void(double &, QDate &)> &run) {
            ProductDatePrompt prompt(*db, QApplication::activeWindow());
            if (prompt.exec() != QDialog::Accepted)
                return;
            double prod = prompt.product();
            QDate date = prompt.date();
            if (inForce) {
                QDate start;
                formula->pgetproceso(prod, date, start);
                if (!start.isValid()) {
                    boxes->error(QStringLiteral("El producto no tiene una fórmula vigente a esa fecha"));
                    return;
                }
                date = start;
            }
            run(prod, date);
        };
        registry->add(QStringLiteral("PALTAFOR"), [=](ProgramRegistry::Arguments &) {
            onChosenFormula(false, [formula](double &prod, QDate &date) { formula->tzproce(prod, date); });
        });
        registry->add(QStringLiteral("PCOPIFOR"), [=](ProgramRegistry::Arguments &) {
            onChosenFormula(true, [formula](double &prod, QDate &date) {
                QString type = QStringLiteral("X");
                formula->wzcopy(prod, type, date);
            });
        });
        registry->add(QStringLiteral("PIMPRFOR"), [=](ProgramRegistry::Arguments &) {
            onChosenFormula(true, [formula](double &prod, QDate &date) { formula->wproceso(prod, date); });
        });
    }
    return programs;
}

void formulaMenuBar(int, MenuBarBuilder &window)
{
    window.clearMenuBar();
    window.addMenu(QStringLiteral("&Fórmula"));
    window.addCommand(QStringLiteral("&Agregar fórmula..."), QStringLiteral("Id_agregar"), QStringLiteral("Ctrl+N"));
    window.addCommand(QStringLiteral("&Modificar fórmula..."), QStringLiteral("Id_modificar"), QStringLiteral("Ctrl+M"));
    window.addCommand(QStringLiteral("&Copiar a otra fecha..."), QStringLiteral("Id_copiar"));
    window.addCommand(QStringLiteral("&Horas de mano de obra..."), QStringLiteral("Id_horas"));
    window.addSeparator();
    window.addCommand(QStringLiteral("&Imprimir..."), QStringLiteral("Id_imprimir"), QStringLiteral("Ctrl+P"));
    window.addCommand(QStringLiteral("&Totales de materias primas (TS)..."), QStringLiteral("Id_ts"));
    window.addSeparator();
    window.addCommand(QStringLiteral("&Salir"), QStringLiteral("Exit"));
    window.addMenu(QStringLiteral("&Ver"));
    window.addCommand(QStringLiteral("&Actualizar"), QStringLiteral("Refresh"));
    window.addCommand(QStringLiteral("&Identificación del panel"), QStringLiteral("Panel Id On/Off"));
    window.addCommand(QStringLiteral("&Barra de estado"), QStringLiteral("Status Bar"));
    window.addMenu(QStringLiteral("A&yuda"));
    window.addCommand(QStringLiteral("&Ayuda del explorador"), QStringLiteral("Help"));
    window.addCommand(QStringLiteral("Í&ndice de la ayuda"), QStringLiteral("Help Index"));
}
