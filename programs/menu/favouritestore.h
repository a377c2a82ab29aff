#pragma once

#include "programs/session/preparedcommand.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}

// A favourite of a user: a right marked in RIGHTS.MenuTag on an option the user can reach.
struct Favourite
{
    int menuCod = 0;
    int menuOpt = 0;
    QString menuOptPrg;
    QString menuOptNom;
};

// The favourites kept as marks on the rights, with their statements prepared once for as long as
// the store lives. Every call throws db::Error.
class FavouriteStore
{
public:
    explicit FavouriteStore(db::Connection &connection);

    // A user's favourites in menu order. A right inside a sub-menu the user cannot open from the
    // main menu is not shown in the tree, so it is no favourite either: the menus are followed from
    // the main menu through the sub-menus the user holds, as the tree opens them.
    QList<Favourite> read(int userCode);
    // Marks a right (tag above 0) or clears its mark; the rows changed, 0 when there is no such right.
    qint64 setTag(int userCode, int menuCod, int menuOpt, int tag);

private:
    PreparedCommand m_rights;
    PreparedCommand m_setTag;
};
