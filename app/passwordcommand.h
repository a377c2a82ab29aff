#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace db {
class Connection;
}

// Sets a user's sign-in password from the terminal: asked twice without echo (or read as two lines
// when the input is not a terminal), stored only as a salted hash, never shown or logged. Once the
// database holds any password, the user's current password or the supervisor's is asked for first
// (one more line from a pipe); only the very first password of a database is set without it. A
// database error ends it with nothing changed, whatever step met it.
class PasswordCommand
{
public:
    enum Result { Stored = 0, DatabaseFailed = 1, Refused = 4 };

    // err receives prompts and messages; the password itself never goes there.
    PasswordCommand(db::Connection &connection, std::function<void(const QString &)> out,
                    std::function<void(const QString &)> err);

    // user: code or name. Reads from inputFd (standard input normally).
    Result run(const QString &user, int inputFd);

    // One line from fd without its line end, echo switched off while a terminal is read.
    // False at end of input before any character, or for a line longer than maxLength bytes.
    static bool readSecret(int fd, QByteArray &line, bool *tooLong = nullptr);
    static constexpr int maxLength = 256;

    // The write alone: replaces the user's hash in one transaction, for an active user only. The
    // password is the bytes typed, which must be UTF-8 so that the sign-in dialog can type them too.
    // Empty on success, otherwise the reason in Spanish.
    static QString store(db::Connection &connection, int userCode, const QByteArray &password);

private:
    Result runChecked(const QString &user, int inputFd);

    db::Connection &m_db;
    std::function<void(const QString &)> m_out;
    std::function<void(const QString &)> m_err;
};
