/*
 * Tells whether the demo file is damaged and moves a damaged one out of the way. problemOf opens
 * its own connection, runs SQLite's quick check and then compares the tables found with those the
 * scripts create. That connection is closed when problemOf returns or throws, so keepAside can
 * then rename files this check no longer holds open.
 */
#include "app/demofilecheck.h"

#include "app/createdatabase.h"
#include "db/command.h"
#include "db/connection.h"
#include "db/error.h"
#include "demo/demodatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace demofilecheck {

namespace {

// SQLite's result codes, as the driver hands them over as native codes
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

QString backupName(const QString &path)
{
    // "zel.db" becomes "zel.respaldo-20250131-101500.db"; if that exists, "-2", "-3" and so on go
    // before the extension until a name is free.
    const QFileInfo info(path);
    const QString stem = info.completeBaseName() + QStringLiteral(".respaldo-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString name = info.dir().filePath(stem + ext);
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = info.dir().filePath(stem + QStringLiteral("-%1").arg(n) + ext);
    return name;
}

} // namespace

QString problemOf(const QString &path)
{
    try {
        db::Connection connection(DemoDatabase::connectionString(path));
        const QString verdict =
            db::Command::value(connection, QStringLiteral("PRAGMA quick_check")).toString().trimmed();
        if (verdict != QLatin1String("ok"))
            return QStringLiteral("SQLite encontró daños en el archivo (%1)").arg(verdict.left(200));
        QStringList present;
        db::Command tables(connection, QStringLiteral("SELECT [name] FROM [sqlite_master] WHERE [type] = 'table'"));
        for (const QVariantList &row : tables.rows())
            present << row.value(0).toString().trimmed();
        QStringList missing;
        // Names are compared without regard to case, as SQLite treats them. Extra tables are no
        // problem; one missing is enough to fail the check.
        for (const QString &table : createdatabase::tablesOfScripts())
            if (!present.contains(table, Qt::CaseInsensitive))
                missing << table;
        if (!missing.isEmpty())
            return QStringLiteral("le faltan tablas de ZEL (%1)").arg(missing.join(QLatin1String(", ")));
        return {};
    } catch (const db::Error &e) {
        // SQLite keeps the primary result code in the low byte and adds detail above it: 267 &
        // 0xff is 11, which still counts as damage.
        const int code = e.nativeCode() & 0xff;
        if (code == SqliteNotADatabase)
            return QStringLiteral("el archivo no es una base de datos SQLite");
        if (code == SqliteCorrupt)
            return QStringLiteral("SQLite encontró daños en el archivo");
        throw;
    }
}

QString keepAside(const QString &path)
{
    const QString backup = backupName(path);
    QStringList moved;
    // Puts back the files already moved, using the suffixes recorded so far.
    auto undo = [&] {
        for (const QString &from : moved)
            QFile::rename(backup + from, path + from);
    };
    for (const char *suffix : {"", "-journal", "-wal", "-shm"}) {
        const QString side = QString::fromLatin1(suffix);
        // Side files are often absent and are then skipped. The main file has the empty suffix and
        // is not tested, so if it is missing the rename fails and the function throws.
        if (!side.isEmpty() && !QFileInfo::exists(path + side))
            continue;
        if (!QFile::rename(path + side, backup + side)) {
            undo();
            throw db::Error(QStringLiteral("No se pudo guardar aparte %1 como %2.")
                                .arg(QDir::toNativeSeparators(path + side), QDir::toNativeSeparators(backup + side)));
        }
        moved << side;
    }
    return backup;
}

} // namespace demofilecheck
