#pragma once

#include <QDate>
#include <QString>

// The key kept with every node of the formula tree, read by character position (from 1):
//   1       tree marker, not read by the explorer ("F")
//   2       node type: "P" product with a formula in force, whose start date follows
//   3-17    product code, right-aligned in 15 places
//   18-25   "P" only: start date as yyyymmdd
// The explorer's own test is only for "P"; the tree builder also writes "M" (raw material, no
// formula of its own) and "R" (a formula that repeats one of its ancestors, cut there).
namespace formulakey {

inline constexpr QChar Formula = QLatin1Char('P');
inline constexpr QChar Material = QLatin1Char('M');
inline constexpr QChar Repeated = QLatin1Char('R');

QString make(QChar type, double product, const QDate &start = {});

// What the explorer's `Clave` takes from a key: `C`, `PProd` and, for "P" only, `PFech`. For any
// other type `PFech` keeps the value it had. An empty key gives an empty `C` and a `PProd` of 0;
// a date field that is not a real date gives the empty date.
void Clave(const QString &extra, QString &C, double &PProd, QDate &PFech);

} // namespace formulakey
