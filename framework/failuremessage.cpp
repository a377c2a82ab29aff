/*
 * Rethrows the stored exception to read its text; a null pointer, a blank message or another
 * exception type gets the fixed sentence.
 */
#include "framework/failuremessage.h"

#include <stdexcept>

QString failureMessage(std::exception_ptr failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        // db::Error and ArrayError carry their message as UTF-8
        const QString text = QString::fromUtf8(e.what()).trimmed();
        if (!text.isEmpty())
            return text;
    } catch (...) {
    }
    return QStringLiteral("Error inesperado del programa.");
}
