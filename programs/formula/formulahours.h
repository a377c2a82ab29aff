#pragma once

#include <QString>

// The labour hours of a formula with the names of their activities: what the printout, the totals
// and the comparison read, in one statement.
namespace formulahours {

enum Column { Activity, Name, Reference, Quantity, Increment };

// Parameters: the product, then the formula's start date.
inline const QString &sql()
{
    static const QString text = QStringLiteral(
        "SELECT T1.[ActiCod], T2.[ActiDes], T1.[PrPrHabRef], T1.[PrPrHabCan], T1.[PrPrHabPct] FROM [ZHORAS] T1 "
        "LEFT JOIN [ACTIVI] T2 ON T2.[ActiCod] = T1.[ActiCod] WHERE T1.[PrPrProd] = ? "
        "AND T1.[PrPrTipo] = 'X' AND T1.[PrPrInicio] = ? ORDER BY T1.[ActiCod]");
    return text;
}

// The same on the start's day (parameters: the product, the start date, the day after), so a start
// stored with a time of day is found.
inline const QString &sqlOnTheDay()
{
    static const QString text = QString(sql()).replace(QStringLiteral("T1.[PrPrInicio] = ?"),
                                                       QStringLiteral("T1.[PrPrInicio] >= ? AND T1.[PrPrInicio] < ?"));
    return text;
}

} // namespace formulahours
