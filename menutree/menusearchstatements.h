#pragma once

#include "db/statementdef.h"

// The reads of the menu search, shared by both menu screens.
namespace menusearchsql {

// Options read: every option of every menu. Columns: MenuCod, MenuOpt, MenuOptPrg, MenuOptNom.
enum OptionColumn { OpMenuCod = 1, OpMenuOpt, OpMenuOptPrg, OpMenuOptNom };

// Rights read: the options one user holds a right to. Columns: MenuCod, MenuOpt.
enum RightColumn { RiMenuCod = 1, RiMenuOpt };

inline constexpr int RowsPerFetch = 200;

const db::StatementDef &options(); // no parameters
const db::StatementDef &rights();  // parameter: UCod

} // namespace menusearchsql
