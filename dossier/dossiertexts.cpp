/*
 * Formats the window caption and the fixed-width type and number strings that the documents
 * procedure receives.
 */
#include "dossier/dossiertexts.h"

namespace dossiertexts {

QString dossierCaption(const QString &CarpTipoDe, const QString &numberIn9)
{
    return QStringLiteral("Explorar carpeta ") + CarpTipoDe.trimmed() + QStringLiteral("  ") + numberIn9;
}

QString documentType(const QString &voucherType)
{
    // The last argument cuts longer text: "ABCDEFGHI" becomes "ABCDEFG", while "FA" gets five
    // blanks.
    return voucherType.leftJustified(7, QLatin1Char(' '), true);
}

QString documentNumber(double number)
{
    // 1234567 becomes seven blanks and its digits; a number longer than 14 digits is not cut.
    return QString::number(number, 'f', 0).rightJustified(14, QLatin1Char(' '));
}

} // namespace dossiertexts
