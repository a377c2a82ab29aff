#include "demo/demodatabase.h"

#include "db/connection.h"
#include "db/error.h"
#include "db/script.h"
#include "demo/schemascript.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

static void initKnownResources()
{
    Q_INIT_RESOURCE(sql_core);
    Q_INIT_RESOURCE(sql_menu);
    Q_INIT_RESOURCE(sql_formula);
    Q_INIT_RESOURCE(sql_dossier);
}

namespace DemoDatabase {

namespace {

std::vector<void (*)()> &registered()
{
    static std::vector<void (*)()> list;
    return list;
}

} // namespace

QString defaultPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.zel");
    return dir + QStringLiteral("/zel-demo.db");
}

QString connectionString(const QString &path, bool create)
{
    // The SQLite driver takes the value up to the next ';' and knows no quoting.
    if (path.contains(QLatin1Char(';')) || path.contains(QLatin1Char('{')) || path.contains(QLatin1Char('}')))
        throw db::Error(QStringLiteral("La ruta de la base de datos no puede contener ';' ni llaves: %1")
                            .arg(QDir::toNativeSeparators(path)));
    // Timeout: how long the driver itself waits on a locked file (ms) before the read layer's
    // own repeats take over. NoCreat keeps a mistyped path from becoming a new empty database.
    QString out = QStringLiteral("Driver=SQLite3;Database=%1;Timeout=200;").arg(QDir::toNativeSeparators(path));
    if (!create)
        out += QStringLiteral("NoCreat=1;");
    return out;
}

void registerResources(void (*init)())
{
    if (init && std::find(registered().begin(), registered().end(), init) == registered().end())
        registered().push_back(init);
}

QList<QPair<QString, QString>> scripts()
{
    initKnownResources();
    for (auto init : registered())
        init();
    QStringList names = QDir(QStringLiteral(":/sql")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    std::sort(names.begin(), names.end());
    QList<QPair<QString, QString>> out;
    for (const QString &name : names) {
        QFile file(QStringLiteral(":/sql/") + name);
        if (!file.open(QIODevice::ReadOnly))
            throw db::Error(QStringLiteral("No se pudo leer el script %1 de la base de demostración.").arg(name));
        out.append({name, QString::fromUtf8(file.readAll())});
    }
    return out;
}

QString script(const QString &name)
{
    for (const auto &[file, text] : scripts())
        if (file == name)
            return text;
    return {};
}

QString tables(const QString &name)
{
    const QString text = script(name);
    const qsizetype firstRow = text.indexOf(QStringLiteral("INSERT INTO"));
    return firstRow < 0 ? text : text.left(firstRow);
}

QString scriptFor(db::Dialect dialect)
{
    QString out = QStringLiteral("-- ZEL: tables and demo data, generated from demo/sql/*.sql (demo/schemascript.h); do not edit.\n"
                                 "-- Run it on an empty database, in one transaction.\n");
    for (const auto &[name, text] : scripts())
        out += QStringLiteral("\n-- %1\n").arg(name) + SchemaScript::forDialect(text, dialect).trimmed() +
               QLatin1Char('\n');
    return out;
}

void createFromScripts(const QString &path, const QList<QPair<QString, QString>> &scripts,
                       const std::function<void(db::Connection &)> &fill)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw db::Error(QStringLiteral("No se pudo crear la carpeta %1 para la base de demostración.")
                            .arg(QDir::toNativeSeparators(info.absolutePath())));
    const QString partial = path + QStringLiteral(".creando");
    QFile::remove(partial);
    auto removePartial = [&] {
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
    };
    try {
        {
            db::Connection connection(connectionString(partial, true));
            for (const auto &script : scripts) {
                try {
                    db::runScript(connection, SchemaScript::forDialect(script.second, connection.dialect()));
                } catch (const db::Error &e) {
                    throw db::Error(QStringLiteral("El script %1 de la base de demostración falló.\n%2")
                                        .arg(script.first, e.message()),
                                    e.sqlState(), e.nativeCode(), e.transience());
                }
            }
            if (fill)
                fill(connection);
        }
        if (QFile::exists(path) && !QFile::remove(path))
            throw db::Error(QStringLiteral("No se pudo reemplazar %1.").arg(QDir::toNativeSeparators(path)));
        if (!QFile::rename(partial, path))
            throw db::Error(
                QStringLiteral("No se pudo poner la base de demostración en %1.").arg(QDir::toNativeSeparators(path)));
    } catch (...) {
        removePartial();
        throw;
    }
}

bool createIfMissing(const QString &path)
{
    if (QFile::exists(path))
        return false;
    createFromScripts(path, scripts());
    return true;
}

} // namespace DemoDatabase
