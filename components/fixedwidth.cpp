#include "components/fixedwidth.h"

#include <QList>

#include <algorithm>
#include <limits>

namespace fixedwidth {

namespace {

bool hasSurrogates(const QString &value)
{
    return std::any_of(value.cbegin(), value.cend(), [](QChar c) { return c.isSurrogate(); });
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

QString text(const QString &value, int width)
{
    if (width <= 0)
        return QString();
    const QString cut = mid(value, 1, width);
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
    constexpr long long limit = std::numeric_limits<long long>::max();
    long long result = 0;
    for (; i < n; ++i) {
        const char16_t c = value.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        const int digit = c - u'0';
        // Saturate instead of overflowing on absurdly long digit runs.
        result = result > (limit - digit) / 10 ? limit : result * 10 + digit;
    }
    return negative ? -result : result;
}

QString mid(const QString &value, int start, int length)
{
    if (length <= 0)
        return QString();
    // Positions before the first character are simply missing, as those after the last.
    long long first = start;
    long long last = static_cast<long long>(start) + length - 1;
    first = std::max(first, 1LL);
    if (last < first)
        return QString();
    if (!hasSurrogates(value)) {
        if (first > value.size())
            return QString();
        return value.mid(static_cast<qsizetype>(first - 1), static_cast<qsizetype>(last - first + 1));
    }
    const QList<uint> chars = value.toUcs4();
    if (first > chars.size())
        return QString();
    const qsizetype count = std::min<qsizetype>(static_cast<qsizetype>(last - first + 1),
                                                chars.size() - static_cast<qsizetype>(first - 1));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()) + (first - 1), count);
}

QString mid(const QString &value, int start)
{
    return mid(value, start, std::numeric_limits<int>::max());
}

long long numberAt(const QString &value, int start, int length)
{
    return leadingNumber(mid(value, start, length));
}

int length(const QString &value)
{
    if (!hasSurrogates(value))
        return static_cast<int>(value.size());
    return static_cast<int>(value.toUcs4().size());
}

} // namespace fixedwidth
