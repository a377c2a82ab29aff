// The menu search in the main menu, on the demo database: it finds only what the user's tree can
// show, and choosing a hit opens its menu with the option listed.

#include "demo/demodatabase.h"
#include "menutree/menusearch.h"
#include "tests/menu/menuworld.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Returns the text of the first demo script whose name begins with 20_.
QString demoMenuScript()
{
    for (const auto &[name, text] : DemoDatabase::scripts())
        if (name.startsWith(QStringLiteral("20_")))
            return text;
    return QString();
}

// Sends the key to whatever holds the focus, as a real keyboard would, so these tests also depend
// on the focus moving correctly.
void press(Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, mods);
}

QStringList hitsOf(WVzelPanel &p)
{
    return p.search()->hitTexts();
}

// Joins the levels of a hit's path, from the outermost menu down to the item found.
const QString S = QStringLiteral(" \u203a ");

struct MainSearchCase
{
    const char *name;
    int user;
    const char *query;
    // The full paths in the order shown. They are compared as a whole, so an extra hit fails the
    // case too.
    QStringList hits;
};

class WVzelSearch : public ::testing::TestWithParam<MainSearchCase>
{
};

TEST_P(WVzelSearch, FindsOnlyWhatTheUsersTreeShows)
{
    const MainSearchCase &c = GetParam();
    // The demo script takes the place of the usual fixture, and the user decides which options the
    // tree can reach.
    MenuWorld w(c.user, demoMenuScript());
    WVzelPanel &p = w.open();
    ASSERT_FALSE(p.released());
    w.tree().tree->setFocus();
    // Ctrl+F goes to the focused widget, so the tree must really have the focus before it is
    // pressed.
    ASSERT_TRUE(waitUntil([&] { return w.tree().tree->hasFocus(); }));
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(p.search()->isVisible());
    QTest::keyClicks(p.search()->field(), QString::fromUtf8(c.query));
    EXPECT_EQ(hitsOf(p), c.hits);
    // Escape closes just the search; the menu window underneath must stay open.
    press(Qt::Key_Escape);
    EXPECT_FALSE(p.search()->isVisible());
    EXPECT_FALSE(p.released());
}

// A menu can be a hit as well as an option: "factura" finds Facturación and the two options under
// it. Case is ignored, as "informes de" shows.
INSTANTIATE_TEST_SUITE_P(
    Demo, WVzelSearch,
    ::testing::Values(
        // JPEREZ holds "Anulación de Remitos" but not "Remitos": neither is found
        MainSearchCase{"RightPastAnUnreachableMenu", 3, "remito", {}},
        MainSearchCase{"HeldOptionsAtEveryLevel", 3, "factura",
                       {QStringLiteral("Ventas") + S + QStringLiteral("Facturación"),
                        QStringLiteral("Ventas") + S + QStringLiteral("Facturación") + S + QStringLiteral("Factura Contado"),
                        QStringLiteral("Ventas") + S + QStringLiteral("Facturación") + S +
                            QStringLiteral("Factura Crédito")}},
        MainSearchCase{"SupervisorFindsTheFormulaMenus", 1, "informes de",
                       {QStringLiteral("Producción") + S + QStringLiteral("Fórmulas") + S +
                        QStringLiteral("Informes de Fórmulas")}}),
    [](const ::testing::TestParamInfo<MainSearchCase> &info) { return std::string(info.param.name); });

TEST(WVzelSearch, EnterOnAnOptionThreeLevelsDownOpensItsMenuWithTheOptionListed)
{
    MenuWorld w(1, demoMenuScript());
    WVzelPanel &p = w.open();
    w.tree().tree->setFocus();
    ASSERT_TRUE(waitUntil([&] { return w.tree().tree->hasFocus(); }));
    // A letter typed in the tree opens the search and becomes its first character: "c" and then
    // "osto de f" search for "costo de f".
    QTest::keyClick(w.tree().tree, 'c');
    ASSERT_TRUE(p.search()->isVisible());
    QTest::keyClicks(p.search()->field(), QStringLiteral("osto de f"));
    ASSERT_EQ(hitsOf(p), QStringList{QStringLiteral("Producción") + S + QStringLiteral("Fórmulas") + S +
                                     QStringLiteral("Informes de Fórmulas") + S + QStringLiteral("Costo de Fórmulas")});
    press(Qt::Key_Return);
    // The option is no node of the tree, so the selected node is the menu that holds it.
    const int node = w.tree().selected();
    EXPECT_EQ(w.tree().getnodetext(node), QStringLiteral("Informes de Fórmulas"));
    // The parent is checked too, which shows that the levels above were opened on the way down.
    EXPECT_EQ(w.tree().getnodetext(w.tree().nparent(node)), QStringLiteral("Fórmulas"));
    EXPECT_TRUE(w.listTexts().contains(QStringLiteral("Costo de Fórmulas")));
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

} // namespace
