#pragma once

#include <QString>

namespace db {
class Command;
class Connection;
class Error;
} // namespace db

// The users of USUARI as the sign-in, the password command and the rights procedures see them.
// A database error is thrown (db::Error), never taken for "no such user": each of them decides
// who may do what, so each must fail closed and say why.
namespace users {

// Whether the user exists, has a name and has not been withdrawn.
bool isActive(db::Connection &connection, int userCode);
// The same over the caller's own prepared read of activeStateSql().
bool isActive(db::Command &stateRead, int userCode);
QString activeStateSql();
// The code of a user given by code or by name (ignoring case); 0 when there is none.
int codeOf(db::Connection &connection, const QString &user);

// A database busy or locked by another program: nothing was decided, the same step may succeed
// in a moment.
bool isBusy(const db::Error &error);
// What the user reads then.
QString busyText();
// The busy text, or the error's own message for any other failure.
QString problemText(const db::Error &error);

} // namespace users
