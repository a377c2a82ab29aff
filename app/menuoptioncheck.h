#pragma once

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

private:
    int m_menuCod;
    QSet<QString> m_knownIcons;
};
