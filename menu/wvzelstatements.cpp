/*
 * Defines the main menu's four reads as statement definitions that pair SQL text with its
 * parameters and result columns. Each function builds its definition in a local static on the
 * first call and returns that same object afterwards, so a caller may keep the reference. Three
 * reads join RIGHTS to OPCION, so a row comes back only when the user holds the option and the
 * option exists; the help read looks at OPCION alone. Select list, column descriptors and the
 * header's position enum must keep the same order.
 */
#include "menu/wvzelstatements.h"

namespace wvzelsql {

namespace {

using db::ColumnDef;
using db::ParamDef;

// Plain literals: the definitions may be asked for during other files' static initialisation.
constexpr char Module[] = "WVZEL";

// Ends in an open WHERE, so whoever uses it must append a condition and then Order.
constexpr char LevelSelect[] =
    "SELECT T1.[UsuaCod], T1.[MenuCod], T2.[MenuOptPrg], T2.[MenuOptHlp], T2.[MenuOptIco], T2.[MenuOptNom], "
    "T1.[MenuOpt] FROM ([RIGHTS] T1 WITH (NOLOCK) INNER JOIN [OPCION] T2 WITH (NOLOCK) ON T2.[MenuCod] = "
    "T1.[MenuCod] AND T2.[MenuOpt] = T1.[MenuOpt]) WHERE ";
// The leading space parts it from the condition; without it the text would run together as "?ORDER
// BY".
constexpr char Order[] = " ORDER BY T1.[MenuCod], T1.[UsuaCod], T1.[MenuOpt] ";

// Matches LevelSelect by position: the fourth entry, text(70), is MenuOptHlp, which loaders read
// as LvMenuOptHlp = 4.
std::vector<ColumnDef> levelColumns()
{
    return {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(10),  ColumnDef::text(70),
            ColumnDef::text(8),    ColumnDef::text(30),   ColumnDef::shortInt()};
}

} // namespace

// The menu is fixed at 1 in the SQL, which leaves the user as first and only parameter; in
// userLevel the user comes second.
const db::StatementDef &userTopLevel()
{
    static const db::StatementDef def{.id = QStringLiteral("WVZEL.UserTopLevel"),
                                      .module = QString::fromLatin1(Module),
                                      .mode = db::ReadMode::AllRows,
                                      .rowsPerFetch = RowsPerFetch,
                                      .sql = QString::fromLatin1(LevelSelect) +
                                             QStringLiteral("T1.[MenuCod] = 1 and T1.[UsuaCod] = ?") +
                                             QString::fromLatin1(Order),
                                      .params = {ParamDef::shortInt(3)},
                                      .columns = levelColumns()};
    return def;
}

// Parameters bind in the order of the question marks, menu before user; swapped, both are still
// short integers and the read would quietly return other rows.
const db::StatementDef &userLevel()
{
    static const db::StatementDef def{.id = QStringLiteral("WVZEL.UserLevel"),
                                      .module = QString::fromLatin1(Module),
                                      .mode = db::ReadMode::AllRows,
                                      .rowsPerFetch = RowsPerFetch,
                                      .sql = QString::fromLatin1(LevelSelect) +
                                             QStringLiteral("T1.[MenuCod] = ? and T1.[UsuaCod] = ?") +
                                             QString::fromLatin1(Order),
                                      .params = {ParamDef::shortInt(4), ParamDef::shortInt(3)},
                                      .columns = levelColumns()};
    return def;
}

// Has no help column, so MenuOptNom is column 4 here but 6 in the level reads: read these rows
// with OptionColumn, not LevelColumn.
const db::StatementDef &userOptions()
{
    static const db::StatementDef def{
        .id = QStringLiteral("WVZEL.UserOptions"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral("SELECT T1.[UsuaCod], T1.[MenuCod], T2.[MenuOptPrg], T2.[MenuOptNom], T2.[MenuOptIco], "
                              "T1.[MenuOpt] FROM ([RIGHTS] T1 WITH (NOLOCK) INNER JOIN [OPCION] T2 WITH (NOLOCK) ON "
                              "T2.[MenuCod] = T1.[MenuCod] AND T2.[MenuOpt] = T1.[MenuOpt]) WHERE T1.[MenuCod] = ? and "
                              "T1.[UsuaCod] = ?") +
               QString::fromLatin1(Order),
        .params = {ParamDef::shortInt(4), ParamDef::shortInt(3)},
        .columns = {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(10), ColumnDef::text(30),
                    ColumnDef::text(8), ColumnDef::shortInt()}};
    return def;
}

// The parameters go menu first, then option, while the result starts with MenuOpt.
const db::StatementDef &optionHelp()
{
    static const db::StatementDef def{
        .id = QStringLiteral("WVZEL.OptionHelp"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::FirstRowOnly,
        .sql = QStringLiteral("SELECT [MenuOpt], [MenuCod], [MenuOptHlp] FROM [OPCION] WITH (NOLOCK) WHERE "
                              "[MenuCod] = ? and [MenuOpt] = ? ORDER BY [MenuCod], [MenuOpt] "),
        .params = {ParamDef::shortInt(4), ParamDef::shortInt(2)},
        .columns = {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(70)}};
    return def;
}

} // namespace wvzelsql
