#pragma once

#include <QDate>
#include <QTime>
#include <QtGlobal>

namespace db {

// A date stored as text, as SQLite keeps it (the bytes as the driver gives them): "YYYY-MM-DD", optionally followed by a blank or "T"
// and "HH:MM", ":SS" and a fraction of up to nine digits; the form the SQLite driver writes is
// "YYYY-MM-DD HH:MM:SS.fff". The time must be a valid one; `time`, when given, gets it to the
// millisecond (midnight without one). Anything else, blanks around it included, is not a date:
// false, and `date` is left null.
bool parseDateText(const char *text, qsizetype length, QDate &date, QTime *time = nullptr);

// Characters of the one form dates are written in on SQLite, "YYYY-MM-DD HH:MM:SS.fff".
constexpr qsizetype DateTextLength = 23;

// Writes that form of `date` at `time` (midnight when null) into `out`, which has room for
// DateTextLength characters and the terminating zero. False, with nothing written, for a date that
// is null or outside the years 1 to 9999.
bool writeDateText(const QDate &date, const QTime &time, char *out);

} // namespace db
