// The session's dates, times and numbers: any text is read without a crash as a real value or a
// refusal, and every value the session writes reads back as itself.
#include "framework/sessionsettings.h"
#include "fuzz/fuzzinput.h"

#include <cmath>

// Runs once for each input. The known values are drawn and checked first; free text is read last,
// by all three parsers in turn.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);

    // Year, month and day are drawn independently, so dates such as 31 February come up; isValid
    // drops them before anything is formatted.
    const QDate date(in.integer(1, 9999), in.integer(1, 12), in.integer(1, 31));
    if (date.isValid()) {
        bool ok = false;
        // `&&` completes the comparison, and with it the parse that sets `ok`, before `ok` is
        // read.
        require(SessionSettings::parseDate(SessionSettings::formatLongDate(date), &ok) == date && ok,
                "a long date reads back", date.toString(Qt::ISODate));
        // These hundred years hold each two-digit ending exactly once; outside them the short form
        // is not required to give the same year back.
        if (date.year() >= 1940 && date.year() <= 2039)
            require(SessionSettings::parseDate(SessionSettings::formatDate(date), &ok) == date && ok,
                    "a short date in the century window reads back", date.toString(Qt::ISODate));
    }
    const QTime time(in.integer(0, 23), in.integer(0, 59), in.integer(0, 59));
    bool timeOk = false;
    require(SessionSettings::parseTime(SessionSettings::formatTime(time), &timeOk) == time && timeOk,
            "a time reads back", time.toString());

    const int decimals = in.integer(0, 6);
    const bool thousands = in.flag();
    // Dividing by a power of ten gives values with no more places than will be written: 12345 with
    // 2 decimals is 123.45. The other branch takes a double as it comes, hence the isfinite tests
    // below.
    const double value = in.flag() ? double(in.number(-999999999999LL, 999999999999LL)) / std::pow(10.0, decimals)
                                   : in.real();
    const QString written = SessionSettings::formatNumber(value, decimals, thousands);
    // Finite values from 1e12 up are only formatted; neither branch checks their text.
    if (std::isfinite(value) && std::fabs(value) < 1e12) {
        bool ok = false;
        const double back = SessionSettings::parseNumber(written, &ok);
        require(ok, "a written number is a number", written);
        // Rounding may move the value by half a unit of the last decimal, 0.005 with 2 decimals.
        // The other terms leave room for binary floating-point error, which grows with the value:
        // at 1e11 the last one adds 0.0001.
        require(std::fabs(back - value) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(value) * 1e-15,
                "a written number reads back to its value at its decimals",
                written + QStringLiteral(" for ") + QString::number(value, 'g', 17));
    } else if (!std::isfinite(value)) {
        require(written.isEmpty(), "no text for a value that is not a number", written);
    }

    const QString text = in.text(60);
    bool ok = true;
    const QDate read = SessionSettings::parseDate(text, &ok);
    require(read.isNull() || read.isValid(), "a date read is empty or real", shown(text));
    require(ok || read.isNull(), "a refused date reads as the empty date", shown(text));
    if (ok && read.isValid())
        require(SessionSettings::parseDate(SessionSettings::formatLongDate(read)) == read, "a date read writes back",
                shown(text));
    const QTime t = SessionSettings::parseTime(text, &ok);
    // A time has no accepted empty form: `ok` must be true exactly when the time is valid.
    require(ok == t.isValid() && (t.isValid() || t.isNull()), "a time read is real or refused", shown(text));
    const double number = SessionSettings::parseNumber(text, &ok);
    require(!ok || std::isfinite(number), "a number read is finite", shown(text));
    require(ok || number == 0, "a refused number reads as 0", shown(text));
    (void)SessionSettings::expandYear(in.integer(INT_MIN, INT_MAX));
    return 0;
}
