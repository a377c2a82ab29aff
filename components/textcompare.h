#pragma once

#include <QString>

// How two texts compare for equality across the application.
//  - Exact: trailing blanks are ignored, otherwise every character counts, so "ABC" equals "ABC  "
//    but never "AB" nor "ABCD".
//  - Prefix: a text also equals a shorter one that it begins with ("ABCD" equals "AB"); the
//    comparison is one-sided, the second text being the shorter code.
// The mode is process-wide state of the user-interface thread; exact unless a caller switches it.
enum class TextCompareMode { Exact, Prefix };

TextCompareMode textCompareMode();
void setTextCompareMode(TextCompareMode mode);

// Compares under the mode in force.
bool textEquals(const QString &text, const QString &code);
bool textEquals(const QString &text, const QString &code, TextCompareMode mode);

// Switches the mode for its lifetime and puts back the mode it found, whatever happens in between.
class TextCompareScope
{
public:
    explicit TextCompareScope(TextCompareMode mode);
    ~TextCompareScope();
    TextCompareScope(const TextCompareScope &) = delete;
    TextCompareScope &operator=(const TextCompareScope &) = delete;

private:
    TextCompareMode m_previous;
};
