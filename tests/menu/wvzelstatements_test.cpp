/*
 * Pins the four read statements of the menu screen to an exact declaration. Each row of a table
 * pairs a function returning a statement definition with the SQL, read mode, parameters and
 * columns expected of it, and one parameterised test compares the two field by field. A separate
 * test checks that the statements' ids differ. Nothing here opens a database, so a mismatch
 * between the SQL and the real tables would not show up.
 */
#include "menu/wvzelstatements.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using db::ColumnDef;
using db::ParamDef;

struct StatementCase
{
    const char *name;
    // Held as a function pointer, so the definition is fetched when the test runs, not while the
    // table is being built.
    const db::StatementDef &(*def)();
    db::ReadMode mode;
    // Zero or less means the fetch size is not compared, as in the OptionHelp row with -1.
    int rowsPerFetch;
    const char *sql;
    std::vector<ParamDef> params;
    std::vector<ColumnDef> columns;
};

// Shared by UserTopLevel and UserLevel, whose select lists match. Must stay defined above the
// table, which copies it during start-up in order of definition.
const std::vector<ColumnDef> levelColumns{ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(10),
                                          ColumnDef::text(70),   ColumnDef::text(8),    ColumnDef::text(30),
                                          ColumnDef::shortInt()};

// The texts as the database administrators know them; a changed character is a changed plan.
// clang-format off
const StatementCase cases[] = {
    {"UserTopLevel", &wvzelsql::userTopLevel, db::ReadMode::AllRows, 5,
     "SELECT T1.[UsuaCod], T1.[MenuCod], T2.[MenuOptPrg], T2.[MenuOptHlp], T2.[MenuOptIco], T2.[MenuOptNom], "
     "T1.[MenuOpt] FROM ([RIGHTS] T1 WITH (NOLOCK) INNER JOIN [OPCION] T2 WITH (NOLOCK) ON T2.[MenuCod] = "
     "T1.[MenuCod] AND T2.[MenuOpt] = T1.[MenuOpt]) WHERE T1.[MenuCod] = 1 and T1.[UsuaCod] = ? ORDER BY "
     "T1.[MenuCod], T1.[UsuaCod], T1.[MenuOpt] ",
     {ParamDef::shortInt(3)}, levelColumns},
    {"UserLevel", &wvzelsql::userLevel, db::ReadMode::AllRows, 5,
     "SELECT T1.[UsuaCod], T1.[MenuCod], T2.[MenuOptPrg], T2.[MenuOptHlp], T2.[MenuOptIco], T2.[MenuOptNom], "
     "T1.[MenuOpt] FROM ([RIGHTS] T1 WITH (NOLOCK) INNER JOIN [OPCION] T2 WITH (NOLOCK) ON T2.[MenuCod] = "
     "T1.[MenuCod] AND T2.[MenuOpt] = T1.[MenuOpt]) WHERE T1.[MenuCod] = ? and T1.[UsuaCod] = ? ORDER BY "
     "T1.[MenuCod], T1.[UsuaCod], T1.[MenuOpt] ",
     {ParamDef::shortInt(4), ParamDef::shortInt(3)}, levelColumns},
    {"UserOptions", &wvzelsql::userOptions, db::ReadMode::AllRows, 5,
     "SELECT T1.[UsuaCod], T1.[MenuCod], T2.[MenuOptPrg], T2.[MenuOptNom], T2.[MenuOptIco], T1.[MenuOpt] FROM "
     "([RIGHTS] T1 WITH (NOLOCK) INNER JOIN [OPCION] T2 WITH (NOLOCK) ON T2.[MenuCod] = T1.[MenuCod] AND "
     "T2.[MenuOpt] = T1.[MenuOpt]) WHERE T1.[MenuCod] = ? and T1.[UsuaCod] = ? ORDER BY T1.[MenuCod], "
     "T1.[UsuaCod], T1.[MenuOpt] ",
     {ParamDef::shortInt(4), ParamDef::shortInt(3)},
     {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(10), ColumnDef::text(30), ColumnDef::text(8),
      ColumnDef::shortInt()}},
    {"OptionHelp", &wvzelsql::optionHelp, db::ReadMode::FirstRowOnly, -1,
     "SELECT [MenuOpt], [MenuCod], [MenuOptHlp] FROM [OPCION] WITH (NOLOCK) WHERE [MenuCod] = ? and [MenuOpt] = ? "
     "ORDER BY [MenuCod], [MenuOpt] ",
     {ParamDef::shortInt(4), ParamDef::shortInt(2)},
     {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(70)}},
};
// clang-format on

class WVzelStatementTest : public ::testing::TestWithParam<StatementCase>
{
};

TEST_P(WVzelStatementTest, DeclaredAsTheDatabaseExpects)
{
    const StatementCase &c = GetParam();
    const db::StatementDef &def = c.def();
    EXPECT_EQ(def.module, QStringLiteral("WVZEL"));
    // Exact comparison: spacing counts, including the blank that ends each text.
    EXPECT_EQ(def.sql, QString::fromUtf8(c.sql));
    EXPECT_EQ(def.mode, c.mode);
    if (c.rowsPerFetch > 0) {
        EXPECT_EQ(def.rowsPerFetch, c.rowsPerFetch);
    }
    // Order matters: in UserLevel the first ? is MenuCod and the second UsuaCod.
    EXPECT_EQ(def.params, c.params);
    EXPECT_EQ(def.columns, c.columns);
    // Catches a wrong parameter list even when definition and table agree on it. UserTopLevel has
    // menu 1 written into its text, so one ? and one parameter; UserLevel has two of each.
    EXPECT_EQ(def.sql.count(QLatin1Char('?')), qsizetype(def.params.size()));
}

// The row's name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Reads, WVzelStatementTest, ::testing::ValuesIn(cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(WVzelStatements, IdsAreDistinct)
{
    // Listed by hand: a new statement is covered only once added here.
    const QStringList ids{wvzelsql::userTopLevel().id, wvzelsql::userLevel().id, wvzelsql::userOptions().id,
                          wvzelsql::optionHelp().id};
    // The set drops duplicates, so two equal ids among four would give 3 against 4.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
}

} // namespace
