#pragma once

#include <QString>

#include <stdexcept>

// Raised by `array` when one of its operations fails; the message describes the array as well.
class ArrayError : public std::runtime_error
{
public:
    ArrayError(const QString &message, const QString &method)
        : std::runtime_error(message.toStdString()), m_message(message), m_method(method)
    {
    }

    QString message() const { return m_message; }
    // The operation in which the failure occurred.
    QString method() const { return m_method; }

private:
    QString m_message;
    QString m_method;
};
