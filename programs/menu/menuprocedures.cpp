/*
 * Carries out the main menu's actions on favourites and opens its windows. The two favourites
 * procedures turn a db::Error into an error box, so it does not reach their caller. The windows
 * are local objects run through runModal, which blocks until they close, so what they borrow from
 * this object stays valid meanwhile. The favourites window works on the same FavouriteStore as the
 * direct calls.
 */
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

MenuProcedures::MenuProcedures(db::Connection &connection, Dialogs &dialogs, imagelist *icons, int userCode)
    : m_db(connection), m_dialogs(dialogs), m_icons(icons), m_userCode(userCode), m_favourites(connection)
{
}

void MenuProcedures::ptraefav(int &usuaCod, FavoritosArray &favArr)
{
    // Cleared before reading, so entries beyond the last favourite are empty and old ones do not
    // survive a failed read.
    for (QString &entry : favArr)
        entry.clear();
    try {
        qsizetype i = 0;
        for (const Favourite &f : m_favourites.read(usuaCod)) {
            // The array has a fixed size; favourites that do not fit are dropped without a
            // message.
            if (i >= qsizetype(favArr.size()))
                break;
            favArr[size_t(i++)] = menukeys::favouriteEntry(f.menuCod, f.menuOpt, f.menuOptPrg, f.menuOptNom);
        }
    } catch (const db::Error &e) {
        m_dialogs.error(QStringLiteral("No se pudieron leer los favoritos: %1").arg(e.message()));
    }
}

void MenuProcedures::paddfavo(int &menuCod, int &menuOpt, int &usuaCod, int tag)
{
    try {
        db::Transaction work(m_db);
        const qint64 changed = m_favourites.setTag(usuaCod, menuCod, menuOpt, tag);
        // Committed before any message, so the change does not wait for the user to close the box.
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
    // Queued before exec(), which blocks; the hook runs once the dialog's own event loop is
    // turning. A window that is not a QDialog is not shown and gives 0.
    if (m_hook)
        QTimer::singleShot(0, &window, [this, &window] { m_hook(&window); });
    return dialog ? dialog->exec() : 0;
}

void MenuProcedures::wfavorit()
{
    FavouritesWindow window(m_db, m_dialogs, m_icons, m_userCode, m_parent ? m_parent : QApplication::activeWindow(),
                            &m_favourites);
    runModal(window);
}

void MenuProcedures::tmenus3(int &menuCod)
{
    if (m_userCode != 1) {
        m_dialogs.error(QStringLiteral("Solo el supervisor puede modificar los menúes."));
        return;
    }
    MenuMaintenanceWindow window(m_db, m_dialogs, m_icons, menuCod, m_parent ? m_parent : QApplication::activeWindow(),
                                 m_rightsAudit);
    runModal(window);
}

void MenuProcedures::about()
{
    AboutWindow window(m_databaseText, m_parent ? m_parent : QApplication::activeWindow());
    runModal(window);
}
