// A database that is busy or failing never decides who signs in, who may set a password or who is
// granted a right: it is named as what it is, it costs no attempt, and nothing is granted or changed.

#include "app/launcher.h"
#include "app/passwordcommand.h"
#include "app/passwordhash.h"
#include "app/signindialog.h"
#include "db/error.h"
#include "programs/menu/rightsprocedures.h"
#include "programs/session/users.h"
#include "tests/app/launcher_typedinput.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Compared with dialogs, error boxes and terminal output below, so the same words are required
// wherever a busy database is reported.
const QString BusyText = QStringLiteral("La base de datos está ocupada; intente de nuevo");

// The whole file locked by another program, as its write transaction would hold it.
class ForeignLock
{
public:
    // Opens a second connection of its own, outside the program's database layer, and keeps an
    // exclusive transaction open on it. With a rollback journal this shuts out readers as well as
    // writers. It throws when the lock cannot be had, because a test without the lock would prove
    // nothing.
    explicit ForeignLock(const QString &path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &m_handle) != SQLITE_OK ||
            sqlite3_exec(m_handle, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("no se pudo bloquear la base de prueba");
    }
    ~ForeignLock() { release(); }
    // A copy would roll back and close the same handle a second time.
    ForeignLock(const ForeignLock &) = delete;
    ForeignLock &operator=(const ForeignLock &) = delete;
    // May be called early and more than once: the handle is cleared after closing, so the
    // destructor then finds nothing to do.
    void release()
    {
        if (!m_handle)
            return;
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_handle);
        m_handle = nullptr;
    }

private:
    sqlite3 *m_handle = nullptr;
};

// Users 1 (SUPERVISOR) and 2 (MGARCIA) have passwords.
QString withPasswords()
{
    // User 2's password is the one typed in the tests below. The call to arg() applies only to the
    // two INSERT statements, so a percent sign in the scripts before them is left alone, and both
    // hashes are filled in at once, so one in a hash is too.
    const QString h1 = PasswordHash::make(QStringLiteral("super-clave"), PasswordHash::Cost::Minimal);
    const QString h2 = PasswordHash::make(QStringLiteral("Clave-2"), PasswordHash::Cost::Minimal);
    return coreAndMenuScripts() + QStringLiteral("INSERT INTO [CLAVES] VALUES (1, '%1', NULL);"
                                                 "INSERT INTO [CLAVES] VALUES (2, '%2', NULL);")
                                      .arg(h1, h2);
}

// Every read of CLAVES fails (an integer overflow), though the table is there.
const QString UnreadablePasswords = QStringLiteral(
    "ALTER TABLE [CLAVES] RENAME TO [CLAVES0];"
    "CREATE VIEW [CLAVES] AS SELECT * FROM [CLAVES0] WHERE abs(-9223372036854775807 - 1) > 0;");

// A macro and not a function, because GTEST_SKIP returns from the function it stands in and has to
// leave the test itself. The path is empty when the test database is not a file.
#define SKIP_WITHOUT_A_FILE(fx)                                                                                        \
    if ((fx).path().isEmpty())                                                                                         \
    GTEST_SKIP() << "a foreign lock is taken on a SQLite file"

TEST(LauncherFailures, CheckingAPasswordOnABusyDatabaseThrowsBusyForEveryKindOfUser)
{
    TestDatabase fx(withPasswords());
    SKIP_WITHOUT_A_FILE(fx);
    // Asked for before the lock is taken, so that the failure under test comes from the password
    // check and not from opening the database.
    fx.connection();
    ForeignLock lock(fx.path());
    // "2" and "MGARCIA" are the same user by code and by name, who has a password; "3" and "77"
    // have none. The lock must give the same exception for all four, or the answer would tell them
    // apart.
    for (const char *user : {"2", "MGARCIA", "3", "77"}) {
        try {
            Launcher::checkPassword(fx.connection(), QString::fromUtf8(user), QStringLiteral("Clave-2"));
            // Reached when the check returned at all: even a plain "wrong password" would be a
            // verdict that the database never gave.
            ADD_FAILURE() << "a locked database answered for " << user;
        } catch (const db::Error &e) {
            EXPECT_TRUE(users::isBusy(e)) << user << ": " << e.message().toStdString();
            EXPECT_EQ(users::problemText(e), BusyText);
        }
    }
}

// One failure that strikes while the sign-in dialog is already open. With lock set, breakSql is
// not used.
struct DialogCase
{
    const char *name;
    bool lock;             // a foreign lock while the password is checked; else the failure below
    QString breakSql;      // run once the dialog shows
    QString message;       // the start of what the dialog then says
    int userCodeAfterward; // the right password, once the database answers again (0: it never does)
};

class SignInOnAFailingDatabase : public ::testing::TestWithParam<DialogCase>
{
};

TEST_P(SignInOnAFailingDatabase, SaysWhatFailedAndCostsNoAttempt)
{
    const DialogCase &c = GetParam();
    TestDatabase fx(withPasswords());
    SKIP_WITHOUT_A_FILE(fx);
    // Records error boxes instead of showing them, so none can block the test.
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    launcher.setOutput([](const QString &) {}, [](const QString &) {});
    // Declared outside the script so that it lives as long as the test; the script takes the lock
    // and lets it go.
    std::unique_ptr<ForeignLock> lock;
    QString shown;
    // Stays -1 when the script never reaches the dialog, so the later comparison with 0 fails
    // instead of passing by accident.
    int failures = -1;
    // Runs inside the dialog's event loop while signIn() is blocked. It is a named std::function
    // captured by reference because it posts itself again until the dialog is there; the locals it
    // uses outlive it, as signIn() returns only afterwards.
    std::function<void()> script = [&] {
        auto *dialog = qobject_cast<SignInDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(0, qApp, script); // not shown yet
            return;
        }
        // The damage is done only now because signIn() reads the database before it opens the
        // dialog; earlier, the run would end as in SignInBeforeTheDialog.
        if (c.lock)
            lock = std::make_unique<ForeignLock>(fx.path());
        else
            fx.exec(c.breakSql);
        dialog->userField()->setText(QStringLiteral("2"));
        QTest::keyClicks(dialog->passwordField(), QStringLiteral("Clave-2"));
        QTest::mouseClick(dialog->signInButton(), Qt::LeftButton);
        // Read before the lock is released and before the second try, either of which could change
        // them.
        shown = dialog->messageText();
        failures = dialog->failures();
        lock.reset();
        // Only the password is typed again; the user field still holds 2. keyClicks adds to what
        // is there, so this succeeds only if the dialog cleared or selected the old text after the
        // failure.
        if (dialog->isVisible() && c.userCodeAfterward > 0) {
            QTest::keyClicks(dialog->passwordField(), QStringLiteral("Clave-2"));
            QTest::mouseClick(dialog->signInButton(), Qt::LeftButton);
        }
        // In the cases that never recover the dialog is still open and has to be closed, or
        // signIn() would not return.
        if (dialog->isVisible())
            dialog->reject();
    };
    // Posted before the call below, which blocks until the dialog closes.
    QTimer::singleShot(0, qApp, script);
    const int code = launcher.signIn(fx.connection(),
                                     LauncherOptions::parse({QStringLiteral("--connect"), fx.connectionString()}));
    EXPECT_TRUE(shown.startsWith(c.message)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("incorrectos"))) << shown.toStdString();
    EXPECT_EQ(failures, 0);
    // signIn() returns the code of the user who got in, 0 for nobody: 2 after the busy case
    // recovers, 0 for the broken tables.
    EXPECT_EQ(code, c.userCodeAfterward);
    // The dialog itself carries the message; a separate error box on top would say it twice.
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(QLatin1Char('\n')).toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SignInOnAFailingDatabase,
    ::testing::Values(DialogCase{"Busy", true, {}, BusyText, 2},
                      DialogCase{"UsersTableGone", false, QStringLiteral("DROP TABLE [USUARI];"),
                                 QStringLiteral("No se pudo comprobar la clave"), 0},
                      DialogCase{"PasswordsUnreadable", false, UnreadablePasswords,
                                 QStringLiteral("No se pudo comprobar la clave"), 0}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

// What the launcher says before any dialog, when the database does not answer.
struct BeforeDialogCase
{
    const char *name;
    QStringList args; // %1: the connection string
    bool lock;
    QString breakSql;
    QString says;
    QString neverSays;
};

// No script answers a dialog here. The failure has to be noticed before one opens, since an open
// dialog would wait for input.
class SignInBeforeTheDialog : public ::testing::TestWithParam<BeforeDialogCase>
{
};

TEST_P(SignInBeforeTheDialog, NamesTheDatabaseFailure)
{
    const BeforeDialogCase &c = GetParam();
    TestDatabase fx(withPasswords());
    SKIP_WITHOUT_A_FILE(fx);
    if (!c.breakSql.isEmpty())
        fx.exec(c.breakSql);
    QStringList args = c.args;
    // Only arguments holding %1 change; "--demo" has no place marker and stays as it is.
    for (QString &a : args)
        a = a.arg(fx.connectionString());
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    launcher.setOutput([](const QString &) {}, [](const QString &) {});
    fx.connection();
    // Comes after breakSql and after the connection is made, as both need the file free.
    std::unique_ptr<ForeignLock> lock = c.lock ? std::make_unique<ForeignLock>(fx.path()) : nullptr;
    EXPECT_EQ(launcher.signIn(fx.connection(), LauncherOptions::parse(args)), 0);
    // Fatal, because first() below needs an entry; exactly one also rules out a second, misleading
    // box after the true one.
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(c.says)) << dialogs.errors().first().toStdString();
    // The wrong conclusion for each case: a failed read taken as a user who does not exist, or as
    // a database without passwords.
    EXPECT_FALSE(dialogs.errors().first().contains(c.neverSays)) << dialogs.errors().first().toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SignInBeforeTheDialog,
    ::testing::Values(BeforeDialogCase{"DemoUserBusy", {"--demo"}, true, {}, BusyText, "no existe"},
                      BeforeDialogCase{"PasswordsBusy", {"--connect", "%1"}, true, {}, BusyText, "no tiene claves"},
                      BeforeDialogCase{"PasswordsUnreadable", {"--connect", "%1"}, false, UnreadablePasswords,
                                       "No se pudieron leer las claves de ingreso", "no tiene claves"}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

struct CommandCase
{
    const char *name;
    bool lock;
    QString breakSql;
    QString says;
};

class SetPasswordOnAFailingDatabase : public ::testing::TestWithParam<CommandCase>
{
};

TEST_P(SetPasswordOnAFailingDatabase, EndsWithTheDatabaseFailureAndChangesNothing)
{
    const CommandCase &c = GetParam();
    TestDatabase fx(withPasswords());
    SKIP_WITHOUT_A_FILE(fx);
    if (!c.breakSql.isEmpty())
        fx.exec(c.breakSql);
    // The script that breaks reading renames the real table to CLAVES0 and puts a failing view in
    // its place, so the stored rows must be compared under the new name.
    const QString table = c.breakSql.isEmpty() ? QStringLiteral("CLAVES") : QStringLiteral("CLAVES0");
    const QString stored = QStringLiteral("SELECT [UsuaCod], [ClavHas] FROM [%1] ORDER BY [UsuaCod]").arg(table);
    // Read before the lock, which would stop this query as well.
    const QList<QStringList> before = fx.rawQuery(stored);
    std::unique_ptr<ForeignLock> lock = c.lock ? std::make_unique<ForeignLock>(fx.path()) : nullptr;
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    QString out, err;
    // Both streams are kept, since a wrong claim could turn up in either.
    launcher.setOutput([&](const QString &t) { out += t; }, [&](const QString &t) { err += t; });
    // no proof typed: a check that failed open would take these as the new password
    TypedInput input("nueva-clave\nnueva-clave\n");
    launcher.setInput(input.fd());
    EXPECT_EQ(launcher.run({"--crear-clave", "2", "--connect", fx.connectionString()}), Launcher::DatabaseFailed);
    EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
    // Three false stories: the user does not exist, the table is missing, or the password was
    // stored.
    for (const char *wrong : {"no existe", "(CLAVES)", "grabada"})
        EXPECT_FALSE((out + err).contains(QLatin1String(wrong))) << (out + err).toStdString();
    // The comparison reads the database itself, so the lock has to go first.
    lock.reset();
    EXPECT_EQ(fx.rawQuery(stored), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SetPasswordOnAFailingDatabase,
    ::testing::Values(CommandCase{"Busy", true, {}, BusyText},
                      CommandCase{"PasswordsUnreadable", false, UnreadablePasswords,
                                  QStringLiteral("No se pudo leer la base de datos")}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST(LauncherFailures, StoringOnABusyDatabaseSaysItIsBusyNotThatTheTableIsMissing)
{
    TestDatabase fx(withPasswords());
    SKIP_WITHOUT_A_FILE(fx);
    fx.connection();
    ForeignLock lock(fx.path());
    // store() reports a problem as text and does not throw, so the text is all that tells a busy
    // database from a missing table.
    const QString problem = PasswordCommand::store(fx.connection(), 2, QByteArray("nueva-clave"));
    EXPECT_TRUE(problem.contains(BusyText)) << problem.toStdString();
    EXPECT_FALSE(problem.contains(QStringLiteral("CLAVES"))) << problem.toStdString();
}

TEST(LauncherFailures, RightsOnABusyDatabaseSayItIsBusyNotThatTheUserIsGone)
{
    TestDatabase fx(coreAndMenuScripts());
    SKIP_WITHOUT_A_FILE(fx);
    const QString rightsOf2 = QStringLiteral(
        "SELECT COUNT(*) FROM [RIGHTS] WHERE [UsuaCod] = 2 AND [MenuCod] = 7 AND [MenuOpt] = 1");
    // Taken before the lock and used twice: unchanged after the blocked calls, one higher after
    // the grant that works.
    const QString before = fx.rawValue(rightsOf2);
    ScriptedDialogs dialogs;
    RightsProcedures rights(fx.connection(), dialogs, 1);
    int menu = 7, opt = 1, user = 2;
    {
        // The block limits the lock to the two calls, a grant and a removal; the queries after it
        // need the file free again.
        ForeignLock lock(fx.path());
        rights.pnwright(menu, opt, user);
        rights.pdlright(menu, opt, user);
    }
    // One message for each blocked call. The count is still 2 at the end, which shows that the
    // last grant raised no further error.
    ASSERT_EQ(dialogs.errors().size(), 2);
    for (const QString &error : dialogs.errors()) {
        EXPECT_TRUE(error.contains(BusyText)) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("no existe"))) << error.toStdString();
    }
    EXPECT_EQ(fx.rawValue(rightsOf2), before);
    // and once the other program lets go, the same grant goes through
    rights.pnwright(menu, opt, user);
    EXPECT_EQ(dialogs.errors().size(), 2);
    EXPECT_EQ(fx.rawValue(rightsOf2).toInt(), before.toInt() + 1);
}

} // namespace
