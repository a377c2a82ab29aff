/*
 * Defines the two reads that supply the menu search, the options of all menus and one user's
 * rights, each built once on first call and shared by reference.
 */
#include "menutree/menusearchstatements.h"

namespace menusearchsql {

namespace {

using db::ColumnDef;
using db::ParamDef;

constexpr char Module[] = "MENUTREE";

} // namespace

// The sort order matters: MenuSearchIndex::build lists options as they arrive and lets the first
// one that opens a menu own it.
const db::StatementDef &options()
{
    static const db::StatementDef def{
        .id = QStringLiteral("MENUTREE.SearchOptions"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral("SELECT [MenuCod], [MenuOpt], [MenuOptPrg], [MenuOptNom] FROM [OPCION] WITH (NOLOCK) "
                              "ORDER BY [MenuCod], [MenuOpt] "),
        .params = {},
        .columns = {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(10), ColumnDef::text(30)}};
    return def;
}

// Sorted by menu, then option, as the binary search in MenuSearchIndex::build needs; another order
// would make it miss rights.
const db::StatementDef &rights()
{
    static const db::StatementDef def{
        .id = QStringLiteral("MENUTREE.SearchRights"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral("SELECT [MenuCod], [MenuOpt] FROM [RIGHTS] WITH (NOLOCK) WHERE [UsuaCod] = ? ORDER BY "
                              "[MenuCod], [MenuOpt] "),
        .params = {ParamDef::shortInt(4)},
        .columns = {ColumnDef::shortInt(), ColumnDef::shortInt()}};
    return def;
}

} // namespace menusearchsql
