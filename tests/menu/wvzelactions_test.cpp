// Running options, favourites, menu maintenance and the other commands of the main menu.

#include "framework/hiddengrid.h"
#include "menu/wvzel.h"
#include "menu/wvzelevents.h"
#include "tests/menu/menuworld.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace menukeys;

// The tests compare the whole list of errors with this text, so a reworded message or a second one
// fails them.
const QString LostBranch = QStringLiteral("Este Puesto ha perdido la Sucursal. Imposible Continuar");
const QString NoModule = QStringLiteral("Módulo no Definido");

// Shows menu 1's options in the list and selects the one with that text.
void selectRootOption(MenuWorld &w, const QString &text)
{
    // Clicking the root is what fills the list with menu 1's options. Until then the lookup by
    // text would search whatever was listed before.
    w.clickNode(w.panel->Raiz);
    const int item = w.item(text);
    // Item numbers start at 1, and 0 means no such text. A failed ASSERT returns from this helper
    // alone, so the calling test goes on.
    ASSERT_NE(item, 0) << qPrintable(text);
    w.clickItem(item);
}

// ---------------------------------------------------------------- running an option

enum class Trigger { DoubleClick, EnterOnGrid };

// The parameter is the gesture that starts the option. Both gestures are held to the same sequence
// of branch check, audit and module.
class WVzelRun : public ::testing::TestWithParam<Trigger>
{
};

TEST_P(WVzelRun, BranchCheckAuditThenModuleFromTheDelayedF12)
{
    MenuWorld w;
    // With the real timer the key comes through the event loop some time after the gesture, which
    // lets the test look at the state in between.
    w.useRealTimer();
    WVzelPanel &p = w.open();
    QStringList sessionCallsAtRun;
    // Copies the session's calls at the moment the module starts. Looking at them after the run
    // would not show whether the audit came before the module or after it.
    w.onRun = [&](const QString &) { sessionCallsAtRun = w.session.callNames(); };

    selectRootOption(w, QStringLiteral("Opción uno"));
    const QString help = p.message();
    ASSERT_EQ(help.trimmed(), QStringLiteral("Ayuda de la opción uno"));
    // Drops the calls made while opening and selecting, so that the counts and the order below
    // belong to the run alone.
    w.session.clearCalls();

    if (GetParam() == Trigger::DoubleClick) {
        w.doubleClickItem(w.item(QStringLiteral("Opción uno")));
    } else {
        p.grid()->setFocus();
        // Focus can take a few events to settle, so Return is sent once the grid really holds it.
        ASSERT_TRUE(waitUntil([&] { return p.grid()->hasFocus(); }));
        QTest::keyClick(p.grid(), Qt::Key_Return);
    }
    // Nothing runs inside the list's own event: only once the key arrives.
    EXPECT_TRUE(w.ran.isEmpty());
    EXPECT_EQ(w.session.count(QStringLiteral("pgetsucu")), 0);
    // Overwrites the help line on purpose. Finding the help there again later then proves that the
    // run wrote it, not that it was merely left standing.
    p.setMessage(QStringLiteral("otra cosa"));

    ASSERT_TRUE(waitUntil([&] { return !w.ran.isEmpty(); }));
    EXPECT_EQ(w.ran, QStringList{QStringLiteral("WORK1")});
    // The branch is read before the audit is written, and both are done by the time the module
    // starts.
    EXPECT_EQ(sessionCallsAtRun, (QStringList{QStringLiteral("pgetsucu"), QStringLiteral("paudit")}));
    // Whichever gesture started it, the option runs under the DobleClick event.
    EXPECT_EQ(w.eventsWhileRunning, QStringList{wvzelevents::DobleClick});
    const QVariantList audit = w.session.args(QStringLiteral("paudit"));
    ASSERT_EQ(audit.size(), 2);
    // 3 is the user of a MenuWorld built without arguments, the same number the favourites tests
    // receive as usuaCod.
    EXPECT_EQ(audit.at(0).toInt(), 3);
    EXPECT_EQ(audit.at(1).toString(), w.lista().text(w.item(QStringLiteral("Opción uno"))))
        << "audited with the text exactly as listed";
    EXPECT_EQ(p.message(), help) << "the help of the option is shown again";
    EXPECT_FALSE(p.released());
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Triggers, WVzelRun, ::testing::Values(Trigger::DoubleClick, Trigger::EnterOnGrid));

// An option whose window stays open (the formula explorer runs its own event loop) keeps its
// run open in the main menu: every other way to run something says so instead of doing nothing.
enum class Attempt { DoubleClick, EnterOnGrid, F12, F11, DobleClickCommand, TodosCommand };

std::string attemptName(Attempt a)
{
    // Indexed by the enumerator's value, so the order must follow Attempt: F11 has the value 3 and
    // names[3] is "F11". A new enumerator needs its name in the same position.
    static const char *const names[] = {"DoubleClick", "EnterOnGrid",       "F12",
                                        "F11",         "DobleClickCommand", "TodosCommand"};
    return names[int(a)];
}

// The parameter is the second way of running something, tried while the first option is still
// open.
class WVzelWhileRunning : public ::testing::TestWithParam<Attempt>
{
};

TEST_P(WVzelWhileRunning, AnotherRunIsRefusedInWordsAndRunsNothing)
{
    MenuWorld w;
    w.useRealTimer();
    WVzelPanel &p = w.open();
    selectRootOption(w, QStringLiteral("Opción uno"));
    bool told = false;
    // This is called from inside the running option, so whatever it does happens while that run is
    // still open in the panel.
    w.onRun = [&](const QString &module) {
        // The attempt belongs to the first run. The second run, at the end of the test, leaves
        // here at once, and so the error count can stay at 1.
        if (module != QStringLiteral("WORK1") || w.ran.size() > 1)
            return;
        switch (GetParam()) {
        case Attempt::DoubleClick: w.doubleClickItem(w.item(QStringLiteral("Opción uno"))); break;
        case Attempt::EnterOnGrid:
            p.grid()->setFocus();
            // A failed ASSERT leaves just this lambda. The test goes on, and told stays false and
            // makes it fail.
            ASSERT_TRUE(waitUntil([&] { return p.grid()->hasFocus(); }));
            QTest::keyClick(p.grid(), Qt::Key_Return);
            break;
        case Attempt::F12: QTest::keyClick(w.panel->lista(), Qt::Key_F12); break;
        case Attempt::F11: QTest::keyClick(w.panel->lista(), Qt::Key_F11); break;
        case Attempt::DobleClickCommand: p.dispatchCommand(QStringLiteral("DobleClick")); break;
        case Attempt::TodosCommand: p.dispatchCommand(QStringLiteral("todos")); break;
        }
        // the option's window is still open: its own event loop goes on meanwhile
        told = waitUntil([&] { return !w.dialogs.errors().isEmpty(); }, 1000);
        // Leaves time for a late second message or a late run to turn up, which the exact
        // comparisons below would then catch.
        processFor(120); // past the delayed key
    };
    w.doubleClickItem(w.item(QStringLiteral("Opción uno")));
    // The first run, with the attempt and its waits nested inside it, takes place while this wait
    // processes events. When it returns, told has its final value.
    ASSERT_TRUE(waitUntil([&] { return !w.ran.isEmpty(); }));
    EXPECT_TRUE(told);
    // The message names the option that is open, even when the attempt was for the permissions
    // screen.
    EXPECT_EQ(w.dialogs.errors(),
              QStringList{QStringLiteral("La opción «Opción uno» sigue abierta: ciérrela para abrir otra.")});
    EXPECT_EQ(w.ran, QStringList{QStringLiteral("WORK1")});
    // The one audit is that of the first run: an attempt is refused before it is audited.
    EXPECT_EQ(w.session.count(QStringLiteral("paudit")), 1);

    // once it is closed, options run again
    w.doubleClickItem(w.item(QStringLiteral("Opción uno")));
    // The refusal must end with the option. If the panel still took the first run as open, this
    // second run would not come and the wait would fail.
    ASSERT_TRUE(waitUntil([&] { return w.ran.size() == 2; }));
    EXPECT_EQ(w.dialogs.errors().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Attempts, WVzelWhileRunning,
                         ::testing::Values(Attempt::DoubleClick, Attempt::EnterOnGrid, Attempt::F12, Attempt::F11,
                                           Attempt::DobleClickCommand, Attempt::TodosCommand),
                         [](const auto &info) { return attemptName(info.param); });

TEST(WVzelRun, LostBranchAtStartClosesBeforeReadingAnything)
{
    MenuWorld w;
    // Must be set before open(), because the start is what looks at it. The next test changes
    // branchNow instead, once the window is already open.
    w.session.branchCode = 0;
    WVzelPanel &p = w.open();
    EXPECT_TRUE(p.released());
    EXPECT_EQ(w.dialogs.errors(), QStringList{LostBranch});
    // No statement, no tree node and no favourites read: the branch check comes ahead of them all,
    // and the window is released without having loaded anything.
    EXPECT_EQ(p.statementRuns(), 0);
    EXPECT_EQ(w.tree().count(), 0);
    EXPECT_TRUE(w.programs.ptraefavUsers.empty());
}

TEST(WVzelRun, LostBranchAtRunClosesWithoutAuditOrModule)
{
    MenuWorld w;
    WVzelPanel &p = w.open();
    selectRootOption(w, QStringLiteral("Opción uno"));
    // The branch is lost after a normal start, so the run has to ask the session again instead of
    // relying on what it learned on opening.
    w.session.branchNow = 0;
    // The command does its work within this call, without the delayed key, so the results can be
    // checked without waiting.
    p.dispatchCommand(QStringLiteral("DobleClick"));
    EXPECT_EQ(w.dialogs.errors(), QStringList{LostBranch});
    EXPECT_TRUE(p.released());
    // The branch was asked for once, and the answer ended the run before the audit and the module.
    EXPECT_EQ(w.session.count(QStringLiteral("pgetsucu")), 1);
    EXPECT_EQ(w.session.count(QStringLiteral("paudit")), 0);
    EXPECT_TRUE(w.ran.isEmpty());
}

TEST(WVzelRun, BlankModuleOrNothingSelectedRunsNothing)
{
    // An option with a blank module and no selection at all are different situations that must end
    // in the same message.
    for (const bool selectBlank : {true, false}) {
        MenuWorld w;
        WVzelPanel &p = w.open();
        if (selectBlank)
            selectRootOption(w, QStringLiteral("Sin módulo"));
        else
            w.lista().select(0);
        p.dispatchCommand(QStringLiteral("DobleClick"));
        EXPECT_EQ(w.dialogs.errors(), QStringList{NoModule}) << selectBlank;
        EXPECT_EQ(w.session.count(QStringLiteral("pgetsucu")), 1) << "the branch is checked first";
        EXPECT_EQ(w.session.count(QStringLiteral("paudit")), 0);
        EXPECT_TRUE(w.ran.isEmpty());
        // A missing module leaves the window open, unlike a lost branch, which closes it.
        EXPECT_FALSE(p.released());
    }
}

TEST(WVzelRun, UnregisteredModuleIsRefusedClearly)
{
    MenuWorld w;
    WVzelPanel &p = w.open();
    // The item is put straight into the list with a key made by hand: menu 1, option 9, module
    // NOEXISTE. The module name can therefore come from nowhere but the key.
    w.lista().addItem(itemKey(1, 9, QStringLiteral("NOEXISTE"), false), QStringLiteral("Fantasma"));
    // Items count from 1, so the count is also the number of the item just added.
    w.lista().select(w.lista().count());
    p.dispatchCommand(QStringLiteral("DobleClick"));
    // The expected text comes from the registry's own function, so a change of wording there does
    // not break this test.
    EXPECT_EQ(w.dialogs.errors(), QStringList{ProgramRegistry::unknownProgramText(QStringLiteral("NOEXISTE"))});
    EXPECT_TRUE(w.ran.isEmpty());
    EXPECT_FALSE(p.released());
}

// Menus never reach the list, but a key that names one must not run anything either.
TEST(WVzelRun, SubMenusAndTaskMenusNeverRun)
{
    // M or Z followed by digits names a menu, in upper or lower case and with or without leading
    // zeros: m0003 is covered as well as M2.
    for (const char *prg : {"M2", "m0003", "Z4", "z21"}) {
        MenuWorld w;
        WVzelPanel &p = w.open();
        w.lista().addItem(itemKey(1, 1, QString::fromLatin1(prg), false), QStringLiteral("Menú"));
        w.lista().select(w.lista().count());
        p.dispatchCommand(QStringLiteral("DobleClick"));
        // These keys are dropped without a word and before the branch is read. A blank module
        // differs: it gets past the branch check and then reports an error.
        EXPECT_EQ(w.session.count(QStringLiteral("pgetsucu")), 0) << prg;
        EXPECT_TRUE(w.dialogs.errors().isEmpty()) << prg;
        EXPECT_TRUE(w.ran.isEmpty()) << prg;
    }
}

// ---------------------------------------------------------------- favourites

// Favourites kept the way the application keeps them, so that refreshes show the change.
void keepFavourites(MenuWorld &w)
{
    // Each entry is built from menu, option, module and text. The order matters, because the list
    // shows the entries in it and one test removes the first.
    w.programs.favourites = {favouriteEntry(2, 2, QStringLiteral("VLIST"), QStringLiteral("Listado")),
                             favouriteEntry(20, 2, QStringLiteral("VFAC"), QStringLiteral("Factura"))};
    // Stands in for the stored favourites. A call for menu 20, option 2 with tag 0 drops Factura
    // and leaves Listado; a call for menu 1, option 4 with tag 500 keeps both and appends Opción
    // uno.
    w.programs.onPaddfavo = [&w](const FakeMenuPrograms::AddFavo &call) {
        // Only the front of the key, which holds menu and option, is compared with the entries, so
        // the module can be left out here.
        const QString key = itemKey(call.menuCod, call.menuOpt, QString(), false).left(6);
        QStringList kept;
        for (const QString &entry : std::as_const(w.programs.favourites))
            if (!entry.startsWith(key))
                kept << entry;
        // The old entry has been taken out above, so adding a favourite twice still leaves one.
        // The module and text are fixed because Opción uno is the one option these tests add.
        if (call.tag > 0)
            kept << favouriteEntry(call.menuCod, call.menuOpt, QStringLiteral("WORK1"), QStringLiteral("Opción uno"));
        w.programs.favourites = kept;
    };
}

TEST(WVzelFavouritesEdit, RightClickOffersToAddAndAddsOnYesOnly)
{
    for (const bool yes : {true, false}) {
        MenuWorld w;
        keepFavourites(w);
        w.open();
        selectRootOption(w, QStringLiteral("Opción uno"));
        // Opening the window has already read the favourites, so the test compares with this count
        // rather than with zero.
        const size_t reads = w.programs.ptraefavUsers.size();
        // The answer has to be ready before the click, because the question is asked and answered
        // while the click is handled.
        w.dialogs.answer(yes);
        w.clickItem(w.item(QStringLiteral("Opción uno")), Qt::RightButton);
        EXPECT_EQ(w.dialogs.questions(), QStringList{QStringLiteral("Agregar a Favoritos?")});
        EXPECT_EQ(w.dialogs.questionTitles(), QStringList{QStringLiteral("ZEL")});
        if (yes) {
            ASSERT_EQ(w.programs.addFavoCalls.size(), 1u);
            const FakeMenuPrograms::AddFavo &call = w.programs.addFavoCalls.front();
            // Menu 1, option 4, user 3, and 500 as the tag of an addition; a removal passes 0.
            EXPECT_EQ((std::vector<int>{call.menuCod, call.menuOpt, call.usuaCod, call.tag}),
                      (std::vector<int>{1, 4, 3, 500}));
        } else {
            EXPECT_TRUE(w.programs.addFavoCalls.empty());
        }
        // After a yes the stored favourites have changed, yet the list on screen is menu 1's and
        // stays as it was.
        EXPECT_EQ(w.programs.ptraefavUsers.size(), reads) << "nothing is reloaded";
        EXPECT_EQ(w.listTexts(), (QStringList{QStringLiteral("Opción uno"), QStringLiteral("Sin módulo")}));
    }
}

// One row per kind of selection. When nothing is true, fromFavourites is not looked at.
struct AddFavCase
{
    const char *name;
    bool fromFavourites; // select an item of the favourites list (else of menu 1), or
    bool nothing;        // select nothing at all
    // Empty when neither a question nor a call is expected.
    const char *question;
    // What Paddfavo must receive: 0 to remove, 500 to add.
    int tag;
    // True for the removal, which reads the favourites again and rebuilds the tree; an addition
    // does neither.
    bool refreshed;
};

class WVzelAddFav : public ::testing::TestWithParam<AddFavCase>
{
};

TEST_P(WVzelAddFav, AsksTheRightQuestionAndRefreshesOnlyOnRemoval)
{
    const AddFavCase &c = GetParam();
    MenuWorld w;
    keepFavourites(w);
    WVzelPanel &p = w.open();
    // Open a node, so that the rebuild after a removal shows: the tree starts again from the root.
    const int ventas = w.child(p.Raiz, QStringLiteral("Ventas"));
    w.tree().expand(ventas);
    // Counted with the children of Ventas in the tree, so that a rebuild shows up as a smaller
    // number.
    const int nodesOpen = w.tree().count();
    if (c.nothing) {
        w.lista().select(0);
    } else if (c.fromFavourites) {
        // The favourites are listed from the start, so no node has to be clicked first.
        w.clickItem(w.item(QStringLiteral("Factura")));
    } else {
        selectRootOption(w, QStringLiteral("Opción uno"));
    }
    const size_t reads = w.programs.ptraefavUsers.size();
    w.dialogs.answer(true);
    p.dispatchCommand(QStringLiteral("ID_ADDFAV"));

    // With nothing selected the command ends silently, and the checks of question and call below
    // do not apply.
    if (!*c.question) {
        EXPECT_TRUE(w.dialogs.questions().isEmpty());
        EXPECT_TRUE(w.programs.addFavoCalls.empty());
        return;
    }
    EXPECT_EQ(w.dialogs.questions(), QStringList{QString::fromUtf8(c.question)});
    EXPECT_EQ(w.dialogs.questionTitles(), QStringList{QStringLiteral("ZEL")});
    ASSERT_EQ(w.programs.addFavoCalls.size(), 1u);
    const FakeMenuPrograms::AddFavo &call = w.programs.addFavoCalls.front();
    EXPECT_EQ(call.tag, c.tag);
    EXPECT_EQ(call.usuaCod, 3);
    if (c.refreshed) {
        // Factura is menu 20, option 2. Its own menu and option must be passed, not those of the
        // node selected in the tree.
        EXPECT_EQ(call.menuCod, 20);
        EXPECT_EQ(call.menuOpt, 2);
        // One more read, not two: the refresh after a removal loads the favourites a single time.
        EXPECT_EQ(w.programs.ptraefavUsers.size(), reads + 1);
        EXPECT_EQ(w.listTexts(), QStringList{QStringLiteral("Listado")}) << "the remaining favourites";
        EXPECT_LT(w.tree().count(), nodesOpen) << "the opened level is gone again";
        EXPECT_FALSE(w.tree().tree->isExpanded(w.tree().node(w.child(p.Raiz, QStringLiteral("Ventas")))));
    } else {
        // Opción uno is option 4 of menu 1. Adding it leaves the favourites unread and the opened
        // level of the tree in place.
        EXPECT_EQ(call.menuCod, 1);
        EXPECT_EQ(call.menuOpt, 4);
        EXPECT_EQ(w.programs.ptraefavUsers.size(), reads);
        EXPECT_EQ(w.tree().count(), nodesOpen);
    }
}

INSTANTIATE_TEST_SUITE_P(Items, WVzelAddFav,
                         ::testing::Values(AddFavCase{"Favourite", true, false, "Quitar de Favoritos?", 0, true},
                                           AddFavCase{"MenuOption", false, false, "Agregar a Favoritos?", 500, false},
                                           AddFavCase{"Nothing", false, true, "", 0, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- options the keys cannot carry

// Numbers the column holds but the two places of the keys do not: each was read back as option 0
// (or as no option at all), so the help line went stale and the favourites were silently refused.
const char *const OutOfRangeSql = R"SQL(
INSERT INTO [OPCION] VALUES (1, 120, 'WBIG', 'Grande', 'Ayuda grande', '');
INSERT INTO [OPCION] VALUES (1, 0, 'WZERO', 'Cero', 'Ayuda cero', '');
INSERT INTO [OPCION] VALUES (1, -5, 'WNEG', 'Negativa', 'Ayuda negativa', '');
INSERT INTO [OPCION] VALUES (1, 150, 'M3', 'Compras bis', 'Ayuda compras bis', '');
INSERT INTO [RIGHTS] VALUES (3, 1, 120, 0);
INSERT INTO [RIGHTS] VALUES (3, 1, 0, 0);
INSERT INTO [RIGHTS] VALUES (3, 1, -5, 0);
INSERT INTO [RIGHTS] VALUES (3, 1, 150, 0);
)SQL";

// The options that are not menus. The row numbered 150 leads to menu M3 and has its own test
// below.
struct OutOfRangeCase
{
    const char *name;
    const char *listed; // the item's text as listed
    const char *module;
};

class WVzelOutOfRange : public ::testing::TestWithParam<OutOfRangeCase>
{
};

TEST_P(WVzelOutOfRange, ListedFlaggedAndEveryActionSaysWhy)
{
    const OutOfRangeCase &c = GetParam();
    const QString listed = QString::fromUtf8(c.listed);
    // Built from the text as listed, flag included, so the user sees in the message the same words
    // as in the list.
    const QString why = outOfRangeText(listed);
    MenuWorld w(3, MenuWorld::menuFixture() + QString::fromUtf8(OutOfRangeSql));
    const QString module = QString::fromLatin1(c.module);
    // Without this entry the run would end as an unregistered program. The lambda refers to
    // module, which therefore has to outlive the run below.
    w.registry.add(module, [&](ProgramRegistry::Arguments &) { w.ran << module; });
    WVzelPanel &p = w.open();
    w.clickNode(p.Raiz);
    ASSERT_NE(w.item(listed), 0) << qPrintable(w.listTexts().join(QLatin1Char('|')));

    // the help line says why instead of keeping the last help, and nothing is read for it
    p.resetStatementRuns();
    w.clickItem(w.item(listed));
    EXPECT_EQ(p.message(), why);
    EXPECT_EQ(p.statementRuns(), 0);

    // a favourite cannot be kept for it: said, not silently dropped, and never another option
    w.clickItem(w.item(listed), Qt::RightButton);
    p.dispatchCommand(QStringLiteral("ID_ADDFAV"));
    // One message for the right click and one for the command. Both stop before the question, so
    // there is no answer to prepare here.
    EXPECT_EQ(w.dialogs.errors(), (QStringList{why, why}));
    EXPECT_TRUE(w.dialogs.questions().isEmpty());
    EXPECT_TRUE(w.programs.addFavoCalls.empty());

    // running needs only the module, which the key carries whole
    p.dispatchCommand(QStringLiteral("DobleClick"));
    // Option 120 does not fit the key, but WBIG does, and the run takes the module from there.
    EXPECT_EQ(w.ran, QStringList{module});
    // A run shows the option's help again, and for such an option that is the same explanation.
    EXPECT_EQ(p.message(), why);
}

INSTANTIATE_TEST_SUITE_P(Options, WVzelOutOfRange,
                         ::testing::Values(OutOfRangeCase{"Above99", "Grande [opción 120 fuera de rango]", "WBIG"},
                                           OutOfRangeCase{"Zero", "Cero [opción 0 fuera de rango]", "WZERO"},
                                           OutOfRangeCase{"Negative", "Negativa [opción -5 fuera de rango]", "WNEG"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(WVzelOutOfRange, SubMenuNodeFlaggedStillOpensItsMenu)
{
    MenuWorld w(3, MenuWorld::menuFixture() + QString::fromUtf8(OutOfRangeSql));
    WVzelPanel &p = w.open();
    // The flag is added to the node's text, and the node is listed in its place after the other
    // children, not left out.
    EXPECT_EQ(w.childTexts(p.Raiz),
              (QStringList{"Favoritos", "Ventas", "Compras", "Vacío", "Compras bis [opción 150 fuera de rango]"}));
    w.clickNode(w.child(p.Raiz, QStringLiteral("Compras bis [opción 150 fuera de rango]")));
    // The menu to open comes from the module M3, not from the option number 150, so the node lists
    // menu 3's option like Compras does.
    EXPECT_EQ(w.listTexts(), QStringList{QStringLiteral("Órdenes")});
}

TEST(WVzelOutOfRange, AFavouriteWhoseEntryLostItsNumberIsFlaggedAndNeverRemovedAsAnother)
{
    MenuWorld w;
    // The first entry cannot hold 120, and the second is an intact favourite of the same menu. A
    // mistaken removal would have something to hit.
    w.programs.favourites = {favouriteEntry(1, 120, QStringLiteral("WBIG"), QStringLiteral("Grande")),
                             favouriteEntry(1, 4, QStringLiteral("WORK1"), QStringLiteral("Opción uno"))};
    WVzelPanel &p = w.open();
    // An option read from the table is flagged with its number, as in "opción 120". Here the entry
    // no longer has it, so the flag can only say that it is out of range.
    const QString flagged = QStringLiteral("Grande [número fuera de rango]");
    ASSERT_EQ(w.listTexts(), (QStringList{flagged, QStringLiteral("Opción uno")}));
    w.clickItem(w.item(flagged));
    // A yes is prepared although no question is expected: if one were asked, the removal would go
    // through and show in addFavoCalls.
    w.dialogs.answer(true);
    p.dispatchCommand(QStringLiteral("ID_ADDFAV"));
    EXPECT_EQ(w.dialogs.errors(), QStringList{outOfRangeText(flagged)});
    EXPECT_TRUE(w.dialogs.questions().isEmpty());
    EXPECT_TRUE(w.programs.addFavoCalls.empty());
}

// A number beyond SMALLINT in the list's read is reported once; closing the box gives the window
// its activation back, which must not read the list again (and so show the box again, endlessly).
TEST(WVzelOutOfRange, ClosingTheErrorBoxReadsNothingAgain)
{
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << "a SMALLINT column on the server refuses 40000, so no read can meet it there";
    // SMALLINT ends at 32767, so 40000 is too large for the type itself, not just for the two
    // places of the key.
    MenuWorld w(3, MenuWorld::menuFixture() +
                       QStringLiteral("INSERT INTO [OPCION] VALUES (1, 40000, 'WHUGE', 'Enorme', 'Ayuda', ''); "
                                      "INSERT INTO [RIGHTS] VALUES (3, 1, 40000, 0);"));
    WVzelPanel &p = w.open();
    // Drops whatever opening the window reported, so that the single error below belongs to the
    // click on the root.
    w.dialogs.clear();
    p.resetStatementRuns();
    w.clickNode(p.Raiz);
    ASSERT_EQ(w.dialogs.errors().size(), 1);
    EXPECT_TRUE(w.dialogs.errors().first().contains(QStringLiteral("40000")));
    const int runs = p.statementRuns();
    // The test's dialogs are recorded, so the loss and return of activation that a closing box
    // causes are sent by hand. Three rounds would show a repeated read as a growing count.
    for (int box = 0; box < 3; ++box) {
        QEvent away(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&p, &away);
        QEvent back(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&p, &back);
        processFor(80); // past the menu bar's rebuild
    }
    EXPECT_EQ(p.statementRuns(), runs);
    EXPECT_EQ(w.dialogs.errors().size(), 1);
}

TEST(WVzelFavouritesEdit, FavouritesWindowThenRefresh)
{
    MenuWorld w;
    keepFavourites(w);
    WVzelPanel &p = w.open();
    // Stands for the user removing Listado, the first entry, inside the favourites window.
    w.programs.onWfavorit = [&w] { w.programs.favourites.removeFirst(); };
    // Leaves the start's view on purpose: menu 1 is listed and the root selected, so both the
    // favourites and the cleared selection below must come from the refresh.
    w.clickNode(p.Raiz);
    p.dispatchCommand(QStringLiteral("Id_favoritos"));
    EXPECT_EQ(w.programs.wfavoritCalls, 1);
    // One read on opening and one after the favourites window has closed.
    EXPECT_EQ(w.programs.ptraefavUsers.size(), 2u);
    EXPECT_EQ(w.listTexts(), QStringList{QStringLiteral("Factura")});
    EXPECT_EQ(w.tree().selected(), 0);
}

// ---------------------------------------------------------------- menu maintenance

struct MaintenanceCase
{
    const char *name;
    // 1 is the supervisor and may edit menus; 3 is an ordinary user.
    int user;
    const char *node; // "" nothing selected, "root", or a child of the root
    int menu;         // what tmenus3 gets, 0 for no call
    // Kept apart from menu, because a supervisor on a node without a menu gets no call and no
    // message either.
    bool refused;
};

class WVzelMaintenance : public ::testing::TestWithParam<MaintenanceCase>
{
};

TEST_P(WVzelMaintenance, OnlyTheSupervisorOnAMenuNode)
{
    const MaintenanceCase &c = GetParam();
    // F8 and the command must agree, and each is tried in a new world so that calls and errors do
    // not add up.
    for (const bool byKey : {true, false}) {
        MenuWorld w(c.user);
        WVzelPanel &p = w.open();
        const QString node = QString::fromUtf8(c.node);
        if (node == QStringLiteral("root"))
            w.clickNode(p.Raiz);
        else if (!node.isEmpty())
            w.clickNode(w.child(p.Raiz, node));
        if (byKey)
            QTest::keyClick(w.panel->lista(), Qt::Key_F8);
        else
            p.dispatchCommand(QStringLiteral("modificar menú"));
        // 0 stands for no call at all, so it becomes an empty vector and not a vector holding 0.
        EXPECT_EQ(w.programs.tmenus3Menus, c.menu ? std::vector<int>{c.menu} : std::vector<int>{}) << byKey;
        if (c.refused)
            EXPECT_EQ(w.dialogs.errors(),
                      QStringList{QStringLiteral("Solo el supervisor puede modificar los menúes desde aquí")});
        else
            EXPECT_TRUE(w.dialogs.errors().isEmpty());
        // Clicking Favoritos reads the favourites itself, which makes two reads with the one on
        // opening. Elsewhere the opening read is the only one.
        EXPECT_EQ(w.programs.ptraefavUsers.size(), node == QStringLiteral("Favoritos") ? 2u : 1u)
            << "nothing is reloaded";
    }
}

// The user is judged before the node: user 3 with nothing selected is still refused in words,
// while the supervisor in the same position gets silence.
INSTANTIATE_TEST_SUITE_P(Cases, WVzelMaintenance,
                         ::testing::Values(MaintenanceCase{"SupervisorRoot", 1, "root", 1, false},
                                           MaintenanceCase{"SupervisorSubMenu", 1, "Ventas", 2, false},
                                           MaintenanceCase{"SupervisorLowerCaseSubMenu", 1, "Compras", 3, false},
                                           MaintenanceCase{"SupervisorFavourites", 1, "Favoritos", 0, false},
                                           MaintenanceCase{"SupervisorNothingSelected", 1, "", 0, false},
                                           MaintenanceCase{"OtherUserRoot", 3, "root", 0, true},
                                           MaintenanceCase{"OtherUserNothingSelected", 3, "", 0, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- other commands

TEST(WVzelCommands, F11AndTheCommandsOpenThePermissionsScreen)
{
    for (const char *how : {"F11", "todos", "TODOS", "Id_ver_permisos"}) {
        MenuWorld w;
        WVzelPanel &p = w.open();
        if (QString::fromLatin1(how) == QStringLiteral("F11"))
            QTest::keyClick(w.panel->lista(), Qt::Key_F11);
        else
            EXPECT_TRUE(p.dispatchCommand(QString::fromLatin1(how)));
        // The screen runs within the key or the command itself, so no wait is needed, unlike a
        // double click on an option.
        EXPECT_EQ(w.ran, QStringList{QStringLiteral("WVZEL2")}) << how;
        EXPECT_EQ(w.programs.ptraefavUsers.size(), 1u) << "nothing is reloaded";
    }
}

TEST(WVzelCommands, AboutWindow)
{
    MenuWorld w;
    WVzelPanel &p = w.open();
    EXPECT_TRUE(p.dispatchCommand(QStringLiteral("about")));
    EXPECT_EQ(w.programs.aboutCalls, 1);
}

TEST(WVzelCommands, PanelIdToggledByF2AndCommandFocusGoesToTheList)
{
    MenuWorld w;
    WVzelPanel &p = w.open();
    EXPECT_TRUE(p.panelIdField()->isHidden());
    EXPECT_EQ(p.panelIdField()->text(), QStringLiteral("Wvzel"));
    // The key goes to the tree, so the focus found on the list afterwards has to come from the
    // command and not from the key.
    QTest::keyClick(p.tree()->tree, Qt::Key_F2);
    EXPECT_FALSE(p.panelIdField()->isHidden());
    EXPECT_TRUE(waitUntil([&] { return p.lista()->hasFocus(); }));
    // The second toggle comes by name instead of by key and must act on the same state, hiding the
    // field again.
    p.dispatchCommand(QStringLiteral("PANEL ID ON/OFF"));
    EXPECT_TRUE(p.panelIdField()->isHidden());
}

TEST(WVzelCommands, F5RebuildsTheTree)
{
    MenuWorld w;
    WVzelPanel &p = w.open();
    w.tree().expand(w.child(p.Raiz, QStringLiteral("Ventas")));
    const int opened = w.tree().count();
    // Added behind the open window's back: option 8 of menu 1 leads to M3, and user 3 gets the
    // right to it. Only a new read of the tables can show it.
    w.fx.exec(QStringLiteral("INSERT INTO [OPCION] VALUES (1, 8, 'M3', 'Compras bis', '', '');"
                             "INSERT INTO [RIGHTS] VALUES (3, 1, 8, 0);"));
    p.resetStatementRuns();
    QTest::keyClick(p.lista(), Qt::Key_F5);
    EXPECT_EQ(w.childTexts(p.Raiz).last(), QStringLiteral("Compras bis"));
    EXPECT_EQ(opened, 7);
    // The totals match by coincidence: 7 less one child of Ventas plus one new node is 7. The
    // check of the last child's text is what proves the rebuild.
    EXPECT_EQ(w.tree().count(), 7) << "Remitos is gone, Compras bis has come";
    // An exact count, so that a rebuild that starts reading more than it needs is noticed.
    EXPECT_EQ(p.statementRuns(), 1 + 4);
    EXPECT_EQ(p.message(), QStringLiteral("Menú Principal"));
}

// ---------------------------------------------------------------- the window

TEST(WVzelWindow, HeaderTreeListAndFooterAfterStart)
{
    MenuWorld w;
    WVzelPanel &p = w.open();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Sistema de Menús ZEL"));
    EXPECT_EQ(p.titleLabel()->text(), QStringLiteral("ZEL Sistema Integral de Gestión 6.2"));
    EXPECT_EQ(p.companyField()->text(), QStringLiteral("Compañía de Prueba S.A."));
    EXPECT_EQ(p.userField()->text(), QStringLiteral("JPEREZ"));
    EXPECT_EQ(p.workstationField()->text(), QStringLiteral("CAJA01"));
    EXPECT_EQ(p.branchField()->text(), QStringLiteral("Casa Central"));
    EXPECT_EQ(p.companyField()->toolTip(), QStringLiteral("Nombre de la Empresa"));
    EXPECT_EQ(p.userField()->toolTip(), QStringLiteral("Nombre de Usuario para ZEL"));
    EXPECT_EQ(p.workstationField()->toolTip(), QStringLiteral("Nombre de la Estación de Trabajo"));
    EXPECT_EQ(p.branchField()->toolTip(), QStringLiteral("Sucursal Activa"));
    EXPECT_EQ(p.pathField()->toolTip(), QStringLiteral("Directorio de la Aplicación"));
    EXPECT_EQ(p.pathField()->text(), QDir::currentPath().toUpper());
    for (QLineEdit *field : {p.companyField(), p.userField(), p.workstationField(), p.branchField(), p.pathField()})
        EXPECT_TRUE(field->isReadOnly()) << qPrintable(field->objectName());
    // Collects the label texts wherever they sit in the header, so the captions are checked
    // without depending on their order.
    const QStringList labels = [&] {
        QStringList texts;
        for (QLabel *label : p.header()->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }();
    for (const char *caption : {"Usuario", "Puesto", "Sucursal"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;

    // The layout places the list once it has run; wait for that rather than for a fixed time.
    // The tree is 400 wide and as tall as the body gives it, so no row hides under the footer.
    // The body's height is read each time: the menu bar may change it while the layout settles.
    const auto fitted = [&] { return QSize(400, p.body()->height()); };
    // The result is ignored because the two checks below repeat the condition and print the actual
    // sizes when it is not met.
    waitUntil([&] { return p.tree()->size() == fitted() && p.lista()->x() >= p.tree()->x() + 400; });
    EXPECT_EQ(p.tree()->size(), fitted());
    EXPECT_GE(p.lista()->x(), p.tree()->x() + 400);
    EXPECT_EQ(p.lista()->columnCount(), 1);
    EXPECT_EQ(p.lista()->headerItem()->text(0), QStringLiteral("Detalle"));
    EXPECT_EQ(p.lista()->header()->sectionSize(0), 395);
    EXPECT_EQ(p.lista()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(p.lista()->showIcons());
    EXPECT_TRUE(p.confirmButton()->isHidden());
    // The grid lies past the right edge instead of being hidden, since a hidden widget could not
    // hold the focus that the panel starts with.
    EXPECT_GE(p.grid()->x(), p.width());
    EXPECT_EQ(p.tree()->property("helpTopic").toInt(), 263627);
    EXPECT_EQ(p.lista()->property("helpTopic").toInt(), 263627);
}

struct FirstKeyCase
{
    const char *name;
    Qt::Key key;
    bool selectsANode; // the key also moves in the tree
};

class WVzelFirstKey : public ::testing::TestWithParam<FirstKeyCase>
{
};

// The focus starts on the hidden grid; the first key that moves the user on reaches the tree.
TEST_P(WVzelFirstKey, ReachesTheTree)
{
    const FirstKeyCase &c = GetParam();
    MenuWorld w;
    WVzelPanel &p = w.open();
    // The key must not be sent before the start has put the focus on the grid, or it would test
    // some other path.
    ASSERT_TRUE(waitUntil([&] { return p.grid()->hasFocus(); }));
    QTest::keyClick(p.grid(), c.key);
    EXPECT_TRUE(waitUntil([&] { return p.tree()->tree->hasFocus(); }))
        << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
    // from no selection, the first move selects the first node, the main menu
    EXPECT_EQ(p.tree()->selected(), c.selectsANode ? p.Raiz : 0);
    if (c.selectsANode) {
        // The options may be listed a little after the node is selected, hence the wait.
        EXPECT_TRUE(waitUntil([&] { return !w.listTexts().isEmpty(); })) << "the node's options are listed";
    }

    // Tab never stops on a read-only field
    const QList<QLineEdit *> fields{p.companyField(), p.userField(), p.workstationField(), p.branchField(),
                                    p.pathField()};
    // Eight presses are more than the five read-only fields, so a field left in the tab order has
    // room to show up.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The cast gives null when the focus is on something other than a line edit, and the check
        // passes. The name is printed only on failure, when it is not null.
        auto *at = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        EXPECT_FALSE(at && fields.contains(at)) << qPrintable(at->objectName());
    }
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Keys, WVzelFirstKey,
                         ::testing::Values(FirstKeyCase{"Tab", Qt::Key_Tab, false},
                                           FirstKeyCase{"Down", Qt::Key_Down, true},
                                           FirstKeyCase{"Up", Qt::Key_Up, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(WVzelWindow, EntryReusesTheOpenWindowAndExitReleasesTheTimer)
{
    MenuWorld w;
    int calls = 0;
    WVzelPanel *first = nullptr;
    // The entry waits for its modal window: look at it from inside, then call the entry again.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntil([&] { return gWVzel && !gWVzel->firstActivation(); }));
        first = gWVzel;
        EXPECT_TRUE(vzeltimer != nullptr);
        ++calls;
        // With the window already open the entry must come back at once. If it waited again,
        // closePanel below would not be reached.
        WVzel(w.context);
        EXPECT_EQ(gWVzel, first) << "the same window is shown again";
        // Ends the modal wait, which lets the outer WVzel call return.
        gWVzel->closePanel();
    });
    WVzel(w.context);
    // Shows that the queued checks got past their first wait and ran once.
    EXPECT_EQ(calls, 1);
    // The globals are cleared on exit, so a later call of the entry starts with a new window and
    // timer.
    EXPECT_EQ(gWVzel, nullptr);
    EXPECT_EQ(vzeltimer, nullptr);
    // The second call shared the first one's timer.
    EXPECT_EQ(w.timers.created, 1);
}

} // namespace
