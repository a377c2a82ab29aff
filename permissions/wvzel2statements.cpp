/*
 * Builds the fixed SELECT statements that read menus, options, users and rights from the OPCION,
 * USUARI and RIGHTS tables. Each statement function keeps its definition in a function-local
 * static, so it is built on the first call and later calls return a reference to the same object.
 * A definition ties together the SQL, the parameters in the order of its question marks and the
 * columns in the order of the SELECT list. That column order must also agree with the enums in the
 * header, which count from 1, so a column moved in one place has to be moved in all three.
 */
#include "permissions/wvzel2statements.h"

namespace wvzel2sql {

namespace {

using db::ColumnDef;
using db::ParamDef;

// Plain literals: the definitions may be asked for during other files' static initialisation.
constexpr char Module[] = "WVZEL2";

// Stops right after WHERE, so topLevel() and level() must each add a condition before they append
// LevelOrder.
constexpr char LevelSelect[] =
    "SELECT [MenuCod], [MenuOptPrg], [MenuOptHlp], [MenuOptIco], [MenuOptNom], [MenuOpt] FROM [OPCION] "
    "WITH (NOLOCK) WHERE ";
// The leading space keeps ORDER BY apart from the condition it is joined to, as in "[MenuCod] = ?
// ORDER BY".
constexpr char LevelOrder[] = " ORDER BY [MenuCod], [MenuOpt] ";

// One type per column of LevelSelect, by position: a short, texts of 10, 70, 8 and 30, and a
// short. Both level reads use it, so their rows can be read with the same LevelColumn positions.
std::vector<ColumnDef> levelColumns()
{
    return {ColumnDef::shortInt(), ColumnDef::text(10), ColumnDef::text(70),
            ColumnDef::text(8),    ColumnDef::text(30), ColumnDef::shortInt()};
}

} // namespace

// The top menu has code 1, written into the SQL, so there is nothing to bind.
const db::StatementDef &topLevel()
{
    static const db::StatementDef def{.id = QStringLiteral("WVZEL2.TopLevel"),
                                      .module = QString::fromLatin1(Module),
                                      .mode = db::ReadMode::AllRows,
                                      .rowsPerFetch = RowsPerFetch,
                                      .sql = QString::fromLatin1(LevelSelect) + QStringLiteral("[MenuCod] = 1") +
                                             QString::fromLatin1(LevelOrder),
                                      .params = {},
                                      .columns = levelColumns()};
    return def;
}

// The one marker takes the menu code, so binding 1 asks for the same rows as topLevel().
const db::StatementDef &level()
{
    static const db::StatementDef def{.id = QStringLiteral("WVZEL2.Level"),
                                      .module = QString::fromLatin1(Module),
                                      .mode = db::ReadMode::AllRows,
                                      .rowsPerFetch = RowsPerFetch,
                                      .sql = QString::fromLatin1(LevelSelect) + QStringLiteral("[MenuCod] = ?") +
                                             QString::fromLatin1(LevelOrder),
                                      .params = {ParamDef::shortInt(4)},
                                      .columns = levelColumns()};
    return def;
}

// The inner join leaves out a right whose UsuaCod has no row in USUARI. Bind the menu code first
// and the option second.
const db::StatementDef &holders()
{
    static const db::StatementDef def{
        .id = QStringLiteral("WVZEL2.Holders"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral("SELECT T1.[MenuOpt], T1.[MenuCod], T2.[UsuaFecBaj], T2.[UsuaNom], T1.[MenuTag], "
                              "T1.[UsuaCod] FROM ([RIGHTS] T1 WITH (NOLOCK) INNER JOIN [USUARI] T2 WITH (NOLOCK) ON "
                              "T2.[UsuaCod] = T1.[UsuaCod]) WHERE T1.[MenuCod] = ? and T1.[MenuOpt] = ? ORDER BY "
                              "T1.[MenuCod], T1.[MenuOpt], T1.[UsuaCod] "),
        .params = {ParamDef::shortInt(4), ParamDef::shortInt(2)},
        .columns = {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::date(), ColumnDef::text(10),
                    ColumnDef::shortInt(), ColumnDef::shortInt()}};
    return def;
}

// There is no condition, so users with a date in UsuaFecBaj are returned too; a caller that wants
// them left out has to test that column.
const db::StatementDef &users()
{
    static const db::StatementDef def{
        .id = QStringLiteral("WVZEL2.Users"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral("SELECT [UsuaFecBaj], [UsuaNom], [UsuaCod] FROM [USUARI] WITH (NOLOCK) ORDER BY "
                              "[UsuaCod] "),
        .params = {},
        .columns = {ColumnDef::date(), ColumnDef::text(10), ColumnDef::shortInt()}};
    return def;
}

// Takes the first row only, so no rowsPerFetch is set here, unlike in the other definitions.
const db::StatementDef &option()
{
    static const db::StatementDef def{
        .id = QStringLiteral("WVZEL2.Option"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::FirstRowOnly,
        .sql = QStringLiteral("SELECT [MenuOpt], [MenuCod], [MenuOptPrg] FROM [OPCION] WITH (NOLOCK) WHERE "
                              "[MenuCod] = ? and [MenuOpt] = ? ORDER BY [MenuCod], [MenuOpt] "),
        .params = {ParamDef::shortInt(4), ParamDef::shortInt(2)},
        .columns = {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(10)}};
    return def;
}

// Picks the same rows in the same order as level(), but brings only the menu and option codes.
const db::StatementDef &subOptions()
{
    static const db::StatementDef def{
        .id = QStringLiteral("WVZEL2.SubOptions"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral("SELECT [MenuCod], [MenuOpt] FROM [OPCION] WITH (NOLOCK) WHERE [MenuCod] = ? ORDER BY "
                              "[MenuCod], [MenuOpt] "),
        .params = {ParamDef::shortInt(4)},
        .columns = {ColumnDef::shortInt(), ColumnDef::shortInt()}};
    return def;
}

// The user comes first and the menu second. Both parameters are declared alike, so swapped values
// would not differ in type and would simply read the wrong rights.
const db::StatementDef &userRights()
{
    static const db::StatementDef def{
        .id = QStringLiteral("WVZEL2.UserRights"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral("SELECT [MenuOpt] FROM [RIGHTS] WITH (NOLOCK) WHERE [UsuaCod] = ? and [MenuCod] = ? "
                              "ORDER BY [MenuOpt] "),
        .params = {ParamDef::shortInt(4), ParamDef::shortInt(4)},
        .columns = {ColumnDef::shortInt()}};
    return def;
}

// Reads the whole RIGHTS table, so it sets 200 rows per fetch in place of RowsPerFetch, which is
// 5. Rows come grouped by menu, then option, then user.
const db::StatementDef &allRights()
{
    static const db::StatementDef def{
        .id = QStringLiteral("WVZEL2.AllRights"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = 200,
        .sql = QStringLiteral("SELECT [MenuCod], [MenuOpt], [UsuaCod] FROM [RIGHTS] WITH (NOLOCK) ORDER BY [MenuCod], "
                              "[MenuOpt], [UsuaCod] "),
        .params = {},
        .columns = {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::shortInt()}};
    return def;
}

} // namespace wvzel2sql
