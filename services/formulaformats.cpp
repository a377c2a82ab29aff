/*
 * Formats numbers as text with QString::number, so the locale plays no part. The two-decimal
 * formats share fixed(), while exact() writes nine decimals and trims zeros.
 */
#include "services/formulaformats.h"

#include <cmath>

namespace formulaformat {

namespace {

QString fixed(double number, int width)
{
    // -0.001 would otherwise come out as "-0.00"
    if (std::fabs(number) < 0.005)
        number = 0.0;
    return QString::number(number, 'f', 2).rightJustified(width, QLatin1Char(' ')).trimmed();
}

} // namespace

QString ninePlaces(double number)
{
    return fixed(number, 9);
}

QString sixPlaces(double number)
{
    return fixed(number, 6);
}

QString exact(double number)
{
    if (std::fabs(number) < 0.5e-9)
        number = 0.0;
    QString text = QString::number(number, 'f', 9);
    qsizetype end = text.size();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Stopping at point + 3 keeps two decimals: "0.067500000" ends as "0.0675" and "2.000000000"
    // as "2.00".
    while (end > point + 3 && text.at(end - 1) == QLatin1Char('0'))
        --end;
    return text.left(end);
}

QString percent(double number)
{
    return sixPlaces(number) + QLatin1Char('%');
}

} // namespace formulaformat
