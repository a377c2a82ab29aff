// The demo database's menu as its users meet it in the main menu.

#include "demo/demodatabase.h"
#include "tests/menu/menuworld.h"

#include <gtest/gtest.h>

namespace {

QString demoMenuScript()
{
    for (const auto &[name, text] : DemoDatabase::scripts())
        if (name.startsWith(QStringLiteral("20_")))
            return text;
    return QString();
}

struct DemoCase
{
    int user;
    QStringList firstLevel; // sub-menus under the root, after "Favoritos"
    QStringList rootOptions;
};

class DemoMenu : public ::testing::TestWithParam<DemoCase>
{
};

TEST_P(DemoMenu, EachUserSeesWhatTheRightsGive)
{
    const DemoCase &c = GetParam();
    const QString script = demoMenuScript();
    ASSERT_FALSE(script.isEmpty());
    MenuWorld w(c.user, script);
    WVzelPanel &p = w.open();
    ASSERT_FALSE(p.released());
    QStringList expected{QStringLiteral("Favoritos")};
    expected << c.firstLevel;
    EXPECT_EQ(w.childTexts(p.Raiz), expected);
    w.clickNode(p.Raiz);
    EXPECT_EQ(w.listTexts(), c.rootOptions);

    // Every node can be opened and clicked; no sub-menu or task menu ever reaches the list.
    for (int n = 1; n <= w.tree().count(); ++n)
        w.tree().expand(n);
    for (int n = 1; n <= w.tree().count(); ++n) {
        w.tree().gotoNode(n);
        w.clickNode(n);
        for (const QString &key : w.listKeys())
            EXPECT_EQ(menukeys::parseItemKey(key).kind, menukeys::OptionKind::Work) << qPrintable(key);
    }
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

const QStringList allFirstLevel{QStringLiteral("Ventas"),       QStringLiteral("Compras"),
                                QStringLiteral("Producción"),   QStringLiteral("Stock y Depósitos"),
                                QStringLiteral("Contabilidad"), QStringLiteral("Sistema")};

INSTANTIATE_TEST_SUITE_P(
    Users, DemoMenu,
    ::testing::Values(
        DemoCase{1, allFirstLevel, {QStringLiteral("Explorar Carpeta"), QStringLiteral("Explorador de Fórmulas")}},
        DemoCase{3, {QStringLiteral("Ventas")}, {}},
        DemoCase{8, {}, {QStringLiteral("Explorar Carpeta"), QStringLiteral("Explorador de Fórmulas")}},
        DemoCase{12, {}, {}}));

// JPEREZ holds "Anulación de Remitos" but not "Remitos" itself: it never shows.
TEST(DemoMenu, RightInsideAnUnreachableSubMenuStaysHidden)
{
    MenuWorld w(3, demoMenuScript());
    WVzelPanel &p = w.open();
    const int ventas = w.child(p.Raiz, QStringLiteral("Ventas"));
    w.tree().expand(ventas);
    const int facturacion = w.child(ventas, QStringLiteral("Facturación"));
    ASSERT_NE(facturacion, 0);
    w.tree().expand(facturacion);
    EXPECT_EQ(w.tree().children(facturacion), 0);
    w.tree().gotoNode(facturacion);
    w.clickNode(facturacion);
    EXPECT_EQ(w.listTexts(), (QStringList{QStringLiteral("Factura Contado"), QStringLiteral("Factura Crédito")}));
}

} // namespace
