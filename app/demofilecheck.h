#pragma once

#include <QString>

// The demo file is ZEL's own and may be rebuilt; a damaged one is told apart from one that is only
// busy or out of reach, so that a file in use is never taken for a broken one.
namespace demofilecheck {

// Empty when the SQLite file at path is a sound demo database; otherwise what is wrong with it, in
// Spanish: SQLite finds it damaged, it is no database at all, or one of ZEL's tables is missing.
// Whatever does not prove the file damaged (busy, no permission, no driver) throws db::Error.
QString problemOf(const QString &path);

// Moves the file, with SQLite's journal and WAL files, to "<name>.respaldo-<date>-<time>.<ext>"
// beside it (numbered when that is taken) and returns the new name. A journal left behind would be
// rolled into the next file at that path, so either everything moves or nothing does (db::Error).
QString keepAside(const QString &path);

} // namespace demofilecheck
