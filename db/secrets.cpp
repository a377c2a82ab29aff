#include "db/secrets.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace db {

namespace {

const QString Mask = QStringLiteral("****");

struct Found
{
    qsizetype start = 0; // first character of the value
    qsizetype end = 0;   // one past its last character
    QString value;       // as the driver reads it: braces and quotes removed, escapes undone
};

bool endsPlainValue(QChar c)
{
    return c == QLatin1Char(';') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The value that starts at from: braced, quoted or plain.
Found valueAt(const QString &text, qsizetype from)
{
    Found f;
    f.start = from;
    const qsizetype n = text.size();
    qsizetype i = from;
    if (i < n &&
        (text.at(i) == QLatin1Char('{') || text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\''))) {
        const QChar close = text.at(i) == QLatin1Char('{') ? QLatin1Char('}') : text.at(i);
        ++i;
        bool closed = false;
        while (i < n) {
            if (text.at(i) == close) {
                if (i + 1 < n && text.at(i + 1) == close) {
                    f.value += close;
                    i += 2;
                    continue;
                }
                ++i;
                closed = true;
                break;
            }
            f.value += text.at(i++);
        }
        // an unclosed value runs to the end; anything glued to the closing mark goes with it
        if (closed)
            while (i < n && !endsPlainValue(text.at(i)) && !text.at(i).isSpace())
                ++i;
        f.end = i;
        return f;
    }
    while (i < n && !endsPlainValue(text.at(i)))
        ++i;
    f.end = i;
    f.value = text.mid(from, i - from).trimmed();
    return f;
}

QList<Found> secretValues(const QString &text)
{
    static const QRegularExpression key(QStringLiteral(R"((?<![A-Za-z0-9_])[A-Za-z0-9_]*(?:pwd|password)\s*=[ \t]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QList<Found> out;
    qsizetype from = 0;
    while (from < text.size()) {
        const QRegularExpressionMatch m = key.match(text, from);
        if (!m.hasMatch())
            break;
        const Found f = valueAt(text, m.capturedEnd());
        out.append(f);
        // the key's match ends after "=", so this always moves on
        from = std::max(f.end, m.capturedEnd());
    }
    return out;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

void hideEverywhere(QString &text, const QString &secret)
{
    if (secret.isEmpty() || secret == Mask)
        return;
    if (secret.size() >= 4) {
        text.replace(secret, Mask);
        return;
    }
    qsizetype at = 0;
    while ((at = text.indexOf(secret, at)) >= 0) {
        const qsizetype after = at + secret.size();
        const bool alone = (at == 0 || !isWordChar(text.at(at - 1))) &&
                           (after >= text.size() || !isWordChar(text.at(after)));
        if (alone) {
            text.replace(at, secret.size(), Mask);
            at += Mask.size();
        } else {
            at = after;
        }
    }
}

// QRegularExpression matches nothing in a text that is not valid UTF-16, which would leave every
// secret in place; a lone half of a pair becomes U+FFFD, keeping every position.
QString wellFormed(const QString &text)
{
    QString out = text;
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < n && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

} // namespace

QString maskSecrets(const QString &rawText, const QString &rawGivenIn)
{
    const QString text = wellFormed(rawText);
    const QString givenIn = wellFormed(rawGivenIn);
    QString out = text;
    const QList<Found> found = secretValues(text);
    for (auto it = found.crbegin(); it != found.crend(); ++it)
        out.replace(it->start, it->end - it->start, Mask);
    if (!givenIn.isEmpty()) {
        for (const Found &f : secretValues(givenIn)) {
            hideEverywhere(out, givenIn.mid(f.start, f.end - f.start).trimmed());
            hideEverywhere(out, f.value);
        }
    }
    return out;
}

} // namespace db
