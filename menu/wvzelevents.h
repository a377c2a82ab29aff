#pragma once

#include "menutree/menutreeevents.h"

// The main menu's events; the ones both menu screens have are seen here too.
namespace wvzelevents {

using namespace menutreeevents;

inline constexpr char DisplayMsg[] = "DisplayMsg";
inline constexpr char ListDoubleClick[] = "ListDoubleClick";
inline constexpr char ListRightClick[] = "ListRightClick";
inline constexpr char Todos[] = "Todos";
inline constexpr char DobleClick[] = "DobleClick";
inline constexpr char ID_VER_PERMISOS[] = "ID_VER_PERMISOS";
inline constexpr char Cargar_Favoritos[] = "Cargar_Favoritos";

namespace command {
using namespace menutreeevents::command;
inline constexpr char todos[] = "todos";
inline constexpr char Id_ver_permisos[] = "Id_ver_permisos";
} // namespace command

} // namespace wvzelevents
