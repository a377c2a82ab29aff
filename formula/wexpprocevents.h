#pragma once

// The formula explorer's event names, so that a misspelt one does not compile.
namespace wexpprocevents {

inline constexpr char Start[] = "Start";
inline constexpr char PrepararVisual[] = "PrepararVisual";
inline constexpr char Refresh[] = "Refresh";
// the tree's node click
inline constexpr char nodeclick[] = "nodeclick";
// the framework's own; F2 and the menu-bar command of that name
inline constexpr char PanelIdOnOff[] = "Panel Id On/Off";
// the window is destroyed
inline constexpr char Exit[] = "Exit";

inline constexpr char CargarArbol[] = "CargarArbol";
inline constexpr char CargarNodos[] = "CargarNodos";
inline constexpr char CargarNodo[] = "CargarNodo";
inline constexpr char Clave[] = "Clave";
inline constexpr char CargarProceso[] = "CargarProceso";
inline constexpr char CargarMaterias[] = "CargarMaterias";
inline constexpr char CargarHoras[] = "CargarHoras";

inline constexpr char ID_AGREGAR[] = "ID_AGREGAR";
inline constexpr char RecargarNodo[] = "RecargarNodo";
inline constexpr char ID_MODIFICAR[] = "ID_MODIFICAR";
inline constexpr char ID_COPIAR[] = "ID_COPIAR";
inline constexpr char ID_IMPRIMIR[] = "ID_IMPRIMIR";
inline constexpr char ID_HORAS[] = "ID_HORAS";
inline constexpr char ID_TS[] = "ID_TS";
// additions: where the selected product is used, its formula at two dates
inline constexpr char WhereUsed[] = "WhereUsed";
inline constexpr char CompareDates[] = "CompareDates";
// the menu bar's exit command, which takes the place of the standard one
inline constexpr char ExitCommand[] = "ExitCommand";

} // namespace wexpprocevents
