#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Reads a harness's input as a sequence of choices. Once the bytes run out every read gives its
// zero (0, false, an empty text), so any input, however short, is a complete case.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    bool exhausted() const { return m_at >= m_size; }

    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool flag() { return byte() & 1; }

    // A number from low to high, both included; zero bytes give 0 when the range holds it, so
    // that a short input means small values.
    long long number(long long low, long long high)
    {
        // unsigned, so that the whole range of long long wraps instead of overflowing
        const unsigned long long span = static_cast<unsigned long long>(high) - static_cast<unsigned long long>(low);
        unsigned long long raw = 0;
        for (unsigned long long left = span; left != 0; left >>= 8)
            raw = (raw << 8) | byte();
        const unsigned long long zero = low <= 0 && high >= 0 ? 0ULL - static_cast<unsigned long long>(low) : 0;
        if (span != ~0ULL) {
            const unsigned long long size = span + 1;
            raw %= size;
            raw = raw >= size - zero ? raw - (size - zero) : raw + zero;
        } else {
            raw += zero;
        }
        return static_cast<long long>(static_cast<unsigned long long>(low) + raw);
    }
    int integer(int low, int high) { return static_cast<int>(number(low, high)); }

    // Any bit pattern, NaNs and infinities included.
    double real()
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | byte();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // Up to `max` bytes, the count given by the input.
    QByteArray bytes(int max)
    {
        const int wanted = integer(0, max);
        const int count = static_cast<int>(
            std::min<std::size_t>(static_cast<std::size_t>(wanted), m_size - std::min(m_at, m_size)));
        QByteArray out(reinterpret_cast<const char *>(m_data + m_at), count);
        m_at += static_cast<std::size_t>(count);
        return out;
    }

    // Text of up to `max` bytes, read as UTF-8 or, when the input says so, as raw UTF-16 code units
    // (which may leave a surrogate unpaired).
    QString text(int max)
    {
        const bool units = flag();
        const QByteArray raw = bytes(max);
        if (!units)
            return QString::fromUtf8(raw);
        QString out;
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
            out += QChar(char16_t(std::uint8_t(raw[i]) | (std::uint8_t(raw[i + 1]) << 8)));
        return out;
    }

    // Whatever is left.
    QByteArray rest()
    {
        const std::size_t at = std::min(m_at, m_size);
        m_at = m_size;
        return QByteArray(reinterpret_cast<const char *>(m_data + at), static_cast<qsizetype>(m_size - at));
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A property of the code under test that failed: said on stderr, then the harness aborts, which
// libFuzzer and the replay both count as a crash of that input.
inline void require(bool holds, const char *property, const QString &detail = QString())
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: property failed: %s\n  %s\n", property, detail.toUtf8().constData());
    std::abort();
}

// A text shown with its code units, for the failure messages; control characters and halves of
// characters show as "?" in the readable part.
inline QString shown(const QString &text)
{
    QString readable;
    QString units;
    for (const QChar c : text) {
        readable += c.unicode() < 0x20 || c.isSurrogate() ? QChar(u'?') : c;
        units += QString::number(c.unicode(), 16) + QLatin1Char(' ');
    }
    return QLatin1Char('"') + readable + QStringLiteral("\" [") + units.trimmed() + QLatin1Char(']');
}
