#include "programs/menu/menuprocedures.h"

#include "programs/menu/aboutwindow.h"
#include "programs/menu/favouriteswindow.h"
#include "programs/menu/menumaintenancewindow.h"
#include "components/dialogs.h"
#include "db/command.h"
#include "db/error.h"
#include "db/transaction.h"
#include "services/menukeys.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

enum FavouriteColumn { FavouriteMenuCod, FavouriteMenuOpt, FavouriteMenuOptPrg, FavouriteMenuOptNom };
const QString FavouritesSql = QStringLiteral("SELECT T1.[MenuCod], T1.[MenuOpt], T2.[MenuOptPrg], T2.[MenuOptNom] "
                                             "FROM ([RIGHTS] T1 INNER JOIN [OPCION] T2 ON T2.[MenuCod] = T1.[MenuCod] "
                                             "AND T2.[MenuOpt] = T1.[MenuOpt]) WHERE T1.[UsuaCod] = ? AND "
                                             "T1.[MenuTag] > 0 ORDER BY T1.[MenuCod], T1.[MenuOpt]");

} // namespace

MenuProcedures::MenuProcedures(db::Connection &connection, Dialogs &dialogs, imagelist *icons, int userCode)
    : m_db(connection), m_dialogs(dialogs), m_icons(icons), m_userCode(userCode)
{
}

void MenuProcedures::ptraefav(int &usuaCod, FavoritosArray &favArr)
{
    for (QString &entry : favArr)
        entry.clear();
    try {
        const auto rows = db::Command(m_db, FavouritesSql).rows({usuaCod});
        qsizetype i = 0;
        for (const QVariantList &row : rows) {
            if (i >= qsizetype(favArr.size()))
                break;
            favArr[size_t(i++)] = menukeys::favouriteEntry(
                row.at(FavouriteMenuCod).toInt(), row.at(FavouriteMenuOpt).toInt(),
                row.at(FavouriteMenuOptPrg).toString(), row.at(FavouriteMenuOptNom).toString());
        }
    } catch (const db::Error &e) {
        m_dialogs.error(QStringLiteral("No se pudieron leer los favoritos: %1").arg(e.message()));
    }
}

void MenuProcedures::paddfavo(int &menuCod, int &menuOpt, int &usuaCod, int tag)
{
    try {
        db::Transaction work(m_db);
        const qint64 changed = db::Command::exec(
            m_db,
            QStringLiteral("UPDATE [RIGHTS] SET [MenuTag] = ? WHERE [UsuaCod] = ? AND [MenuCod] = ? AND [MenuOpt] = ?"),
            {tag > 0 ? tag : 0, usuaCod, menuCod, menuOpt});
        work.commit();
        // a favourite is a mark on a right: without the right there is nothing to mark
        if (changed == 0 && tag > 0)
            m_dialogs.error(QStringLiteral("El usuario no tiene permiso para esa opción; no se agregó a Favoritos."));
    } catch (const db::Error &e) {
        m_dialogs.error(QStringLiteral("No se pudo cambiar el favorito: %1").arg(e.message()));
    }
}

int MenuProcedures::runModal(QWidget &window)
{
    auto *dialog = qobject_cast<QDialog *>(&window);
    if (m_hook)
        QTimer::singleShot(0, &window, [this, &window] { m_hook(&window); });
    return dialog ? dialog->exec() : 0;
}

void MenuProcedures::wfavorit()
{
    FavouritesWindow window(m_db, m_dialogs, m_icons, m_userCode, m_parent ? m_parent : QApplication::activeWindow());
    runModal(window);
}

void MenuProcedures::tmenus3(int &menuCod)
{
    if (m_userCode != 1) {
        m_dialogs.error(QStringLiteral("Solo el supervisor puede modificar los menúes."));
        return;
    }
    MenuMaintenanceWindow window(m_db, m_dialogs, m_icons, menuCod, m_parent ? m_parent : QApplication::activeWindow());
    runModal(window);
}

void MenuProcedures::about()
{
    AboutWindow window(m_databaseText, m_parent ? m_parent : QApplication::activeWindow());
    runModal(window);
}
