#pragma once

// The events both menu screens answer to, under the names of their event tables; a misspelt name
// does not compile. Each screen's own events are in its own header, which also sees these.
namespace menutreeevents {

inline constexpr char Start[] = "Start";
inline constexpr char Refresh[] = "Refresh";
inline constexpr char Enter[] = "Enter";
inline constexpr char Exit[] = "Exit";
inline constexpr char NodeClick[] = "NodeClick";
inline constexpr char Open[] = "Open";
inline constexpr char PanelIdOnOff[] = "Panel Id On/Off";
inline constexpr char ModificarMenu[] = "Modificar Menú";
inline constexpr char ID_FAVORITOS[] = "ID_FAVORITOS";
inline constexpr char ID_ADDFAV[] = "ID_ADDFAV";
inline constexpr char About[] = "About";
// The menu search: Ctrl+F, or typing into the tree.
inline constexpr char Buscar[] = "Buscar";

// Sub-events of the tree loading.
inline constexpr char Cargar_Padres[] = "Cargar_Padres";
inline constexpr char CargarDelStack[] = "CargarDelStack";
inline constexpr char Clave[] = "Clave";
inline constexpr char Cargar_Analisis[] = "Cargar_Analisis";

// Menu-bar commands spelt otherwise than the event they run.
namespace command {
inline constexpr char Id_favoritos[] = "Id_favoritos";
inline constexpr char Id_addfav[] = "Id_addfav";
} // namespace command

} // namespace menutreeevents
