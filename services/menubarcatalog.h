#pragma once

#include "services/menubarloaders.h"

#include <functional>

// The menu-bar loaders of the application. The catalog builds no bar itself: each area hands in the
// loader of its screens' bar, and a bar whose area is not installed stays empty.
class MenuBarCatalog : public MenuBarLoaders
{
public:
    using Loader = std::function<void(int, MenuBarBuilder &)>;

    void bzel(int mode, MenuBarBuilder &window) override;
    void bexpproc(int mode, MenuBarBuilder &window) override;
    void bexpcarp(int mode, MenuBarBuilder &window) override;

    // An empty loader takes the area's bar away again.
    void setMainMenuLoader(Loader loader) { m_mainMenu = std::move(loader); }
    void setFormulaLoader(Loader loader) { m_formula = std::move(loader); }
    void setDossierLoader(Loader loader) { m_dossier = std::move(loader); }

private:
    static void load(const Loader &loader, int mode, MenuBarBuilder &window);

    Loader m_mainMenu;
    Loader m_formula;
    Loader m_dossier;
};
