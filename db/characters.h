#pragma once

#include <QtGlobal>

namespace db {

// Text columns and parameters count their length in characters, the way the key fields of the
// screens do (components/fixedwidth, which db cannot include): a character outside the basic plane
// is one character however many UTF-16 units it takes, so a text is never cut inside it; a
// combining mark is a character of its own; half of a pair without its other half is one
// character, which a text column gives as U+FFFD (as a text field of the keys writes it).
//
// The number of UTF-16 units of `text` (of `units` units, or up to its first 0 unit) that hold at
// most `characters` whole characters; `counted` gets how many characters they are, `lone` whether
// a half of a pair stands alone among them.
qsizetype unitsOfCharacters(const char16_t *text, qsizetype units, qsizetype characters, qsizetype &counted,
                            bool &lone);

} // namespace db
