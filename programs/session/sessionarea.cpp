/*
 * Builds the session procedures and the timer factory from one setup and lends their addresses to
 * the shared Services for as long as the area lives.
 */
#include "programs/session/sessionarea.h"

#include "services/programsetup.h"
#include "services/services.h"

SessionArea::SessionArea(const ProgramSetup &setup)
    : m_services(setup.services), m_session(setup.connection, setup.dialogs, setup.userCode, setup.workstation)
{
    m_services.session = &m_session;
    m_services.timers = &m_timers;
}

SessionArea::~SessionArea()
{
    // A pointer that has since been replaced is left alone.
    if (m_services.session == &m_session)
        m_services.session = nullptr;
    if (m_services.timers == &m_timers)
        m_services.timers = nullptr;
}

std::unique_ptr<SessionArea> installSessionPrograms(const ProgramSetup &setup)
{
    return std::make_unique<SessionArea>(setup);
}
