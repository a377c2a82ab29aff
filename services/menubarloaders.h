#pragma once

#include "services/menubarbuilder.h"

// The menu-bar loaders of the screens; each is called with 1 and the screen window.
class MenuBarLoaders
{
public:
    virtual ~MenuBarLoaders() = default;

    // Main menu and permissions screen.
    virtual void bzel(int mode, MenuBarBuilder &window) = 0;
    // Formula explorer.
    virtual void bexpproc(int mode, MenuBarBuilder &window) = 0;
    // Dossier explorer.
    virtual void bexpcarp(int mode, MenuBarBuilder &window) = 0;
};

// Which loader a screen uses, kept as data in the screen's constants.
using MenuBarLoader = void (MenuBarLoaders::*)(int, MenuBarBuilder &);
