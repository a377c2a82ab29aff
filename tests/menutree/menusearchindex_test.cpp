// The menu search's index: which options a query finds, and the path shown for each.

#include "menutree/menusearchindex.h"

#include <gtest/gtest.h>

namespace {

using Scope = MenuSearchIndex::Scope;

// menu 1: Ventas (M2), Producción (M4), Tareas (Z5), Explorador de Fórmulas (work)
// menu 2: Facturación (M20), Listado; menu 20: Remitos (M23), Factura; menu 23: Remito de Salida
// menu 4: Fórmulas (M40); menu 40: Alta de Fórmulas, Vuelta (M1: a loop back to the top)
// menu 5 (task menu): Cierre; menu 9 hangs from nothing: Huérfana
const std::vector<MenuSearchIndex::Option> Options{
    {1, 1, QStringLiteral("M2"), QStringLiteral("Ventas")},
    {1, 2, QStringLiteral("M4"), QStringLiteral("Producción")},
    {1, 3, QStringLiteral("Z5"), QStringLiteral("Tareas")},
    {1, 4, QStringLiteral("WEXPPROC"), QStringLiteral("Explorador de Fórmulas  ")},
    {2, 1, QStringLiteral("M20"), QStringLiteral("Facturación")},
    {2, 2, QStringLiteral("VLIST"), QStringLiteral("Listado")},
    {4, 1, QStringLiteral("M40"), QStringLiteral("Fórmulas")},
    {5, 1, QStringLiteral("KCIERRE"), QStringLiteral("Cierre")},
    {9, 1, QStringLiteral("HUERF"), QStringLiteral("Huérfana")},
    {20, 1, QStringLiteral("M23"), QStringLiteral("Remitos")},
    {20, 2, QStringLiteral("VFAC"), QStringLiteral("Factura")},
    {23, 1, QStringLiteral("VREM"), QStringLiteral("Remito de Salida")},
    {40, 1, QStringLiteral("PALTA"), QStringLiteral("Alta de Fórmulas")},
    {40, 2, QStringLiteral("M1"), QStringLiteral("Vuelta")},
};

// Every option but Remitos (20,1): Remito de Salida below it cannot be reached.
const std::vector<MenuSearchIndex::OptionId> Held{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 2}, {4, 1},
                                                  {5, 1}, {9, 1}, {20, 2}, {23, 1}, {40, 1}, {40, 2}};

struct SearchCase
{
    const char *name;
    Scope scope;
    const char *query;
    QStringList paths;
};

class MenuSearchIndexFinds : public ::testing::TestWithParam<SearchCase>
{
};

TEST_P(MenuSearchIndexFinds, TheOptionsWhoseNameHoldsTheQuery)
{
    const SearchCase &c = GetParam();
    MenuSearchIndex index;
    index.build(Options, Held, c.scope);
    QStringList paths;
    for (int i : index.find(QString::fromUtf8(c.query), 50))
        paths << index.hit(i).path;
    EXPECT_EQ(paths, c.paths);
}

const QString S = QStringLiteral(" \u203a ");

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuSearchIndexFinds,
    ::testing::Values(
        SearchCase{"AccentsAndCaseIgnored", Scope::Every, "FORMULAS",
                   {QStringLiteral("Producción") + S + QStringLiteral("Fórmulas"),
                    QStringLiteral("Producción") + S + QStringLiteral("Fórmulas") + S + QStringLiteral("Alta de Fórmulas"),
                    QStringLiteral("Explorador de Fórmulas")}},
        SearchCase{"AccentedQueryFindsPlainText", Scope::Every, "Ventás", {QStringLiteral("Ventas")}},
        SearchCase{"EveryLevel", Scope::Every, "remito",
                   {QStringLiteral("Ventas") + S + QStringLiteral("Facturación") + S + QStringLiteral("Remitos"),
                    QStringLiteral("Ventas") + S + QStringLiteral("Facturación") + S + QStringLiteral("Remitos") + S +
                        QStringLiteral("Remito de Salida")}},
        SearchCase{"UnreachableRightNotFound", Scope::HeldAndReachable, "remito", {}},
        SearchCase{"TaskMenusOnlyForEveryOption", Scope::Every, "cierre",
                   {QStringLiteral("Tareas") + S + QStringLiteral("Cierre")}},
        SearchCase{"NoTaskMenuInTheMainMenu", Scope::HeldAndReachable, "tarea", {}},
        SearchCase{"MenuNoOptionOpens", Scope::Every, "huerf", {}},
        SearchCase{"LoopBackToTheTopEnds", Scope::Every, "vuelta",
                   {QStringLiteral("Producción") + S + QStringLiteral("Fórmulas") + S + QStringLiteral("Vuelta")}},
        SearchCase{"BlankQueryFindsNothing", Scope::Every, "   ", {}}),
    [](const ::testing::TestParamInfo<SearchCase> &info) { return std::string(info.param.name); });

TEST(MenuSearchIndex, HitCarriesTheOptionsDownToItAndStopsAtTheLimit)
{
    MenuSearchIndex index;
    index.build(Options, Held, Scope::Every);
    const QList<int> found = index.find(QStringLiteral("salida"), 50);
    ASSERT_EQ(found.size(), 1);
    const std::vector<MenuSearchIndex::OptionId> expected{{1, 1}, {2, 1}, {20, 1}, {23, 1}};
    EXPECT_EQ(index.chain(found.first()), expected);
    EXPECT_EQ(index.hit(found.first()).name, QStringLiteral("Remito de Salida"));
    EXPECT_EQ(index.find(QStringLiteral("a"), 3).size(), 3);
    // typed further, the search narrows what the shorter query found
    const QList<int> shorter = index.find(QStringLiteral("rem"), 50);
    EXPECT_EQ(index.findAmong(QStringLiteral("remito d"), shorter), found);
    EXPECT_EQ(index.findAmong(QStringLiteral("salida"), {}), found);
}

} // namespace
