/*
 * Converts between Qt dates and the text form kept on SQLite, working on plain character buffers
 * without shared state. Writing fills the digits into a fixed template; parsing checks the
 * separators at their fixed places and goes on to the next part only while text is left.
 */
#include "db/datetext.h"

#include <algorithm>
#include <cstring>

namespace db {

namespace {

// The number written by `count` digits at `at`, or -1.
int digits(const char *text, qsizetype units, qsizetype at, int count)
{
    // Keeps the read inside the text. Callers ask for nine digits at most, and 999999999 still
    // fits an int.
    if (at + count > units)
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Fills from the right, which gives leading zeros: 7 with count 3 becomes "007".
void put(char *out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

} // namespace

bool writeDateText(const QDate &date, const QTime &time, char *out)
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return false;
    const QTime t = time.isValid() ? time : QTime(0, 0);
    // Brings the separators and the terminating zero; put() then overwrites only digits.
    std::memcpy(out, "0000-00-00 00:00:00.000", size_t(DateTextLength) + 1);
    put(out, date.year(), 4);
    put(out + 5, date.month(), 2);
    put(out + 8, date.day(), 2);
    put(out + 11, t.hour(), 2);
    put(out + 14, t.minute(), 2);
    put(out + 17, t.second(), 2);
    put(out + 20, t.msec(), 3);
    return true;
}

bool parseDateText(const char *text, qsizetype units, QDate &date, QTime *time)
{
    date = QDate();
    int hour = 0, minute = 0, second = 0, msec = 0;
    // The length is tested first, so that positions 4 and 7 exist.
    if (units < 10 || text[4] != '-' || text[7] != '-')
        return false;
    const int year = digits(text, units, 0, 4);
    const int month = digits(text, units, 5, 2);
    const int day = digits(text, units, 8, 2);
    // Month 0 or day 31 in a short month passes here and is stopped by isValid() below.
    if (year < 1 || month < 0 || day < 0)
        return false;
    qsizetype at = 10;
    if (at < units) {
        if ((text[at] != ' ' && text[at] != 'T') || at + 6 > units || text[at + 3] != ':')
            return false;
        hour = digits(text, units, at + 1, 2);
        minute = digits(text, units, at + 4, 2);
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
            return false;
        at += 6;
        if (at < units) {
            if (text[at] != ':')
                return false;
            second = digits(text, units, at + 1, 2);
            if (second < 0 || second > 59)
                return false;
            at += 3;
            if (at < units) {
                const int places = int(units - at - 1);
                if (text[at] != '.' || places < 1 || places > 9 || digits(text, units, at + 1, places) < 0)
                    return false;
                // Digits past the third are cut, not rounded: ".5" gives 500 and ".123987" gives
                // 123.
                msec = digits(text, units, at + 1, std::min(places, 3));
                for (int p = places; p < 3; ++p)
                    msec *= 10;
            }
        }
    }
    const QDate parsed(year, month, day);
    if (!parsed.isValid())
        return false;
    // Set only after every check has passed; on failure `time` keeps its old value.
    date = parsed;
    if (time)
        *time = QTime(hour, minute, second, msec);
    return true;
}

} // namespace db
