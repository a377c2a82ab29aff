/*
 * Joins a formula's reference, process time and observations into one message. Time units of zero
 * or less are left out, so 0 days, 2 hours and 30 minutes shows only hours and minutes.
 */
#include "services/processtext.h"

#include "services/strx.h"

QString processText(const ProcessData &data, const QString &E)
{
    QString info = QStringLiteral("Referencia: ") + strx(data.PrPrPrev, 7) + E;
    info += QStringLiteral("Tiempo: ");
    if (data.PrPrDias > 0)
        info += strx(data.PrPrDias, 3) + QStringLiteral(" día(s) ");
    if (data.PrPrHoras > 0)
        info += strx(data.PrPrHoras, 2) + QStringLiteral(" hora(s) ");
    if (data.PrPrMinuto > 0)
        info += strx(data.PrPrMinuto, 2) + QStringLiteral(" minuto(s)");
    if (data.PrPrDias <= 0 && data.PrPrHoras <= 0 && data.PrPrMinuto <= 0)
        info += QStringLiteral(" sin especificar");
    info += E;
    // Observations come last, so the cut to 255 shortens them first.
    const QString obs = data.PrPrObs.trimmed();
    if (!obs.isEmpty())
        info += QStringLiteral("Observaciones: ") + obs;
    // the message line holds up to 255 characters
    return info.left(255);
}
