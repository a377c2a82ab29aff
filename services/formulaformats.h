#pragma once

#include <QString>

// Number formats of the formula explorer's lists. Both write two decimals with "." as the point and
// no thousands separator, right-aligned in a fixed field whose leading blanks are then stripped.
// A number wider than its field is shown in full rather than cut, so no digit is ever hidden.
namespace formulaformat {

QString ninePlaces(double number); // 1.5 -> "1.50"
QString sixPlaces(double number);
QString percent(double number); // stored percent, not scaled: 12.5 -> "12.50%"

} // namespace formulaformat
