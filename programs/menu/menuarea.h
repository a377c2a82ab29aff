#pragma once

#include "programs/menu/menuprocedures.h"
#include "programs/menu/rightsprocedures.h"
#include "services/installedprograms.h"
#include "services/programsetup.h"

#include <memory>

class MenuBarCatalog;
struct Services;

// The menu area plugged in: the main menu's programs (favourites, menu maintenance, the favourites
// and about windows), the rights procedures and the bar of the main menu and permissions screen.
class MenuArea final : public InstalledPrograms
{
public:
    explicit MenuArea(const ProgramSetup &setup);
    ~MenuArea() override;

    MenuProcedures &procedures() { return m_menu; }
    RightsProcedures &rights() { return m_rights; }

private:
    Services &m_services;
    MenuBarCatalog &m_menuBars;
    MenuProcedures m_menu;
    RightsProcedures m_rights;
};

std::unique_ptr<MenuArea> installMenuPrograms(const ProgramSetup &setup);
