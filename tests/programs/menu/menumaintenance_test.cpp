/*
 * Edits menus through MenuMaintenanceWindow the way a supervisor would and compares the OPCION and
 * RIGHTS tables before and after. Changes collect in the window's rows through setRow, addRow and
 * removeRow, and nothing is written until save, which checks the rows first and then writes all of
 * them or none. Rights follow the options: a removed option loses its rights, a new one is given
 * to user 1, and a renumbered one takes its rights along. A refused save leaves the edits on
 * screen, selects the row at fault where there is one, and reports a single error.
 */
#include "programs/menu/menuprocedures.h"
#include "programs/menu/menumaintenancewindow.h"
#include "programs/menu/rightsaudit.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QTableWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class MenuMaintenance : public ::testing::Test
{
protected:
    // Menu 23 (Remitos) as rows "opt|prg|nom|hlp|ico", and the rights on it.
    QStringList options() const
    {
        QStringList out;
        for (const QStringList &r : fx.rawQuery(QStringLiteral("SELECT [MenuOpt], [MenuOptPrg], [MenuOptNom], "
                                                                       "[MenuOptHlp], [MenuOptIco] FROM [OPCION] WHERE "
                                                                       "[MenuCod] = 23 ORDER BY 1")))
            out << r.join(QLatin1Char('|'));
        return out;
    }
    // Gives each right as "user:option", so "1:2" means that user 1 holds option 2. The order is
    // fixed so that two results can be compared directly.
    QStringList rights() const
    {
        QStringList out;
        for (const QStringList &r : fx.rawQuery(QStringLiteral("SELECT [UsuaCod], [MenuOpt] FROM [RIGHTS] "
                                                                       "WHERE [MenuCod] = 23 ORDER BY 1, 2")))
            out << r.join(QLatin1Char(':'));
        return out;
    }

    // Both are declared before any window exists in a test, so each window is destroyed while its
    // connection and dialogs are still alive.
    TestDatabase fx{coreAndMenuScripts()};
    ScriptedDialogs dialogs;
};

TEST_F(MenuMaintenance, ShowsTheMenusOptionsInOrder)
{
    MenuMaintenanceWindow window(fx.connection(), dialogs, nullptr, 23);
    const auto rows = window.rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).menuOpt, 1);
    EXPECT_EQ(rows.at(0).menuOptPrg, QStringLiteral("VREMSAL"));
    EXPECT_EQ(rows.at(1).menuOptNom, QStringLiteral("Anulación de Remitos"));
    // Filling the table while loading must not count as an edit, or closing an untouched window
    // would ask its question.
    EXPECT_FALSE(window.hasChanges());
    // an existing option keeps its number
    EXPECT_FALSE(window.table()->item(0, MenuMaintenanceWindow::OptColumn)->flags() & Qt::ItemIsEditable);
}

TEST_F(MenuMaintenance, SavesEditsAdditionsAndRemovalsTogether)
{
    const QStringList rightsBefore = rights();
    // Makes sure there is a right on option 2 to lose; otherwise the check after the save would
    // pass without proving anything.
    ASSERT_TRUE(rightsBefore.contains(QStringLiteral("1:2")));
    MenuMaintenanceWindow window(fx.connection(), dialogs, nullptr, 23);
    window.setRow(0, {1, QStringLiteral("VREMSAL"), QStringLiteral("Remito de Salida Nuevo"),
                      QStringLiteral("Ayuda nueva"), QString()});
    // Takes option 2 out of the rows only. The stored option and its rights go with the save,
    // while its number becomes free at once, which is why the next added row gets 2.
    window.removeRow(1);
    const int added = window.addRow();
    EXPECT_EQ(window.rows().at(added).menuOpt, 2); // the next free number
    // A row not yet stored may still change its number, here from the proposed 2 to 5, and the
    // save must use the final one.
    window.setRow(added, {5, QStringLiteral("M40"), QStringLiteral("Fórmulas"), QString(), QStringLiteral("folder")});
    EXPECT_TRUE(window.hasChanges());
    ASSERT_TRUE(window.save()) << dialogs.errors().join(" ").toStdString();
    EXPECT_EQ(options(), QStringList({"1|VREMSAL|Remito de Salida Nuevo|Ayuda nueva|", "5|M40|Fórmulas||folder"}));
    // the removed option's rights went with it; the supervisor holds the new one
    for (const QString &r : rights())
        EXPECT_FALSE(r.endsWith(QStringLiteral(":2"))) << r.toStdString();
    EXPECT_TRUE(rights().contains(QStringLiteral("1:5")));
    EXPECT_FALSE(window.hasChanges());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// Each right the saving takes (the removed option's holders) and gives (the supervisor's to the new
// option) is in the audit of rights.
TEST_F(MenuMaintenance, SavingAuditsTheRightsItTakesAndGives)
{
    // Each expected line has the form action, menu, option, user. "Q,23,2,3" would be the right on
    // 23/2 taken from user 3, and "O,23,5,1" is the new option's right given to user 1.
    QStringList expected;
    for (const QStringList &r :
         fx.rawQuery(QStringLiteral("SELECT [UsuaCod] FROM [RIGHTS] WHERE [MenuCod] = 23 AND [MenuOpt] = 2 ORDER BY 1")))
        expected << QStringLiteral("Q,23,2,") + r.first();
    // At least one holder is needed, or the test would not cover the rights being taken.
    ASSERT_FALSE(expected.isEmpty());
    // Sorted as text, where 10 comes before 2, because the audit rows are joined to text and
    // sorted the same way below. The given right is appended after the sort, so it stays last.
    std::sort(expected.begin(), expected.end());
    expected << QStringLiteral("O,23,5,1");
    // The window keeps to this audit through a pointer, so the audit is created first and outlives
    // it.
    RightsAudit audit(fx.connection(), 1, QStringLiteral("CAJA01"));
    MenuMaintenanceWindow window(fx.connection(), dialogs, nullptr, 23, nullptr, &audit);
    window.removeRow(1);
    const int added = window.addRow();
    window.setRow(added, {5, QStringLiteral("M40"), QStringLiteral("Fórmulas"), QString(), QStringLiteral("folder")});
    ASSERT_TRUE(window.save()) << dialogs.errors().join(" ").toStdString();
    QStringList rows;
    for (const QStringList &r : fx.rawQuery(QStringLiteral(
             "SELECT [AuPeAcc], [MenuCod], [MenuOpt], [UsuaCod] FROM [AUDPER] ORDER BY [AuPeNro]")))
        rows << r.join(QLatin1Char(','));
    // The last row is left out of the sort. The rights taken may therefore be audited in any order
    // among themselves, but the right given must come after all of them.
    std::sort(rows.begin(), rows.end() - 1);
    EXPECT_EQ(rows, expected);
}

// One new row that must be refused, and a part of the message that has to name the reason.
struct InvalidCase
{
    const char *name;
    MenuOptionRow row;
    const char *errorPart;
};

class MenuMaintenanceInvalid : public MenuMaintenance, public ::testing::WithParamInterface<InvalidCase>
{
};

TEST_P(MenuMaintenanceInvalid, RefusesAndWritesNothing)
{
    const InvalidCase &c = GetParam();
    const QStringList before = options();
    MenuMaintenanceWindow window(fx.connection(), dialogs, nullptr, 23);
    // A valid edit goes along with the bad row. It must not be stored either, which shows that the
    // whole menu is checked before the first write.
    window.setRow(0, {1, QStringLiteral("VREMSAL"), QStringLiteral("Cambiado"), QString(), QString()});
    window.setRow(window.addRow(), c.row);
    EXPECT_FALSE(window.save());
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(QString::fromUtf8(c.errorPart)))
        << dialogs.errors().first().toStdString();
    EXPECT_EQ(options(), before);
    // the edits stay on screen for the user to correct
    EXPECT_EQ(window.rows().at(0).menuOptNom, QStringLiteral("Cambiado"));
}

// Number 2 is repeated because the menu already stores an option 2. The loop cases need the links
// of other menus: with M20 added here the way is 23 → 20 → 23, and the lower-case m2 is followed
// just like M2, through menu 20 and back. The message must spell out the full way.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuMaintenanceInvalid,
    ::testing::Values(InvalidCase{"RepeatedNumber", {2, "X", "Otra", "", ""}, "repetido"},
                      InvalidCase{"BlankName", {3, "X", " ", "", ""}, "El nombre no puede quedar en blanco"},
                      InvalidCase{"SelfSubMenu", {3, "M23", "Ciclo", "", ""}, "el mismo menú"},
                      InvalidCase{"BadModule", {3, "rm -rf", "Nada", "", ""}, "solo puede tener letras"},
                      // menu 20 opens this menu 23; menu 2 opens 20
                      InvalidCase{"LoopThroughOneMenu", {3, "M20", "Ciclo", "", ""}, "(23 → 20 → 23)"},
                      InvalidCase{"LoopThroughTwoMenus", {3, "m2", "Ciclo", "", ""}, "(23 → 2 → 20 → 23)"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MenuMaintenance, LoopIsJudgedOnTheMenusAsStoredNow)
{
    // menu 21 leads nowhere back: a sub-menu to it is fine
    MenuMaintenanceWindow window(fx.connection(), dialogs, nullptr, 23);
    window.setRow(window.addRow(), {3, QStringLiteral("M21"), QStringLiteral("Clientes"), QString(), QString()});
    ASSERT_TRUE(window.save()) << dialogs.errors().join(" ").toStdString();
    // once menu 21 opens 23, the same sub-menu closes a loop seen from menu 21's side
    MenuMaintenanceWindow other(fx.connection(), dialogs, nullptr, 21);
    // The save above stored the link from 23 to 21, so this row would close the loop. Its own menu
    // holds no trace of that, and the check has to read the other menus from the database.
    other.setRow(other.addRow(), {3, QStringLiteral("M23"), QStringLiteral("Remitos"), QString(), QString()});
    EXPECT_FALSE(other.save());
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("(21 → 23 → 21)")))
        << dialogs.errors().first().toStdString();
    // Menu 21 keeps its two options, and the refused one is the third row, index 2.
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [OPCION] WHERE [MenuCod] = 21")), "2");
    // the offending row is the one selected for the user to correct
    EXPECT_EQ(other.table()->currentRow(), 2);
}

// The column holds any SMALLINT; the menus' keys carry 1 to 99. A number outside is refused where
// it is typed, and one already stored is shown, flagged, until the supervisor renumbers it.
TEST_F(MenuMaintenance, NumbersOutsideOneTo99AreRefusedAndStoredOnesRenumbered)
{
    // Just above the range, just below it, a negative number, text, nothing at all, and the
    // largest SMALLINT. Each goes through a fresh window with the error list cleared, so the count
    // of one belongs to that value alone.
    for (const char *typed : {"100", "0", "-3", "abc", "", "32767"}) {
        dialogs.clear();
        MenuMaintenanceWindow window(fx.connection(), dialogs, nullptr, 23);
        const int row = window.addRow();
        window.setRow(row, {3, QStringLiteral("VNEW"), QStringLiteral("Nueva"), QString(), QString()});
        // The text is put into the cell directly because setRow takes the number as an int and
        // could not carry "abc" or an empty cell.
        window.table()->item(row, MenuMaintenanceWindow::OptColumn)->setText(QString::fromLatin1(typed));
        EXPECT_FALSE(window.save()) << typed;
        ASSERT_EQ(dialogs.errors().size(), 1) << typed;
        // The message quotes what was typed, unchanged, so even the empty cell is shown as a pair
        // of quotes.
        EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("\"%1\"").arg(typed))) << typed;
        EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("entre 1 y 99"))) << typed;
        EXPECT_EQ(window.table()->currentRow(), row) << "the row to correct is selected";
        EXPECT_EQ(options().size(), 2) << typed;
    }

    // Stores an option 120, as the column allows, with a favourite of user 3 on it. The right of
    // user 1 on option 7 has no option behind it; it is there to collide with the renumbering
    // further down.
    fx.exec(QStringLiteral("INSERT INTO [OPCION] VALUES (23, 120, 'VBIG', 'Grande', 'Ayuda', ''); "
                           "INSERT INTO [RIGHTS] VALUES (3, 23, 120, 500); "
                           "INSERT INTO [RIGHTS] VALUES (1, 23, 7, 0);"));
    dialogs.clear();
    MenuMaintenanceWindow window(fx.connection(), dialogs, nullptr, 23);
    // Rows are ordered by number, so 120 comes third. The pointer is used again after a row is
    // added and removed and after a refused save, so none of these may replace the cell.
    QTableWidgetItem *number = window.table()->item(2, MenuMaintenanceWindow::OptColumn);
    ASSERT_EQ(number->text(), QStringLiteral("120"));
    EXPECT_TRUE(number->flags() & Qt::ItemIsEditable) << "the only way to mend it without losing its rights";
    EXPECT_TRUE(number->toolTip().contains(QStringLiteral("entre 1 y 99")));
    EXPECT_FALSE(window.table()->item(0, MenuMaintenanceWindow::OptColumn)->flags() & Qt::ItemIsEditable);
    const int added = window.addRow();
    // Counting on from the highest number would give 121. The proposal has to ignore 120 and
    // continue after 1 and 2.
    EXPECT_EQ(window.rows().at(added).menuOpt, 3) << "the next number in range";
    // The added row sits at index 3. Removing it leaves option 120 as the only thing the save can
    // complain about.
    window.removeRow(3);

    // stored as it is, it is named until it is mended
    EXPECT_FALSE(window.save());
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().startsWith(QStringLiteral("Opción 120:")))
        << dialogs.errors().first().toStdString();
    EXPECT_EQ(window.table()->currentRow(), 2);

    // renumbered: its rights (and favourites) follow it; rights left behind on the new number do not
    number->setText(QStringLiteral("7"));
    ASSERT_TRUE(window.save()) << dialogs.errors().join(" ").toStdString();
    EXPECT_TRUE(options().contains(QStringLiteral("7|VBIG|Grande|Ayuda|")));
    EXPECT_TRUE(rights().contains(QStringLiteral("3:7")));
    // Two things are shown here: the stray right on 7 is cleared before the moved ones arrive, and
    // a renumbered option is not treated as a new one, which would have been given to user 1.
    EXPECT_FALSE(rights().contains(QStringLiteral("1:7")));
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [RIGHTS] WHERE [MenuOpt] = 120")), QStringLiteral("0"));
    // The tag of 500 shows that the right was moved with its contents rather than created again.
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT [MenuTag] FROM [RIGHTS] WHERE [UsuaCod] = 3 AND [MenuCod] = 23 "
                                         "AND [MenuOpt] = 7")),
              QStringLiteral("500"));
}

TEST_F(MenuMaintenance, DatabaseErrorRollsEveryChangeBack)
{
    // the last write of the save fails: everything before it must be undone
    fx.exec(QStringLiteral("CREATE TRIGGER [NOFALLA] BEFORE INSERT ON [OPCION] WHEN NEW.[MenuOptNom] = 'Falla' "
                           "BEGIN SELECT RAISE(ABORT, 'rechazado'); END;"));
    const QStringList optionsBefore = options();
    const QStringList rightsBefore = rights();
    MenuMaintenanceWindow window(fx.connection(), dialogs, nullptr, 23);
    window.setRow(0, {1, QStringLiteral("VREMSAL"), QStringLiteral("Cambiado"), QString(), QString()});
    window.removeRow(1);
    window.setRow(window.addRow(), {7, QStringLiteral("VOTRO"), QStringLiteral("Falla"), QString(), QString()});
    EXPECT_FALSE(window.save());
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().startsWith(QStringLiteral("No se grabaron los cambios del menú 23")));
    EXPECT_EQ(options(), optionsBefore);
    EXPECT_EQ(rights(), rightsBefore);
    // The rows still count as changed after the failure, so the user can save again or is asked
    // before closing.
    EXPECT_TRUE(window.hasChanges());
}

TEST_F(MenuMaintenance, ClosingWithChangesAsksFirst)
{
    MenuMaintenanceWindow window(fx.connection(), dialogs, nullptr, 23);
    window.show();
    window.removeRow(0);
    // Answering no keeps the window open with its edits; answering yes closes it and drops them.
    // Each attempt asks again, hence two questions, and the removed row is still stored at the end
    // because closing does not save.
    dialogs.answer(false);
    window.close();
    EXPECT_TRUE(window.isVisible());
    dialogs.answer(true);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(dialogs.questions().size(), 2);
    EXPECT_EQ(options().size(), 2);
}

TEST_F(MenuMaintenance, OnlyTheSupervisorOpensIt)
{
    MenuProcedures other(fx.connection(), dialogs, nullptr, 2);
    int menu = 23;
    bool opened = false;
    // The hook runs when a window is shown. For user 2 it must not run at all, so opened stays
    // false and one error is reported instead.
    other.setWindowHook([&](QWidget *w) {
        opened = true;
        w->close();
    });
    other.tmenus3(menu);
    EXPECT_FALSE(opened);
    EXPECT_EQ(dialogs.errors().size(), 1);

    MenuProcedures supervisor(fx.connection(), dialogs, nullptr, 1);
    QString title;
    // Closing the window from the hook lets tmenus3 return; the title has to be read before that.
    supervisor.setWindowHook([&](QWidget *w) {
        opened = true;
        title = w->windowTitle();
        w->close();
    });
    supervisor.tmenus3(menu);
    EXPECT_TRUE(opened);
    EXPECT_EQ(title, QStringLiteral("Mantenimiento del Menú 23"));
    EXPECT_EQ(menu, 23);
}

} // namespace
