// Granting and withdrawing rights, and adding favourites, from the two user lists.

#include "tests/permissions/permissionsworld.h"

namespace {

// Asked for a sub-menu and for a task menu alike. The line break is part of the text, which the
// tests compare whole.
const QString SubMenuQuestion = QStringLiteral(
    "Se ha quitado un Menú de Opciones\nQuitar todas las opciones subordinadas?");

TEST(WVzel2Grant, DoubleClickOnDeniedGrantsAndMovesTheUser)
{
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Listado")}));
    // itemOf gives the position of a user's item, counted from 1, and 0 when the user is not in
    // the list, so the check below keeps the double click off an item that does not exist.
    const int zeta = PermissionsWorld::itemOf(w.denegado(), 2);
    ASSERT_NE(zeta, 0);
    PermissionsWorld::doubleClick(w.denegado(), zeta);

    // A recorded call reads menu, option, user, while rightsOf puts the user first: the call
    // "pdlright 21 1 3" concerns the right "3,21,1". Here each number is 2, so the order cannot be
    // seen.
    EXPECT_EQ(w.rights.calls, QStringList{QStringLiteral("pnwright 2 2 2")});
    EXPECT_EQ(w.rightsOf(2), QStringList{QStringLiteral("2,2,2")});
    // Zeta lands between 1 and 3 and not at the end, which shows that the lists are filled again
    // in code order after the grant. Each text is code, name and icon.
    EXPECT_EQ(PermissionsWorld::items(w.permitido()),
              (QStringList{"1 SUPERVISOR key", "2 zeta key", "3 alfa favorit", "8 mario key"}));
    EXPECT_TRUE(PermissionsWorld::items(w.denegado()).isEmpty());
    EXPECT_TRUE(w.dialogs.entries().isEmpty()) << "a grant asks nothing and shows nothing";
    EXPECT_EQ(p.MCod, 2);
    EXPECT_EQ(p.MOpt, 2);
    EXPECT_EQ(p.MUsu, 2);
}

TEST(WVzel2Grant, EnterOnTheSelectedUserGrantsLikeADoubleClick)
{
    PermissionsWorld w;
    w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Compras"), QStringLiteral("Órdenes")}));
    const int mario = PermissionsWorld::itemOf(w.denegado(), 8);
    // The click makes mario the selected item before Return goes to the list itself. Enter handled
    // by the panel does nothing of its own, so the key must reach the list.
    QTest::mouseClick(w.denegado().viewport(), Qt::LeftButton, {}, w.denegado().itemRect(mario).center());
    QTest::keyClick(&w.denegado(), Qt::Key_Return);
    EXPECT_EQ(w.rights.calls, QStringList{QStringLiteral("pnwright 3 1 8")});
    EXPECT_EQ(PermissionsWorld::items(w.permitido()), QStringList{"8 mario key"});
}

struct UserCase
{
    const char *name;
    bool permitido; // the list double-clicked
    int user;
};

class WVzel2NotSupervisor : public ::testing::TestWithParam<UserCase>
{
};

TEST_P(WVzel2NotSupervisor, DoubleClickChangesNothingAndShowsNothing)
{
    const UserCase &c = GetParam();
    // User 3 is alfa, who is not the supervisor but holds the option, so the withdrawal case has
    // him double-click his own right.
    PermissionsWorld w(3);
    WVzel2Panel &p = w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Facturación")}));
    const QStringList permitido = PermissionsWorld::items(w.permitido());
    const QStringList denegado = PermissionsWorld::items(w.denegado());
    const QStringList before = w.rightsOf(c.user);
    ListBox &list = c.permitido ? w.permitido() : w.denegado();
    p.resetStatementRuns();
    PermissionsWorld::doubleClick(list, PermissionsWorld::itemOf(list, c.user));

    EXPECT_TRUE(w.rights.calls.isEmpty());
    EXPECT_TRUE(w.dialogs.entries().isEmpty());
    EXPECT_EQ(w.rightsOf(c.user), before);
    EXPECT_EQ(PermissionsWorld::items(w.permitido()), permitido);
    EXPECT_EQ(PermissionsWorld::items(w.denegado()), denegado);
    // the lists are read again as after any double click
    EXPECT_EQ(p.statementRuns(), 2);
}

INSTANTIATE_TEST_SUITE_P(Lists, WVzel2NotSupervisor,
                         ::testing::Values(UserCase{"Grant", false, 2}, UserCase{"Withdraw", true, 3}),
                         [](const ::testing::TestParamInfo<UserCase> &info) { return std::string(info.param.name); });

struct WithdrawCase
{
    const char *name;
    QStringList path;
    int user;
    std::vector<bool> answers; // to the questions asked, in order
    QStringList questions;     // texts asked
    QStringList calls;         // pdlright calls, in order
    QStringList rightsLeft;    // the user's rights afterwards
};

class WVzel2Withdraw : public ::testing::TestWithParam<WithdrawCase>
{
};

TEST_P(WVzel2Withdraw, WithdrawsTheOptionAndOnYesTheOptionsOneLevelDown)
{
    const WithdrawCase &c = GetParam();
    PermissionsWorld w;
    w.open();
    w.clickNode(w.nodeAt(c.path));
    // The answers are queued before the double click, because the question comes up while that
    // event is being handled and has to find its answer waiting.
    for (bool a : c.answers)
        w.dialogs.answer(a);
    const int item = PermissionsWorld::itemOf(w.permitido(), c.user);
    ASSERT_NE(item, 0);
    PermissionsWorld::doubleClick(w.permitido(), item);

    EXPECT_EQ(w.dialogs.questions(), c.questions);
    for (const QString &title : w.dialogs.questionTitles())
        EXPECT_EQ(title, QStringLiteral("ZEL"));
    // Order matters here: the option double-clicked goes first, then the options of the menu it
    // opens, by ascending number. Cierre is option 3 of menu 2 and opens menu 21, so Yes gives 2 3
    // 3 and then 21 1 3; a No leaves just the first call.
    EXPECT_EQ(w.rights.calls, c.calls);
    EXPECT_EQ(w.rightsOf(c.user), c.rightsLeft);
    EXPECT_EQ(PermissionsWorld::itemOf(w.permitido(), c.user), 0);
    EXPECT_NE(PermissionsWorld::itemOf(w.denegado(), c.user), 0);
    EXPECT_EQ(w.dialogs.unexpectedQuestions(), 0);
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Options, WVzel2Withdraw,
    ::testing::Values(
        // a sub-menu, Yes: the options of menu 20 go, the option of menu 23 two levels down stays
        WithdrawCase{"SubMenuYes", {"Ventas", "Facturación"}, 3, {true}, {SubMenuQuestion},
                     {"pdlright 2 1 3", "pdlright 20 1 3", "pdlright 20 2 3"},
                     {"3,2,2", "3,2,3", "3,21,1", "3,23,1"}},
        WithdrawCase{"SubMenuNo", {"Ventas", "Facturación"}, 3, {false}, {SubMenuQuestion}, {"pdlright 2 1 3"},
                     {"3,2,2", "3,2,3", "3,20,1", "3,20,2", "3,21,1", "3,23,1"}},
        // another holder of the same sub-menu holds nothing below it: the calls are harmless
        WithdrawCase{"SubMenuYesNothingBelow", {"Ventas", "Facturación"}, 8, {true}, {SubMenuQuestion},
                     {"pdlright 2 1 8", "pdlright 20 1 8", "pdlright 20 2 8"}, {"8,2,2"}},
        WithdrawCase{"TaskMenuYes", {"Ventas", "Cierre"}, 3, {true}, {SubMenuQuestion},
                     {"pdlright 2 3 3", "pdlright 21 1 3"}, {"3,2,1", "3,2,2", "3,20,1", "3,20,2", "3,23,1"}},
        WithdrawCase{"WorkOptionAsksNothing", {"Ventas", "Listado"}, 3, {}, {}, {"pdlright 2 2 3"},
                     {"3,2,1", "3,2,3", "3,20,1", "3,20,2", "3,21,1", "3,23,1"}}),
    [](const ::testing::TestParamInfo<WithdrawCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(WVzel2Withdraw, AnOptionDeletedSinceTheListsWereShownIsWithdrawnWithoutAQuestion)
{
    PermissionsWorld w;
    w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Facturación")}));
    // the sub-menu goes from OPCION while the screen shows it
    w.fx.exec(QStringLiteral("DELETE FROM [OPCION] WHERE [MenuCod] = 2 AND [MenuOpt] = 1;"));
    // A Yes is queued although no question is expected: it must still be pending afterwards, and
    // had the question been asked, the rights in menu 20 would go too and the last check would
    // fail.
    w.dialogs.answer(true);
    PermissionsWorld::doubleClick(w.permitido(), PermissionsWorld::itemOf(w.permitido(), 3));
    EXPECT_TRUE(w.dialogs.questions().isEmpty());
    EXPECT_EQ(w.dialogs.pendingAnswers(), 1);
    // The withdrawal works from the item shown in the list, so it goes through without the row in
    // OPCION. What is lost with that row is the menu the option opened, so the rights in menu 20
    // stay.
    EXPECT_EQ(w.rights.calls, QStringList{QStringLiteral("pdlright 2 1 3")});
    EXPECT_FALSE(w.rightsOf(3).contains(QStringLiteral("3,2,1")));
    EXPECT_TRUE(w.rightsOf(3).contains(QStringLiteral("3,20,1")));
}

TEST(WVzel2Withdraw, ASubMenuWhoseMenuHasNoOptionsWithdrawsNothingMore)
{
    // M77 leads to a menu without options. The row in RIGHTS is user 8, menu 3, option 2; it puts
    // mario in the permitted list, where the double click needs him.
    PermissionsWorld w(1, QStringLiteral("INSERT INTO [OPCION] VALUES (3, 2, 'M77', 'Vacío', 'Sin opciones', ''); "
                                         "INSERT INTO [RIGHTS] VALUES (8, 3, 2, 0);"));
    w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Compras"), QStringLiteral("Vacío")}));
    w.dialogs.answer(true);
    PermissionsWorld::doubleClick(w.permitido(), PermissionsWorld::itemOf(w.permitido(), 8));
    // The question depends on the kind of option and not on whether its menu holds anything, so it
    // is still asked.
    EXPECT_EQ(w.dialogs.questions(), QStringList{SubMenuQuestion});
    EXPECT_EQ(w.rights.calls, QStringList{QStringLiteral("pdlright 3 2 8")});
}

TEST(WVzel2Favourites, RightClickFavoursTheUserClickedIdAddfavTheUserAtTheKeyboard)
{
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Facturación")}));
    const QStringList permitido = PermissionsWorld::items(w.permitido());

    w.dialogs.answers({true, true});
    PermissionsWorld::rightClick(w.permitido(), PermissionsWorld::itemOf(w.permitido(), 8));
    ASSERT_EQ(w.programs.addFavoCalls.size(), 1u);
    // The call reads menu, option, user and a last number, which is 500 when a favourite is added
    // and 0 when it is taken out.
    EXPECT_EQ(w.outsideCalls, QStringList{QStringLiteral("paddfavo 2 1 8 500")});

    // the same item selected: the command favours the supervisor at the keyboard instead
    ASSERT_TRUE(p.dispatchCommand(QStringLiteral("Id_addfav")));
    // The record keeps growing, so the first call is listed again; just the user differs, 8 for
    // the item clicked and 1 for the user at the keyboard.
    EXPECT_EQ(w.outsideCalls,
              (QStringList{QStringLiteral("paddfavo 2 1 8 500"), QStringLiteral("paddfavo 2 1 1 500")}));
    EXPECT_EQ(w.dialogs.questions(),
              (QStringList{QStringLiteral("Agregar a Favoritos?"), QStringLiteral("Agregar a Favoritos?")}));
    EXPECT_EQ(w.dialogs.questionTitles(), (QStringList{QStringLiteral("ZEL"), QStringLiteral("ZEL")}));
    EXPECT_EQ(PermissionsWorld::items(w.permitido()), permitido) << "the lists are not rebuilt";
    EXPECT_TRUE(w.rights.calls.isEmpty());
}

TEST(WVzel2Favourites, NoAddsNothingAndAnyUserMayAdd)
{
    PermissionsWorld w(8);
    WVzel2Panel &p = w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Listado")}));
    w.dialogs.answers({false, false});
    PermissionsWorld::rightClick(w.permitido(), PermissionsWorld::itemOf(w.permitido(), 3));
    p.dispatchCommand(QStringLiteral("ID_ADDFAV"));
    EXPECT_EQ(w.dialogs.questions().size(), 2);
    EXPECT_TRUE(w.outsideCalls.isEmpty());

    w.dialogs.answers({true});
    p.dispatchCommand(QStringLiteral("id_addfav"));
    EXPECT_EQ(w.outsideCalls, QStringList{QStringLiteral("paddfavo 2 2 8 500")});
}

// The command's label says Agregar/Quitar: for the user at the keyboard it takes out a favourite he
// has and adds one he has not, turn by turn.
TEST(WVzel2Favourites, IdAddfavTakesOutAFavouriteTheUserAtTheKeyboardHas)
{
    PermissionsWorld w(3); // alfa: Listado is one of his favourites
    WVzel2Panel &p = w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Listado")}));
    // Item 1 is the supervisor's, yet the calls below name user 3: the command needs a selected
    // item but acts for the user at the keyboard.
    w.permitido().select(1);
    w.dialogs.answers({true, true, true});
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(p.dispatchCommand(QStringLiteral("Id_addfav")));
    // The question follows the state at that moment. Listado starts as a favourite, so it is
    // removed, added and removed again; each turn has to see the change made by the one before.
    EXPECT_EQ(w.dialogs.questions(), (QStringList{QStringLiteral("Quitar de Favoritos?"),
                                                  QStringLiteral("Agregar a Favoritos?"),
                                                  QStringLiteral("Quitar de Favoritos?")}));
    EXPECT_EQ(w.outsideCalls, (QStringList{QStringLiteral("paddfavo 2 2 3 0"), QStringLiteral("paddfavo 2 2 3 500"),
                                           QStringLiteral("paddfavo 2 2 3 0")}));
}

// Actions that name no user or no option (nothing selected, the root's option 0) reach no program.
struct NothingCase
{
    const char *name;
    bool clickRoot;    // the root clicked instead of an option
    bool selectUser;   // an item of the list selected before the action
    const char *event; // how the action arrives
    bool permitido;    // the list acted on
};

class WVzel2NothingToActOn : public ::testing::TestWithParam<NothingCase>
{
};

TEST_P(WVzel2NothingToActOn, CallsNoProgramAndAsksNothing)
{
    const NothingCase &c = GetParam();
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    w.clickNode(c.clickRoot ? p.Raiz : w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Listado")}));
    ListBox &list = c.permitido ? w.permitido() : w.denegado();
    if (c.selectUser) {
        ASSERT_GT(list.count(), 0);
        list.select(1);
    } else {
        // Items count from 1, so selecting 0 clears the selection.
        list.select(0);
    }
    // Yes is queued for whatever might be asked, so a guard missing in the panel would show as a
    // program call and not be hidden by a refusal.
    w.dialogs.answers({true, true});
    if (std::string(c.event) == "double") {
        // A double click needs an item under the mouse; without a selection the event is run
        // directly, which reaches the handler with nothing selected.
        if (c.selectUser)
            PermissionsWorld::doubleClick(list, 1);
        else
            p.runEvent(c.permitido ? wvzel2events::WithdrawRight : wvzel2events::GrantRight);
    } else if (std::string(c.event) == "right") {
        // a right click beside the items, with nothing selected
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, QPoint(5, list.viewport()->height() - 5));
    } else {
        p.dispatchCommand(QStringLiteral("Id_addfav"));
    }
    EXPECT_TRUE(w.rights.calls.isEmpty());
    EXPECT_TRUE(w.outsideCalls.isEmpty());
    EXPECT_TRUE(w.dialogs.entries().isEmpty());
}

// The root case is the one with an item selected: its denied list holds the four active users, so
// a user is named but the option is 0.
INSTANTIATE_TEST_SUITE_P(Cases, WVzel2NothingToActOn,
                         ::testing::Values(NothingCase{"GrantNoSelection", false, false, "double", false},
                                           NothingCase{"WithdrawNoSelection", false, false, "double", true},
                                           NothingCase{"RightClickNoSelection", false, false, "right", true},
                                           NothingCase{"AddfavNoSelection", false, false, "addfav", true},
                                           // the root lists users for menu 0, option 0: no option to grant
                                           NothingCase{"GrantOnTheRoot", true, true, "double", false}),
                         [](const ::testing::TestParamInfo<NothingCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(WVzel2OutOfRange, AKeyCarryingNoListableUserGrantsNothing)
{
    PermissionsWorld w;
    WVzel2Panel &p = w.open();
    w.clickNode(w.nodeAt({QStringLiteral("Ventas"), QStringLiteral("Listado")}));
    // the item keys of the codes that cannot be keyed, as they would come out
    for (int code : {1000, 32000, -3, 0}) {
        // The real items are replaced by one with a built key, so position 1 is known to carry the
        // code under test. Menu 2 and option 2 match the node clicked, which leaves the user code
        // as the sole reason for a refusal.
        w.denegado().clearItems();
        w.denegado().addItem(userkey::userItemKey(2, 2, code), QStringLiteral("x"), QStringLiteral("no"));
        w.denegado().select(1);
        p.runEvent(wvzel2events::GrantRight);
        EXPECT_TRUE(w.rights.calls.isEmpty()) << code;
    }
    EXPECT_TRUE(w.dialogs.entries().isEmpty());
}

} // namespace
