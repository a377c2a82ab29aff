#pragma once

#include <QString>

// Number formats of the formula explorer's lists. Both write two decimals with "." as the point and
// no thousands separator, right-aligned in a fixed field whose leading blanks are then stripped.
// A number wider than its field is shown in full rather than cut, so no digit is ever hidden.
namespace formulaformat {

QString ninePlaces(double number); // 1.5 -> "1.50"
QString sixPlaces(double number);
QString percent(double number); // stored percent, not scaled: 12.5 -> "12.50%"
// As many decimals as the number has, up to nine, and never fewer than two: 0.0675 -> "0.0675",
// 2 -> "2.00". For quantities multiplied through levels, which two decimals would round to nothing.
QString exact(double number);

} // namespace formulaformat
