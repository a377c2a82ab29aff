/*
 * Runs the password-setting command through Launcher::run with typed lines fed in on a descriptor,
 * then checks the exit code, both output streams and the CLAVES table. The tests go from a table
 * without passwords, through replacing one and proving the right to do so, to databases that fail.
 * The last one calls PasswordCommand::readSecret directly on a pseudo-terminal to watch the echo
 * flag. Stored passwords are also tried with Launcher::checkPassword, which gives the user's code
 * when it accepts and 0 when it does not.
 */
#include "app/launcher.h"
#include "app/launcheroptions.h"
#include "app/passwordcommand.h"
#include "app/passwordhash.h"
#include "tests/app/launcher_typedinput.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// What one run leaves behind. The launcher works on these dialogs and its output lambdas write
// into these strings, so the object must outlive the run, which is why the caller owns it.
struct Outcome
{
    // No case expects -1, so an Outcome that was never run cannot pass for a finished one.
    int exitCode = -1;
    QString out, err;
    ScriptedDialogs dialogs;
};

void runCreate(Outcome &o, const QStringList &args, const QByteArray &typed)
{
    // Declared before the launcher, so it is destroyed after it and the descriptor's owner is
    // there for the whole run.
    TypedInput input(typed);
    Launcher launcher(o.dialogs);
    // Output and input are set before run. The two streams are gathered apart, one line per
    // message, so a test can tell on which of them a text came out.
    launcher.setOutput([&](const QString &t) { o.out += t + QLatin1Char('\n'); },
                       [&](const QString &t) { o.err += t + QLatin1Char('\n'); });
    launcher.setInput(input.fd());
    o.exitCode = launcher.run(args);
}

// Gives the hash exactly as stored, so a test can compare it with the text it inserted and see
// that the row was left alone.
QString storedHash(const TestDatabase &fx, int user)
{
    return fx.rawValue(QStringLiteral("SELECT [ClavHas] FROM [CLAVES] WHERE [UsuaCod] = %1").arg(user));
}

struct CreateCase
{
    const char *name;
    QString user;
    // Raw bytes with their line ends, so a case can use "\r\n", leave the last line open or send
    // nothing at all.
    QByteArray typed;
    int exitCode;
    int storedFor;          // the user whose hash must verify `password` afterwards; 0: nothing stored
    const char *password;   // what the stored hash must accept
    const char *streamPart; // on stdout when stored, on stderr otherwise
};

class CreatePassword : public ::testing::TestWithParam<CreateCase>
{
};

TEST_P(CreatePassword, StoresOnlyAMatchingPasswordOfAnActiveUser)
{
    const CreateCase &c = GetParam();
    // Each case gets its own database, whose CLAVES table starts empty. The row counts below rest
    // on that, and so does the typed input, which holds only the new password and its repetition,
    // with no current password before them.
    TestDatabase fx(coreAndMenuScripts());
    Outcome o;
    runCreate(o, {"--crear-clave", c.user, "--connect", fx.connectionString()}, c.typed);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err.toStdString();
    EXPECT_TRUE((c.exitCode == 0 ? o.out : o.err).contains(QString::fromUtf8(c.streamPart)))
        << o.out.toStdString() << "|" << o.err.toStdString();
    // Counts the rows of all users, so a hash stored under the wrong code would be noticed too.
    const int rows = fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [CLAVES]")).toInt();
    if (c.storedFor > 0) {
        EXPECT_EQ(rows, 1);
        const QString hash = storedHash(fx, c.storedFor);
        // No password in the table starts with "$", so this tells a hash from a password stored as
        // plain text.
        EXPECT_TRUE(hash.startsWith(QLatin1Char('$'))) << hash.toStdString();
        EXPECT_TRUE(PasswordHash::verify(hash, QString::fromUtf8(c.password)));
        // and the sign-in accepts it
        EXPECT_EQ(Launcher::checkPassword(fx.connection(), QString::number(c.storedFor), QString::fromUtf8(c.password)),
                  c.storedFor);
        // The fixture returns the text "<null>" for a null column, so this asks that the command
        // filled in ClavFec.
        EXPECT_NE(fx.rawValue(QStringLiteral("SELECT [ClavFec] FROM [CLAVES]")), QStringLiteral("<null>"));
    } else {
        EXPECT_EQ(rows, 0);
    }
    // a terminal command: no box, and nothing typed comes back out
    EXPECT_TRUE(o.dialogs.entries().isEmpty());
    // Trimming takes off the "\r" left by Windows line ends: "clave-2\r" is searched for as
    // "clave-2", which would be found even if it were printed without the "\r".
    for (const QByteArray &line : c.typed.split('\n')) {
        const QString typedLine = QString::fromUtf8(line).trimmed();
        // An empty string is contained in every string, so blank lines have to be skipped, and a
        // very short one could turn up in a message by chance.
        if (typedLine.size() >= 4) {
            EXPECT_FALSE(o.out.contains(typedLine)) << typedLine.toStdString();
            EXPECT_FALSE(o.err.contains(typedLine)) << typedLine.toStdString();
        }
    }
}

// "\n\n" is two lines received but empty, while "" is no line at all, and each has its own
// message. OnlyOnce lacks the repetition, so it is reported as missing input and not as a
// mismatch. Withdrawn and the unknown users type two matching lines, so only the user can be the
// cause of the refusal. TooLong sends 300 characters against a limit of 256.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreatePassword,
    ::testing::Values(CreateCase{"ByCode", "3", "Peñarol-1891\nPeñarol-1891\n", 0, 3, "Peñarol-1891", "grabada"},
                      CreateCase{"ByNameAnyCase", "jperez", "otra clave\notra clave\n", 0, 3, "otra clave", "grabada"},
                      CreateCase{"WindowsLineEnds", "2", "clave-2\r\nclave-2\r\n", 0, 2, "clave-2", "grabada"},
                      CreateCase{"LastLineWithoutEnd", "2", "clave-2\nclave-2", 0, 2, "clave-2", "grabada"},
                      CreateCase{"Different", "3", "primera\nsegunda\n", 4, 0, "", "no coinciden"},
                      CreateCase{"Empty", "3", "\n\n", 4, 0, "", "no puede quedar vacía"},
                      CreateCase{"OnlyOnce", "3", "solouna\n", 4, 0, "", "No se recibió la clave"},
                      CreateCase{"NoInput", "3", "", 4, 0, "", "No se recibió la clave"},
                      CreateCase{"TooLong", "3", QByteArray(300, 'x') + "\n" + QByteArray(300, 'x') + "\n", 4, 0, "",
                                 "como máximo 256"},
                      CreateCase{"Withdrawn", "9", "clave-9\nclave-9\n", 4, 0, "", "no existe o fue dado de baja"},
                      CreateCase{"UnknownCode", "99", "clave-99\nclave-99\n", 4, 0, "", "no existe o fue dado de baja"},
                      CreateCase{"UnknownName", "NADIE", "clave-x\nclave-x\n", 4, 0, "",
                                 "no existe o fue dado de baja"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CreatePasswordStore, ReplacesTheOldPassword)
{
    const QString old = PasswordHash::make(QStringLiteral("vieja-clave"), PasswordHash::Cost::Minimal);
    // arg applies to the literal alone, since the call binds tighter than "+", so a percent sign
    // in the fixture's scripts is left as it is.
    TestDatabase fx(coreAndMenuScripts() + QStringLiteral("INSERT INTO [CLAVES] VALUES (2, '%1', NULL);").arg(old));
    Outcome o;
    // Uses the joined "--option=value" form and a user name, where the other tests pass separate
    // arguments. As user 2 already has a password, the current one is typed before the new one and
    // its repetition.
    runCreate(o, {"--crear-clave=MGARCIA", "--connect=" + fx.connectionString()},
              "vieja-clave\nnueva-clave\nnueva-clave\n");
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    // One row means the old hash was replaced and not joined by a second one.
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [CLAVES] WHERE [UsuaCod] = 2")), "1");
    EXPECT_EQ(Launcher::checkPassword(fx.connection(), QStringLiteral("2"), QStringLiteral("nueva-clave")), 2);
    EXPECT_EQ(Launcher::checkPassword(fx.connection(), QStringLiteral("2"), QStringLiteral("vieja-clave")), 0);
}

TEST(CreatePasswordStore, FailedWriteKeepsTheOldPassword)
{
    const QString old = PasswordHash::make(QStringLiteral("vieja-clave"), PasswordHash::Cost::Minimal);
    // The row is inserted before the trigger exists, so the fixture's own insert goes through and
    // only the command's later insert is aborted.
    TestDatabase fx(coreAndMenuScripts() + QStringLiteral("INSERT INTO [CLAVES] VALUES (2, '%1', NULL);"
                                                          "CREATE TRIGGER [NOCLAVE] BEFORE INSERT ON [CLAVES] "
                                                          "BEGIN SELECT RAISE(ABORT, 'rechazado'); END;")
                                               .arg(old));
    Outcome o;
    // The current password is right and the new ones match, so the run gets as far as writing and
    // can fail only there.
    runCreate(o, {"--crear-clave", "2", "--connect", fx.connectionString()}, "vieja-clave\nnueva-clave\nnueva-clave\n");
    EXPECT_EQ(o.exitCode, Launcher::DatabaseFailed);
    EXPECT_TRUE(o.err.contains(QStringLiteral("No se grabó la clave"))) << o.err.toStdString();
    // the delete before the failed insert was rolled back
    EXPECT_EQ(storedHash(fx, 2), old);
    EXPECT_TRUE(o.dialogs.entries().isEmpty());
}

// Once passwords exist, a new one takes the user's current password or the supervisor's first.
struct ProofCase
{
    const char *name;
    const char *user;
    QByteArray typed;
    int exitCode;
    // In the refused cases this is 0, and then no user at all may sign in with "nueva-clave".
    int changed; // whose hash now accepts "nueva-clave"; 0: every stored hash as before
};

class CreatePasswordProof : public ::testing::TestWithParam<ProofCase>
{
};

TEST_P(CreatePasswordProof, OnlyTheUserOrTheSupervisorSetsIt)
{
    const ProofCase &c = GetParam();
    // User 1 is the supervisor, and users 1 and 2 have passwords while user 3 has none. Each
    // refusal and permission in the table follows from this setup.
    const QString supervisor = PasswordHash::make(QStringLiteral("super-clave"), PasswordHash::Cost::Minimal);
    const QString own = PasswordHash::make(QStringLiteral("vieja-clave"), PasswordHash::Cost::Minimal);
    TestDatabase fx(coreAndMenuScripts() + QStringLiteral("INSERT INTO [CLAVES] VALUES (1, '%1', NULL);"
                                                          "INSERT INTO [CLAVES] VALUES (2, '%2', NULL);")
                                               .arg(supervisor, own));
    Outcome o;
    runCreate(o, {"--crear-clave", c.user, "--connect", fx.connectionString()}, c.typed);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err.toStdString();
    // Tries the new password on all three users, so a change that landed on the wrong one is
    // caught. For SupervisorForAnother, user 2 must give 2 while users 1 and 3 give 0.
    for (int user : {1, 2, 3}) {
        const bool changed = user == c.changed;
        EXPECT_EQ(Launcher::checkPassword(fx.connection(), QString::number(user), QStringLiteral("nueva-clave")),
                  changed ? user : 0)
            << "usuario " << user;
    }
    // The stored text is compared, not just the sign-in, so rewriting the same password with a new
    // hash would also count as a change.
    if (c.changed != 1) {
        EXPECT_EQ(storedHash(fx, 1), supervisor);
    }
    if (c.changed != 2) {
        EXPECT_EQ(storedHash(fx, 2), own);
    }
    if (c.exitCode != 0) {
        // Two wordings are accepted because a run may stop on a proof that was refused or on input
        // that ran out.
        EXPECT_TRUE(o.err.contains(QStringLiteral("no se cambió")) || o.err.contains(QStringLiteral("No se recibió")))
            << o.err.toStdString();
    }
    // The wrong password is in the list as well: a refused attempt must not be repeated on the
    // terminal either.
    for (const char *secret : {"super-clave", "vieja-clave", "nueva-clave", "mala-clave"}) {
        EXPECT_FALSE(o.out.contains(QLatin1String(secret))) << o.out.toStdString();
        EXPECT_FALSE(o.err.contains(QLatin1String(secret))) << o.err.toStdString();
    }
}

// In AnotherUsersPassword the target is user 3 but the proof belongs to user 2, who is neither the
// target nor the supervisor, so it ends with 4. NewPasswordAsProof sends two lines only: the first
// is taken as the proof and matches no stored hash. SupervisorForANewOne shows that a user without
// a password still needs a proof once others have one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreatePasswordProof,
    ::testing::Values(ProofCase{"OwnCurrentPassword", "2", "vieja-clave\nnueva-clave\nnueva-clave\n", 0, 2},
                      ProofCase{"SupervisorForAnother", "2", "super-clave\nnueva-clave\nnueva-clave\n", 0, 2},
                      ProofCase{"SupervisorForANewOne", "3", "super-clave\nnueva-clave\nnueva-clave\n", 0, 3},
                      ProofCase{"SupervisorOwn", "1", "super-clave\nnueva-clave\nnueva-clave\n", 0, 1},
                      ProofCase{"AnotherUsersPassword", "3", "vieja-clave\nnueva-clave\nnueva-clave\n", 4, 0},
                      ProofCase{"TakingOverTheSupervisor", "1", "vieja-clave\nnueva-clave\nnueva-clave\n", 4, 0},
                      ProofCase{"TakingOverTheSupervisorBlind", "1", "nueva-clave\nnueva-clave\nnueva-clave\n", 4, 0},
                      ProofCase{"WrongPassword", "2", "mala-clave\nnueva-clave\nnueva-clave\n", 4, 0},
                      ProofCase{"NewPasswordAsProof", "2", "nueva-clave\nnueva-clave\n", 4, 0},
                      ProofCase{"NoProof", "2", "", 4, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CreatePasswordStore, DatabaseWithoutPasswordTableSaysSo)
{
    TestDatabase fx(coreAndMenuScripts() + QStringLiteral("DROP TABLE [CLAVES];"));
    Outcome o;
    runCreate(o, {"--crear-clave", "2", "--connect", fx.connectionString()}, "nueva-clave\nnueva-clave\n");
    EXPECT_EQ(o.exitCode, Launcher::DatabaseFailed);
    // The message has to name the missing table, since the exit code is the same as for a failed
    // write or a database that does not open.
    EXPECT_TRUE(o.err.contains(QStringLiteral("(CLAVES)"))) << o.err.toStdString();
}

TEST(CreatePasswordStore, UnreachableDatabaseIsReportedOnTheTerminalOnly)
{
    Outcome o;
    // The driver name is not an installed one, so opening fails before any table is read.
    runCreate(o, {"--crear-clave", "2", "--connect", "Driver=NoHayTalDriver;Database=x"}, "a-clave\na-clave\n");
    EXPECT_EQ(o.exitCode, Launcher::DatabaseFailed);
    EXPECT_TRUE(o.err.contains(QStringLiteral("No se pudo abrir la base de datos"))) << o.err.toStdString();
    EXPECT_TRUE(o.dialogs.entries().isEmpty());
}

// A pseudo-terminal stands in for the user's terminal.
class Terminal
{
public:
    Terminal()
    {
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
        // program.
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        // The slave side can be opened only after grantpt and unlockpt, in this order, and the
        // checks stop at the first failure.
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            throw std::runtime_error("pty");
        m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
        if (m_slave < 0)
            throw std::runtime_error("pty slave");
    }
    ~Terminal()
    {
        ::close(m_slave);
        ::close(m_master);
    }
    // The master is the user's end: what is written there counts as typed, and what is read there
    // is what the screen would show. The slave is the end handed to the program.
    int master() const { return m_master; }
    int slave() const { return m_slave; }
    bool echoes() const
    {
        // Starts zeroed, so if the settings cannot be read the answer is "no echo". The test first
        // asserts that echo is on, which shows that reading them works.
        termios t{};
        tcgetattr(m_slave, &t);
        return (t.c_lflag & ECHO) != 0;
    }
    // whatever the terminal would show the user
    QByteArray shown() const
    {
        QByteArray all;
        // Without O_NONBLOCK the last read would wait for more output instead of ending the loop.
        // The old flags are put back afterwards. Reading uses the output up, so a second call
        // gives only what came since.
        const int flags = fcntl(m_master, F_GETFL);
        fcntl(m_master, F_SETFL, flags | O_NONBLOCK);
        char buffer[512];
        ssize_t n = 0;
        while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
            all.append(buffer, n);
        fcntl(m_master, F_SETFL, flags);
        return all;
    }

private:
    int m_master = -1;
    int m_slave = -1;
};

TEST(CreatePasswordTerminal, TypedPasswordIsNotEchoedAndEchoComesBack)
{
    Terminal tty;
    ASSERT_TRUE(tty.echoes());
    QByteArray line;
    std::atomic<bool> read{false};
    // readSecret waits for a whole line, so it runs in its own thread while this one plays the
    // user.
    std::thread reader([&] { read = PasswordCommand::readSecret(tty.slave(), line); });
    // type only once echo is off, as a person would after the prompt
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Looks every 2 ms for at most 5 seconds. Typing earlier would let the terminal itself echo
    // the letters, and the test would fail without any fault in readSecret.
    while (tty.echoes() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(tty.echoes());
    const QByteArray typed("secreto-9\n");
    ASSERT_EQ(::write(tty.master(), typed.constData(), size_t(typed.size())), typed.size());
    // The thread writes to line without a lock, so line may be read only after the join. By then
    // readSecret has also finished restoring the terminal.
    reader.join();
    EXPECT_TRUE(read);
    // The line end that finishes the input is not part of the password.
    EXPECT_EQ(line, QByteArray("secreto-9"));
    const QByteArray shown = tty.shown();
    EXPECT_FALSE(shown.contains("secreto")) << shown.toStdString();
    EXPECT_TRUE(tty.echoes());
}

} // namespace
