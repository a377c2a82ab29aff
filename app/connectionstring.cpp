/*
 * Reads and extends ODBC connection strings without giving up what the user typed. split cuts a
 * string into key and value pairs; value and withMissing both work on those pairs, so they agree
 * on where a braced value ends. The driver tests go through value, and the functions that add
 * options go through withMissing, which appends to the trimmed original instead of rebuilding it.
 * ofDsn produces a string in the same format, so its result can be fed back to value.
 */
#include "app/connectionstring.h"

#include "db/secrets.h"

#include <QList>
#include <QPair>
#include <algorithm>

#include <odbcinst.h>

namespace {

struct Pair
{
    QString key;   // as written, trimmed
    QString value; // as written, braces included
    bool hasValue = true;
};

// Splits at ';' outside braces; "}}" inside a braced value is an escaped brace.
QList<Pair> split(const QString &connection)
{
    QList<Pair> pairs;
    QString current;
    bool inBraces = false;
    auto flush = [&] {
        // The first '=' ends the key, so "PWD=a=b" gives the key PWD and the value "a=b". Blank
        // pieces, as between ";;", are dropped.
        const qsizetype eq = current.indexOf(QLatin1Char('='));
        if (!current.trimmed().isEmpty()) {
            if (eq < 0)
                pairs.append({current.trimmed(), QString(), false});
            else
                pairs.append({current.left(eq).trimmed(), current.mid(eq + 1), true});
        }
        current.clear();
    };
    for (qsizetype i = 0; i < connection.size(); ++i) {
        const QChar c = connection.at(i);
        if (inBraces) {
            current += c;
            if (c == QLatin1Char('}')) {
                // Both braces of an escaped pair are kept and skipped together, otherwise the
                // first would end the value. In "{a}}b;c}" the ';' is still inside, and the value
                // ends at the last '}'.
                if (i + 1 < connection.size() && connection.at(i + 1) == QLatin1Char('}'))
                    current += connection.at(++i);
                else
                    inBraces = false;
            }
        } else if (c == QLatin1Char('{')) {
            inBraces = true;
            current += c;
        } else if (c == QLatin1Char(';')) {
            flush();
        } else {
            current += c;
        }
    }
    // The last pair need not end with ';', so what is left over is stored here.
    flush();
    return pairs;
}

QString unbraced(const QString &value)
{
    const QString v = value.trimmed();
    // Takes off the outer braces, then undoes the escapes: "{a}}b}" becomes "a}}b" and then "a}b".
    if (v.size() >= 2 && v.startsWith(QLatin1Char('{')) && v.endsWith(QLatin1Char('}')))
        return v.mid(1, v.size() - 2).replace(QLatin1String("}}"), QLatin1String("}"));
    return v;
}

} // namespace

namespace ConnectionString {

QString value(const QString &connection, const QString &key)
{
    // When a key is repeated, the first one wins. A key that is present but empty gives the same
    // result as an absent one.
    for (const Pair &p : split(connection))
        if (p.key.compare(key, Qt::CaseInsensitive) == 0)
            return unbraced(p.value);
    return {};
}

bool isSqlServer(const QString &connection)
{
    const QString driver = value(connection, QStringLiteral("Driver"));
    return driver.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive) ||
           driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive) ||
           driver.contains(QLatin1String("SQL Native Client"), Qt::CaseInsensitive);
}

namespace {

QString withMissing(const QString &connection, const QList<QPair<QString, QString>> &options)
{
    const QList<Pair> pairs = split(connection);
    QString out = connection.trimmed();
    for (const auto &[key, value] : options) {
        bool given = false;
        // A key counts as given even when its value is empty or differs from ours, so an explicit
        // choice in the string is left alone. "Driver=X" with MARS missing becomes
        // "Driver=X;MARS_Connection=yes".
        for (const Pair &p : pairs)
            given = given || p.key.compare(key, Qt::CaseInsensitive) == 0;
        if (given)
            continue;
        if (!out.isEmpty() && !out.endsWith(QLatin1Char(';')))
            out += QLatin1Char(';');
        out += key + QLatin1Char('=') + value;
    }
    return out;
}

} // namespace

QString withMars(const QString &connection)
{
    return withMissing(connection, {{QStringLiteral("MARS_Connection"), QStringLiteral("yes")}});
}

bool isPostgreSql(const QString &connection)
{
    return value(connection, QStringLiteral("Driver")).startsWith(QLatin1String("PostgreSQL"), Qt::CaseInsensitive);
}

QString withPostgresOptions(const QString &connection)
{
    return withMissing(connection, {{QStringLiteral("UseDeclareFetch"), QStringLiteral("0")},
                                    {QStringLiteral("BoolsAsChar"), QStringLiteral("0")},
                                    {QStringLiteral("TextAsLongVarchar"), QStringLiteral("0")},
                                    {QStringLiteral("MaxVarcharSize"), QStringLiteral("4000")},
                                    {QStringLiteral("CommLog"), QStringLiteral("0")},
                                    {QStringLiteral("Debug"), QStringLiteral("0")}});
}

QString ofDsn(const QString &dsn)
{
    const QByteArray section = dsn.trimmed().toUtf8();
    if (section.isEmpty())
        return {};
    QString out;
    for (const char *key : {"Driver", "Database"}) {
        char buffer[4096] = {};
        const int length = SQLGetPrivateProfileString(section.constData(), key, "", buffer, int(sizeof buffer),
                                                      "odbc.ini");
        // The reported length is held between 0 and 4095, so the conversion cannot read outside
        // the buffer whatever the call returns.
        const QString setting = QString::fromUtf8(buffer, std::clamp(length, 0, int(sizeof buffer) - 1)).trimmed();
        // A setting that is absent or blank adds nothing. The others are braced with '}' doubled,
        // so a path holding ';' or '}' comes back unchanged through value.
        if (!setting.isEmpty())
            out +=
                QStringLiteral("%1={%2};").arg(QLatin1String(key), QString(setting).replace(u'}', QLatin1String("}}")));
    }
    return out;
}

QString redacted(const QString &connection)
{
    return db::maskSecrets(connection);
}

} // namespace ConnectionString
