/*
 * Passes each screen's bar request, with mode and window unchanged, to the loader set for its
 * area.
 */
#include "services/menubarcatalog.h"

void MenuBarCatalog::load(const Loader &loader, int mode, MenuBarBuilder &window)
{
    // An empty std::function throws when called.
    if (loader)
        loader(mode, window);
}

void MenuBarCatalog::bzel(int mode, MenuBarBuilder &window)
{
    load(m_mainMenu, mode, window);
}

void MenuBarCatalog::bexpproc(int mode, MenuBarBuilder &window)
{
    load(m_formula, mode, window);
}

void MenuBarCatalog::bexpcarp(int mode, MenuBarBuilder &window)
{
    load(m_dossier, mode, window);
}
