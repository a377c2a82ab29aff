#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

// The working conventions every screen shows and reads data with: dates dd/mm/yy with two-digit
// years 40-99 as 1940-1999 and 00-39 as 2000-2039, 24-hour times, "." as decimal point and "," as
// thousands separator. One place, so every screen formats the same.
class SessionSettings
{
public:
    // Makes the conventions the application's default locale: a Spanish one, so that Qt's own
    // widgets and dialogs name days and months in Spanish while dates and numbers keep the session's
    // form. Idempotent.
    static void apply();
    static QLocale locale();
    // Qt's own texts in Spanish (buttons and titles of its dialogs, key names such as "Control+K"),
    // from the translations installed with Qt. Once per application; false when they are missing.
    static bool installQtTranslations();
    // Before the application object: Qt's file dialogs then date files the Spanish way too.
    static void preferSpanishSystemDates();

    // Two-digit year inside the 1940-2039 window; other values pass through unchanged.
    static int expandYear(int year);

    // "dd/mm/yy" (also "dd/mm/yyyy", "d/m/yy", "-" or "." as separator). A blank text or the empty
    // mask "  /  /  " is the empty date with ok = true; anything else that is not a real date gives
    // the empty date with ok = false.
    static QDate parseDate(const QString &text, bool *ok = nullptr);
    // "dd/mm/yy"; the empty date shows as the empty mask "  /  /  ".
    static QString formatDate(const QDate &date);
    // "dd/mm/yyyy", for texts where the century matters; empty date as "  /  /    ".
    static QString formatLongDate(const QDate &date);

    // 24-hour "hh:mm:ss" (or "hh:mm").
    static QString formatTime(const QTime &time, bool seconds = true);
    static QTime parseTime(const QString &text, bool *ok = nullptr);

    // Fixed decimals, "." decimal point, "," thousands separator when `thousands`.
    static QString formatNumber(double value, int decimals, bool thousands = true);
    // Reads "1,234.5", "-12", " 7 "; commas are thousands separators. ok = false on anything else.
    static double parseNumber(const QString &text, bool *ok = nullptr);

    static QString emptyDateMask() { return QStringLiteral("  /  /  "); }
};
