// Menu maintenance, the two windows, the panel-id field, the keys and the entry point.

#include "permissions/wvzel2.h"
#include "tests/permissions/permissionsworld.h"

#include <QTimer>

namespace {

const QString SupervisorOnly = QStringLiteral("Solo el supervisor puede modificar los menúes desde aquí");

struct MaintenanceCase
{
    const char *name;
    QStringList path; // the node selected; empty list: the root; {"-"}: none
    std::vector<int> menus;
};

class WVzel2Maintenance : public ::testing::TestWithParam<MaintenanceCase>
{
};

TEST_P(WVzel2Maintenance, OpensTheMenuThatFitsTheNode)
{
    const MaintenanceCase &c = GetParam();
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    // An empty path still clicks, on the root, so the marker "-" is what leaves the tree with
    // nothing selected when F8 arrives.
    if (c.path != QStringList{QStringLiteral("-")})
        w.clickNode(w.nodeAt(c.path));
    QTest::keyClick(&p, Qt::Key_F8);
    EXPECT_EQ(w.programs.tmenus3Menus, c.menus);
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
    // the tree is not rebuilt afterwards
    EXPECT_EQ(p.statementRuns(wvzel2sql::topLevel().id), 1);
}

// A sub-menu or task menu opens the menu its program code leads to, a work option the menu it sits
// in. Facturación is option 1 of menu 2 with code M20, so 20 opens; Listado is option 2 of menu 2
// with code VLIST, so 2 opens.
INSTANTIATE_TEST_SUITE_P(
    Nodes, WVzel2Maintenance,
    ::testing::Values(MaintenanceCase{"Root", {}, {1}}, MaintenanceCase{"SubMenu", {"Ventas"}, {2}},
                      MaintenanceCase{"SubMenuInside", {"Ventas", "Facturación"}, {20}},
                      MaintenanceCase{"TaskMenu", {"Ventas", "Cierre"}, {21}},
                      MaintenanceCase{"WorkOption", {"Ventas", "Listado"}, {2}},
                      MaintenanceCase{"WorkOptionDeeper", {"Ventas", "Facturación", "Factura"}, {20}},
                      MaintenanceCase{"NothingSelected", {"-"}, {}}),
    [](const ::testing::TestParamInfo<MaintenanceCase> &info) { return std::string(info.param.name); });

TEST(WVzel2Maintenance, ASubMenuWithoutMenuNumberOpensNothing)
{
    // The code MX has no digits after its letter, unlike M20, so no menu number can be read from
    // it. The SQL given to the constructor has to be in the database before open() builds the
    // tree.
    PermissionsWorld w(1, QStringLiteral("INSERT INTO [OPCION] VALUES (2, 4, 'MX', 'Roto', 'Sin número', '');"));
    WVzel2Panel &p = w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Roto")}));
    p.dispatchCommand(QStringLiteral("Modificar Menú"));
    EXPECT_TRUE(w.programs.tmenus3Menus.empty());
}

TEST(WVzel2Maintenance, AnyoneButTheSupervisorIsToldAndNothingOpens)
{
    PermissionsWorld w(3);
    WVzel2Panel &p = w.open();
    w.clickNode(p.Raiz);
    // Written in capitals here and in mixed case above, accented Ú included, so the command match
    // has to fold more than ASCII letters. The expected error shows that the command was
    // recognised.
    p.dispatchCommand(QStringLiteral("MODIFICAR MENÚ"));
    EXPECT_EQ(w.dialogs.errors(), QStringList{SupervisorOnly});
    EXPECT_TRUE(w.programs.tmenus3Menus.empty());
}

TEST(WVzel2Commands, FavouritesWindowAndAboutOpenForAnyUserAndRebuildNothing)
{
    PermissionsWorld w(8);
    WVzel2Panel &p = w.open();
    p.resetStatementRuns();
    EXPECT_TRUE(p.dispatchCommand(QStringLiteral("Id_favoritos")));
    EXPECT_TRUE(p.dispatchCommand(QStringLiteral("About")));
    EXPECT_EQ(w.outsideCalls, (QStringList{QStringLiteral("wfavorit"), QStringLiteral("about")}));
    EXPECT_EQ(p.statementRuns(), 0);
    EXPECT_TRUE(w.dialogs.entries().isEmpty());
}

TEST(WVzel2Commands, PanelIdTogglesByKeyAndByCommandInAnyCase)
{
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    EXPECT_FALSE(p.panelIdField()->isVisible());
    QTest::keyClick(&p, Qt::Key_F2);
    EXPECT_TRUE(p.panelIdField()->isVisible());
    p.dispatchCommand(QStringLiteral("PANEL ID ON/OFF"));
    EXPECT_FALSE(p.panelIdField()->isVisible());
    p.dispatchCommand(QStringLiteral("panel id on/off"));
    EXPECT_TRUE(p.panelIdField()->isVisible());
    EXPECT_EQ(p.panelIdField()->text(), QStringLiteral("Wvzel2"));
}

TEST(WVzel2Commands, F11F12AndEnterRunNothingOfTheirOwn)
{
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    // A node and a user in both lists are selected first, so a key wrongly bound to a grant, a
    // withdrawal or a favourite would have something to act on and leave a trace in the recorded
    // calls.
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Listado")}));
    w.denegado().select(1);
    w.permitido().select(1);
    p.resetStatementRuns();
    for (Qt::Key key : {Qt::Key_F11, Qt::Key_F12, Qt::Key_F3, Qt::Key_F9})
        QTest::keyClick(&p, key);
    p.enterKey();
    EXPECT_TRUE(w.rights.calls.isEmpty());
    EXPECT_TRUE(w.outsideCalls.isEmpty());
    EXPECT_TRUE(w.timers.starts.isEmpty());
    EXPECT_TRUE(w.dialogs.entries().isEmpty());
    EXPECT_EQ(p.statementRuns(), 0);
}

TEST(WVzel2Commands, F5RebuildsTheTree)
{
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    QTest::keyClick(&p, Qt::Key_F5);
    EXPECT_EQ(p.statementRuns(wvzel2sql::topLevel().id), 2);
}

TEST(WVzel2Commands, ClosingClearsTheMessageLine)
{
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Ventas")}));
    EXPECT_FALSE(p.message().trimmed().isEmpty());
    p.closePanel();
    EXPECT_TRUE(p.message().trimmed().isEmpty());
}

TEST(WVzel2Entry, IsModalAndShowsTheOpenWindowAgain)
{
    PermissionsWorld w;
    WVzel2Panel *seen = nullptr;
    bool reused = false;
    // The callback must be queued before the modal call, which does not return until the window
    // closes; the event loop running inside that call is what fires it.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([] { return gWVzel2 && !gWVzel2->firstActivation(); }));
        seen = gWVzel2;
        // calling the entry point while the window is open shows the same window
        WVzel2(w.context);
        // Reached only if the nested call returned with the window still open: a second wait there
        // would keep closePanel below, which ends the outer call, from running.
        reused = gWVzel2 == seen;
        gWVzel2->closePanel();
    });
    WVzel2(w.context);
    EXPECT_NE(seen, nullptr);
    EXPECT_TRUE(reused);
    // The global must be null once the window has closed, or the next call would take a stale
    // pointer for an open window.
    EXPECT_EQ(gWVzel2, nullptr);
}

} // namespace
