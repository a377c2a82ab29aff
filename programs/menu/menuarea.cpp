/*
 * Ties the menu and rights programs to the application's services for as long as a MenuArea lives:
 * the constructor registers them and the bar loader, the destructor withdraws them.
 */
#include "programs/menu/menuarea.h"

#include "programs/menu/mainmenubar.h"
#include "services/menubarcatalog.h"
#include "services/programsetup.h"
#include "services/services.h"

MenuArea::MenuArea(const ProgramSetup &setup)
    : m_services(setup.services), m_menuBars(setup.menuBars),
      m_menu(setup.connection, setup.dialogs, setup.icons, setup.userCode),
      m_rights(setup.connection, setup.dialogs, setup.userCode, setup.workstation)
{
    m_menu.setDatabaseDescription(setup.databaseText);
    m_menu.setRightsAudit(&m_rights.audit());
    m_services.menu = &m_menu;
    m_services.rights = &m_rights;
    m_menuBars.setMainMenuLoader(&mainMenuBar);
}

MenuArea::~MenuArea()
{
    m_menuBars.setMainMenuLoader({});
    // Cleared only if it still points here, so a program registered since by someone else is left
    // in place.
    if (m_services.menu == &m_menu)
        m_services.menu = nullptr;
    if (m_services.rights == &m_rights)
        m_services.rights = nullptr;
}

std::unique_ptr<MenuArea> installMenuPrograms(const ProgramSetup &setup)
{
    return std::make_unique<MenuArea>(setup);
}
