// The fixed-width fields every key is built from: arbitrary texts, widths and positions, checked
// against what the fields promise (widths in whole characters, numbers that read back).
#include "components/fixedwidth.h"
#include "fuzz/fuzzinput.h"

#include <QList>

#include <algorithm>
#include <climits>

namespace {

// The text as whole characters; a lone surrogate is one (replaced) character, as the fields count it.
QList<uint> characters(const QString &text)
{
    return text.toUcs4();
}

// A lone surrogate turns into the replacement character on the way to UCS-4, so it does not
// survive the round trip and the comparison fails.
bool wellFormed(const QString &text)
{
    const QList<uint> chars = characters(text);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()), chars.size()) == text;
}

// A high surrogate as the last unit has lost its low half, which is what a cut between the two
// units of a character would leave.
bool endsInsideCharacter(const QString &text)
{
    return !text.isEmpty() && text.back().isHighSurrogate();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    const long long value = in.flag() ? in.number(-99999, 99999) : in.number(LLONG_MIN, LLONG_MAX);
    // The range starts below zero to cover widths that mean no field, and ends past 20, the length
    // of LLONG_MIN with its sign, so that any value can fit.
    const int places = in.integer(-2, 22);
    const int start = in.flag() ? in.integer(-3, 40) : in.integer(INT_MIN, INT_MAX);
    const int count = in.flag() ? in.integer(-3, 40) : in.integer(INT_MIN, INT_MAX);
    const QString text = in.text(200);
    const int chars = int(characters(text).size());

    require(fixedwidth::length(text) == chars, "length counts characters", shown(text));

    const QString num = fixedwidth::number(value, places);
    if (places <= 0) {
        require(num.isEmpty(), "no places, no field", num);
    } else {
        require(num.size() == places, "a number field has exactly its places", num);
        // The minus sign takes a place: -123 fits in 4 places, but in 3 it must read back as 0.
        const bool fits = QString::number(value).size() <= places;
        require(fixedwidth::leadingNumber(num) == (fits ? value : 0),
                "a number field reads back (0 when it does not fit)",
                num + QStringLiteral(" for ") + QString::number(value));
    }

    const QString field = fixedwidth::text(text, places);
    require(fixedwidth::length(field) == std::max(places, 0), "a text field has exactly its width",
            shown(field) + QStringLiteral(" width ") + QString::number(places));
    // Texts with a lone surrogate are left out, because a replaced character would no longer match
    // the original unit for unit.
    if (wellFormed(text)) {
        const QString kept = fixedwidth::mid(text, 1, places);
        require(field.startsWith(kept) && field.mid(kept.size()).trimmed().isEmpty(),
                "a text field is the text cut or blank padded", shown(field));
    }

    const QString part = fixedwidth::mid(text, start, count);
    // The sums are done in long long because start + count can pass INT_MAX. Positions before 1
    // use up the count: start -1 and count 4 cover -1 to 2, so a text of two or more characters
    // gives 2.
    const long long first = std::max<long long>(start, 1);
    const long long last = std::min<long long>(static_cast<long long>(start) + count - 1, chars);
    require(fixedwidth::length(part) == std::max<long long>(0, last - first + 1), "mid gives the characters asked for",
            shown(part) + QStringLiteral(" of ") + shown(text));
    if (wellFormed(text)) {
        require(!endsInsideCharacter(part), "mid never ends inside a character", shown(part));
        // Clamped so that both ends are tried: a cut at 0 leaves the left side empty, and a cut at
        // the last character leaves the right side empty.
        const int cut = std::clamp(start, 0, chars);
        require(fixedwidth::mid(text, 1, cut) + fixedwidth::mid(text, cut + 1) == text,
                "the two sides of a cut make the text",
                shown(text) + QStringLiteral(" cut at ") + QString::number(cut));
    }
    // Uses the same raw start and count as mid above, so the two must agree on positions outside
    // the text as well.
    require(fixedwidth::numberAt(text, start, count) == fixedwidth::leadingNumber(part),
            "numberAt reads the field at the position", shown(text));

    // Leading blanks and a sign before the digits; anything after them is ignored.
    const QString padded = QString(std::clamp(count, 0, 20), QLatin1Char(' ')) + QString::number(value) + text;
    // The text follows the number directly, so a leading ASCII digit would lengthen it: 12 and
    // "3x" would read as 123. Digits of other scripts are not excluded, so they must end the
    // number.
    const bool digitFollows = !text.isEmpty() && text.front().isDigit() && text.front().unicode() < 128;
    if (!digitFollows)
        require(fixedwidth::leadingNumber(padded) == value, "leading digits after blanks are the number",
                shown(padded));
    return 0;
}
