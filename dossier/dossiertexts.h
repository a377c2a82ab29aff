#pragma once

#include <QString>

namespace dossiertexts {

inline const QString ClassCaption = QStringLiteral("Explorar carpeta/comprobante");
inline const QString StartCaption = QStringLiteral("Explorar");
inline const QString VoucherCaption = QStringLiteral("Explorar comprobante");
inline const QString ProgramName = QStringLiteral("WExpCarp");
inline const QString ModuleName = QStringLiteral("WEXPCARP");
inline constexpr int HelpTopic = 263865;

inline const QString PlaceholderKey = QStringLiteral("DUMMY");
inline const QString PlaceholderText = QStringLiteral(" ");
inline const QString PlaceholderIcon = QStringLiteral("none");

// A node whose document is already on the path above it: shown, marked, not loaded again.
inline const QString AlreadyShownSuffix = QStringLiteral(" (ya mostrado)");
inline const QString NotRepeatedText = QStringLiteral("El documento de este nodo no aparece más arriba en el árbol");

inline const QString ExpandAllTitle = QStringLiteral("Expandiendo el árbol…");

inline const QString CancelQuestion = QStringLiteral("¿Cancela el programa? (S/N)");
inline const QString CancelNotice = QStringLiteral("Programa cancelado por el usuario");

// "Explorar carpeta " + the description without surrounding blanks + two blanks + the number
// already formatted by strx in 9 places.
QString dossierCaption(const QString &CarpTipoDe, const QString &numberIn9);

// The documents procedure's type: blank-padded (or cut) to 7 characters.
QString documentType(const QString &voucherType);

// The documents procedure's number: right-aligned in 14 characters, without decimals.
QString documentNumber(double number);

} // namespace dossiertexts
