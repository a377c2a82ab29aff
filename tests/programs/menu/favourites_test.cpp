/*
 * Drives the favourites of a demo user through the menu programs and the favourites window, then
 * reads the RIGHTS table to see what was stored. A favourite is a right whose MenuTag is 500, and
 * writing 0 takes it away, so no separate table is involved. paddfavo writes the tag, ptraefav
 * fills an array from the tagged rights, and FavouritesWindow lists and removes the same ones.
 * Being tagged is not enough: the user must also hold the rights leading to the option's menu. The
 * scripted dialogs supply the answers and collect the errors.
 */
#include "programs/menu/menuprocedures.h"
#include "programs/menu/favouriteswindow.h"
#include "programs/menu/rightsprocedures.h"
#include "services/menukeys.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The member order matters: programs takes the database's connection and the dialogs, so both are
// declared before it and are destroyed after it.
class Favourites : public ::testing::Test
{
protected:
    // Gives the stored tag as text, which is why the tests compare it with "500" and "0" rather
    // than with numbers.
    QString tag(int user, int menu, int opt) const
    {
        return fx.rawValue(QStringLiteral("SELECT [MenuTag] FROM [RIGHTS] WHERE [UsuaCod] = %1 AND [MenuCod] = %2 "
                                       "AND [MenuOpt] = %3")
                            .arg(user)
                            .arg(menu)
                            .arg(opt));
    }
    // Flattens every right of every user into one string such as "5,20,1,0;5,20,2,0". The ORDER BY
    // makes two snapshots comparable, so a change to a right the test did not mean to touch shows
    // up too.
    QString allTags() const
    {
        QStringList out;
        for (const QStringList &row :
             fx.rawQuery(QStringLiteral("SELECT [UsuaCod], [MenuCod], [MenuOpt], [MenuTag] "
                                                "FROM [RIGHTS] ORDER BY 1, 2, 3")))
            out << row.join(QLatin1Char(','));
        return out.join(QLatin1Char(';'));
    }

    // All tags start at 0, so a test sees only the favourites it adds. User 5 then gets options 1
    // to 3 of menu 20, and NOT EXISTS skips those the demo data already grants, which would
    // otherwise be inserted twice.
    TestDatabase fx{coreAndMenuScripts() +
                     QStringLiteral("UPDATE [RIGHTS] SET [MenuTag] = 0; INSERT INTO [RIGHTS] SELECT 5, [MenuCod], "
                                    "[MenuOpt], 0 FROM [OPCION] WHERE [MenuCod] = 20 AND [MenuOpt] <= 3 "
                                    "AND NOT EXISTS (SELECT 1 FROM [RIGHTS] R WHERE R.[UsuaCod] = 5 AND "
                                    "R.[MenuCod] = 20 AND R.[MenuOpt] = [OPCION].[MenuOpt]); "
                                    // the way to Facturación, so that its favourites are reachable
                                    "INSERT INTO [RIGHTS] VALUES (5, 1, 1, 0), (5, 2, 1, 0);")};
    ScriptedDialogs dialogs;
    MenuProcedures programs{fx.connection(), dialogs, nullptr, 5};
};

TEST_F(Favourites, AddThenReadThenRemoveTouchesOnlyThatRight)
{
    const QString before = allTags();
    // These are variables so that the test can check after the call that paddfavo left all three
    // as they were.
    int menu = 20, opt = 2, user = 5;
    programs.paddfavo(menu, opt, user, 500);
    EXPECT_EQ(tag(5, 20, 2), QStringLiteral("500"));
    EXPECT_EQ(menu, 20);
    EXPECT_EQ(opt, 2);
    EXPECT_EQ(user, 5);

    FavoritosArray fav;
    // Junk in every slot proves that ptraefav clears the slots it has no favourite for, instead of
    // leaving old content behind the last entry.
    fav.fill(QStringLiteral("basura"));
    programs.ptraefav(user, fav);
    EXPECT_EQ(fav[0], menukeys::favouriteEntry(20, 2, QStringLiteral("VFACCRED"), QStringLiteral("Factura Crédito")));
    EXPECT_EQ(fav[0].size(), menukeys::FavouriteEntryLength);
    for (size_t i = 1; i < fav.size(); ++i)
        EXPECT_TRUE(fav[i].isEmpty()) << i;

    programs.paddfavo(menu, opt, user, 0);
    EXPECT_EQ(tag(5, 20, 2), QStringLiteral("0"));
    // The starting tags were all 0, so removing the favourite must bring the whole table back to
    // the first snapshot, not just this one row.
    EXPECT_EQ(allTags(), before);
    programs.ptraefav(user, fav);
    EXPECT_TRUE(fav[0].isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(Favourites, AreListedInMenuOrderAndPerUser)
{
    // Option 3 is added before option 1, yet option 1 must be read first: the order comes from the
    // menu and option numbers, not from the moment of adding. The third favourite belongs to user
    // 1 and must not reach user 5's array. Only the first element spells out its type, and the
    // other two take it from there.
    for (auto [menu, opt, user] : {std::tuple{20, 3, 5}, {20, 1, 5}, {1, 9, 1}}) {
        int m = menu, o = opt, u = user;
        programs.paddfavo(m, o, u, 500);
    }
    FavoritosArray fav;
    int user = 5;
    programs.ptraefav(user, fav);
    EXPECT_EQ(menukeys::favouriteText(fav[0]).trimmed(), QStringLiteral("Factura Contado"));
    EXPECT_EQ(menukeys::favouriteText(fav[1]).trimmed(), QStringLiteral("Nota de Crédito"));
    EXPECT_TRUE(fav[2].isEmpty());
}

TEST_F(Favourites, NoRightMeansNoFavourite)
{
    int menu = 6, opt = 1, user = 5; // user 5 holds nothing in accounting
    // With no row for 6/1 there is nothing to tag. The snapshot shows that paddfavo does not
    // create the right on the way; it reports one error instead.
    const QString before = allTags();
    programs.paddfavo(menu, opt, user, 500);
    EXPECT_EQ(allTags(), before);
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("no tiene permiso")));
}

// Two menus with 99 tagged options each give user 5 198 favourites. Filling must stop at the last
// slot without an error, and every slot must be in use.
TEST_F(Favourites, MoreThanAHundredStopAtTheArraysEnd)
{
    QString sql = QStringLiteral("INSERT INTO [OPCION] VALUES ");
    QString rights = QStringLiteral("INSERT INTO [RIGHTS] VALUES ");
    for (int i = 1; i <= 99; ++i) {
        // The first placeholder is the comma between the value groups, left empty for the first
        // group. The second one occurs three times and takes the same number each time, so i = 1
        // gives (900, 1, 'X1', 'Opción 1', '', '').
        sql += QStringLiteral("%1(900, %2, 'X%2', 'Opción %2', '', '')").arg(i > 1 ? "," : "").arg(i);
        rights += QStringLiteral("%1(5, 900, %2, 500), (5, 901, %2, 500)").arg(i > 1 ? "," : "").arg(i);
    }
    QString sql2 = sql;
    // Searching with the opening bracket limits the replacement to the menu number at the start of
    // each group.
    sql2.replace(QStringLiteral("(900,"), QStringLiteral("(901,"));
    // Options 50 and 51 of menu 1 open the two new menus, and user 5 needs the rights on them:
    // without that way the 198 favourites would count as unreachable and the array would stay
    // empty.
    fx.exec(sql + QLatin1Char(';') + sql2 + QLatin1Char(';') + rights + QLatin1Char(';') +
            QStringLiteral("INSERT INTO [OPCION] VALUES (1, 50, 'M900', 'Menú 900', '', ''), "
                           "(1, 51, 'M901', 'Menú 901', '', ''); INSERT INTO [RIGHTS] VALUES (5, 1, 50, 0), "
                           "(5, 1, 51, 0);"));
    FavoritosArray fav;
    int user = 5;
    programs.ptraefav(user, fav);
    for (const QString &entry : fav)
        EXPECT_FALSE(entry.isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// One state of user 3's rights and the favourites that must be listed in it, in order.
struct ReachCase
{
    const char *name;
    const char *sql; // run on the demo data; user 3 holds 1/1, 2/1, 20/1, 20/2 and 23/2 without 20/4
    QStringList listed;
};

class FavouritesReach : public Favourites, public ::testing::WithParamInterface<ReachCase>
{
};

// A right the tree never shows, because the way to its menu is not held, is no favourite either.
TEST_P(FavouritesReach, OnlyOptionsTheTreeShowsAreListed)
{
    const ReachCase &c = GetParam();
    // Tags what user 3 already holds in the four menus, except 20/2, which stays a plain right and
    // must not be listed. The case's own SQL runs afterwards, so a right it inserts keeps the tag
    // given there: 0 for one that only opens the way, 500 for one that is a favourite itself.
    fx.exec(QStringLiteral("UPDATE [RIGHTS] SET [MenuTag] = 500 WHERE [UsuaCod] = 3 AND [MenuCod] IN (20, 23, 8, 40) "
                           "AND NOT ([MenuCod] = 20 AND [MenuOpt] = 2);") +
            QString::fromUtf8(c.sql));
    int user = 3;
    FavoritosArray fav;
    programs.ptraefav(user, fav);
    QStringList read;
    for (const QString &entry : fav)
        if (!menukeys::isEmptyEntry(entry))
            read << menukeys::favouriteText(entry).trimmed();
    EXPECT_EQ(read, c.listed);

    // The window must show the same texts as the array, so a right cannot be hidden in one place
    // and listed in the other.
    FavouritesWindow window(fx.connection(), dialogs, nullptr, 3);
    QStringList shown;
    for (int i = 0; i < window.list()->count(); ++i)
        shown << window.list()->item(i)->text();
    EXPECT_EQ(shown, c.listed);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// Right 23/2 is tagged from the start but appears only once 20/4, the way to menu 23, is held.
// Deleting the rights on menu 1 empties the list although 20/1 is still held and tagged, so the
// whole chain from the main menu counts. In the last case 23/9 leads back to menu 20: the walk
// must end, and each favourite must still be listed once.
INSTANTIATE_TEST_SUITE_P(
    Cases, FavouritesReach,
    ::testing::Values(
        ReachCase{"SubMenuNotHeld", "", {"Factura Contado"}},
        ReachCase{"SubMenuHeld", "INSERT INTO [RIGHTS] VALUES (3, 20, 4, 0);",
                  {"Factura Contado", "Anulación de Remitos"}},
        ReachCase{"WayCutHigherUp", "DELETE FROM [RIGHTS] WHERE [UsuaCod] = 3 AND [MenuCod] = 1;", {}},
        ReachCase{"TaskMenuOpensNothingInTheTree",
                  "INSERT INTO [RIGHTS] VALUES (3, 1, 7, 0), (3, 8, 1, 500);", {"Factura Contado"}},
        ReachCase{"SubMenuHeldInAMenuNotReached",
                  "INSERT INTO [RIGHTS] VALUES (3, 4, 1, 0), (3, 40, 1, 500);", {"Factura Contado"}},
        ReachCase{"LoopBackToAReachedMenu",
                  "INSERT INTO [OPCION] VALUES (23, 9, 'M20', 'Otra vez', '', ''); "
                  "INSERT INTO [RIGHTS] VALUES (3, 20, 4, 0), (3, 23, 9, 0);",
                  {"Factura Contado", "Anulación de Remitos"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Each action runs twice. The first run may prepare its statements; the second must prepare none
// and still execute something, which shows that the statements are kept and reused. The actions
// share one database and run in the order listed.
TEST_F(Favourites, EveryStatementIsPreparedOnceAndRunAgain)
{
    int u = 5;
    FavoritosArray fav;
    FavouritesWindow window(fx.connection(), dialogs, nullptr, 5);
    RightsProcedures rights(fx.connection(), dialogs, 1);
    // Rejecting the dialog as soon as it is shown lets wfavorit return without a user. The cast
    // relies on every window passed to this hook being a QDialog.
    programs.setWindowHook([](QWidget *shown) { static_cast<QDialog *>(shown)->reject(); });
    const std::vector<std::pair<const char *, std::function<void()>>> actions = {
        {"ptraefav", [&] { programs.ptraefav(u, fav); }},
        {"paddfavo",
         [&] {
             int m = 20, o = 1;
             programs.paddfavo(m, o, u, 500);
         }},
        {"window reload", [&] { window.reload(); }},
        {"wfavorit", [&] { programs.wfavorit(); }},
        {"window remove",
         [&] {
             // The favourite is added again on each run, since the run before removed it and the
             // second run would have nothing to delete. Option 3 sorts after option 1, which the
             // earlier action left tagged, so the last row is the one to remove.
             int m = 20, o = 3;
             programs.paddfavo(m, o, u, 500);
             window.reload();
             window.list()->setCurrentRow(window.list()->count() - 1);
             dialogs.answer(true);
             window.removeSelected();
         }},
        {"pnwright",
         [&] {
             // The second run meets a right that already exists, and pdlright's second run finds
             // none to delete. Neither may report an error, as the check at the end shows.
             int m = 6, o = 1, who = 5;
             rights.pnwright(m, o, who);
         }},
        {"pdlright", [&] {
             int m = 6, o = 1, who = 5;
             rights.pdlright(m, o, who);
         }}};
    db::Connection &conn = fx.connection();
    for (const auto &[name, run] : actions) {
        run();
        // The counters are read after the first run, so its preparing is not counted against the
        // second.
        const int prepares = conn.prepareCount(), executes = conn.executeCount();
        run();
        EXPECT_EQ(conn.prepareCount() - prepares, 0) << name;
        EXPECT_GT(conn.executeCount(), executes) << name;
    }
    // Removing 20/3 through the window must have left 20/1 tagged.
    EXPECT_EQ(tag(5, 20, 1), QStringLiteral("500"));
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [RIGHTS] WHERE [UsuaCod] = 5 AND [MenuCod] = 6")),
              QStringLiteral("0"));
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// The user's answer to the question, with the tag of 20/1 and the number of rows expected
// afterwards.
struct RemoveCase
{
    const char *name;
    bool answer;
    const char *tagAfter;
    int listedAfter;
};

class FavouritesWindowRemove : public Favourites, public ::testing::WithParamInterface<RemoveCase>
{
};

TEST_P(FavouritesWindowRemove, RemovesOnlyOnYes)
{
    const RemoveCase &c = GetParam();
    for (int opt : {1, 3}) {
        int m = 20, o = opt, u = 5;
        programs.paddfavo(m, o, u, 500);
    }
    // Created after both favourites are stored, so its list holds them without a reload.
    FavouritesWindow window(fx.connection(), dialogs, nullptr, 5);
    window.show();
    ASSERT_EQ(window.list()->count(), 2);
    EXPECT_EQ(window.list()->item(0)->text(), QStringLiteral("Factura Contado"));
    dialogs.answer(c.answer);
    // No row is selected by the test, yet 20/1 is the one removed on yes: the window has to open
    // with its first row current.
    QTest::mouseClick(window.removeButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.questions(), QStringList{"Quitar de Favoritos?"});
    EXPECT_EQ(dialogs.questionTitles(), QStringList{"ZEL"});
    EXPECT_EQ(tag(5, 20, 1), QString::fromUtf8(c.tagAfter));
    EXPECT_EQ(tag(5, 20, 3), QStringLiteral("500"));
    EXPECT_EQ(window.list()->count(), c.listedAfter);
    window.close();
}

INSTANTIATE_TEST_SUITE_P(Cases, FavouritesWindowRemove,
                         ::testing::Values(RemoveCase{"Yes", true, "0", 1}, RemoveCase{"No", false, "500", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Favourites, WindowDeleteKeyRemovesAndEmptyListDisablesRemove)
{
    int m = 20, o = 2, u = 5;
    programs.paddfavo(m, o, u, 500);
    FavouritesWindow window(fx.connection(), dialogs, nullptr, 5);
    window.show();
    dialogs.answer(true);
    // The key press goes to the list itself, so the list has to pass Delete on to the same
    // removal, question included, that the button runs.
    window.list()->setFocus();
    QTest::keyClick(window.list(), Qt::Key_Delete);
    EXPECT_EQ(tag(5, 20, 2), QStringLiteral("0"));
    EXPECT_EQ(window.list()->count(), 0);
    EXPECT_FALSE(window.removeButton()->isEnabled());
    window.close();
}

} // namespace
