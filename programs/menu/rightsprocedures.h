#pragma once

#include "programs/menu/rightsaudit.h"
#include "programs/session/preparedcommand.h"
#include "services/rights.h"

#include <QString>

namespace db {
class Connection;
}
class Dialogs;

// The rights procedures over the database. They serve only the supervisor (user code 1) who signed
// in: anybody else is refused with an error, whoever calls them. Every change they make is written
// to the audit of rights in its own transaction; a right already held, or not held, changes nothing
// and writes nothing.
class RightsProcedures : public RightsPrograms
{
public:
    RightsProcedures(db::Connection &connection, Dialogs &dialogs, int signedInUser, QString workstation = {});

    // Gives an active user the right to an existing option; a right already held stays one row.
    void pnwright(int &menuCod, int &menuOpt, int &usuaCod) override;
    // Takes the right away; a right the user does not hold is no error.
    void pdlright(int &menuCod, int &menuOpt, int &usuaCod) override;

    static QString supervisorOnlyText();
    RightsAudit &audit() { return m_audit; }

private:
    bool allowed();

    db::Connection &m_db;
    Dialogs &m_dialogs;
    int m_user;
    PreparedCommand m_userState;
    PreparedCommand m_optionCount;
    PreparedCommand m_rightCount;
    PreparedCommand m_grant;
    PreparedCommand m_withdraw;
    RightsAudit m_audit;
};
