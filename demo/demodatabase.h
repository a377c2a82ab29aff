#pragma once

#include "db/connection.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// The embedded demo database: a SQLite file built from the SQL scripts under the resource folder
// ":/sql/" (demo/sql/NN_area.sql, listed in the area's own demo/sql_<area>.qrc; 10 core, 20 menu,
// 30 formula, 40 dossier). Scripts run in file-name order, each one as a whole, through the same
// ODBC connection the application uses, spelt for the engine by SchemaScript.
//
// Resources of a static library are only linked in when something calls their init function.
// scripts() initialises the known area files (sql_core, sql_menu, sql_formula, sql_dossier); an area
// with a new resource file adds its Q_INIT_RESOURCE to the list in demodatabase.cpp, or calls
// registerResources() with a function that runs it before the database is created.
namespace DemoDatabase {

// <AppDataLocation>/zel-demo.db
QString defaultPath();

// "Driver=SQLite3;Database=<path>;..." for the SQLite ODBC driver. With create false the driver
// refuses a missing file instead of creating an empty one. Throws db::Error for a path that the
// driver cannot take (one with ';' or braces).
QString connectionString(const QString &path, bool create = false);

// (file name, text) of every script under ":/sql/", in file-name order.
QList<QPair<QString, QString>> scripts();

// One script of scripts() by file name ("30_formula.sql"); empty when there is none.
QString script(const QString &name);
// Its tables alone, the text before its first row: for fixtures that bring rows of their own.
QString tables(const QString &name);

void registerResources(void (*init)());

// Every script of scripts() in one text spelt for the engine (SchemaScript::forDialect), after a
// header that says so: what `zel --crear-base` runs on a server, and for SQL Server the file
// demo/sqlserver/zel.sql that a DBA can run.
QString scriptFor(db::Dialect dialect);

// Builds the database at path unless the file exists. All or nothing: the file is built under a
// temporary name and put in place only when every script ran; on failure nothing is left behind
// and db::Error is thrown naming the script. Returns true when it built the file.
bool createIfMissing(const QString &path);

// The same with explicit scripts (used by createIfMissing and by the generators); then, still on
// the new file and inside the all-or-nothing, `fill` when given. An existing file at path is
// replaced only when everything succeeded.
void createFromScripts(const QString &path, const QList<QPair<QString, QString>> &scripts,
                       const std::function<void(db::Connection &)> &fill = {});

} // namespace DemoDatabase
