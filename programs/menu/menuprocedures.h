#pragma once

#include "programs/menu/favouritestore.h"
#include "services/menuprograms.h"

#include <QString>
#include <functional>

namespace db {
class Connection;
}
class Dialogs;
class RightsAudit;
class imagelist;
class QWidget;

// The main menu's programs over the database: favourites kept in RIGHTS.MenuTag, the favourites
// window, the maintenance of a menu's options and the about window.
class MenuProcedures : public MenuPrograms
{
public:
    MenuProcedures(db::Connection &connection, Dialogs &dialogs, imagelist *icons, int userCode);

    void ptraefav(int &usuaCod, FavoritosArray &favArr) override;
    void paddfavo(int &menuCod, int &menuOpt, int &usuaCod, int tag) override;
    void wfavorit() override;
    void tmenus3(int &menuCod) override;
    void about() override;

    // Windows open modally over this one (the active window when not set).
    void setParentWidget(QWidget *parent) { m_parent = parent; }
    // Where the menu maintenance records the rights it gives and takes.
    void setRightsAudit(RightsAudit *audit) { m_rightsAudit = audit; }
    // Shown in the about window.
    void setDatabaseDescription(const QString &text) { m_databaseText = text; }
    // Tests answer the windows programmatically: called with the window once it is shown.
    void setWindowHook(std::function<void(QWidget *)> hook) { m_hook = std::move(hook); }

private:
    int runModal(QWidget &window);

    db::Connection &m_db;
    Dialogs &m_dialogs;
    imagelist *m_icons;
    int m_userCode;
    QWidget *m_parent = nullptr;
    RightsAudit *m_rightsAudit = nullptr;
    QString m_databaseText;
    std::function<void(QWidget *)> m_hook;
    FavouriteStore m_favourites;
};
