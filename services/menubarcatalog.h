#pragma once

#include "services/menubarloaders.h"

#include <functional>

// The menu-bar loaders of the application. The main menu's bar is built here; the explorers' bars
// are handed in by their areas (left empty until they are).
class AppMenuBars : public MenuBarLoaders
{
public:
    using Loader = std::function<void(int, MenuBarBuilder &)>;

    void bzel(int mode, MenuBarBuilder &window) override;
    void bexpproc(int mode, MenuBarBuilder &window) override;
    void bexpcarp(int mode, MenuBarBuilder &window) override;

    void setFormulaLoader(Loader loader) { m_formula = std::move(loader); }
    void setDossierLoader(Loader loader) { m_dossier = std::move(loader); }

private:
    Loader m_formula;
    Loader m_dossier;
};
