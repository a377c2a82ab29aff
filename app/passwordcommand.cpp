/*
 * Sets a user's sign-in password from the terminal or from piped input. The public entry turns
 * database errors into a message around the real work: find the user, ask for a current password
 * if the database holds any, read the new one twice, then hash and write it in one transaction.
 * Passwords stay byte arrays throughout and are wiped after use. The terminal's settings sit in
 * file-level variables so that a signal handler can reach them, which allows one hidden prompt at
 * a time.
 */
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
#include <QUtf8StringView>
#include <cerrno>
#include <csignal>
#include <sodium.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Ctrl-C at the prompt must not leave the user's terminal without echo.
int g_quietFd = -1;
// Meaningful only while g_quietFd is not -1.
termios g_loudSettings{};
struct sigaction g_previousInt = {};
struct sigaction g_previousTerm = {};

// Raising the signal again under its default action makes the process end by that signal, so the
// parent sees the true cause instead of a normal exit.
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
        // Input from a pipe or file has no echo to turn off, so nothing is changed.
        if (!isatty(fd) || tcgetattr(fd, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        // The settings and handlers are in place before echo goes off, so a signal arriving right
        // after the switch finds what to restore.
        g_quietFd = fd;
        g_loudSettings = m_saved;
        struct sigaction restore = {};
        restore.sa_handler = restoreAndDie;
        sigemptyset(&restore.sa_mask);
        sigaction(SIGINT, &restore, &g_previousInt);
        sigaction(SIGTERM, &restore, &g_previousTerm);
        // TCSAFLUSH also discards unread input, so keys pressed before the prompt do not become
        // part of the password.
        m_active = tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (g_quietFd != m_fd)
            return;
        // The terminal comes first and the old handlers after it: Ctrl-C between the two steps
        // still finds restoreAndDie in charge.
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

// A database without the table has none either; the write then says what is missing. Any other
// error goes up: taking it for "no passwords" would skip the proof.
bool passwordsExist(db::Connection &connection)
{
    try {
        // An empty table counts as no passwords, so the first one can be set without proof.
        return passwordtable::count(connection) > 0;
    } catch (const db::Error &e) {
        if (passwordtable::isMissing(e))
            return false;
        throw;
    }
}

bool isUtf8(const QByteArray &bytes)
{
    return QUtf8StringView(bytes).isValidUtf8();
}

// Has no closing punctuation: callers add a full stop or a colon with the consequence.
const QString NotUtf8Text = QStringLiteral(
    "La clave tiene bytes que no son texto UTF-8 válido; revise la codificación del terminal");

// sodium_memzero is not optimized away as a plain memset may be. data() detaches a shared array,
// so the caller must hold the only copy; otherwise just a fresh duplicate is cleared.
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

// Reads one line without its end. An empty line returns true with an empty array; false means that
// no input came or that the line was too long, and tooLong, which may be null, tells these apart.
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
        // At the end of input, a last line without a newline still counts, because any is already
        // set.
        if (n <= 0)
            break;
        any = true;
        if (c == '\n')
            break;
        // Reading goes on to the newline even when the buffer is full, so the rest of a long line
        // is not taken as the next answer.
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
    // The array now has its own copy; without this the password would linger on the stack.
    sodium_memzero(buffer, sizeof buffer);
    if (tooLong)
        *tooLong = overflow;
    return any && !overflow;
}

// Returns an empty string on success and otherwise the text to show. The hash is made before the
// transaction opens, so its computing time does not keep the transaction open.
QString PasswordCommand::store(db::Connection &connection, int userCode, const QByteArray &password)
{
    if (password.isEmpty())
        return QStringLiteral("La clave no puede quedar vacía.");
    if (!isUtf8(password))
        return NotUtf8Text + QLatin1Char('.');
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
        if (passwordtable::isMissing(e))
            return QStringLiteral("La base de datos no tiene la tabla de claves de ingreso (CLAVES).");
        return QStringLiteral("No se grabó la clave: %1").arg(users::problemText(e));
    }
    return {};
}

// store() catches its own database errors, so those arriving here come from the reads before it;
// that is why the message can say that no password was changed.
PasswordCommand::Result PasswordCommand::run(const QString &user, int inputFd)
{
    try {
        return runChecked(user, inputFd);
    } catch (const db::Error &e) {
        const QString problem = users::isBusy(e)
                                    ? users::busyText()
                                    : QStringLiteral("No se pudo leer la base de datos: %1").arg(e.message());
        m_err(problem + QStringLiteral("\nNo se cambió ninguna clave."));
        return DatabaseFailed;
    }
}

PasswordCommand::Result PasswordCommand::runChecked(const QString &user, int inputFd)
{
    const int code = users::codeOf(m_db, user);
    if (code <= 0 || !users::isActive(m_db, code)) {
        m_err(QStringLiteral("El usuario %1 no existe o fue dado de baja: no se creó ninguna clave.")
                  .arg(user.trimmed()));
        return Refused;
    }
    // Prompts appear only on a terminal. Piped input is read in the same order, one line per
    // answer: the current password when one is required, then the new one twice.
    const bool terminal = isatty(inputFd);
    QByteArray first;
    QByteArray second;
    // Reports its own failures, so callers just stop on false. nothingDone is the end of the
    // sentence, saying what was left unchanged.
    auto ask = [&](const QString &prompt, QByteArray &into, const QString &nothingDone) {
        if (terminal) {
            // the prompt stays on the line where the hidden password is typed
            const QByteArray text = prompt.toUtf8();
            if (::write(STDERR_FILENO, text.constData(), size_t(text.size())) < 0)
                m_err(prompt);
        }
        bool tooLong = false;
        if (readSecret(inputFd, into, &tooLong)) {
            if (isUtf8(into))
                return true;
            // two different byte strings must never pass for the same password
            m_err(NotUtf8Text + QStringLiteral(": ") + nothingDone);
            wipe(into);
            return false;
        }
        m_err(tooLong ? QStringLiteral("La clave admite como máximo %1 bytes: %2").arg(maxLength).arg(nothingDone)
                      : QStringLiteral("No se recibió la clave: %1").arg(nothingDone));
        return false;
    };
    const QString noneCreated = QStringLiteral("no se creó ninguna clave.");
    // Once any password exists, whoever runs this proves who he is: the user's current password or
    // the supervisor's. Otherwise anyone who can reach the database could take over any user.
    if (passwordsExist(m_db)) {
        QByteArray proof;
        const QString prompt = code == SupervisorCode
                                   ? QStringLiteral("Clave actual del supervisor: ")
                                   : QStringLiteral("Clave actual del usuario %1 o del supervisor: ").arg(code);
        if (!ask(prompt, proof, QStringLiteral("no se cambió ninguna clave.")))
            return Refused;
        bool proved = false;
        try {
            // checkPassword returns the code it signed in, or 0. The target user is tried first,
            // then the supervisor, so a user who has no password yet can be given one by the
            // supervisor.
            proved = Launcher::checkPassword(m_db, QString::number(code), proof) == code ||
                     Launcher::checkPassword(m_db, QString::number(SupervisorCode), proof) == SupervisorCode;
        } catch (...) {
            // Wiped before the error travels on to run(), which reports it.
            wipe(proof);
            throw;
        }
        wipe(proof);
        if (!proved) {
            m_err(QStringLiteral("Clave actual incorrecta: no se cambió ninguna clave."));
            return Refused;
        }
    }
    Result result = Refused;
    // If the first answer fails, && skips the second prompt.
    if (ask(QStringLiteral("Nueva clave para el usuario %1: ").arg(code), first, noneCreated) &&
        ask(QStringLiteral("Repita la clave: "), second, noneCreated)) {
        // Tested here although store() refuses it too: any text from store() becomes
        // DatabaseFailed, while an empty password is a refusal.
        if (first.isEmpty()) {
            m_err(QStringLiteral("La clave no puede quedar vacía: no se creó ninguna clave."));
        } else if (first != second) {
            m_err(QStringLiteral("Las dos claves no coinciden: no se creó ninguna clave."));
        } else {
            const QString problem = store(m_db, code, first);
            if (problem.isEmpty()) {
                m_out(QStringLiteral("Clave del usuario %1 grabada.").arg(code));
                result = Stored;
            } else {
                m_err(problem);
                result = DatabaseFailed;
            }
        }
    }
    // Reached by each outcome of the two prompts, so both copies are cleared whether or not the
    // password was stored.
    wipe(first);
    wipe(second);
    return result;
}
