/*
 * Builds and reads the key of a formula tree node. Clave takes the fields from the positions where
 * make puts them, so the two must change together.
 */
#include "services/formulakey.h"

#include "components/fixedwidth.h"

#include <cmath>

namespace formulakey {

QString make(QChar type, double product, const QDate &start)
{
    QString key = QStringLiteral("F") + type + fixedwidth::number(std::llround(product), 15);
    // Blanks in place of a missing date are not digits, so Clave does not take them for one.
    key += start.isValid() ? start.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' '));
    return key;
}

void Clave(const QString &extra, QString &C, double &PProd, QDate &PFech)
{
    C = fixedwidth::mid(extra, 2, 1);
    PProd = static_cast<double>(fixedwidth::numberAt(extra, 3, 15));
    if (C != QString(Formula))
        return;
    // the date fields must be all digits: "2024 601" is no date, not 2024-06-01
    const QString digits = fixedwidth::mid(extra, 18, 8);
    // The loop alone would accept a shorter or empty run of digits.
    bool allDigits = fixedwidth::length(digits) == 8;
    for (const QChar ch : digits)
        allDigits = allDigits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    PFech = allDigits ? QDate(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt()) : QDate();
}

} // namespace formulakey
