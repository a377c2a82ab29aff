#pragma once

#include "db/statementdef.h"

// The permissions screen's reads. Column positions are named so the loaders read rows by meaning.
namespace wvzel2sql {

// Top-level read and level read: every option of one menu, whatever anybody's rights.
// Columns: MenuCod, MenuOptPrg, MenuOptHlp, MenuOptIco, MenuOptNom, MenuOpt.
enum LevelColumn { LvMenuCod = 1, LvMenuOptPrg, LvMenuOptHlp, LvMenuOptIco, LvMenuOptNom, LvMenuOpt };

// Holders read: the rights to one option, with the holder's user row.
// Columns: MenuOpt, MenuCod, UsuaFecBaj, UsuaNom, MenuTag, UsuaCod.
enum HolderColumn { HoMenuOpt = 1, HoMenuCod, HoUsuaFecBaj, HoUsuaNom, HoMenuTag, HoUsuaCod };

// Users read: every user. Columns: UsuaFecBaj, UsuaNom, UsuaCod.
enum UserColumn { UsUsuaFecBaj = 1, UsUsuaNom, UsUsuaCod };

// Option read: one option's program. Columns: MenuOpt, MenuCod, MenuOptPrg.
enum OptionColumn { OpMenuOpt = 1, OpMenuCod, OpMenuOptPrg };

// Sub-options read: the options of one menu. Columns: MenuCod, MenuOpt.
enum SubOptionColumn { SoMenuCod = 1, SoMenuOpt };

// User rights read: the options of one menu a user holds. Columns: MenuOpt.
enum UserRightColumn { UrMenuOpt = 1 };

// All rights read: every right with its user. Columns: MenuCod, MenuOpt, UsuaCod.
enum AllRightColumn { ArMenuCod = 1, ArMenuOpt, ArUsuaCod };

inline constexpr int RowsPerFetch = 5;

const db::StatementDef &topLevel();   // no parameters
const db::StatementDef &level();      // parameter: MHijo
const db::StatementDef &holders();    // parameters: MCod, MOpt
const db::StatementDef &users();      // no parameters
const db::StatementDef &option();     // parameters: MCod, MOpt
const db::StatementDef &subOptions(); // parameter: MHijo
const db::StatementDef &userRights(); // parameters: MUsu, MHijo
const db::StatementDef &allRights();  // no parameters

} // namespace wvzel2sql
