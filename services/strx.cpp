/*
 * Formats a number as whole-number text; a NaN or an infinity gives a field of stars instead.
 */
#include "services/strx.h"

#include <cmath>

QString strx(double number, int width)
{
    if (!std::isfinite(number))
        return QString(qMax(width, 0), QLatin1Char('*'));
    const double rounded = std::round(number); // half away from zero
    const QString digits = QString::number(rounded, 'f', 0);
    return digits.rightJustified(qMax(width, 0), QLatin1Char(' '));
}
