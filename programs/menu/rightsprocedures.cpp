/*
 * Gives and takes rights, each change in one transaction together with its audit row. Both
 * procedures ask allowed() before touching the database, and both end a db::Error in an error box.
 * The commit is the last step, so a return or an exception before it leaves the change
 * uncommitted. The prepared commands belong to the object and serve every call.
 */
#include "programs/menu/rightsprocedures.h"

#include "components/dialogs.h"
#include "db/command.h"
#include "db/error.h"
#include "db/transaction.h"
#include "programs/session/users.h"
#include "services/session.h"

namespace {

// Another workstation inserted the same right between our check and our insert: PostgreSQL's
// unique violation, SQL Server's duplicate key (2627 on the key, 2601 on a unique index).
bool isDuplicateKey(const db::Error &error)
{
    return error.sqlState() == QLatin1String("23505") || error.nativeCode() == 2627 || error.nativeCode() == 2601;
}

// SQLite says only "constraint" (19), for a duplicate key and for a refusing trigger alike.
bool isConstraint(const db::Error &error)
{
    // SQLite keeps the primary code in the low byte of its extended codes: 2067, a unique
    // violation, is 8 * 256 + 19. The general-error states are required as well, because another
    // database's number could end in the same byte.
    const QString state = error.sqlState();
    return (state == QLatin1String("HY000") || state == QLatin1String("S1000")) && error.nativeCode() > 0 &&
           (error.nativeCode() & 0xff) == 19;
}

} // namespace

RightsProcedures::RightsProcedures(db::Connection &connection, Dialogs &dialogs, int signedInUser,
                                   QString workstation)
    : m_db(connection), m_dialogs(dialogs), m_user(signedInUser), m_userState(connection, users::activeStateSql()),
      m_optionCount(connection, QStringLiteral("SELECT COUNT(*) FROM [OPCION] WHERE [MenuCod] = ? AND [MenuOpt] = ?")),
      m_rightCount(connection, QStringLiteral("SELECT COUNT(*) FROM [RIGHTS] WHERE [UsuaCod] = ? AND [MenuCod] = ? "
                                              "AND [MenuOpt] = ?")),
      m_grant(connection, QStringLiteral("INSERT INTO [RIGHTS] ([UsuaCod], [MenuCod], [MenuOpt], [MenuTag]) "
                                         "VALUES (?, ?, ?, 0)")),
      m_withdraw(connection,
                 QStringLiteral("DELETE FROM [RIGHTS] WHERE [UsuaCod] = ? AND [MenuCod] = ? AND [MenuOpt] = ?")),
      m_audit(connection, signedInUser, std::move(workstation))
{
}

QString RightsProcedures::supervisorOnlyText()
{
    return QStringLiteral("Solo el supervisor puede otorgar o quitar permisos.");
}

bool RightsProcedures::allowed()
{
    if (m_user == SupervisorCode)
        return true;
    m_dialogs.error(supervisorOnlyText());
    return false;
}

void RightsProcedures::pnwright(int &menuCod, int &menuOpt, int &usuaCod)
{
    if (!allowed())
        return;
    // Copies of the reference arguments, so the checks, the insert and the audit row all use the
    // same values.
    const int menu = menuCod, opt = menuOpt, user = usuaCod;
    try {
        db::Transaction work(m_db);
        const bool active = users::isActive(m_userState.get(), user);
        if (!active) {
            m_dialogs.error(
                QStringLiteral("El usuario %1 no existe o fue dado de baja; no se otorgó el permiso.").arg(user));
            return;
        }
        const qlonglong options = m_optionCount->scalar({menu, opt}).toLongLong();
        if (options == 0) {
            m_dialogs.error(
                QStringLiteral("La opción %1 del menú %2 no existe; no se otorgó el permiso.").arg(opt).arg(menu));
            return;
        }
        const qlonglong held = m_rightCount->scalar({user, menu, opt}).toLongLong();
        // A right already held skips both the insert and the audit row, and the call still ends as
        // a success.
        if (held == 0) {
            try {
                m_grant->execute({user, menu, opt});
            } catch (const db::Error &e) {
                // the right is held, which is what was asked; nothing of ours is left to keep
                if (isDuplicateKey(e))
                    return;
                if (isConstraint(e)) {
                    // Code 19 does not tell a duplicate from another refusal, so the attempt is
                    // undone and the right counted again. Above zero it is already held and the
                    // call ends quietly; at zero the error goes on to the outer handler.
                    work.rollback();
                    if (m_rightCount->scalar({user, menu, opt}).toLongLong() > 0)
                        return;
                }
                throw;
            }
            // Before the commit, so an audit row that cannot be written keeps the grant from being
            // committed.
            m_audit.record(RightsAudit::Change::Granted, menu, opt, user);
        }
        work.commit();
    } catch (const db::Error &e) {
        // a busy database says so, never "no such user"
        m_dialogs.error(QStringLiteral("No se pudo otorgar el permiso: %1").arg(users::problemText(e)));
    }
}

void RightsProcedures::pdlright(int &menuCod, int &menuOpt, int &usuaCod)
{
    if (!allowed())
        return;
    try {
        db::Transaction work(m_db);
        // The number of deleted rows decides: with none there was no right to take, and no
        // withdrawal is recorded.
        if (m_withdraw->execute({usuaCod, menuCod, menuOpt}) > 0)
            m_audit.record(RightsAudit::Change::Withdrawn, menuCod, menuOpt, usuaCod);
        work.commit();
    } catch (const db::Error &e) {
        m_dialogs.error(QStringLiteral("No se pudo quitar el permiso: %1").arg(users::problemText(e)));
    }
}
