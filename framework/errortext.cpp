#include "framework/errortext.h"

#include <QRegularExpression>
#include <QStringList>

QString ErrorText::databaseAdvice()
{
    return QStringLiteral("Vuelva a intentarlo; si el error sigue, avise al responsable del sistema con los detalles.");
}

ErrorText ErrorText::split(const QString &message)
{
    static const QRegularExpression driverLine(QStringLiteral("^\\s*\\[[0-9A-Z]{5}\\]"));
    static const QRegularExpression statement(
        QStringLiteral("^(.*?):\\s+((?:SELECT|INSERT|UPDATE|DELETE|CREATE|DROP|ALTER|WITH|BEGIN)\\b.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList said, details;
    bool inDetails = false;
    for (const QString &line : message.split(QLatin1Char('\n'))) {
        // what follows a driver line belongs to it (its message may run over several lines)
        if (inDetails || driverLine.match(line).hasMatch()) {
            inDetails = true;
            details << line.trimmed();
            continue;
        }
        const QRegularExpressionMatch sql = statement.match(line);
        if (sql.hasMatch()) {
            QString what = sql.captured(1).trimmed();
            if (!what.isEmpty() && !what.endsWith(QLatin1Char('.')))
                what += QLatin1Char('.');
            said << what;
            details << sql.captured(2).trimmed();
            continue;
        }
        said << line.trimmed();
    }
    said.removeAll(QString());
    details.removeAll(QString());
    if (details.isEmpty())
        return {message, QString()};
    // one text, each part once, even where the layers above repeated the one below
    QStringList once;
    for (const QString &part : std::as_const(said))
        if (!once.contains(part))
            once << part;
    // the layer may have said already what to do ("intente de nuevo")
    if (!once.join(QLatin1Char(' ')).contains(QLatin1String("intent"), Qt::CaseInsensitive))
        once << databaseAdvice();
    return {once.join(QLatin1Char(' ')), details.join(QLatin1Char('\n'))};
}
