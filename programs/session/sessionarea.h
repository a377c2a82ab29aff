#pragma once

#include "programs/session/sessionprocedures.h"
#include "programs/session/zeltimer.h"
#include "services/installedprograms.h"
#include "services/programsetup.h"

#include <memory>

struct Services;

// The session area plugged in: the session procedures for the signed-in user at this workstation and
// the delayed-key timers.
class SessionArea final : public InstalledPrograms
{
public:
    explicit SessionArea(const ProgramSetup &setup);
    ~SessionArea() override;

    SessionProcedures &procedures() { return m_session; }

private:
    Services &m_services;
    SessionProcedures m_session;
    QtZeltimerFactory m_timers;
};

std::unique_ptr<SessionArea> installSessionPrograms(const ProgramSetup &setup);
