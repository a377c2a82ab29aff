#pragma once

#include "db/statementdef.h"

// The main menu's reads. Column positions are named so the loaders read rows by meaning.
namespace wvzelsql {

// User top-level read and user level read: the sub-menus of one menu that the user holds.
// Columns: UsuaCod, MenuCod, MenuOptPrg, MenuOptHlp, MenuOptIco, MenuOptNom, MenuOpt.
enum LevelColumn { LvUsuaCod = 1, LvMenuCod, LvMenuOptPrg, LvMenuOptHlp, LvMenuOptIco, LvMenuOptNom, LvMenuOpt };

// User options read: the options of one menu that the user holds.
// Columns: UsuaCod, MenuCod, MenuOptPrg, MenuOptNom, MenuOptIco, MenuOpt.
enum OptionColumn { OpUsuaCod = 1, OpMenuCod, OpMenuOptPrg, OpMenuOptNom, OpMenuOptIco, OpMenuOpt };

// Help read: one option's help text. Columns: MenuOpt, MenuCod, MenuOptHlp.
enum HelpColumn { HlMenuOpt = 1, HlMenuCod, HlMenuOptHlp };

// Rows transferred per fetch by the three reads over RIGHTS.
inline constexpr int RowsPerFetch = 5;

const db::StatementDef &userTopLevel(); // parameter: UCod
const db::StatementDef &userLevel();    // parameters: MHijo, UCod
const db::StatementDef &userOptions();  // parameters: MHijo, UCod
const db::StatementDef &optionHelp();   // parameters: MCod, MOpt

} // namespace wvzelsql
