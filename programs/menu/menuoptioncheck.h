#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// One option of a menu as the maintenance window edits it.
struct MenuOptionRow
{
    int menuOpt = 0;
    QString menuOptPrg;
    QString menuOptNom;
    QString menuOptHlp;
    QString menuOptIco;
};

// Checks the options of one menu before they are written; every message is for the user, in Spanish.
class MenuOptionCheck
{
public:
    // knownIcons empty: icon keys are checked for their form only.
    explicit MenuOptionCheck(int menuCod, QSet<QString> knownIcons = {});

    // Empty when the row is acceptable on its own.
    QString rowProblem(const MenuOptionRow &row) const;
    // First problem of the whole menu (rows, then repeated option numbers); empty when it may be saved.
    QString menuProblem(const QList<MenuOptionRow> &rows) const;

    // Child menu of a sub-menu or task-menu program ("M12" -> 12), 0 for a work option.
    static int childMenu(const QString &menuOptPrg);
    // The child menu as the menu trees read it from a stored program ("M12X" -> 12), 0 for none.
    static int childMenuAsRead(const QString &menuOptPrg);

    // Sub-menus and task menus of the other menus: menu code -> the menus its options open.
    using MenuLinks = QHash<int, QList<int>>;
    // Empty unless a sub-menu of the rows leads back to this menu through the other menus
    // (M2 -> M3 -> M2), which would make the menu trees endless.
    QString loopProblem(const QList<MenuOptionRow> &rows, const MenuLinks &otherMenus) const;

private:
    int m_menuCod;
    QSet<QString> m_knownIcons;
};
