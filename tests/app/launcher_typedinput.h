#pragma once

#include <QByteArray>
#include <stdexcept>
#include <unistd.h>

// The lines a user would type, behind a real file descriptor as standard input is.
class TypedInput
{
public:
    explicit TypedInput(const QByteArray &bytes)
    {
        if (pipe(m_fds) != 0)
            throw std::runtime_error("pipe");
        const ssize_t written = bytes.isEmpty() ? 0 : ::write(m_fds[1], bytes.constData(), size_t(bytes.size()));
        ::close(m_fds[1]);
        if (written != bytes.size())
            throw std::runtime_error("write");
    }
    ~TypedInput() { ::close(m_fds[0]); }
    TypedInput(const TypedInput &) = delete;
    TypedInput &operator=(const TypedInput &) = delete;
    int fd() const { return m_fds[0]; }

private:
    int m_fds[2] = {-1, -1};
};
