/*
 * Builds a log entry whole in memory, with time, process id and kind ahead of the masked text,
 * then appends it to the open file with one write and a flush.
 */
#include "app/applog.h"

#include "db/secrets.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

bool AppLog::open(const QString &path, QString &error)
{
    m_file.setFileName(path);
    if (m_file.open(QIODevice::Append | QIODevice::Text, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return true;
    error = QStringLiteral("No se pudo abrir el archivo de registro %1: %2")
                .arg(QDir::toNativeSeparators(path), m_file.errorString());
    return false;
}

void AppLog::write(const QString &kind, const QString &text)
{
    if (!m_file.isOpen())
        return;
    QString entry = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
                    QStringLiteral(" [%1] %2: ").arg(QCoreApplication::applicationPid()).arg(kind);
    // The text is masked while still whole, before the split changes it. "a\nb" comes out as "a"
    // with "b" indented by four spaces below.
    const QStringList lines = db::maskSecrets(text, m_given).trimmed().split(QLatin1Char('\n'));
    entry += lines.join(QStringLiteral("\n    ")) + QLatin1Char('\n');
    // one write per entry, so that runs appending at the same time do not mix their lines
    m_file.write(entry.toUtf8());
    m_file.flush();
}
