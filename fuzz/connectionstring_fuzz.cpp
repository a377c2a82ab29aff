// Connection strings and the masking of their secrets. A password written in any of the forms the
// driver managers accept, anywhere in a text, is never shown by any of the masking paths; a password
// a driver repeats in its own words is hidden too. The string helpers read back what they write.
#include "app/connectionstring.h"
#include "db/connection.h"
#include "db/secrets.h"
#include "fuzz/fuzzinput.h"

#include <iterator>

namespace {

// The separators a key may follow, and the keys that carry a password.
const char *const Separators[] = {"", ";", " ", "\n", "\r\n", "\t", "-", "\"", "'", "(", ",", "; "};
const char *const Keys[] = {"PWD", "pwd", "Pwd", "Password", "PASSWORD", "password", "SqlPassword", "Tds_PWD"};

QString without(QString text, const QString &characters)
{
    for (const QChar c : characters)
        text.remove(c);
    return text;
}

// Passwords are typed, so they hold whole characters; masking writes U+FFFD for a lone half.
QString withoutLoneHalves(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (!c.isSurrogate()) {
            out += c;
        }
    }
    return out;
}

// The password written as a value: plain, braced ("}}" for a brace) or quoted (the quote doubled).
QString written(const QString &password, int form, QString &end)
{
    switch (form) {
    case 0: end = QStringLiteral(";"); return password;
    case 1: end = QString(); return password; // plain, to the end of the text
    case 2: end = QStringLiteral("\n"); return password;
    case 3:
        end = QStringLiteral(";");
        return QLatin1Char('{') + QString(password).replace(u'}', QStringLiteral("}}")) + QLatin1Char('}');
    case 4:
        end = QStringLiteral(";");
        return QLatin1Char('\'') + QString(password).replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'');
    default:
        end = QStringLiteral(";");
        return QLatin1Char('"') + QString(password).replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
    }
}

void requireHidden(const QString &masked, const QString &password, const char *path, const QString &input)
{
    require(!masked.contains(password), path, shown(input) + QStringLiteral("\n  -> ") + shown(masked));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    const QString before = in.text(80);
    const QString separator = QString::fromLatin1(Separators[in.integer(0, int(std::size(Separators)) - 1)]);
    const QString key = QString::fromLatin1(Keys[in.integer(0, int(std::size(Keys)) - 1)]);
    const QString blanks = QString(in.integer(0, 2), QLatin1Char(' '));
    const int form = in.integer(0, 5);
    // Blanks, line ends and ';' end a plain value, stars are the mask and U+FFFD what the masking
    // writes for half a character: none can be in the password for the check to mean anything.
    QString password = withoutLoneHalves(without(in.text(30), QStringLiteral(" \t\r\n;*\uFFFD")));
    // A plain value is read trimmed, so blanks of any kind around it are not part of it.
    if (form <= 2)
        password = without(password, QStringLiteral("{}'\"")).trimmed();
    const QString after = in.text(80);

    if (!password.isEmpty()) {
        QString end;
        const QString head = (separator.isEmpty() ? QString() : before + separator) + key + blanks + QLatin1Char('=') +
                             blanks;
        const QString value = written(password, form, end);
        const QString text = head + value + end + (end.isEmpty() ? QString() : after);
        const QString tail = end + (end.isEmpty() ? QString() : after);
        if (!head.contains(password) && !tail.contains(password)) {
            requireHidden(db::maskSecrets(text), password, "a password is masked wherever it is written", text);
            requireHidden(db::Connection::masked(text), password, "a connection's masked string hides the password",
                          text);
            requireHidden(ConnectionString::redacted(text), password, "a redacted connection string hides the password",
                          text);
        }
        // A driver that repeats the password in a message of its own.
        const QString given = QStringLiteral("DSN=zel;UID=sa;") + key + QLatin1Char('=') + value + end;
        const QString echo = before + password + after;
        if (password.size() >= 4 && !before.contains(password) && !after.contains(password))
            requireHidden(db::maskSecrets(echo, given), password, "a password a driver repeats is masked",
                          echo + QStringLiteral(" given ") + shown(given));

        // A key written after other pairs reads back as its value.
        const QString others = without(before, QStringLiteral("{}"));
        if (!others.contains(QLatin1String("ZelFuzz"), Qt::CaseInsensitive)) {
            const QString braced = QLatin1Char('{') + QString(password).replace(u'}', QStringLiteral("}}")) +
                                   QLatin1Char('}');
            const QString connection = others + QStringLiteral(";ZelFuzz=") + braced + QLatin1Char(';');
            require(ConnectionString::value(connection, QStringLiteral("zelfuzz")) == password,
                    "a braced value reads back without its braces", shown(connection));
        }
    }

    const QString any = before + after;
    (void)db::maskSecrets(any, after);
    (void)ConnectionString::isSqlServer(any);
    if (!any.contains(QLatin1Char('{')))
        require(ConnectionString::withMars(ConnectionString::withMars(any)) == ConnectionString::withMars(any),
                "MARS is added once", shown(any));
    return 0;
}
