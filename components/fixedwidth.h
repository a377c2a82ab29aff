#pragma once

#include <QString>

// Fixed-width fields of the keys that carry data through trees and lists. Positions and widths
// count characters ("SEÑA" is four), never bytes, and no function fails on a short text.
namespace fixedwidth {

// `value` right-aligned in `places` characters. A number that does not fit is written as
// `places` asterisks, which reads back as 0, rather than shifting every field after it.
QString number(long long value, int places);

// `value` cut or blank-padded on the right to exactly `width` characters.
QString text(const QString &value, int width);

// Value of the leading digits after leading blanks (an optional sign allowed); 0 when there are
// none ("  12AB" is 12, "AB12" and "" are 0).
long long leadingNumber(const QString &value);

// Characters `start` to `start + length - 1`, counted from 1; the part outside the text is
// simply missing. Without a length, to the end of the text.
QString mid(const QString &value, int start, int length);
QString mid(const QString &value, int start);

// leadingNumber(mid(value, start, length)): the number field at a position of a key.
long long numberAt(const QString &value, int start, int length);

// Number of characters of the text.
int length(const QString &value);

} // namespace fixedwidth
