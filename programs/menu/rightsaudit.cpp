/*
 * Writes one AUDPER row per change of a right, looking the branch up anew each time and leaving
 * the transaction and any db::Error to the caller.
 */
#include "programs/menu/rightsaudit.h"

#include "db/command.h"

#include <QDateTime>

// The name is trimmed before it is cut to ten characters, so leading blanks use up none of them;
// the same text serves the branch lookup and the audit row.
RightsAudit::RightsAudit(db::Connection &connection, int signedInUser, QString workstation)
    : m_user(signedInUser), m_workstation(std::move(workstation).trimmed().left(10)),
      m_branch(connection, QStringLiteral("SELECT [SucuCod] FROM [PUESTO] WHERE [PuesNom] = ?")),
      m_insert(connection, QStringLiteral("INSERT INTO [AUDPER] ([AuPeFec], [AuPeUsu], [PuesNom], [SucuCod], "
                                          "[MenuCod], [MenuOpt], [UsuaCod], [AuPeAcc]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"))
{
}

QString RightsAudit::actionCode(Change change)
{
    return change == Change::Granted ? QStringLiteral("O") : QStringLiteral("Q");
}

void RightsAudit::record(Change change, int menuCod, int menuOpt, int usuaCod)
{
    // a workstation without a branch is written as branch 0, as the option audit does
    const int branch = m_branch->scalar({m_workstation}).toInt();
    m_insert->execute({QDateTime::currentDateTime(), m_user, m_workstation, branch, menuCod, menuOpt, usuaCod,
                       actionCode(change)});
}
