#pragma once

#include <QString>

// What a menu-bar loader fills: the menu bar of one screen window. The screen implements it over its
// own menu bar, so the loaders need no widgets; choosing a command hands `command` to the screen's
// command dispatcher.
class MenuBarBuilder
{
public:
    virtual ~MenuBarBuilder() = default;

    // Empties the menu bar.
    virtual void clearMenuBar() = 0;
    // Starts a new drop-down menu; the commands added next go into it.
    virtual void addMenu(const QString &title) = 0;
    // Adds a command to the current menu (to a first "&Archivo" menu when none was started).
    // `shortcut` is a key sequence text such as "Ctrl+R", or empty.
    virtual void addCommand(const QString &text, const QString &command, const QString &shortcut = QString()) = 0;
    virtual void addSeparator() = 0;
    // Program name of the window being filled ("Wvzel", "WExpProc", ...).
    virtual QString menuBarOwner() const = 0;
};
