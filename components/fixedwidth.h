#pragma once

#include <QString>

// Fixed-width fields of the keys that carry data through trees and lists. Positions and widths
// count characters ("SEÑA" is four), never bytes nor UTF-16 units: a character outside the basic
// plane ("😀") is one character, so a field never starts or ends inside it. A combining mark is a
// character of its own ("N" + U+0303 is two), as the database counts a column's length; half of
// a pair without its other half is one character too: read as it is, but written into a text
// field as U+FFFD, so that it never joins the half at the edge of the next field into one
// character and moves every field after it. No function fails on a short text.
namespace fixedwidth {

// `value` right-aligned in `places` characters. A number that does not fit is written as
// `places` asterisks, which reads back as 0, rather than shifting every field after it.
QString number(long long value, int places);
// A number field written as asterisks: its number did not fit (and reads back as 0).
bool overflowed(const QString &field);

// `value` cut or blank-padded on the right to exactly `width` characters.
QString text(const QString &value, int width);

// Value of the leading digits after leading blanks (an optional sign allowed); 0 when there are
// none ("  12AB" is 12, "AB12" and "" are 0).
long long leadingNumber(const QString &value);

// Characters `start` to `start + length - 1`, counted from 1; the part outside the text is
// simply missing. Without a length, to the end of the text.
QString mid(const QString &value, int start, int length);
QString mid(const QString &value, int start);

// The text with characters `start` onward replaced by `field` (as many characters as it has);
// a text shorter than `start - 1` is blank-padded first. A start before 1 changes nothing.
QString place(const QString &value, int start, const QString &field);

// leadingNumber(mid(value, start, length)): the number field at a position of a key.
long long numberAt(const QString &value, int start, int length);

// Number of characters of the text.
int length(const QString &value);

} // namespace fixedwidth
