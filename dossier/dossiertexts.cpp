#include "dossier/dossiertexts.h"

namespace dossiertexts {

QString dossierCaption(const QString &carpTipoDe, const QString &numberIn9)
{
    return QStringLiteral("Explorar carpeta ") + carpTipoDe.trimmed() + QStringLiteral("  ") + numberIn9;
}

QString documentType(const QString &tipo)
{
    return tipo.leftJustified(7, QLatin1Char(' '), true);
}

QString documentNumber(double number)
{
    return QString::number(number, 'f', 0).rightJustified(14, QLatin1Char(' '));
}

} // namespace dossiertexts
