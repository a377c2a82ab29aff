#pragma once

#include "menutree/menutreeevents.h"

// The permissions screen's events; the ones both menu screens have are seen here too.
namespace wvzel2events {

using namespace menutreeevents;

inline constexpr char GrantRight[] = "GrantRight";
inline constexpr char WithdrawRight[] = "WithdrawRight";
inline constexpr char UserFavourite[] = "UserFavourite";
// Ctrl+Z: takes back the last grant or withdrawal made in this window.
inline constexpr char Deshacer[] = "Deshacer";
// Ctrl+U: the rights of one user as a tree.
inline constexpr char PorUsuario[] = "PorUsuario";
// The permissions as a table, by option or by user, to CSV or PDF.
inline constexpr char ExportarOpcionesCsv[] = "ExportarOpcionesCsv";
inline constexpr char ExportarOpcionesPdf[] = "ExportarOpcionesPdf";
inline constexpr char ExportarUsuariosCsv[] = "ExportarUsuariosCsv";
inline constexpr char ExportarUsuariosPdf[] = "ExportarUsuariosPdf";

} // namespace wvzel2events
