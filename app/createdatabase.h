#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// `zel --crear-base`: ZEL's tables and the demo data on an empty database of any engine, from the
// same scripts as the demo file (DemoDatabase::scriptFor the connection's dialect).
namespace createdatabase {

enum class Outcome { Created, AlreadyThere };

// Every table the scripts create.
QStringList tablesOfScripts();

// The tables of the scripts that the database already holds.
QStringList existingTables(db::Connection &connection);

// Refuses (AlreadyThere, nothing changed) a database that holds any of ZEL's tables; otherwise runs
// every script in one transaction. A failure throws db::Error and leaves nothing behind.
Outcome run(db::Connection &connection, QString &message);

} // namespace createdatabase
