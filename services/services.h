#pragma once

class Session;
class MenuBarLoaders;
class ZeltimerFactory;
class ProgramRegistry;

// Everything the screens reach outside themselves, one member per area. The application fills it
// with the real programs; tests fill it with recording fakes.
struct Services
{
    Session *session = nullptr;
    MenuBarLoaders *menuBars = nullptr;
    ZeltimerFactory *timers = nullptr;
    ProgramRegistry *programs = nullptr;
    // Screen areas add their interfaces below, one line each.
    class DossierPrograms *dossier = nullptr;
    class MenuPrograms *menu = nullptr;
    class FormulaPrograms *formula = nullptr;
    class RightsPrograms *rights = nullptr;
};
