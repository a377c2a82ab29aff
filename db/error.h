#pragma once

#include "db/diagnostic.h"

#include <QString>
#include <stdexcept>

namespace db {

// A failure of the database layer that the caller cannot go on from: a connection that does not
// open, a command that does not run. The message is Spanish and ready to show; it never holds a
// password.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message, const QString &sqlState = {}, int nativeCode = 0,
                   Transience transience = Transience::None);

    QString message() const { return m_message; }
    QString sqlState() const { return m_sqlState; }
    int nativeCode() const { return m_nativeCode; }
    // Whether trying again later may work, as the engine that failed tells it (see transience()).
    Transience transience() const { return m_transience; }

private:
    QString m_message;
    QString m_sqlState;
    int m_nativeCode = 0;
    Transience m_transience = Transience::None;
};

} // namespace db
