/*
 * Converts dates, times and numbers between text and Qt values in one fixed form that does not
 * depend on the default locale, and prepares Qt's own locale and Spanish texts. The parsers report
 * failure through an optional flag and return an empty value or 0, while the formatters turn an
 * invalid value into a blank mask or an empty string. The system date setting must come before Qt
 * first reads the system locale, whereas the translations need an existing application object.
 */
#include "framework/sessionsettings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>
#include <cmath>

QLocale SessionSettings::locale()
{
    // Mexican Spanish is the Spanish whose conventions are the session's own: dd/MM/yy, HH:mm, "."
    // and ","; so Qt's widgets and dialogs speak Spanish and still format as the screens do.
    QLocale l(QLocale::Spanish, QLocale::Mexico);
    l.setNumberOptions(QLocale::DefaultNumberOptions);
    return l;
}

void SessionSettings::apply()
{
    QLocale::setDefault(locale());
}

namespace {

// Texts of Qt's file dialogs that its Spanish catalogue lacks ("Folder" in the type column).
// Installed before Qt's catalogue, so it answers only where that one has nothing.
class QtTextGaps : public QTranslator
{
public:
    using QTranslator::QTranslator;

    // QTranslator counts itself empty while no catalogue is loaded; the texts here live in code,
    // so it has to answer otherwise to be installed as a working translator.
    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *source, const char *, int) const override
    {
        static const struct
        {
            const char *context;
            const char *source;
            const char *spanish;
        } gaps[] = {
            {"QAbstractFileIconProvider", "Folder", "Carpeta"},
            {"QAbstractFileIconProvider", "File", "Archivo"},
            {"QAbstractFileIconProvider", "%1 File", "Archivo %1"},
            {"QAbstractFileIconProvider", "Drive", "Unidad"},
            {"QAbstractFileIconProvider", "Alias", "Alias"},
            {"QAbstractFileIconProvider", "Shortcut", "Acceso directo"},
            {"QAbstractFileIconProvider", "Unknown", "Desconocido"},
        };
        for (const auto &g : gaps)
            if (qstrcmp(context, g.context) == 0 && qstrcmp(source, g.source) == 0)
                return QString::fromUtf8(g.spanish);
        // A null string sends Qt on to the next translator, and finally to the source text.
        return {};
    }
};

} // namespace

void SessionSettings::preferSpanishSystemDates()
{
    // Qt's file dialogs date files by the system locale, read from the environment once; a
    // locale the user forced for everything (LC_ALL) or for dates stays his.
    if (!qEnvironmentVariableIsEmpty("LC_ALL") || !qEnvironmentVariableIsEmpty("LC_TIME"))
        return;
    // Only the date and time category is set, for this process; an empty variable counts as unset
    // in the test above.
    qputenv("LC_TIME", "es_MX.UTF-8");
}

bool SessionSettings::installQtTranslations()
{
    static QTranslator *installed = nullptr;
    if (installed)
        return true;
    if (!QCoreApplication::instance())
        return false;
    QCoreApplication::installTranslator(new QtTextGaps(QCoreApplication::instance()));
    auto *texts = new QTranslator(QCoreApplication::instance());
    if (!texts->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(texts)) {
        delete texts;
        return false;
    }
    installed = texts;
    // The application object owns the translator and deletes it. Clearing the pointer then lets a
    // later application object load the texts again.
    QObject::connect(texts, &QObject::destroyed, [] { installed = nullptr; });
    return true;
}

int SessionSettings::expandYear(int year)
{
    if (year < 0 || year > 99)
        return year;
    return year >= 40 ? 1900 + year : 2000 + year;
}

QDate SessionSettings::parseDate(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    QString compact = t;
    compact.remove(QLatin1Char(' '));
    // With the blanks removed, the mask "  /  /  " becomes "//", which tells a field left empty
    // from a mistyped date.
    if (compact.isEmpty() || compact == QLatin1String("//") || compact == QLatin1String("--") ||
        compact == QLatin1String("..")) {
        if (ok)
            *ok = true;
        return QDate();
    }
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(t);
    if (!m.hasMatch()) {
        if (ok)
            *ok = false;
        return QDate();
    }
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    // The digits typed decide, not the value: "39" becomes 2039, but "0039" stays year 39.
    if (m.captured(3).size() == 2)
        year = expandYear(year);
    const QDate date(year, month, day);
    // The pattern checks only the shape; QDate checks the calendar, so 29/02/24 passes and
    // 29/02/23 fails.
    if (ok)
        *ok = date.isValid();
    return date.isValid() ? date : QDate();
}

// Only years 1940 to 2039 survive a round trip through parseDate: a date in 1939 shows as 39 and
// reads back as 2039.
QString SessionSettings::formatDate(const QDate &date)
{
    if (!date.isValid())
        return emptyDateMask();
    return date.toString(QStringLiteral("dd/MM/yy"));
}

QString SessionSettings::formatLongDate(const QDate &date)
{
    if (!date.isValid())
        return QStringLiteral("  /  /    ");
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString SessionSettings::formatTime(const QTime &time, bool seconds)
{
    if (!time.isValid())
        return seconds ? QStringLiteral("  :  :  ") : QStringLiteral("  :  ");
    return time.toString(seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

// Missing seconds count as 0, so "7:05" gives 07:05:00. "24:00" fits the pattern but QTime refuses
// it, and unlike parseDate a blank text gives ok = false.
QTime SessionSettings::parseTime(const QString &text, bool *ok)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    QTime time;
    if (m.hasMatch())
        time = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (ok)
        *ok = time.isValid();
    return time.isValid() ? time : QTime();
}

QString SessionSettings::formatNumber(double value, int decimals, bool thousands)
{
    if (!std::isfinite(value))
        return QString();
    decimals = qBound(0, decimals, 15);
    QString text = QString::number(std::fabs(value), 'f', decimals);
    // The sign is decided after rounding, so -0.004 with two decimals shows as "0.00" without a
    // minus.
    const bool negative = value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (thousands) {
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        qsizetype intEnd = point < 0 ? text.size() : point;
        // Working from right to left keeps the remaining positions valid: "1234567.80" gets commas
        // at 4 and then 1, giving "1,234,567.80". Stopping at 0 keeps "123" free of a leading
        // comma.
        for (qsizetype i = intEnd - 3; i > 0; i -= 3)
            text.insert(i, QLatin1Char(','));
    }
    return negative ? QLatin1Char('-') + text : text;
}

double SessionSettings::parseNumber(const QString &text, bool *ok)
{
    // Commas must split off full groups of three: "1,234.5" passes and "12,34" does not.
    static const QRegularExpression pattern(QStringLiteral("^\\s*[-+]?(\\d{1,3}(,\\d{3})+|\\d+)?(\\.\\d*)?\\s*$"));
    const QString t = text.trimmed();
    // Both the integer and the decimal part are optional in the pattern, so ".5" is accepted; the
    // separate digit test refuses a lone "-" or ".".
    bool good = !t.isEmpty() && pattern.match(t).hasMatch() && t.contains(QRegularExpression(QStringLiteral("\\d")));
    double value = 0;
    if (good) {
        QString plain = t;
        plain.remove(QLatin1Char(','));
        value = plain.toDouble(&good);
    }
    if (ok)
        *ok = good;
    return good ? value : 0;
}
