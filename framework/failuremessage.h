#pragma once

#include <QString>
#include <exception>

// The text a caught failure is shown with: the exception's own message (the database layer's and
// the array's are Spanish and ready to show), or a general text for anything else.
//
//     } catch (...) {
//         dialogs.error(QStringLiteral("No se pudo guardar; no se cambió nada.\n") +
//                       failureMessage(std::current_exception()));
//     }
QString failureMessage(std::exception_ptr failure);
