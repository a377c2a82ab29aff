#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Connection;
class Error;
} // namespace db

// The sign-in passwords' table CLAVES: one salted hash per user. Every function throws db::Error as
// the statements do; a database without the table throws on each.
namespace passwordtable {

// How many passwords are stored.
qint64 count(db::Connection &connection);
// The stored hash of the user, or a null value when the user has none.
QVariant hashOf(db::Connection &connection, int userCode);
// Stores the hash as the user's only password, dated now; inside the caller's transaction.
void replace(db::Connection &connection, int userCode, const QString &hash);
// Whether the error says that the table is not there (a database made before sign-in passwords).
bool isMissing(const db::Error &error);

} // namespace passwordtable
