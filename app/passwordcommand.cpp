#include "app/passwordcommand.h"
#include "app/passwordtable.h"
#include "services/session.h"

#include "app/launcher.h"
#include "programs/session/users.h"
#include "app/passwordhash.h"
#include "db/command.h"
#include "db/error.h"
#include "db/transaction.h"

#include <QDateTime>
#include <cerrno>
#include <csignal>
#include <sodium.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Ctrl-C at the prompt must not leave the user's terminal without echo.
int g_quietFd = -1;
termios g_loudSettings{};
struct sigaction g_previousInt = {};
struct sigaction g_previousTerm = {};

void restoreAndDie(int signal)
{
    if (g_quietFd >= 0)
        tcsetattr(g_quietFd, TCSANOW, &g_loudSettings);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Echo off for as long as the object lives; the line end still shows so the next prompt starts clean.
class EchoOff
{
public:
    explicit EchoOff(int fd) : m_fd(fd)
    {
        if (!isatty(fd) || tcgetattr(fd, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        g_quietFd = fd;
        g_loudSettings = m_saved;
        struct sigaction restore = {};
        restore.sa_handler = restoreAndDie;
        sigemptyset(&restore.sa_mask);
        sigaction(SIGINT, &restore, &g_previousInt);
        sigaction(SIGTERM, &restore, &g_previousTerm);
        m_active = tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (g_quietFd != m_fd)
            return;
        if (m_active)
            tcsetattr(m_fd, TCSAFLUSH, &m_saved);
        sigaction(SIGINT, &g_previousInt, nullptr);
        sigaction(SIGTERM, &g_previousTerm, nullptr);
        g_quietFd = -1;
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    int m_fd;
    termios m_saved{};
    bool m_active = false;
};

// A database without the table has none either; the write then says what is missing.
bool passwordsExist(db::Connection &connection)
{
    try {
        return passwordtable::count(connection) > 0;
    } catch (const db::Error &) {
        return false;
    }
}

void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

} // namespace

PasswordCommand::PasswordCommand(db::Connection &connection, std::function<void(const QString &)> out,
                                 std::function<void(const QString &)> err)
    : m_db(connection), m_out(std::move(out)), m_err(std::move(err))
{
}

bool PasswordCommand::readSecret(int fd, QByteArray &line, bool *tooLong)
{
    wipe(line);
    if (tooLong)
        *tooLong = false;
    const EchoOff quiet(fd);
    // byte by byte: nothing of the next line is read ahead into a buffer we do not own
    char buffer[maxLength + 1];
    int size = 0;
    bool any = false;
    bool overflow = false;
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        any = true;
        if (c == '\n')
            break;
        if (size < maxLength + 1)
            buffer[size++] = c;
        else
            overflow = true;
    }
    if (size > maxLength)
        overflow = true;
    if (size > 0 && buffer[size - 1] == '\r')
        --size;
    if (!overflow)
        line = QByteArray(buffer, size);
    sodium_memzero(buffer, sizeof buffer);
    if (tooLong)
        *tooLong = overflow;
    return any && !overflow;
}

QString PasswordCommand::store(db::Connection &connection, int userCode, const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral("La clave no puede quedar vacía.");
    try {
        passwordtable::count(connection);
    } catch (const db::Error &) {
        return QStringLiteral("La base de datos no tiene la tabla de claves de ingreso (CLAVES).");
    }
    const QString hash = PasswordHash::make(password);
    if (hash.isEmpty())
        return QStringLiteral("No se pudo calcular la clave (falta memoria).");
    try {
        db::Transaction work(connection);
        // checked inside the transaction, so a user withdrawn meanwhile gets nothing
        if (!users::isActive(connection, userCode))
            return QStringLiteral("El usuario %1 no existe o fue dado de baja.").arg(userCode);
        passwordtable::replace(connection, userCode, hash);
        work.commit();
    } catch (const db::Error &e) {
        return QStringLiteral("No se grabó la clave: %1").arg(e.message());
    }
    return {};
}

PasswordCommand::Result PasswordCommand::run(const QString &user, int inputFd)
{
    const int code = users::codeOf(m_db, user);
    if (code <= 0 || !users::isActive(m_db, code)) {
        m_err(QStringLiteral("El usuario %1 no existe o fue dado de baja: no se creó ninguna clave.")
                  .arg(user.trimmed()));
        return Refused;
    }
    const bool terminal = isatty(inputFd);
    QByteArray first;
    QByteArray second;
    auto ask = [&](const QString &prompt, QByteArray &into) {
        if (terminal) {
            // the prompt stays on the line where the hidden password is typed
            const QByteArray text = prompt.toUtf8();
            if (::write(STDERR_FILENO, text.constData(), size_t(text.size())) < 0)
                m_err(prompt);
        }
        bool tooLong = false;
        if (readSecret(inputFd, into, &tooLong))
            return true;
        m_err(tooLong ? QStringLiteral("La clave admite como máximo %1 bytes: no se creó ninguna clave.").arg(maxLength)
                      : QStringLiteral("No se recibió la clave: no se creó ninguna clave."));
        return false;
    };
    // Once any password exists, whoever runs this proves who he is: the user's current password or
    // the supervisor's. Otherwise anyone who can reach the database could take over any user.
    if (passwordsExist(m_db)) {
        QByteArray proof;
        const QString prompt = code == SupervisorCode
                                   ? QStringLiteral("Clave actual del supervisor: ")
                                   : QStringLiteral("Clave actual del usuario %1 o del supervisor: ").arg(code);
        if (!ask(prompt, proof))
            return Refused;
        QString typed = QString::fromUtf8(proof);
        wipe(proof);
        const bool proved = Launcher::checkPassword(m_db, QString::number(code), typed) == code ||
                            Launcher::checkPassword(m_db, QString::number(SupervisorCode), typed) == SupervisorCode;
        typed.fill(QLatin1Char(' '));
        if (!proved) {
            m_err(QStringLiteral("Clave actual incorrecta: no se cambió ninguna clave."));
            return Refused;
        }
    }
    Result result = Refused;
    if (ask(QStringLiteral("Nueva clave para el usuario %1: ").arg(code), first) &&
        ask(QStringLiteral("Repita la clave: "), second)) {
        if (first.isEmpty()) {
            m_err(QStringLiteral("La clave no puede quedar vacía: no se creó ninguna clave."));
        } else if (first != second) {
            m_err(QStringLiteral("Las dos claves no coinciden: no se creó ninguna clave."));
        } else {
            QString password = QString::fromUtf8(first);
            const QString problem = store(m_db, code, password);
            password.fill(QLatin1Char(' '));
            if (problem.isEmpty()) {
                m_out(QStringLiteral("Clave del usuario %1 grabada.").arg(code));
                result = Stored;
            } else {
                m_err(problem);
                result = DatabaseFailed;
            }
        }
    }
    wipe(first);
    wipe(second);
    return result;
}
