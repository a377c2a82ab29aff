// The permissions screen's window, tree and lists on a real SQLite file through the ODBC layer.

#include "components/treecontrol.h"
#include "components/treemodel.h"
#include "permissions/wvzel2statements.h"
#include "tests/permissions/permissionsworld.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace menukeys;

TEST(WVzel2Window, StartSetsCaptionHeaderListsAndTree)
{
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    ASSERT_FALSE(p.released());
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Permisos por Opciones"));
    EXPECT_EQ(p.titleLabel()->text(), QStringLiteral("ZEL Sistema Integral de Gestión 6.2"));
    EXPECT_EQ(p.companyField()->text(), QStringLiteral("Compañía de Prueba S.A."));
    EXPECT_EQ(p.userField()->text(), QStringLiteral("SUPERVISOR"));
    EXPECT_EQ(p.workstationField()->text(), QStringLiteral("CAJA01"));
    EXPECT_EQ(p.branchField()->text(), QStringLiteral("Casa Central"));
    EXPECT_EQ(p.userField()->toolTip(), QStringLiteral("Nombre de Usuario para ZEL"));
    EXPECT_EQ(p.pathField()->toolTip(), QStringLiteral("Directorio de la Aplicación"));
    // The directory differs from one machine to the next, so the text is compared with its own
    // upper-case form: what matters is that the field is shown in capitals.
    EXPECT_EQ(p.pathField()->text(), p.pathField()->text().toUpper());
    for (QLineEdit *field : {p.companyField(), p.userField(), p.workstationField(), p.branchField(), p.pathField()})
        EXPECT_TRUE(field->isReadOnly()) << field->objectName().toStdString();
    EXPECT_EQ(p.panelIdField()->text(), QStringLiteral("Wvzel2"));
    EXPECT_FALSE(p.panelIdField()->isVisible());
    EXPECT_FALSE(p.confirmButton()->isVisible());
    EXPECT_EQ(w.tree().width(), 400);
    // the menu bar may have just changed the body's height; its layout follows when the event loop runs
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(w.tree().height(), p.body()->height()) << "as tall as the body, no taller";
    EXPECT_EQ(p.UCod, 1);

    const struct
    {
        ListBox *list;
        const char *heading;
    } lists[] = {{p.permitido(), "Permitido"}, {p.denegado(), "Denegado"}};
    for (const auto &l : lists) {
        EXPECT_EQ(l.list->headerItem()->text(0), QString::fromLatin1(l.heading));
        EXPECT_EQ(l.list->columnCount(), 1);
        EXPECT_EQ(l.list->header()->sectionSize(0), 175) << l.heading;
        EXPECT_TRUE(l.list->showIcons()) << l.heading;
        EXPECT_EQ(l.list->selectionMode(), QAbstractItemView::SingleSelection) << l.heading;
        EXPECT_TRUE(l.list->isVisible()) << l.heading;
        // the placeholder item is gone before anything is shown
        EXPECT_EQ(l.list->count(), 0) << l.heading;
    }
    EXPECT_GT(w.menuBars.count(QStringLiteral("bzel")), 0);
    EXPECT_TRUE(w.dialogs.entries().isEmpty());
}

TEST(WVzel2Window, AWorkstationWithoutBranchStillOpensTheScreen)
{
    PermissionsWorld w;
    // Cleared before open(), because the header is filled while the panel starts. Code 0 stands
    // for a workstation without a branch, which is no reason to stop or to show an error.
    w.session.branchCode = 0;
    WVzel2Panel &p = w.open();
    EXPECT_FALSE(p.released());
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
    EXPECT_EQ(w.childTexts(p.Raiz), (QStringList{QStringLiteral("Ventas"), QStringLiteral("Compras")}));
}

TEST(WVzel2Tree, RefreshShowsTheWholeMenuOneLevelAheadWhateverTheRights)
{
    // The user at the keyboard holds nothing at all: the tree does not depend on rights.
    PermissionsWorld w(2);
    WVzel2Panel &p = w.open();
    // The root has the handle 1. Handle 0 means no node, which is what the lookups in the tests
    // below check for.
    EXPECT_EQ(p.Raiz, 1);
    EXPECT_EQ(w.tree().getnodetext(p.Raiz), QStringLiteral("Menú Principal"));
    EXPECT_EQ(w.tree().getnodeimage(p.Raiz), QStringLiteral("abrir"));
    EXPECT_EQ(w.tree().extra(p.Raiz), rootKey());
    // Only sub-menus at the top: the task menu and the work option of menu 1 are not nodes.
    EXPECT_EQ(w.childTexts(p.Raiz), (QStringList{QStringLiteral("Ventas"), QStringLiteral("Compras")}));
    const int ventas = w.child(p.Raiz, QStringLiteral("Ventas"));
    // The children come by option number, 1 to 3, and not by kind or name.
    EXPECT_EQ(w.childTexts(ventas),
              (QStringList{QStringLiteral("Facturación"), QStringLiteral("Listado"), QStringLiteral("Cierre")}));
    EXPECT_EQ(w.childTexts(w.child(p.Raiz, QStringLiteral("Compras"))), QStringList{QStringLiteral("Órdenes")});
    // the level below the first level's children waits for its parent to be opened
    EXPECT_EQ(w.tree().children(w.child(ventas, QStringLiteral("Facturación"))), 0);
    EXPECT_EQ(w.tree().children(w.child(ventas, QStringLiteral("Cierre"))), 0);

    EXPECT_EQ(p.statementRuns(wvzel2sql::topLevel().id), 1);
    // The two sub-menus at the top, Ventas and Compras, are each read one level ahead, so their
    // children are there before they are opened. With the top-level read this makes 3 statements.
    EXPECT_EQ(p.statementRuns(wvzel2sql::level().id), 2);
    EXPECT_EQ(p.statementRuns(), 3);
    EXPECT_TRUE(w.tree().tree->isExpanded(w.tree().node(p.Raiz)));
    EXPECT_EQ(p.message(), QStringLiteral("Menú Principal"));
    EXPECT_EQ(w.permitido().count(), 0);
    EXPECT_EQ(w.denegado().count(), 0);
}

struct NodeCase
{
    const char *parent; // text of a child of the root
    const char *text;
    QChar type;
    int menu;
    int opt;
    const char *prg;
    const char *icon;
    const char *help;
};

class WVzel2Nodes : public ::testing::TestWithParam<NodeCase>
{
};

TEST_P(WVzel2Nodes, CarryTheirTypeKeyAndIcon)
{
    const NodeCase &c = GetParam();
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    const int node = w.child(w.child(p.Raiz, QString::fromUtf8(c.parent)), QString::fromUtf8(c.text));
    ASSERT_NE(node, 0);
    // A work option has nothing below it and is marked as loaded from the start; the other kinds
    // wait until they are opened.
    const QChar loaded = c.type == WorkType ? Loaded : NotLoaded;
    // The whole key is built again from the case's values and compared at once, so a shifted or
    // wrongly padded part fails the test too.
    EXPECT_EQ(w.tree().extra(node),
              nodeKey(c.type, c.menu, c.opt, QString::fromLatin1(c.prg), loaded, QString::fromUtf8(c.help)));
    EXPECT_EQ(w.tree().getnodeimage(node), QString::fromLatin1(c.icon));
}

// Listado and Órdenes are both work options but show report and work, so the icon does not follow
// from the kind alone.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WVzel2Nodes,
    ::testing::Values(NodeCase{"Ventas", "Facturación", SubMenuType, 2, 1, "M20", "folder", "Ayuda de facturación"},
                      NodeCase{"Ventas", "Listado", WorkType, 2, 2, "VLIST", "report", "Listado de ventas"},
                      NodeCase{"Ventas", "Cierre", TaskMenuType, 2, 3, "Z21", "task", "Cierre de caja"},
                      NodeCase{"Compras", "Órdenes", WorkType, 3, 1, "CORD", "work", "Órdenes de compra"}));

TEST(WVzel2Tree, OpeningASubMenuOrTaskMenuReadsTheLevelBelowItsChildrenOnce)
{
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    const int ventas = w.child(p.Raiz, QStringLiteral("Ventas"));
    const int facturacion = w.child(ventas, QStringLiteral("Facturación"));
    const int cierre = w.child(ventas, QStringLiteral("Cierre"));
    p.resetStatementRuns();

    // The children of Ventas are in the tree already, so opening it reads the level below them:
    // Remitos and Factura under Facturación, Arqueo under Cierre.
    w.tree().expand(ventas);
    // one level read for each sub-menu or task-menu child, none for the work option
    EXPECT_EQ(p.statementRuns(wvzel2sql::level().id), 2);
    EXPECT_EQ(p.statementRuns(), 2);
    EXPECT_EQ(w.childTexts(facturacion), (QStringList{QStringLiteral("Remitos"), QStringLiteral("Factura")}));
    EXPECT_EQ(w.childTexts(cierre), QStringList{QStringLiteral("Arqueo")});
    // Position 16 of the key, counted from 0, holds the load mark. It is set on the node opened,
    // and the second expand below relies on it to read nothing.
    EXPECT_EQ(w.tree().extra(ventas).at(16), Loaded);
    EXPECT_TRUE(p.message().startsWith(QStringLiteral("Ayuda de ventas")));
    EXPECT_TRUE(xisempty(p.Pila));

    p.resetStatementRuns();
    w.tree().collapse(ventas);
    w.tree().expand(ventas);
    EXPECT_EQ(p.statementRuns(), 0);

    w.tree().expand(facturacion);
    EXPECT_EQ(w.childTexts(w.child(facturacion, QStringLiteral("Remitos"))), QStringList{QStringLiteral("Remito")});
    EXPECT_EQ(p.statementRuns(), 1);
}

TEST(WVzel2Tree, RefreshRebuildsTheTreeFromTheDatabase)
{
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    // Option 9 of menu 1 opens menu 4. The row is written behind the open screen, which cannot
    // show it until the tree is rebuilt.
    w.fx.exec(QStringLiteral("INSERT INTO [OPCION] VALUES (1, 9, 'M4', 'Nuevo', 'Ayuda nueva', '');"));
    w.tree().expand(w.child(p.Raiz, QStringLiteral("Ventas")));
    const int before = w.tree().count();
    p.dispatchCommand(QStringLiteral("Refresh"));
    EXPECT_EQ(w.childTexts(p.Raiz),
              (QStringList{QStringLiteral("Ventas"), QStringLiteral("Compras"), QStringLiteral("Nuevo")}));
    EXPECT_EQ(w.childTexts(w.child(p.Raiz, QStringLiteral("Nuevo"))), QStringList{QStringLiteral("Tarea")});
    // The refresh adds Nuevo and Tarea but drops Remitos, Factura and Arqueo: two nodes come,
    // three go, so the count falls by one.
    EXPECT_GT(before, w.tree().count());
    const int ventas = w.child(p.Raiz, QStringLiteral("Ventas"));
    EXPECT_EQ(w.tree().children(w.child(ventas, QStringLiteral("Facturación"))), 0)
        << "nothing of the levels opened before survives the refresh";
    EXPECT_EQ(w.tree().extra(ventas).at(16), NotLoaded);
}

struct ListCase
{
    const char *name;
    QStringList path; // from the root
    // Texts as code, name and icon: key marks a holder, favorit a holder who has the option among
    // his favourites, no a user without the right.
    QStringList permitido;
    QStringList denegado;
};

class WVzel2Lists : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(WVzel2Lists, ClickingANodeListsHoldersAndActiveUsersWithout)
{
    const ListCase &c = GetParam();
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    const int node = w.nodeAt(c.path);
    ASSERT_NE(node, 0);
    // Reset after nodeAt, since a node as deep as Remito is in the tree only once its parents have
    // been opened, and that reads levels. Without it the count of 2 would fail.
    p.resetStatementRuns();
    w.clickNode(node);
    EXPECT_EQ(w.tree().selected(), node);
    EXPECT_EQ(PermissionsWorld::items(w.permitido()), c.permitido);
    EXPECT_EQ(PermissionsWorld::items(w.denegado()), c.denegado);
    // exactly the two reads per click
    EXPECT_EQ(p.statementRuns(wvzel2sql::holders().id), 1);
    EXPECT_EQ(p.statementRuns(wvzel2sql::users().id), 1);
    EXPECT_EQ(p.statementRuns(), 2);

    // Clave takes the node key apart, so the message and the item keys are checked against the key
    // and not against the case.
    const NodeKeyFields f = Clave(w.tree().extra(node));
    EXPECT_EQ(p.message(), f.MHlp);
    for (ListBox *list : {&w.permitido(), &w.denegado()})
        for (int i = 1; i <= list->count(); ++i) {
            // The user code is read from the item's own key and the key built again around it, so
            // what is compared is the menu and option of the clicked node and the layout of the
            // key.
            EXPECT_EQ(list->key(i), userkey::userItemKey(f.MCod, f.MOpt, userkey::parse(list->key(i)).MUsu));
            // Ten is the length of SUPERVISOR; alfa must come with six characters of padding,
            // which items() leaves out of the texts compared above.
            EXPECT_EQ(list->text(i).size(), 10) << "names are shown as stored";
        }
    EXPECT_TRUE(w.dialogs.entries().isEmpty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Nodes, WVzel2Lists,
    ::testing::Values(
        // The root is option 0 of menu 0: nobody holds it, every active user is denied.
        ListCase{"Root", {}, {}, {"1 SUPERVISOR no", "2 zeta no", "3 alfa no", "8 mario no"}},
        // Withdrawn (past or future), nameless, code 0 and codes that no key can carry: in neither list.
        ListCase{"Listado", {"Ventas", "Listado"}, {"1 SUPERVISOR key", "3 alfa favorit", "8 mario key"}, {"2 zeta no"}},
        ListCase{"Facturacion", {"Ventas", "Facturación"}, {"3 alfa key", "8 mario key"},
                 {"1 SUPERVISOR no", "2 zeta no"}},
        ListCase{"Remito", {"Ventas", "Facturación", "Remitos", "Remito"}, {"3 alfa key"},
                 {"1 SUPERVISOR no", "2 zeta no", "8 mario no"}},
        ListCase{"Ordenes", {"Compras", "Órdenes"}, {}, {"1 SUPERVISOR no", "2 zeta no", "3 alfa no", "8 mario no"}}),
    [](const ::testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(WVzel2Lists, AreInAscendingUserCodeWhateverTheOrderOfNamesOrRows)
{
    // rows written in descending code, names in the opposite order of codes
    PermissionsWorld w(
        1, QStringLiteral("INSERT INTO [USUARI] VALUES (999, 'aaa', NULL); "
                          "INSERT INTO [USUARI] VALUES (400, 'bbb', NULL); "
                          "INSERT INTO [USUARI] VALUES (9, 'zzz', NULL); "
                          "INSERT INTO [RIGHTS] VALUES (999, 2, 2, 0); INSERT INTO [RIGHTS] VALUES (9, 2, 2, 0);"));
    // Holders are then 1, 3, 8, 9 and 999. By name aaa would come before zzz and by row 999 before
    // 9, so the expected order can come from the code alone. User 400 has no right and goes to the
    // other list.
    WVzel2Panel &p = w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Listado")}));
    Q_UNUSED(p)
    EXPECT_EQ(PermissionsWorld::items(w.permitido()),
              (QStringList{"1 SUPERVISOR key", "3 alfa favorit", "8 mario key", "9 zzz key", "999 aaa key"}));
    EXPECT_EQ(PermissionsWorld::items(w.denegado()), (QStringList{"2 zeta no", "400 bbb no"}));
}

TEST(WVzel2Lists, CodesNoKeyCanCarryNeverTakeTheSlotOfAListedUser)
{
    // 1000 and 1999 would land on the slots of 1 and 1000 % 999 = 1 if they were not kept out
    PermissionsWorld w(
        1, QStringLiteral("INSERT INTO [USUARI] VALUES (1999, 'otro', NULL); "
                          "INSERT INTO [RIGHTS] VALUES (1999, 3, 1, 0); INSERT INTO [RIGHTS] VALUES (1000, 3, 1, 0);"));
    WVzel2Panel &p = w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Compras"), QStringLiteral("Órdenes")}));
    EXPECT_TRUE(PermissionsWorld::items(w.permitido()).isEmpty());
    EXPECT_EQ(PermissionsWorld::items(w.denegado()),
              (QStringList{"1 SUPERVISOR no", "2 zeta no", "3 alfa no", "8 mario no"}));
    // Slots count from 0 and user codes from 1, so the streamed number is the code whose slot was
    // filled. A slot left at 0 means that the user does not hold the option.
    for (int slot = 0; slot < userkey::MaxUserCode; ++slot)
        EXPECT_EQ(p.Usut[size_t(slot)], 0) << slot + 1;
}

// Option numbers outside 1 to 99 fit the column but not the key's two places, which read back as
// option 0: its holders were listed as denied, and a double click did nothing, silently.
TEST(WVzel2Lists, AnOptionTheKeysCannotCarryIsFlaggedAndListsNobody)
{
    PermissionsWorld w(1, QStringLiteral("INSERT INTO [OPCION] VALUES (2, 120, 'VBIG', 'Grande', 'Ayuda', ''); "
                                         "INSERT INTO [OPCION] VALUES (1, 130, 'm0003', 'Compras bis', 'Ayuda', ''); "
                                         "INSERT INTO [RIGHTS] VALUES (3, 2, 120, 0); "
                                         "INSERT INTO [RIGHTS] VALUES (8, 2, 120, 0);"));
    WVzel2Panel &p = w.open();
    // The node text carries the number that does not fit, so the user can see why the option lists
    // nobody.
    const QString big = QStringLiteral("Grande [opción 120 fuera de rango]");
    const QString bis = QStringLiteral("Compras bis [opción 130 fuera de rango]");
    // Flagged nodes keep their place in option order: 130 comes last. The code m0003 still leads
    // to menu 3, the menu of Compras, in spite of its small letter and leading zeros.
    EXPECT_EQ(w.childTexts(p.Raiz), (QStringList{"Ventas", "Compras", bis}));
    // a flagged sub-menu still holds the options of the menu it opens
    EXPECT_EQ(w.childTexts(w.nodeAt({bis})), QStringList{QStringLiteral("Órdenes")});

    // Listado is clicked first to fill both lists and the holder slots; otherwise the empty lists
    // below could be just the state after opening.
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Listado")}));
    p.resetStatementRuns();
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), big}));
    EXPECT_TRUE(PermissionsWorld::items(w.permitido()).isEmpty());
    EXPECT_TRUE(PermissionsWorld::items(w.denegado()).isEmpty()) << "the holders are not denied";
    EXPECT_EQ(p.message(), outOfRangeText(big));
    // Neither list query runs: option 120 does not fit the two places of the key, so there is no
    // option to ask for.
    EXPECT_EQ(p.statementRuns(), 0);
    // The slots of 1, 3 and 8, filled by Listado, have to be emptied as well, or those users would
    // pass for holders of the flagged option.
    for (int slot = 0; slot < userkey::MaxUserCode; ++slot)
        ASSERT_EQ(p.Usut[size_t(slot)], 0) << slot + 1;

    // an option in range next to it lists as before
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Listado")}));
    EXPECT_EQ(PermissionsWorld::items(w.denegado()), QStringList{"2 zeta no"});
}

TEST(WVzel2Lists, FollowTheLastNodeClicked)
{
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Listado")}));
    w.clickNode(p.Raiz);
    EXPECT_TRUE(PermissionsWorld::items(w.permitido()).isEmpty());
    EXPECT_EQ(w.denegado().count(), 4);
    EXPECT_EQ(p.Usut[0], 0) << "the supervisor held the option shown before, not this one";
}

struct RightClickCase
{
    const char *name;
    QStringList listed;  // the node the lists were filled for by a click; empty: none yet
    QStringList clicked; // the node clicked with the right button
};

class WVzel2RightClick : public ::testing::TestWithParam<RightClickCase>
{
};

// A right click on a node does nothing on this screen: the highlight stays with the lists.
TEST_P(WVzel2RightClick, LeavesTheHighlightOnTheNodeTheListsShow)
{
    const RightClickCase &c = GetParam();
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    // 0 stands for no node yet. In that case the click is left out and the highlight checks below
    // expect 0, no selection at all.
    const int listed = c.listed.isEmpty() ? 0 : w.nodeAt(c.listed);
    if (listed)
        w.clickNode(listed);
    const QStringList permitted = PermissionsWorld::items(w.permitido());
    const QStringList denied = PermissionsWorld::items(w.denegado());
    const QString message = p.message();

    const int clicked = w.nodeAt(c.clicked);
    ASSERT_NE(clicked, 0);
    // With both nodes the same, an unmoved highlight would prove nothing.
    ASSERT_NE(clicked, listed);
    QTreeView *view = w.tree().tree;
    // visualRect gives a place inside the viewport only for a row that is scrolled into view;
    // without this the click could miss the node.
    view->scrollTo(w.tree().node(clicked));
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(w.tree().node(clicked)).center());

    EXPECT_EQ(w.tree().selected(), listed);
    EXPECT_EQ(w.tree().drophighlight(), listed);
    // A plain QTreeView moves its current index on a right press too, so the view has to be
    // checked as well as the control's own record of the selection.
    EXPECT_EQ(w.tree().model()->nodeOf(view->currentIndex()), listed);
    EXPECT_EQ(view->selectionModel()->isSelected(w.tree().node(clicked)), false);
    EXPECT_EQ(PermissionsWorld::items(w.permitido()), permitted);
    EXPECT_EQ(PermissionsWorld::items(w.denegado()), denied);
    EXPECT_EQ(p.message(), message);
    EXPECT_TRUE(w.dialogs.errors().isEmpty());

    // the lists go on following a left click
    w.clickNode(clicked);
    // Shows that the right click was ignored and did not freeze the tree: the next left click
    // moves both marks.
    EXPECT_EQ(w.tree().selected(), clicked);
    EXPECT_EQ(w.tree().drophighlight(), clicked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WVzel2RightClick,
    ::testing::Values(RightClickCase{"AnotherTopLevelNode", {QStringLiteral("Compras")}, {QStringLiteral("Ventas")}},
                      RightClickCase{"ANodeFurtherDown",
                                     {QStringLiteral("Ventas"), QStringLiteral("Listado")},
                                     {QStringLiteral("Ventas"), QStringLiteral("Facturación")}},
                      RightClickCase{"BeforeAnyNodeWasListed", {}, {QStringLiteral("Ventas")}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
