#pragma once

#include "db/connection.h"

#include <QString>
#include <QStringList>

namespace db {

// The statements of an SQL script, split at the semicolons that end them: not inside quotes,
// brackets or comments, nor inside the BEGIN ... END body of a CREATE TRIGGER. A line holding only
// GO also ends a statement. Comments outside statements are dropped.
QStringList splitScript(const QString &script);

// Runs every statement of the script in one transaction: all of it or nothing. Throws db::Error
// naming the statement that failed.
void runScript(Connection &connection, const QString &script);

} // namespace db
