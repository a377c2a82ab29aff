#pragma once

#include <QString>

namespace db {
class Connection;
}

// The users of USUARI as the sign-in, the password command and the rights procedures see them.
namespace users {

// Whether the user exists, has a name and has not been withdrawn.
bool isActive(db::Connection &connection, int userCode);
// The code of a user given by code or by name (ignoring case); 0 when there is none.
int codeOf(db::Connection &connection, const QString &user);

} // namespace users
