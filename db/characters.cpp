#include "db/characters.h"

namespace db {

qsizetype unitsOfCharacters(const char16_t *text, qsizetype units, qsizetype characters, qsizetype &counted)
{
    qsizetype n = 0;
    counted = 0;
    while (n < units && counted < characters && text[n] != 0) {
        const bool pair = (text[n] & 0xFC00) == 0xD800 && n + 1 < units && (text[n + 1] & 0xFC00) == 0xDC00;
        n += pair ? 2 : 1;
        ++counted;
    }
    return n;
}

} // namespace db
