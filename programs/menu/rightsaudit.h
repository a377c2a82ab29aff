#pragma once

#include "programs/session/preparedcommand.h"

#include <QString>

namespace db {
class Connection;
}

// The audit trail of rights (AUDPER): one row for every grant and every withdrawal, written by
// whoever changes RIGHTS inside the transaction that changes it, so a change is never kept without
// its row nor a row without its change. Throws db::Error like the change itself.
class RightsAudit
{
public:
    enum class Change { Granted, Withdrawn };

    RightsAudit(db::Connection &connection, int signedInUser, QString workstation);

    void record(Change change, int menuCod, int menuOpt, int usuaCod);

    // How AuPeAcc spells the change: "O" granted (otorgado), "Q" withdrawn (quitado).
    static QString actionCode(Change change);

private:
    int m_user;
    QString m_workstation;
    PreparedCommand m_branch;
    PreparedCommand m_insert;
};
