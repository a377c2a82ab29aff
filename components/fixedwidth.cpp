#include "components/fixedwidth.h"

#include <algorithm>
#include <limits>

namespace fixedwidth {

namespace {

// Code units taken by the character that starts at `i`: a valid pair is one character, anything
// else (a lone half of a pair included) one unit.
qsizetype unitsAt(const QString &value, qsizetype i)
{
    return i + 1 < value.size() && value.at(i).isHighSurrogate() && value.at(i + 1).isLowSurrogate() ? 2 : 1;
}

// Code unit where character `position` (from 1) starts; the text's size when it has fewer.
qsizetype offsetOf(const QString &value, long long position)
{
    qsizetype i = 0;
    for (long long c = 1; c < position && i < value.size(); ++c)
        i += unitsAt(value, i);
    return std::min(i, value.size());
}

} // namespace

QString number(long long value, int places)
{
    if (places <= 0)
        return QString();
    const QString digits = QString::number(value);
    if (digits.size() > places)
        return QString(places, QLatin1Char('*'));
    return digits.rightJustified(places, QLatin1Char(' '));
}

bool overflowed(const QString &field)
{
    return !field.isEmpty() && std::all_of(field.cbegin(), field.cend(), [](QChar c) { return c == u'*'; });
}

QString text(const QString &value, int width)
{
    if (width <= 0)
        return QString();
    QString cut = mid(value, 1, width);
    // a lone half would join the half at the edge of the next field into one character
    for (qsizetype i = 0; i < cut.size(); i += unitsAt(cut, i))
        if (cut.at(i).isSurrogate() && unitsAt(cut, i) == 1)
            cut[i] = QChar(QChar::ReplacementCharacter);
    return cut + QString(width - length(cut), QLatin1Char(' '));
}

long long leadingNumber(const QString &value)
{
    qsizetype i = 0;
    const qsizetype n = value.size();
    while (i < n && value.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (value.at(i) == QLatin1Char('-') || value.at(i) == QLatin1Char('+'))) {
        negative = value.at(i) == QLatin1Char('-');
        ++i;
    }
    // Built on the side of the sign, so the most negative number reads back too; absurdly long
    // digit runs saturate instead of overflowing.
    constexpr long long highest = std::numeric_limits<long long>::max();
    constexpr long long lowest = std::numeric_limits<long long>::min();
    long long result = 0;
    for (; i < n; ++i) {
        const char16_t c = value.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        const int digit = c - u'0';
        if (negative)
            result = result < (lowest + digit) / 10 ? lowest : result * 10 - digit;
        else
            result = result > (highest - digit) / 10 ? highest : result * 10 + digit;
    }
    return result;
}

QString mid(const QString &value, int start, int length)
{
    if (length <= 0)
        return QString();
    // Positions before the first character are simply missing, as those after the last.
    const long long last = static_cast<long long>(start) + length - 1;
    const long long first = std::max<long long>(start, 1);
    if (last < first)
        return QString();
    const qsizetype from = offsetOf(value, first);
    qsizetype to = from;
    for (long long c = first; c <= last && to < value.size(); ++c)
        to += unitsAt(value, to);
    return value.mid(from, to - from);
}

QString mid(const QString &value, int start)
{
    return mid(value, start, std::numeric_limits<int>::max());
}

QString place(const QString &value, int start, const QString &field)
{
    if (start < 1)
        return value;
    const int width = length(field);
    const QString before = text(value, start - 1);
    const QString after = mid(value, start + width);
    return before + field + after;
}

long long numberAt(const QString &value, int start, int length)
{
    return leadingNumber(mid(value, start, length));
}

int length(const QString &value)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < value.size(); i += unitsAt(value, i))
        ++count;
    return static_cast<int>(count);
}

} // namespace fixedwidth
