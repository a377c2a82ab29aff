/*
 * Keeps favourites as a mark on the user's rights and reads them back with one query. read() uses
 * the same rows twice: first to learn which menus the user can reach from the main menu, then to
 * pick the marked rights inside those menus.
 */
#include "programs/menu/favouritestore.h"

#include "db/command.h"
#include "programs/menu/menuoptioncheck.h"
#include "services/menukeys.h"

#include <QHash>
#include <QSet>

namespace {

// Positions in the SELECT list of RightsSql; the two must change together.
enum RightColumn { RightMenuCod, RightMenuOpt, RightMenuTag, RightMenuOptPrg, RightMenuOptNom };
const QString RightsSql = QStringLiteral("SELECT T1.[MenuCod], T1.[MenuOpt], T1.[MenuTag], T2.[MenuOptPrg], "
                                         "T2.[MenuOptNom] FROM ([RIGHTS] T1 INNER JOIN [OPCION] T2 ON "
                                         "T2.[MenuCod] = T1.[MenuCod] AND T2.[MenuOpt] = T1.[MenuOpt]) WHERE "
                                         "T1.[UsuaCod] = ? ORDER BY T1.[MenuCod], T1.[MenuOpt]");
const QString SetTagSql = QStringLiteral(
    "UPDATE [RIGHTS] SET [MenuTag] = ? WHERE [UsuaCod] = ? AND [MenuCod] = ? AND [MenuOpt] = ?");
constexpr int MainMenu = 1;

} // namespace

FavouriteStore::FavouriteStore(db::Connection &connection)
    : m_rights(connection, RightsSql), m_setTag(connection, SetTagSql)
{
}

// A negative tag is stored as 0, the unmarked state.
qint64 FavouriteStore::setTag(int userCode, int menuCod, int menuOpt, int tag)
{
    return m_setTag->execute({tag > 0 ? tag : 0, userCode, menuCod, menuOpt});
}

QList<Favourite> FavouriteStore::read(int userCode)
{
    const QList<QVariantList> rows = m_rights->rows({userCode});
    // the sub-menus each menu opens through a right of the user
    QHash<int, QList<int>> opens;
    for (const QVariantList &row : rows) {
        const QString prg = row.at(RightMenuOptPrg).toString();
        if (menukeys::optionKind(prg) != menukeys::OptionKind::SubMenu)
            continue;
        const int child = MenuOptionCheck::childMenuAsRead(prg);
        if (child > 0)
            opens[row.at(RightMenuCod).toInt()] << child;
    }
    // Breadth-first walk from the main menu. The queue grows while it is read by index, and
    // reached lets each menu in once, so menus that open each other (1 opens 5, 5 opens 1) do not
    // make it endless.
    QSet<int> reached{MainMenu};
    QList<int> queue{MainMenu};
    for (qsizetype next = 0; next < queue.size(); ++next)
        for (const int child : opens.value(queue.at(next)))
            if (!reached.contains(child)) {
                reached.insert(child);
                queue << child;
            }

    // The rows come sorted by menu and option, and filtering them keeps that order.
    QList<Favourite> out;
    for (const QVariantList &row : rows)
        if (row.at(RightMenuTag).toInt() > 0 && reached.contains(row.at(RightMenuCod).toInt()))
            out << Favourite{row.at(RightMenuCod).toInt(), row.at(RightMenuOpt).toInt(),
                             row.at(RightMenuOptPrg).toString(), row.at(RightMenuOptNom).toString()};
    return out;
}
