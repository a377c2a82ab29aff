/*
 * Walks UTF-16 text character by character, stepping two units over a complete surrogate pair and
 * one over anything else.
 */
#include "db/characters.h"

namespace db {

qsizetype unitsOfCharacters(const char16_t *text, qsizetype units, qsizetype characters, qsizetype &counted,
                            bool &lone)
{
    qsizetype n = 0;
    counted = 0;
    lone = false;
    while (n < units && counted < characters && text[n] != 0) {
        if ((text[n] & 0xF800) == 0xD800) {
            // A high half in the last unit has no partner within reach, so it counts as lone.
            const bool pair = (text[n] & 0xFC00) == 0xD800 && n + 1 < units && (text[n + 1] & 0xFC00) == 0xDC00;
            lone = lone || !pair;
            n += pair ? 2 : 1;
        } else {
            ++n;
        }
        ++counted;
    }
    return n;
}

} // namespace db
