#pragma once

#include <QString>

namespace db {

// Every text that may hold a connection string or a command-line option goes through here before it
// is shown or logged. The value of any key ending in PWD or Password (any case) is replaced by
// "****": at the start of the text or after any character that cannot be part of a key (";", a
// blank, a line end, "-", a quote...), with blanks around "=", and whether the value is plain (up
// to ";" or the line end), braced ("{a}}b}", "}}" being an escaped brace) or quoted ('a' or "a").
// When givenIn is a connection string, the passwords it gives are also hidden wherever they occur
// in text, as drivers may repeat them in a form of their own; a password shorter than four
// characters only where it stands alone, so that it does not eat the letters of the message.
//
//     maskSecrets("DSN=x;Pwd={a;b}")              -> "DSN=x;Pwd=****"
//     maskSecrets("login failed for abcd", "PWD=abcd") -> "login failed for ****"
QString maskSecrets(const QString &text, const QString &givenIn = {});

} // namespace db
