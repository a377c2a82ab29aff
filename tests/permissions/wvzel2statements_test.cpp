// The permissions screen's statements, pinned to the letter, and the user item key.

#include "permissions/userkey.h"
#include "permissions/wvzel2statements.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

using db::ColumnDef;
using db::ParamDef;
using db::ReadMode;

// One row of the table of statements. The definition is held as a function and called only inside
// the test, so building the table does not need the statements to exist yet.
struct StatementCase
{
    const char *name;
    std::function<const db::StatementDef &()> def;
    const char *sql;
    ReadMode mode;
    // Compared only for statements read in AllRows mode. The 1 given for Option, which reads just
    // the first row, is therefore not checked.
    int rowsPerFetch;
    std::vector<ParamDef> params;
    std::vector<ColumnDef> columns;
};

class WVzel2Statements : public ::testing::TestWithParam<StatementCase>
{
};

TEST_P(WVzel2Statements, AreDeclaredAsWrittenForTheServer)
{
    const StatementCase &c = GetParam();
    const db::StatementDef &def = c.def();
    // Compared character by character, including the space that ends each expected text.
    // Reformatting a statement, even without changing its meaning, fails here.
    EXPECT_EQ(def.sql.toStdString(), std::string(c.sql));
    EXPECT_EQ(def.module, QStringLiteral("WVZEL2"));
    EXPECT_EQ(def.mode, c.mode);
    if (c.mode == ReadMode::AllRows) {
        EXPECT_EQ(def.rowsPerFetch, c.rowsPerFetch);
    }
    EXPECT_EQ(def.params, c.params);
    EXPECT_EQ(def.columns, c.columns);
    // The text and the parameters are pinned separately above, and this ties them together: one
    // parameter for each question mark. Holders has two of each, TopLevel none. The cast avoids
    // comparing a signed count with an unsigned size.
    EXPECT_EQ(def.sql.count(u'?'), qsizetype(def.params.size()));
}

// Shared by TopLevel and Level, which select the same six columns. The order follows the select
// list: MenuCod, MenuOptPrg, MenuOptHlp, MenuOptIco, MenuOptNom, MenuOpt. A column moved in the
// SQL has to move here too.
const std::vector<ColumnDef> LevelColumns{ColumnDef::shortInt(), ColumnDef::text(10), ColumnDef::text(70),
                                          ColumnDef::text(8),    ColumnDef::text(30), ColumnDef::shortInt()};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    All, WVzel2Statements,
    ::testing::Values(
        StatementCase{"TopLevel", wvzel2sql::topLevel,
                      "SELECT [MenuCod], [MenuOptPrg], [MenuOptHlp], [MenuOptIco], [MenuOptNom], [MenuOpt] FROM [OPCION] "
                      "WITH (NOLOCK) WHERE [MenuCod] = 1 ORDER BY [MenuCod], [MenuOpt] ",
                      ReadMode::AllRows, 5, {}, LevelColumns},
        StatementCase{"Level", wvzel2sql::level,
                      "SELECT [MenuCod], [MenuOptPrg], [MenuOptHlp], [MenuOptIco], [MenuOptNom], [MenuOpt] FROM [OPCION] "
                      "WITH (NOLOCK) WHERE [MenuCod] = ? ORDER BY [MenuCod], [MenuOpt] ",
                      ReadMode::AllRows, 5, {ParamDef::shortInt(4)}, LevelColumns},
        StatementCase{"Holders", wvzel2sql::holders,
                      "SELECT T1.[MenuOpt], T1.[MenuCod], T2.[UsuaFecBaj], T2.[UsuaNom], T1.[MenuTag], T1.[UsuaCod] FROM "
                      "([RIGHTS] T1 WITH (NOLOCK) INNER JOIN [USUARI] T2 WITH (NOLOCK) ON T2.[UsuaCod] = T1.[UsuaCod]) "
                      "WHERE T1.[MenuCod] = ? and T1.[MenuOpt] = ? ORDER BY T1.[MenuCod], T1.[MenuOpt], T1.[UsuaCod] ",
                      ReadMode::AllRows, 5, {ParamDef::shortInt(4), ParamDef::shortInt(2)},
                      {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::date(), ColumnDef::text(10),
                       ColumnDef::shortInt(), ColumnDef::shortInt()}},
        StatementCase{"Users", wvzel2sql::users,
                      "SELECT [UsuaFecBaj], [UsuaNom], [UsuaCod] FROM [USUARI] WITH (NOLOCK) ORDER BY [UsuaCod] ",
                      ReadMode::AllRows, 5, {}, {ColumnDef::date(), ColumnDef::text(10), ColumnDef::shortInt()}},
        StatementCase{"Option", wvzel2sql::option,
                      "SELECT [MenuOpt], [MenuCod], [MenuOptPrg] FROM [OPCION] WITH (NOLOCK) WHERE [MenuCod] = ? and "
                      "[MenuOpt] = ? ORDER BY [MenuCod], [MenuOpt] ",
                      ReadMode::FirstRowOnly, 1, {ParamDef::shortInt(4), ParamDef::shortInt(2)},
                      {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(10)}},
        StatementCase{"SubOptions", wvzel2sql::subOptions,
                      "SELECT [MenuCod], [MenuOpt] FROM [OPCION] WITH (NOLOCK) WHERE [MenuCod] = ? ORDER BY [MenuCod], "
                      "[MenuOpt] ",
                      ReadMode::AllRows, 5, {ParamDef::shortInt(4)}, {ColumnDef::shortInt(), ColumnDef::shortInt()}}),
    [](const ::testing::TestParamInfo<StatementCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(WVzel2Statements, IdsAreDistinctAndNotTheMainMenus)
{
    QStringList ids;
    // A new statement must be added to this list by hand, or its id goes unchecked.
    for (const auto *def : {&wvzel2sql::topLevel(), &wvzel2sql::level(), &wvzel2sql::holders(), &wvzel2sql::users(),
                            &wvzel2sql::option(), &wvzel2sql::subOptions()}) {
        // Each id is checked against those already collected before it joins them, so on a clash
        // the later statement is the one reported.
        EXPECT_FALSE(ids.contains(def->id)) << def->id.toStdString();
        EXPECT_TRUE(def->id.startsWith(QStringLiteral("WVZEL2."))) << def->id.toStdString();
        ids << def->id;
    }
}

struct KeyCase
{
    int menu;
    int opt;
    int user;
    const char *key;
};

class UserItemKey : public ::testing::TestWithParam<KeyCase>
{
};

// The key is three right-aligned fields padded with spaces: four characters for the menu, two for
// the option, three for the user. Menu 7, option 12 and user 45 give "   7", "12" and " 45",
// joined as "   712 45". The case 9999, 99, 999 fills every position, which is the largest key
// that fits.
TEST_P(UserItemKey, IsNineCharactersAndReadsBack)
{
    const KeyCase &c = GetParam();
    const QString key = userkey::userItemKey(c.menu, c.opt, c.user);
    EXPECT_EQ(key, QString::fromLatin1(c.key));
    EXPECT_EQ(key.size(), userkey::KeyLength);
    const userkey::UserItemKey back = userkey::parse(key);
    EXPECT_EQ(back.MCod, c.menu);
    EXPECT_EQ(back.MOpt, c.opt);
    EXPECT_EQ(back.MUsu, c.user);
}

INSTANTIATE_TEST_SUITE_P(Keys, UserItemKey,
                         ::testing::Values(KeyCase{2, 2, 3, "   2 2  3"}, KeyCase{0, 0, 1, "   0 0  1"},
                                           KeyCase{9999, 99, 999, "999999999"}, KeyCase{7, 12, 45, "   712 45"}));

TEST(UserItemKey, BlankShortOrDamagedKeysReadAsZeros)
{
    // The fields are read independently, and one that is missing or is not a number gives 0
    // without spoiling the others. "   2XX  3" has a bad option but still yields menu 2 and user
    // 3, while " x3" gives user 0 rather than 3. Characters after the ninth are ignored, so "   2
    // 2  3 9" still reads user 3.
    const struct
    {
        const char *text;
        int menu, opt, user;
    } cases[] = {{"", 0, 0, 0},         {"   ", 0, 0, 0},       {"ABCDEFGHI", 0, 0, 0}, {"   2 2", 2, 2, 0},
                 {"   2 2  ", 2, 2, 0}, {"   2 2 x3", 2, 2, 0}, {"   2XX  3", 2, 0, 3}, {"   2 2  3 9", 2, 2, 3}};
    for (const auto &c : cases) {
        const userkey::UserItemKey k = userkey::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(k.MCod, c.menu) << c.text;
        EXPECT_EQ(k.MOpt, c.opt) << c.text;
        EXPECT_EQ(k.MUsu, c.user) << c.text;
    }
}

TEST(UserItemKey, OnlyCodesFromOneTo999CanBeKeyed)
{
    // Both ends of the range are tried, 1 and 999, with their outer neighbours 0 and 1000 in the
    // loop below.
    for (int code : {1, 2, 500, 999})
        EXPECT_TRUE(userkey::keyable(code)) << code;
    for (int code : {0, -1, -3, 1000, 1001, 32000})
        EXPECT_FALSE(userkey::keyable(code)) << code;
    // a code that does not fit must never read back as somebody else
    for (int code : {1000, 1001, 32000, -3})
        EXPECT_FALSE(userkey::keyable(userkey::parse(userkey::userItemKey(2, 2, code)).MUsu)) << code;
}

} // namespace
