// The main menu's tree and option list, read from a real SQLite file through the ODBC layer.

#include "menu/wvzelstatements.h"
#include "tests/menu/menuworld.h"

#include <gtest/gtest.h>

namespace {

using namespace menukeys;

const QString TopLevelId = wvzelsql::userTopLevel().id;
const QString LevelId = wvzelsql::userLevel().id;
const QString OptionsId = wvzelsql::userOptions().id;

TEST(WVzelTree, RefreshBuildsRootFavouritesAndSubMenusOneLevelAhead)
{
    MenuWorld w;
    WVzelPanel &p = w.open();
    ASSERT_FALSE(p.released());

    // Root and its children: favourites first, then the sub-menus in option order; the task menu,
    // the work options and the option without a name are not nodes.
    const int root = p.Raiz;
    EXPECT_EQ(root, 1);
    EXPECT_EQ(w.tree().nparent(root), 0);
    EXPECT_EQ(w.tree().getnodetext(root), QStringLiteral("Menú Principal"));
    EXPECT_EQ(w.tree().getnodeimage(root), QStringLiteral("abrir"));
    EXPECT_EQ(w.childTexts(root), (QStringList{QStringLiteral("Favoritos"), QStringLiteral("Ventas"),
                                               QStringLiteral("Compras"), QStringLiteral("Vacío")}));
    EXPECT_EQ(w.tree().extra(root), rootKey());
    const int favoritos = w.child(root, QStringLiteral("Favoritos"));
    EXPECT_EQ(w.tree().extra(favoritos), favouritesKey());
    EXPECT_EQ(w.tree().getnodeimage(favoritos), QStringLiteral("favorit"));

    // Each sub-menu of the first level already holds its own sub-menus, but not theirs.
    const int ventas = w.child(root, QStringLiteral("Ventas"));
    EXPECT_EQ(w.childTexts(ventas), QStringList{QStringLiteral("Facturación")});
    EXPECT_EQ(w.tree().children(w.child(ventas, QStringLiteral("Facturación"))), 0);
    EXPECT_EQ(w.tree().children(w.child(root, QStringLiteral("Compras"))), 0);
    EXPECT_EQ(w.tree().children(w.child(root, QStringLiteral("Vacío"))), 0);

    // Keys and icons as read: default "folder" for a blank icon, the option's own otherwise.
    EXPECT_EQ(w.tree().extra(ventas),
              nodeKey(SubMenuType, 1, 1, QStringLiteral("M2"), NotLoaded, QStringLiteral("Ayuda de ventas")));
    EXPECT_EQ(w.tree().getnodeimage(ventas), QStringLiteral("folder"));
    EXPECT_EQ(w.tree().getnodeimage(w.child(root, QStringLiteral("Compras"))), QStringLiteral("tool"));

    // One top-level read and one level read per first-level sub-menu, nothing else from the tree.
    EXPECT_EQ(p.statementRuns(TopLevelId), 1);
    EXPECT_EQ(p.statementRuns(LevelId), 3);
    EXPECT_EQ(p.statementRuns(OptionsId), 0);
    EXPECT_TRUE(xisempty(p.Pila));

    EXPECT_TRUE(w.tree().tree->isExpanded(w.tree().node(root)));
    EXPECT_FALSE(w.tree().tree->isExpanded(w.tree().node(ventas)));
    EXPECT_EQ(w.tree().selected(), 0);
    EXPECT_EQ(p.message(), QStringLiteral("Menú Principal"));
}

TEST(WVzelTree, UserWithoutRightsInTheMainMenuSeesOnlyFavourites)
{
    MenuWorld w(7);
    WVzelPanel &p = w.open();
    EXPECT_EQ(w.childTexts(p.Raiz), QStringList{QStringLiteral("Favoritos")});
    EXPECT_EQ(p.statementRuns(LevelId), 0);
    w.clickNode(p.Raiz);
    EXPECT_EQ(w.lista().count(), 0);
}

// Opens every node and clicks every node: nothing of menu 5 (no right), 9 or 10 (no way in)
// ever shows, in the tree or in the list.
TEST(WVzelTree, RightsThatCannotBeReachedAreNeverShown)
{
    MenuWorld w;
    w.open();
    QStringList seen;
    for (int n = 1; n <= w.tree().count(); ++n) {
        w.tree().expand(n);
        w.tree().gotoNode(n);
    }
    for (int n = 1; n <= w.tree().count(); ++n) {
        seen << w.tree().getnodetext(n);
        w.clickNode(n);
        seen << w.listTexts();
        for (const QString &key : w.listKeys())
            EXPECT_FALSE(QList<int>({5, 9, 10}).contains(parseItemKey(key).MCod)) << qPrintable(key);
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("Remitos")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Remito")));
    for (const char *hidden : {"Secreto", "Secreta", "Más secreta", "Oculta"})
        EXPECT_FALSE(seen.contains(QString::fromUtf8(hidden))) << hidden;
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

TEST(WVzelTree, OpeningReadsTheLevelBelowTheChildrenOnceOnly)
{
    MenuWorld w;
    WVzelPanel &p = w.open();
    const int ventas = w.child(p.Raiz, QStringLiteral("Ventas"));
    const int facturacion = w.child(ventas, QStringLiteral("Facturación"));
    const QString keyBefore = w.tree().extra(ventas);
    p.resetStatementRuns();

    w.tree().expand(ventas);
    // Ventas has one sub-menu child: exactly one level read, for Facturación's own sub-menus.
    EXPECT_EQ(p.statementRuns(), 1);
    EXPECT_EQ(p.statementRuns(LevelId), 1);
    EXPECT_EQ(w.childTexts(facturacion), QStringList{QStringLiteral("Remitos")});
    EXPECT_EQ(w.tree().extra(ventas), markLoaded(keyBefore));
    EXPECT_EQ(keyBefore.at(16), NotLoaded);
    EXPECT_EQ(p.message(), QStringLiteral("Ayuda de ventas") + QString(70 - 15, u' '));

    // Closing and opening again, and opening the root or favourites, read nothing.
    p.resetStatementRuns();
    const int before = w.tree().count();
    w.tree().collapse(ventas);
    w.tree().expand(ventas);
    w.tree().collapse(p.Raiz);
    w.tree().expand(p.Raiz);
    w.tree().expand(w.child(p.Raiz, QStringLiteral("Favoritos")));
    EXPECT_EQ(p.statementRuns(), 0);
    EXPECT_EQ(w.tree().count(), before);

    // A sub-menu without sub-menus of its own is a leaf of the tree: expanding it opens nothing,
    // reads nothing and leaves its key as it was.
    const int compras = w.child(p.Raiz, QStringLiteral("Compras"));
    const QString comprasKey = w.tree().extra(compras);
    w.tree().expand(compras);
    w.tree().expand(compras);
    EXPECT_EQ(p.statementRuns(), 0) << "Compras has no children: nothing below them to read";
    EXPECT_EQ(w.tree().extra(compras), comprasKey);
}

struct ListCase
{
    const char *node;  // text of a child of the root, or "" for the root itself
    QStringList texts; // what the option list then shows
    QStringList icons;
    int menuCod;
};

class WVzelList : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(WVzelList, ClickingANodeListsItsRunnableOptions)
{
    const ListCase &c = GetParam();
    MenuWorld w;
    WVzelPanel &p = w.open();
    const int node = *c.node ? w.child(p.Raiz, QString::fromUtf8(c.node)) : p.Raiz;
    ASSERT_NE(node, 0);
    w.clickNode(node);
    EXPECT_EQ(w.tree().selected(), node);
    EXPECT_EQ(w.listTexts(), c.texts);
    QStringList icons;
    for (int i = 1; i <= w.lista().count(); ++i) {
        icons << w.lista().iconKey(i);
        const ItemKey key = parseItemKey(w.lista().key(i));
        EXPECT_EQ(key.MCod, c.menuCod);
        EXPECT_FALSE(key.favourite);
        EXPECT_EQ(key.kind, OptionKind::Work);
        EXPECT_EQ(w.lista().key(i).size(), ItemKeyLength);
    }
    EXPECT_EQ(icons, c.icons);
    EXPECT_EQ(p.message().trimmed(),
              *c.node ? w.tree().extra(node).mid(17).trimmed() : QStringLiteral("Menú Principal"));
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, WVzelList,
    ::testing::Values(
        // The root lists menu 1: not the sub-menus, not the task menu, not the option without a name.
        ListCase{"",
                 {QStringLiteral("Opción uno"), QStringLiteral("Sin módulo")},
                 {QStringLiteral("work"), QStringLiteral("work")},
                 1},
        ListCase{"Ventas", {QStringLiteral("Listado")}, {QStringLiteral("report")}, 2},
        ListCase{"Compras", {QStringLiteral("Órdenes")}, {QStringLiteral("work")}, 3}, ListCase{"Vacío", {}, {}, 5}));

TEST(WVzelFavourites, ListedUpToTheFirstEmptyEntryWithoutMenus)
{
    MenuWorld w;
    w.programs.favourites = {
        favouriteEntry(2, 2, QStringLiteral("VLIST"), QStringLiteral("Listado")),
        favouriteEntry(1, 1, QStringLiteral("M2"), QStringLiteral("Ventas")),
        favouriteEntry(1, 3, QStringLiteral("z4"), QStringLiteral("Tareas")),
        favouriteEntry(20, 2, QStringLiteral("VFAC"), QString()),
        QString(),
        favouriteEntry(1, 4, QStringLiteral("WORK1"), QStringLiteral("Opción uno")),
    };
    WVzelPanel &p = w.open();
    ASSERT_EQ(w.programs.ptraefavUsers, std::vector<int>{3});

    // Shown after the refresh, then again when "Favoritos" is clicked after another node.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(w.lista().count(), 2);
        EXPECT_EQ(w.lista().text(1).trimmed(), QStringLiteral("Listado"));
        EXPECT_EQ(w.lista().text(2).trimmed(), QString());
        EXPECT_EQ(w.lista().key(1), itemKey(2, 2, QStringLiteral("VLIST"), true));
        EXPECT_EQ(w.lista().key(2), itemKey(20, 2, QStringLiteral("VFAC"), true));
        EXPECT_EQ(w.lista().iconKey(1), QStringLiteral("work"));
        w.clickNode(p.Raiz);
        EXPECT_EQ(w.listTexts(), (QStringList{QStringLiteral("Opción uno"), QStringLiteral("Sin módulo")}));
        w.clickNode(w.child(p.Raiz, QStringLiteral("Favoritos")));
    }
    EXPECT_EQ(p.message(), QStringLiteral("Favoritos"));
    EXPECT_EQ(w.programs.ptraefavUsers.size(), 3u);
}

TEST(WVzelFavourites, NoFavouritesLeaveTheListEmpty)
{
    MenuWorld w;
    w.open();
    EXPECT_EQ(w.lista().count(), 0) << "the placeholder item is gone too";
}

TEST(WVzelHelp, ClickingAnOptionShowsItsHelpText)
{
    MenuWorld w;
    WVzelPanel &p = w.open();
    w.clickNode(p.Raiz);
    w.clickItem(w.item(QStringLiteral("Opción uno")));
    EXPECT_EQ(p.MyMsg, QStringLiteral("Ayuda de la opción uno").leftJustified(70, u' '));
    EXPECT_EQ(p.message().trimmed(), QStringLiteral("Ayuda de la opción uno"));

    // An option that has gone from OPCION since it was listed leaves the help as it was.
    w.fx.exec(QStringLiteral("DELETE FROM [OPCION] WHERE [MenuCod] = 1 AND [MenuOpt] = 7"));
    w.clickItem(w.item(QStringLiteral("Sin módulo")));
    EXPECT_EQ(p.message().trimmed(), QStringLiteral("Ayuda de la opción uno"));
    EXPECT_EQ(p.statementRuns(wvzelsql::optionHelp().id), 2);
}

} // namespace
