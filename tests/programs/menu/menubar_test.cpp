/*
 * Builds menu bars into a recorder instead of a real window and checks what was added. mainMenuBar
 * chooses the commands by the owner name the recorder carries, and clears the bar before it fills
 * it. MenuBarCatalog builds nothing itself: it hands a bar to whichever loader is set and leaves
 * the bar alone when there is none. installMenuPrograms connects the main menu's bar and two
 * service pointers for as long as its result lives. The recorder's lists of commands and captions
 * run in step, so an index found in one is used in the other.
 */
#include "programs/menu/mainmenubar.h"
#include "programs/menu/menuarea.h"
#include "services/menubarcatalog.h"
#include "services/services.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/recordingmenubar.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The owner decides which commands are offered. Those in present must occur exactly once, and
// those in absent must not occur in any letter case.
struct BarCase
{
    const char *name;
    QString owner;
    QStringList present;
    QStringList absent;
};

class BzelCommands : public ::testing::TestWithParam<BarCase>
{
};

TEST_P(BzelCommands, OffersTheScreensCommandNames)
{
    const BarCase &c = GetParam();
    RecordingMenuBar bar(c.owner);
    mainMenuBar(1, bar);
    // Counting, rather than asking whether the command is there, also catches one that is added
    // twice.
    for (const QString &command : c.present)
        EXPECT_EQ(bar.commands.count(command), 1) << command.toStdString();
    for (const QString &command : c.absent)
        EXPECT_FALSE(bar.commands.contains(command, Qt::CaseInsensitive)) << command.toStdString();
    // the screens bind their function keys; a shortcut here would run an event twice
    for (const QString &shortcut : bar.shortcuts)
        EXPECT_TRUE(shortcut.isEmpty()) << shortcut.toStdString();
    // All owners get the same four menus in the same order; only their contents differ. Ayuda uses
    // the y because Archivo already has the A.
    EXPECT_EQ(bar.menus, QStringList({"&Archivo", "&Menú", "&Ver", "A&yuda"}));
}

// The letter after the ampersand must be unique among the menus of the bar, and again within each
// menu. The same letter may be used in two different menus, which is why each is checked on its
// own.
TEST_P(BzelCommands, EveryMenuHasItsOwnMnemonics)
{
    RecordingMenuBar bar(GetParam().owner);
    mainMenuBar(1, bar);
    expectUniqueMnemonics(QStringLiteral("menu bar"), bar.menus);
    // The loop below reads both lists with one index, so the test stops here if their lengths
    // differ.
    ASSERT_EQ(bar.menuTexts.size(), bar.menus.size());
    for (qsizetype m = 0; m < bar.menus.size(); ++m)
        expectUniqueMnemonics(bar.menus.at(m), bar.menuTexts.at(m));
}

// What every owner must offer; each case adds only what its own screen has on top.
const QStringList shared = {"Refresh",         "Close",      "Exit", "Modificar Menú", "Id_addfav", "Id_favoritos",
                            "Panel Id On/Off", "Status Bar", "Help", "Help Index",     "About"};

// The second case writes the owner with capitals and surrounding blanks and must still get the
// main menu's commands, so the name is compared trimmed and without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BzelCommands,
    ::testing::Values(BarCase{"MainMenu", "Wvzel", shared + QStringList{"DobleClick", "todos", "Id_ver_permisos"}, {}},
                      BarCase{"MainMenuAnyCase", " WVZEL ", shared + QStringList{"DobleClick", "todos"}, {}},
                      // the permissions screen runs no option and is not opened from itself
                      BarCase{"Permissions", "Wvzel2", shared, {"DobleClick", "todos", "Id_ver_permisos"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The key is part of the caption, after a tab, where Qt menus show it in the shortcut column. That
// only displays it, which fits with the shortcuts themselves staying empty.
TEST(Bzel, EveryCaptionIsSpanishAndShowsItsKey)
{
    RecordingMenuBar bar(QStringLiteral("Wvzel"));
    mainMenuBar(1, bar);
    const std::vector<std::pair<QString, QString>> keyed = {
        {"DobleClick", "F12"}, {"Refresh", "F5"},         {"Close", "Esc"}, {"Modificar Menú", "F8"},
        {"todos", "F11"},      {"Panel Id On/Off", "F2"}, {"Help", "F1"}};
    for (const auto &[command, key] : keyed) {
        const qsizetype i = bar.commands.indexOf(command);
        // indexOf gives -1 for a missing command, and the caption lookup that follows needs a
        // valid index.
        ASSERT_GE(i, 0) << command.toStdString();
        EXPECT_TRUE(bar.texts.at(i).endsWith(QLatin1Char('\t') + key)) << bar.texts.at(i).toStdString();
    }
    EXPECT_EQ(bar.texts.at(bar.commands.indexOf("About")), QStringLiteral("Acerca &de ZEL..."));
}

// Two builds must clear twice and leave as many commands as one. Without the clearing, the second
// build would double them.
TEST(Bzel, RebuildingStartsFromAnEmptyBar)
{
    RecordingMenuBar bar(QStringLiteral("Wvzel"));
    mainMenuBar(1, bar);
    const qsizetype once = bar.commands.size();
    mainMenuBar(1, bar);
    EXPECT_EQ(bar.clears, 2);
    EXPECT_EQ(bar.commands.size(), once);
}

TEST(ExplorerBars, AreHandedToTheirAreasLoader)
{
    MenuBarCatalog bars;
    RecordingMenuBar bar(QStringLiteral("WExpProc"));
    bars.bexpproc(1, bar); // no loader yet: nothing happens
    EXPECT_TRUE(bar.commands.isEmpty());
    int calls = 0;
    // The loader counts its calls and adds one command, so the test can tell both how often it ran
    // and that it received the bar of the caller.
    bars.setFormulaLoader([&](int mode, MenuBarBuilder &w) {
        ++calls;
        EXPECT_EQ(mode, 1);
        w.addCommand(QStringLiteral("x"), QStringLiteral("ID_AGREGAR"));
    });
    // Only bexpproc reaches the formula loader. bexpcarp belongs to another area whose loader is
    // not set, so the count stays at 1 and no second command appears.
    bars.bexpproc(1, bar);
    bars.bexpcarp(1, bar);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bar.commands, QStringList{"ID_AGREGAR"});
    // An empty function takes the loader away again, and the next call is as harmless as the first
    // one, before any loader was set.
    bars.setFormulaLoader({});
    bars.bexpproc(1, bar);
    EXPECT_EQ(calls, 1);
}

// The catalog builds no bar of its own: the main menu's comes with the menu area and goes with it.
TEST(MenuArea, ServesItsProgramsAndTheMainMenuBarWhileInstalled)
{
    TestDatabase fx{coreAndMenuScripts()};
    ScriptedDialogs dialogs;
    Services services;
    MenuBarCatalog catalog;
    RecordingMenuBar bar(QStringLiteral("Wvzel"));
    // Before the installation the catalog has no main menu loader, so the bar is not even cleared.
    catalog.bzel(1, bar);
    EXPECT_EQ(bar.clears, 0);
    {
        // The result has to be kept in a variable: its end at the closing brace is what resets
        // both service pointers to null and takes the main menu's loader out of the catalog, as
        // the checks after the block show.
        const auto installed = installMenuPrograms({.connection = fx.connection(),
                                                    .dialogs = dialogs,
                                                    .services = services,
                                                    .menuBars = catalog,
                                                    .userCode = 1});
        EXPECT_EQ(services.menu, &installed->procedures());
        EXPECT_EQ(services.rights, &installed->rights());
        catalog.bzel(1, bar);
        // A bar filled directly serves as the reference, so this test need not repeat the command
        // list.
        RecordingMenuBar direct(QStringLiteral("Wvzel"));
        mainMenuBar(1, direct);
        EXPECT_EQ(bar.commands, direct.commands);
    }
    EXPECT_EQ(services.menu, nullptr);
    EXPECT_EQ(services.rights, nullptr);
    // Remembers the count from the installed phase; an unchanged count after another call shows
    // that the loader is gone.
    const int clears = bar.clears;
    catalog.bzel(1, bar);
    EXPECT_EQ(bar.clears, clears);
}

} // namespace
