#pragma once

#include <QString>

namespace dossiertexts {

inline const QString kCaptionBuilt = QStringLiteral("Explorar carpeta/comprobante");
inline const QString kCaptionStart = QStringLiteral("Explorar");
inline const QString kCaptionVoucher = QStringLiteral("Explorar comprobante");
inline const QString kProgramName = QStringLiteral("WExpCarp");
inline const QString kModuleName = QStringLiteral("WEXPCARP");
inline constexpr int kHelpTopic = 263865;

inline const QString kPlaceholderKey = QStringLiteral("DUMMY");
inline const QString kPlaceholderText = QStringLiteral(" ");
inline const QString kPlaceholderIcon = QStringLiteral("none");

inline const QString kCancelQuestion = QStringLiteral("¿Cancela el programa? (S/N)");
inline const QString kCancelNotice = QStringLiteral("Programa cancelado por el usuario");

// "Explorar carpeta " + the description without surrounding blanks + two blanks + the number
// already formatted by strx in 9 places.
QString dossierCaption(const QString &carpTipoDe, const QString &numberIn9);

// The documents procedure's type: blank-padded (or cut) to 7 characters.
QString documentType(const QString &tipo);

// The documents procedure's number: right-aligned in 14 characters, without decimals.
QString documentNumber(double number);

} // namespace dossiertexts
