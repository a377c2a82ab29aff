#pragma once

#include "programs/dossier/dossierservice.h"
#include "services/installedprograms.h"
#include "services/programsetup.h"

#include <memory>

class MenuBarCatalog;
struct Services;

// The dossier area plugged in: the tree-building procedures and viewers, and the dossier explorer's bar.
class DossierArea final : public InstalledPrograms
{
public:
    explicit DossierArea(const ProgramSetup &setup);
    ~DossierArea() override;

    DossierService &service() { return m_dossier; }

private:
    Services &m_services;
    MenuBarCatalog &m_menuBars;
    DossierService m_dossier;
};

std::unique_ptr<DossierArea> installDossierPrograms(const ProgramSetup &setup);
