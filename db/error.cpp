/*
 * Builds the exception: what() gives the message as UTF-8, message() as the QString.
 */
#include "db/error.h"

namespace db {

Error::Error(const QString &message, const QString &sqlState, int nativeCode, Transience transience)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlState(sqlState), m_nativeCode(nativeCode),
      m_transience(transience)
{
}

} // namespace db
