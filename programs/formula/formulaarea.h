#pragma once

#include "programs/formula/formulaprocedures.h"
#include "services/installedprograms.h"
#include "services/programsetup.h"

#include <QStringList>
#include <memory>

class MenuBarCatalog;
class ProgramRegistry;
struct Services;

// The formula area plugged in: the formula programs, the formula explorer's bar and the production
// menu's own options (a new or changed formula, a copy or a print, on a product and date the user
// chooses), registered by their module names.
class FormulaArea final : public InstalledPrograms
{
public:
    explicit FormulaArea(const ProgramSetup &setup);
    ~FormulaArea() override;

    FormulaProcedures &procedures() { return m_formula; }

    // Module names of the options registered in the program registry.
    static QStringList optionNames();

private:
    void registerOptions(ProgramRegistry &registry);

    Services &m_services;
    MenuBarCatalog &m_menuBars;
    db::Connection &m_db;
    Dialogs &m_dialogs;
    FormulaProcedures m_formula;
    ProgramRegistry *m_registry = nullptr;
};

std::unique_ptr<FormulaArea> installFormulaPrograms(const ProgramSetup &setup);
