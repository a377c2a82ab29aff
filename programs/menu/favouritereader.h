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

// Reads a user's favourites in menu order. A right inside a sub-menu the user cannot open from the
// main menu is not shown in the tree, so it is no favourite either: the menus are followed from the
// main menu through the sub-menus the user holds, as the tree opens them. One statement, prepared
// once for as long as the reader lives.
class FavouriteReader
{
public:
    explicit FavouriteReader(db::Connection &connection);

    // Throws db::Error.
    QList<Favourite> read(int userCode);

private:
    PreparedCommand m_rights;
};
