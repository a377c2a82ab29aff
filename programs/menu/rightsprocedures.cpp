#include "programs/menu/rightsprocedures.h"

#include "components/dialogs.h"
#include "db/command.h"
#include "db/error.h"
#include "db/transaction.h"
#include "programs/session/users.h"
#include "services/session.h"

RightsProcedures::RightsProcedures(db::Connection &connection, Dialogs &dialogs, int signedInUser)
    : m_db(connection), m_dialogs(dialogs), m_user(signedInUser)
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
    const int menu = menuCod, opt = menuOpt, user = usuaCod;
    try {
        db::Transaction work(m_db);
        const bool active = users::isActive(m_db, user);
        if (!active) {
            m_dialogs.error(
                QStringLiteral("El usuario %1 no existe o fue dado de baja; no se otorgó el permiso.").arg(user));
            return;
        }
        const qlonglong options = db::Command::value(m_db,
                                                     QStringLiteral("SELECT COUNT(*) FROM [OPCION] WHERE [MenuCod] = ? "
                                                                    "AND [MenuOpt] = ?"),
                                                     {menu, opt})
                                      .toLongLong();
        if (options == 0) {
            m_dialogs.error(
                QStringLiteral("La opción %1 del menú %2 no existe; no se otorgó el permiso.").arg(opt).arg(menu));
            return;
        }
        const qlonglong held = db::Command::value(m_db,
                                                  QStringLiteral("SELECT COUNT(*) FROM [RIGHTS] WHERE [UsuaCod] = ? "
                                                                 "AND [MenuCod] = ? AND [MenuOpt] = ?"),
                                                  {user, menu, opt})
                                   .toLongLong();
        if (held == 0)
            db::Command::exec(m_db,
                              QStringLiteral("INSERT INTO [RIGHTS] ([UsuaCod], [MenuCod], [MenuOpt], [MenuTag]) "
                                             "VALUES (?, ?, ?, 0)"),
                              {user, menu, opt});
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
        db::Command::exec(
            m_db, QStringLiteral("DELETE FROM [RIGHTS] WHERE [UsuaCod] = ? AND [MenuCod] = ? AND [MenuOpt] = ?"),
            {usuaCod, menuCod, menuOpt});
        work.commit();
    } catch (const db::Error &e) {
        m_dialogs.error(QStringLiteral("No se pudo quitar el permiso: %1").arg(users::problemText(e)));
    }
}
