/*
 * Compares texts after dropping the blanks at their ends, under a mode held in one global that a
 * TextCompareScope swaps and restores.
 */
#include "components/textcompare.h"

#include <QStringView>

namespace {

TextCompareMode g_mode = TextCompareMode::Exact;

QStringView withoutTrailingBlanks(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    // A view into `text`, not a copy: it must not outlive that string.
    return QStringView(text).left(n);
}

} // namespace

TextCompareMode textCompareMode()
{
    return g_mode;
}

void setTextCompareMode(TextCompareMode mode)
{
    g_mode = mode;
}

bool textEquals(const QString &text, const QString &code)
{
    return textEquals(text, code, g_mode);
}

bool textEquals(const QString &text, const QString &code, TextCompareMode mode)
{
    const QStringView a = withoutTrailingBlanks(text);
    const QStringView b = withoutTrailingBlanks(code);
    if (mode == TextCompareMode::Exact)
        return a == b;
    // An empty code would otherwise match every text, which no caller ever means.
    if (b.isEmpty())
        return a.isEmpty();
    return a.startsWith(b);
}

TextCompareScope::TextCompareScope(TextCompareMode mode) : m_previous(g_mode)
{
    g_mode = mode;
}

TextCompareScope::~TextCompareScope()
{
    // Each scope restores just the mode it found, so nested scopes have to end in reverse order of
    // their creation.
    g_mode = m_previous;
}
