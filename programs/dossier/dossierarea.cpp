/*
 * Publishes the area's dossier service and menu bar loader through the shared setup objects while
 * a DossierArea lives, and withdraws both on destruction.
 */
#include "programs/dossier/dossierarea.h"

#include "programs/dossier/dossiermenubar.h"
#include "services/menubarcatalog.h"
#include "services/programsetup.h"
#include "services/services.h"

DossierArea::DossierArea(const ProgramSetup &setup)
    : m_services(setup.services), m_menuBars(setup.menuBars), m_dossier(setup.connection, setup.dialogs)
{
    m_services.dossier = &m_dossier;
    m_menuBars.setDossierLoader(&dossierMenuBar);
}

DossierArea::~DossierArea()
{
    m_menuBars.setDossierLoader({});
    // Cleared only while it still points here, so a service registered later by another owner
    // stays.
    if (m_services.dossier == &m_dossier)
        m_services.dossier = nullptr;
}

std::unique_ptr<DossierArea> installDossierPrograms(const ProgramSetup &setup)
{
    return std::make_unique<DossierArea>(setup);
}
