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

} // namespace db
