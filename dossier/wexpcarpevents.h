#pragma once

// The dossier explorer's event names, so that a misspelt one does not compile.
namespace wexpcarpevents {

inline constexpr char Start[] = "Start";
inline constexpr char Refresh[] = "Refresh";
inline constexpr char Visual[] = "Visual";
inline constexpr char CargarPanelI[] = "CargarPanelI";
inline constexpr char CargarNodosI[] = "CargarNodosI";
// the tree's open event
inline constexpr char open[] = "open";

// the menu-bar commands' events; the first is the framework's own
inline constexpr char PanelIdOnOff[] = "Panel Id On/Off";
inline constexpr char ID_RENOVAR[] = "ID_RENOVAR";
inline constexpr char ID_CABEZAL[] = "ID_CABEZAL";
inline constexpr char ID_LINEAS[] = "ID_LINEAS";
inline constexpr char ID_VENCIMIENTOS[] = "ID_VENCIMIENTOS";
inline constexpr char ID_ENTREGAS[] = "ID_ENTREGAS";
inline constexpr char ID_DOCUMENTOS[] = "ID_DOCUMENTOS";
inline constexpr char ID_VER_DOCUMENTO[] = "ID_VER_DOCUMENTO";
inline constexpr char ID_MAS_INFO[] = "ID_MAS_INFO";

// additions: to the first place a repeated document is shown; the tree as a table
inline constexpr char FirstOccurrence[] = "FirstOccurrence";
inline constexpr char ExportCsv[] = "ExportCsv";
inline constexpr char ExportPdf[] = "ExportPdf";
// `*` in the tree: everything below the node, loaded as it is opened
inline constexpr char ExpandAll[] = "ExpandAll";

} // namespace wexpcarpevents
