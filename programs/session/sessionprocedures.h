#pragma once

#include "programs/session/preparedcommand.h"
#include "services/session.h"

#include <QString>

namespace db {
class Connection;
}
class Dialogs;

// The session procedures over the database: the signed-in user, this computer as the workstation,
// the workstation's branch and the company, and the audit of every option run.
class SessionProcedures : public Session
{
public:
    SessionProcedures(db::Connection &connection, Dialogs &dialogs, int userCode, QString workstation);

    void puspusu(int &UCod, QString &UsuaNom, QString &Puesto, int &SCod, QString &Sucu, QString &Tit) override;
    void pgetsucu(int &SCod) override;
    void pgetnemp(QString &Tit) override;
    void paudit(int &UCod, QString &Texto) override;
    QString xgetversion() override;

    int userCode() const { return m_userCode; }
    QString workstation() const { return m_workstation; }

    // The workstation name of this computer: its host name, cut to the 10 characters a workstation has.
    static QString localWorkstation();
    static QString versionText();

private:
    // Branch code and name of the workstation now; code 0 when it has none or its branch is gone.
    int branch(QString *name);

    db::Connection &m_db;
    Dialogs &m_dialogs;
    int m_userCode;
    QString m_workstation;
    PreparedCommand m_auditInsert;
};
