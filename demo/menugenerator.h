#pragma once

#include <QList>
#include <QString>

namespace db {
class Connection;
}
class Generator;

// Generated menus of any size, for benchmarks and for trying the main menu on a large company:
// sub-menus spread over the levels (each level larger than the one above it), work options spread
// evenly over every menu after its sub-menus, and one user holding every option.
struct MenuShape
{
    int subMenus = 500;
    int options = 20000; // work options, besides the sub-menus
    int levels = 5;      // levels of sub-menus below the main menu
    int usuaCod = 1;     // the user who holds every right
};

struct GeneratedMenu
{
    QList<int> subMenusPerLevel; // sub-menus of each level, the main menu's own first
    int menus = 0;               // menus including the main menu
    int options = 0;             // OPCION rows written
    int rights = 0;              // RIGHTS rows written
};

// How the sub-menus fall on the levels (1:2:...:levels, the rest on the deepest levels).
QList<int> subMenusPerLevel(const MenuShape &shape);

// Replaces the menu of the database (OPCION and the rights of every user) by a generated one, in
// one transaction. The menu tables must exist. Throws db::Error (nothing changed) on failure.
GeneratedMenu generateMenu(db::Connection &connection, const MenuShape &shape);

// The generator step "menu", sized by GeneratorSizes::menus, optionsPerMenu and depth.
void addMenuStep(Generator &generator);
