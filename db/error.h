#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure of the database layer that the caller cannot go on from: a connection that does not
// open, a command that does not run. The message is Spanish and ready to show; it never holds a
// password.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message, const QString &sqlState = {}, int nativeCode = 0);

    QString message() const { return m_message; }
    QString sqlState() const { return m_sqlState; }
    int nativeCode() const { return m_nativeCode; }

private:
    QString m_message;
    QString m_sqlState;
    int m_nativeCode = 0;
};

} // namespace db
