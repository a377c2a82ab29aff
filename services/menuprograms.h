#pragma once

#include <QString>

#include <array>

// The programs of the application that the main menu calls: favourites, menu maintenance,
// the favourites window and the about window. Arguments marked "by reference" may come back
// changed and the screen copies them back, as with every call of another program.
//
// The permissions screen is not part of this interface: the main menu runs it by name through
// the program registry (WVzel2ProgramName), like any option module.

// The favourites entries handed to ptraefav: 100 texts of 45 characters (layout in
// services/menukeys.h). Entries from the first on hold the favourites; the first empty one ends them.
using FavoritosArray = std::array<QString, 100>;

// MenuTag value that makes an option one of the user's favourites; 0 removes it.
inline constexpr int FavouriteTagOn = 500;
inline constexpr int FavouriteTagOff = 0;

// Registry name of the menu and permissions administration screen.
inline constexpr char WVzel2ProgramName[] = "WVZEL2";

class MenuPrograms
{
public:
    virtual ~MenuPrograms() = default;

    // Fills favArr from its first entry on with the user's favourites; the rest stay empty.
    virtual void ptraefav(int &usuaCod, FavoritosArray &favArr) = 0;

    // tag 500: the option (menuCod, menuOpt) becomes one of the user's favourites; 0: it stops being one.
    virtual void paddfavo(int &menuCod, int &menuOpt, int &usuaCod, int tag) = 0;

    // Opens the favourites window, where the user's favourites may change; returns when it closes.
    virtual void wfavorit() = 0;

    // Opens the maintenance of menu menuCod; returns when the user closes it.
    virtual void tmenus3(int &menuCod) = 0;

    // Shows the application's about window; returns when it closes.
    virtual void about() = 0;
};
