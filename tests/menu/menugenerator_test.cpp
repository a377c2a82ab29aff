#include "demo/menugenerator.h"
#include "db/command.h"
#include "tests/menu/menuworld.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

struct LevelCase
{
    int subMenus;
    int levels;
    QList<int> expected;
};

class MenuGeneratorLevels : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(MenuGeneratorLevels, EveryLevelLargerAndTheTotalKept)
{
    const LevelCase &c = GetParam();
    MenuShape shape;
    shape.subMenus = c.subMenus;
    shape.levels = c.levels;
    const QList<int> counts = subMenusPerLevel(shape);
    EXPECT_EQ(counts, c.expected);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), c.subMenus);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuGeneratorLevels,
                         ::testing::Values(LevelCase{500, 5, {33, 66, 100, 134, 167}},
                                           LevelCase{15, 5, {1, 2, 3, 4, 5}}, LevelCase{3, 5, {1, 1, 1, 0, 0}},
                                           LevelCase{7, 1, {7}}, LevelCase{0, 3, {0, 0, 0}}));

int count(db::Connection &c, const char *sql)
{
    return db::Command::value(c, QString::fromLatin1(sql)).toInt();
}

// A generated menu the main menu can show: the user holds everything, every level is reachable.
TEST(MenuGenerator, WritesAMenuTheMainMenuShowsLevelByLevel)
{
    MenuWorld w(1);
    MenuShape shape;
    shape.subMenus = 30;
    shape.options = 600;
    shape.levels = 4;
    const GeneratedMenu made = generateMenu(w.fx.connection(), shape);
    EXPECT_EQ(made.subMenusPerLevel, (QList<int>{3, 6, 9, 12}));
    EXPECT_EQ(made.menus, 31);
    EXPECT_EQ(made.options, 630);
    EXPECT_EQ(made.rights, 630);
    db::Connection &c = w.fx.connection();
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM [OPCION]"), 630);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM [OPCION] WHERE [MenuOptPrg] LIKE 'M%'"), 30);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM [RIGHTS] WHERE [UsuaCod] = 1"), 630);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM [RIGHTS] WHERE [UsuaCod] <> 1"), 0) << "the old rights are gone";
    EXPECT_LE(count(c, "SELECT MAX([MenuOpt]) FROM [OPCION]"), 99);

    WVzelPanel &p = w.open();
    EXPECT_EQ(w.tree().children(p.Raiz), 1 + 3);
    EXPECT_EQ(p.statementRuns(), 1 + 3);
    EXPECT_EQ(w.tree().count(), 2 + 3 + 6);

    // Open down to the deepest level: each opening reads one level per child, no more.
    int node = w.child(p.Raiz, QStringLiteral("Menú 2 (nivel 1)"));
    for (int level = 1; level < 4; ++level) {
        ASSERT_NE(node, 0) << level;
        p.resetStatementRuns();
        w.tree().expand(node);
        EXPECT_EQ(p.statementRuns(), w.tree().children(node)) << level;
        node = w.tree().firstchild(node);
    }
    w.clickNode(p.Raiz);
    EXPECT_EQ(w.lista().count(), 600 / 31 + 1);
}

TEST(MenuGenerator, RefusesShapesTheKeysCannotHold)
{
    MenuWorld w(1);
    MenuShape tooManyOptions;
    tooManyOptions.subMenus = 1;
    tooManyOptions.options = 500;
    EXPECT_THROW(generateMenu(w.fx.connection(), tooManyOptions), std::invalid_argument);
    EXPECT_GT(count(w.fx.connection(), "SELECT COUNT(*) FROM [OPCION]"), 0) << "nothing was changed";
}

} // namespace
