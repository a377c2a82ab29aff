/*
 * Connects one FormulaProcedures object to the services, the menu bar catalog and the program
 * registry, and disconnects it on destruction. The constructor publishes the object and, if there
 * is a registry, adds three options to it. Each option asks for a product and a date through one
 * shared lambda and then calls the formula procedures. The registered functions hold a plain
 * pointer to those procedures, so they must leave the registry before this object is gone.
 */
#include "programs/formula/formulaarea.h"

#include "components/dialogs.h"
#include "programs/formula/formulamenubar.h"
#include "programs/formula/productdateprompt.h"
#include "services/menubarcatalog.h"
#include "services/programregistry.h"
#include "services/programsetup.h"
#include "services/services.h"

#include <QApplication>

namespace {

const QString NewFormulaOption = QStringLiteral("PALTAFOR");
const QString CopyFormulaOption = QStringLiteral("PCOPIFOR");
const QString PrintFormulaOption = QStringLiteral("PIMPRFOR");

} // namespace

FormulaArea::FormulaArea(const ProgramSetup &setup)
    : m_services(setup.services), m_menuBars(setup.menuBars), m_db(setup.connection), m_dialogs(setup.dialogs),
      m_formula(setup.connection, setup.dialogs)
{
    m_services.formula = &m_formula;
    m_formula.setServices(&m_services);
    m_menuBars.setFormulaLoader(&formulaMenuBar);
    if (ProgramRegistry *registry = m_services.programs)
        registerOptions(*registry);
}

// The options are removed first because their functions point at m_formula, which is destroyed
// right after this body. The services' formula pointer is cleared only while it still points here,
// so one set later by another owner stays.
FormulaArea::~FormulaArea()
{
    if (m_registry)
        for (const QString &name : optionNames())
            m_registry->remove(name);
    m_menuBars.setFormulaLoader({});
    if (m_services.formula == &m_formula)
        m_services.formula = nullptr;
}

QStringList FormulaArea::optionNames()
{
    return {NewFormulaOption, CopyFormulaOption, PrintFormulaOption};
}

void FormulaArea::registerOptions(ProgramRegistry &registry)
{
    m_registry = &registry;
    FormulaPrograms *formula = &m_formula;
    db::Connection *db = &m_db;
    Dialogs *boxes = &m_dialogs;
    PreparedCommand *products = &m_formula.productsStatement();
    // `run` gets the formula's product and start date, and the date the user asked for
    const auto onChosenFormula = [formula, db, boxes,
                                  products](bool inForce, const std::function<void(double &, QDate &, QDate)> &run) {
        ProductDatePrompt prompt(*db, QApplication::activeWindow(), products);
        if (prompt.exec() != QDialog::Accepted)
            return;
        double product = prompt.product();
        QDate date = prompt.date();
        const QDate asked = date;
        // With inForce the typed date gives way to the start of the formula found for it: asked
        // for 15 March with a formula begun on 1 January, `run` gets 1 January as its date and 15
        // March as the date asked.
        if (inForce) {
            QDate start;
            formula->pgetproceso(product, date, start);
            if (!start.isValid()) {
                boxes->error(QStringLiteral("El producto no tiene una fórmula vigente a esa fecha"));
                return;
            }
            date = start;
        }
        run(product, date, asked);
    };
    // Nothing is looked up here, so the typed date goes on unchanged and a product without a
    // formula is accepted.
    registry.add(NewFormulaOption, [=](ProgramRegistry::Arguments &) {
        onChosenFormula(false, [formula](double &product, QDate &date, QDate) { formula->tzproce(product, date); });
    });
    registry.add(CopyFormulaOption, [=](ProgramRegistry::Arguments &) {
        onChosenFormula(true, [formula](double &product, QDate &date, QDate) {
            QString type = QStringLiteral("X");
            formula->wzcopy(product, type, date);
        });
    });
    registry.add(PrintFormulaOption, [=](ProgramRegistry::Arguments &) {
        onChosenFormula(true, [formula](double &product, QDate &date, QDate asked) {
            // The procedure receives the formula's start as its date, so the day the user typed
            // has to travel separately.
            formula->setExplorerDate(asked);
            formula->wproceso(product, date);
            formula->setExplorerDate(std::nullopt);
        });
    });
}

std::unique_ptr<FormulaArea> installFormulaPrograms(const ProgramSetup &setup)
{
    return std::make_unique<FormulaArea>(setup);
}
