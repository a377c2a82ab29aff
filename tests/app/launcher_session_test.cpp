/*
 * Runs the Launcher against test databases: it checks passwords, signs in through the real dialog,
 * refuses databases that cannot be used, creates new ones and opens the demo. A test first sets
 * what it needs, such as the outputs, the demo path and the main program, and then calls run() or
 * signIn(). It judges the outcome by the returned code, the captured messages and the boxes that
 * ScriptedDialogs recorded. Where entry itself is in question, a main program that only sets a
 * flag or a count shows whether the launcher got that far.
 */
#include "app/launcher.h"
#include "app/passwordhash.h"
#include "app/signindialog.h"
#include "framework/panelcontext.h"
#include "services/programregistry.h"
#include "services/services.h"
#include "services/session.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Users 2 (MGARCIA) and 9 (withdrawn) get passwords; 3 has none.
QString withPasswords()
{
    const QString h2 = PasswordHash::make(QStringLiteral("Clave-2"), PasswordHash::Cost::Minimal);
    const QString h9 = PasswordHash::make(QStringLiteral("Clave-9"), PasswordHash::Cost::Minimal);
    return coreAndMenuScripts() + QStringLiteral("INSERT INTO [CLAVES] VALUES (2, '%1', NULL);"
                                                 "INSERT INTO [CLAVES] VALUES (9, '%2', NULL);")
                                      .arg(h2, h9);
}

// One call of checkPassword. expected is the code of the user who was let in, or 0 for a refusal.
struct PasswordCase
{
    const char *name;
    QString user;
    QString password;
    int expected;
};

// The rows share one database, built once for the suite. A row must therefore not change it or
// count on another row having run before.
class LauncherPassword : public ::testing::TestWithParam<PasswordCase>
{
protected:
    // A pointer and not an object, so that the database is built when the suite starts and not
    // before main(). The suite owns it and deletes it at the end.
    static TestDatabase *fx;
    static void SetUpTestSuite() { fx = new TestDatabase(withPasswords()); }
    static void TearDownTestSuite()
    {
        delete fx;
        fx = nullptr;
    }
};
TestDatabase *LauncherPassword::fx = nullptr;

TEST_P(LauncherPassword, ChecksAgainstTheStoredHash)
{
    const PasswordCase &c = GetParam();
    EXPECT_EQ(Launcher::checkPassword(fx->connection(), c.user, c.password), c.expected);
}

// Names are matched in any case, passwords are not: "mgarcia" finds user 2, but "clave-2" is
// refused where "Clave-2" is right. User 9 is refused with the correct password because the user
// is withdrawn, and user 3, who has none, cannot get in with the password of user 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherPassword,
    ::testing::Values(PasswordCase{"ByCode", "2", "Clave-2", 2}, PasswordCase{"ByNameAnyCase", "mgarcia", "Clave-2", 2},
                      PasswordCase{"WrongPassword", "2", "clave-2", 0}, PasswordCase{"EmptyPassword", "2", "", 0},
                      PasswordCase{"OtherUsersPassword", "3", "Clave-2", 0},
                      PasswordCase{"WithdrawnUserRightPassword", "9", "Clave-9", 0},
                      PasswordCase{"UnknownUser", "77", "Clave-2", 0}, PasswordCase{"UnknownName", "NADIE", "x", 0},
                      PasswordCase{"BlankUser", "  ", "Clave-2", 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Types into the sign-in dialog once it shows, for each attempt in turn.
void scriptSignIn(QList<std::pair<QString, QString>> attempts)
{
    // Has to be called before signIn(), which does not return until the dialog is closed. The
    // timer fires as soon as an event loop turns, which is then the dialog's own. The lambda is
    // mutable because it uses up its own copy of the attempts.
    QTimer::singleShot(0, qApp, [attempts]() mutable {
        // Null both when no modal window is up and when the one that is up is of another type.
        auto *dialog = qobject_cast<SignInDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // Tries again on the next turn of the event loop, with the attempts still untouched.
            scriptSignIn(attempts); // not shown yet
            return;
        }
        // Also stops when the dialog closes, after a success or the last failure, so attempts that
        // are left over are not typed into a hidden window.
        while (!attempts.isEmpty() && dialog->isVisible()) {
            const auto [user, password] = attempts.takeFirst();
            // setText replaces the name of the attempt before, while keyClicks adds to what is
            // there. The password field thus has to have been emptied by the dialog itself, or the
            // next password would be joined to the last.
            dialog->userField()->setText(user);
            QTest::keyClicks(dialog->passwordField(), password);
            QTest::mouseClick(dialog->signInButton(), Qt::LeftButton);
        }
        // Still open means that the attempts settled nothing. The Cancelled row, which has none,
        // comes straight here; without the reject, signIn() would wait for ever.
        if (dialog->isVisible())
            dialog->reject();
    });
}

LauncherOptions connectTo(const TestDatabase &fx)
{
    // Goes through the parser so that signIn() gets options just as a real command line would give
    // them.
    return LauncherOptions::parse({QStringLiteral("--connect"), fx.connectionString()});
}

// One session at the dialog: what is typed, who is signed in at the end, and whether a box says
// that the attempts ran out.
struct SignInCase
{
    const char *name;
    QList<std::pair<QString, QString>> attempts;
    // 0 when nobody was signed in, whether by failure or by cancelling.
    int userCode;
    bool lockedOutMessage;
};

class LauncherSignIn : public ::testing::TestWithParam<SignInCase>
{
};

TEST_P(LauncherSignIn, DialogDecidesWhoWorks)
{
    const SignInCase &c = GetParam();
    TestDatabase fx(withPasswords());
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    QStringList errors;
    launcher.setOutput([](const QString &) {}, [&](const QString &t) { errors << t; });
    // Must stand before signIn(): afterwards there would be nobody to type.
    scriptSignIn(c.attempts);
    EXPECT_EQ(launcher.signIn(fx.connection(), connectTo(fx)), c.userCode);
    // Only running out of attempts raises a box. Cancelling is the user's own choice and ends
    // without a message, though both return 0.
    EXPECT_EQ(dialogs.errors().size(), c.lockedOutMessage ? 1 : 0);
    if (c.lockedOutMessage) {
        EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("se agotaron los 3 intentos")));
    }
    // Looks for each typed password, the right ones included, in both the error output and the
    // boxes.
    for (const auto &attempt : c.attempts)
        for (const QString &text : errors + dialogs.errors())
            EXPECT_FALSE(text.contains(attempt.second)) << "a password reached a message";
}

// Failures add up whatever name is typed: RightAtLastAttempt fails twice under two spellings and
// gets in as user 2 on the third try. In ThreeWrong the third password is correct but belongs to
// the withdrawn user 9, so it still uses up the last attempt.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherSignIn,
    ::testing::Values(SignInCase{"Right", {{"2", "Clave-2"}}, 2, false},
                      SignInCase{
                          "RightAtLastAttempt", {{"2", "x1"}, {"MGARCIA", "x2"}, {"mgarcia", "Clave-2"}}, 2, false},
                      SignInCase{"ThreeWrong", {{"2", "x1"}, {"2", "x2"}, {"9", "Clave-9"}}, 0, true},
                      SignInCase{"Cancelled", {}, 0, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LauncherRun, BareUserCodeIsRefusedOutsideTheDemo)
{
    TestDatabase fx(withPasswords());
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    QStringList errors;
    launcher.setOutput([](const QString &) {}, [&](const QString &t) { errors << t; });
    bool ran = false;
    // Takes the place of the main screen, so the flag tells whether anyone was let in.
    launcher.setMainProgram([&](PanelContext &) {
        ran = true;
        return 0;
    });
    // The database exists and can be opened, so the refusal can only come from the arguments.
    EXPECT_EQ(launcher.run({"--connect", fx.connectionString(), "--usuario", "1"}), Launcher::BadArguments);
    EXPECT_FALSE(ran);
    // Stops the test here if there is no message, since first() must not be called on an empty
    // list.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("solo se admite con --demo")));
}

TEST(LauncherRun, DatabaseWithoutPasswordTableCannotBeEntered)
{
    // The DROP runs after the scripts, so the database is complete but for the one table that
    // sign-in needs.
    TestDatabase fx(coreAndMenuScripts() + QStringLiteral("DROP TABLE [CLAVES];"));
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    launcher.setOutput([](const QString &) {}, [](const QString &) {});
    // No attempts are scripted, so this also relies on the launcher giving up before it shows the
    // sign-in dialog, which nobody would close.
    EXPECT_EQ(launcher.run({"--connect", fx.connectionString()}), Launcher::SignInFailed);
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("CLAVES")));
}

TEST(LauncherRun, MissingDriverIsASpanishErrorNotACrash)
{
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    QStringList errors;
    launcher.setOutput([](const QString &) {}, [&](const QString &t) { errors << t; });
    // The driver name is not one that is installed, so opening fails on this computer and no
    // server is needed. The password is there to see whether the driver's message or the
    // launcher's brings it back.
    EXPECT_EQ(launcher.run({"--connect", "Driver={Controlador Inexistente};Server=x;UID=u;PWD=Secreto99"}),
              Launcher::DatabaseFailed);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("No se pudo abrir la base de datos")))
        << errors.first().toStdString();
    EXPECT_FALSE(errors.first().contains(QStringLiteral("Secreto99")));
    // The same text goes to the error output and to the box, so someone who sees only one of them
    // misses nothing.
    EXPECT_EQ(dialogs.errors(), errors);
}

TEST(LauncherRun, DsnNameCannotCarryAttributes)
{
    // A ';' ends an attribute in a connection string. A name such as "ZEL;UID=sa" would add
    // attributes of its own once it was put after "DSN=", so the whole name is refused.
    for (const char *dsn : {"ZEL;Driver=SQLite3", "ZEL;UID=sa;PWD=Secreto99", "ZEL;Password={Secreto99}"}) {
        // New for each name, so that the counts of messages start from zero every time.
        ScriptedDialogs dialogs;
        Launcher launcher(dialogs);
        QStringList errors;
        launcher.setOutput([](const QString &) {}, [&](const QString &t) { errors << t; });
        // The answer is DatabaseFailed and not BadArguments: a bad name is reported as a database
        // that cannot be opened.
        EXPECT_EQ(launcher.run({"--dsn", dsn}), Launcher::DatabaseFailed) << dsn;
        ASSERT_EQ(dialogs.errors().size(), 1) << dsn;
        EXPECT_TRUE(dialogs.errors().first().startsWith(QStringLiteral("Nombre de origen de datos inválido")));
        // a password typed into the name is not repeated back
        EXPECT_FALSE(dialogs.errors().first().contains(QStringLiteral("Secreto99")))
            << dialogs.errors().first().toStdString();
        EXPECT_FALSE(errors.join(QLatin1Char('\n')).contains(QStringLiteral("Secreto99")));
    }
}

// A command line that leads to an SQLite file that is not there, or to no file at all, and the
// part of the message that tells which.
struct MissingFileCase
{
    const char *name;
    QStringList args; // "@" stands for the missing file
    const char *says;
};

class LauncherMissingSqliteFile : public ::testing::TestWithParam<MissingFileCase>
{
};

// The driver would make an empty database of a mistyped path and the sign-in would then complain
// about a table; the path is named instead, and nothing is created.
TEST_P(LauncherMissingSqliteFile, IsReportedAndNotCreated)
{
    const MissingFileCase &c = GetParam();
    QTemporaryDir dir;
    // Only a path: no file is made, and the directory is empty when the launcher starts.
    const QString file = dir.filePath(QStringLiteral("zel.db"));
    QStringList args;
    // Puts the real path in place of '@', so "Database=@" becomes "Database=" and the path of
    // zel.db. The argument is copied first because the rows are constant, and one without '@'
    // passes unchanged.
    for (const QString &arg : c.args)
        args << QString(arg).replace(QLatin1Char('@'), file);
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    QStringList errors;
    launcher.setOutput([](const QString &) {}, [&](const QString &t) { errors << t; });
    bool ran = false;
    launcher.setMainProgram([&](PanelContext &) {
        ran = true;
        return 0;
    });
    EXPECT_EQ(launcher.run(args), Launcher::DatabaseFailed);
    EXPECT_FALSE(ran);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QString::fromUtf8(c.says))) << errors.first().toStdString();
    // A complaint about this table would mean that an empty database had been opened after all.
    EXPECT_FALSE(errors.first().contains(QStringLiteral("CLAVES")));
    // Looks at the whole directory and not just at zel.db, so that a file made under another name
    // is noticed too.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Keywords in capitals, a driver in braces and a final ';' must be understood as well, or the
// check for the file would be passed by. NoFileNamed gives no Database at all and gets a message
// of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherMissingSqliteFile,
    ::testing::Values(
        MissingFileCase{"SignIn", {"--connect", "Driver=SQLite3;Database=@"}, "No existe el archivo de base de datos"},
        MissingFileCase{"BracedDriverAndCase",
                        {"--connect", "DRIVER={SQLite3};DATABASE=@;"},
                        "No existe el archivo de base de datos"},
        MissingFileCase{"SettingAPassword",
                        {"--crear-clave", "1", "--connect", "Driver=SQLite3;Database=@"},
                        "No existe el archivo de base de datos"},
        MissingFileCase{"NoFileNamed", {"--connect", "Driver=SQLite3;Timeout=100"}, "no indica el archivo"}),
    [](const auto &info) { return std::string(info.param.name); });

// Creating a database is what --crear-base is for: a new SQLite file is made and filled.
TEST(LauncherRun, CreatesANewSqliteFileWhenAskedTo)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nueva.db"));
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    QString out;
    launcher.setOutput([&](const QString &t) { out += t; }, [](const QString &) {});
    // A missing file is what is wanted here, the opposite of the cases above. The run ends with Ok
    // without anyone signing in.
    EXPECT_EQ(launcher.run({"--crear-base", "--connect", "Driver=SQLite3;Database=" + file}), Launcher::Ok);
    EXPECT_TRUE(out.contains(QStringLiteral("Base de datos creada"))) << out.toStdString();
    // Reads the file directly, apart from the launcher. Rows in OPCION show that the tables were
    // filled and not only created.
    EXPECT_EQ(rawValue(file, QStringLiteral("SELECT COUNT(*) FROM [OPCION]")).toInt() > 0, true);
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty directory and no
// demo database.
class LauncherDemo : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // The folder "datos" does not exist in the new directory, so the launcher has to make it
    // before it can create the file.
    QString path() const { return dir.filePath(QStringLiteral("datos/zel-demo.db")); }
    // Shared by the launchers of one test, so its errors add up from run to run.
    ScriptedDialogs dialogs;
};

TEST_F(LauncherDemo, CreatedOnFirstUseAndReusedAfterwards)
{
    int runs = 0;
    // Starts a new Launcher on each call, as if the program were started again. Only the demo file
    // and the recorded dialogs carry over from one run to the next.
    auto runDemo = [&](const QStringList &args, std::function<void(PanelContext &)> check) {
        Launcher launcher(dialogs);
        launcher.setOutput([](const QString &) {}, [](const QString &) {});
        launcher.setDemoPath(path());
        // A fixed name, so that its row in PUESTO can be found and counted at the end whatever
        // computer runs the test.
        launcher.setWorkstation(QStringLiteral("PRUEBA01"));
        launcher.setMainProgram([&](PanelContext &ctx) {
            ++runs;
            check(ctx);
            return 0;
        });
        return launcher.run(args);
    };

    // Without this the run below might reuse a file and prove nothing about creating one.
    ASSERT_FALSE(QFile::exists(path()));
    EXPECT_EQ(runDemo({"--demo"},
                      [](PanelContext &ctx) {
                          int UCod = 0, SCod = 0;
                          QString UsuaNom, Puesto, Sucu, Tit;
                          // Fills its arguments by reference, so the variables above only need to
                          // be declared in the right types.
                          ctx.services.session->puspusu(UCod, UsuaNom, Puesto, SCod, Sucu, Tit);
                          // No --usuario was given, so the session belongs to user 1.
                          EXPECT_EQ(UCod, 1);
                          EXPECT_EQ(UsuaNom.trimmed(), QStringLiteral("SUPERVISOR"));
                          // this computer joined branch 1 when the demo was made
                          EXPECT_EQ(Puesto.trimmed(), QStringLiteral("PRUEBA01"));
                          EXPECT_EQ(SCod, 1);
                          EXPECT_EQ(Sucu.trimmed(), QStringLiteral("Casa Central"));
                          // the demo's option programs are registered, an unknown module is not
                          EXPECT_TRUE(ctx.services.programs->contains(QStringLiteral("WEXPPROC")));
                          // Asked for in small letters on purpose: the lookup must find it all the
                          // same.
                          EXPECT_TRUE(ctx.services.programs->contains(QStringLiteral("wexpcarp")));
                          EXPECT_TRUE(ctx.services.programs->contains(QStringLiteral("WVZEL2")));
                          EXPECT_NE(ctx.services.rights, nullptr);
                          EXPECT_NE(ctx.services.menu, nullptr);
                          // An unknown program gives false and a box, not a crash. That box is the
                          // one error counted after the run.
                          EXPECT_FALSE(ctx.services.programs->run(QStringLiteral("VFACCONT")));
                      }),
              Launcher::Ok);
    ASSERT_TRUE(QFile::exists(path()));
    ASSERT_EQ(dialogs.errors().size(), 1); // the unknown module, reported
    EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("VFACCONT")));

    // a change made in the first run survives: the file is reused, not rebuilt
    {
        // The launcher of the first run is local to runDemo and already gone, so the file is
        // changed between two runs. The test uses SQLite directly to leave a mark that the
        // launcher could not have made.
        sqlite3 *h = nullptr;
        ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &h), SQLITE_OK);
        sqlite3_exec(h, "UPDATE [EMPRES] SET [EmprNom] = 'Cambiada S.A.'", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    // User 3 has no password, which the demo does not ask for: the code alone is enough here.
    EXPECT_EQ(runDemo({"--demo", "--usuario", "3"},
                      [](PanelContext &ctx) {
                          int UCod = 0, SCod = 0;
                          QString UsuaNom, Puesto, Sucu, Tit;
                          ctx.services.session->puspusu(UCod, UsuaNom, Puesto, SCod, Sucu, Tit);
                          EXPECT_EQ(UCod, 3);
                          // The session's title comes from EmprNom. A rebuilt file would show the
                          // name from the scripts again and not the changed one.
                          EXPECT_EQ(Tit.trimmed(), QStringLiteral("Cambiada S.A."));
                      }),
              Launcher::Ok);
    // The checks on the session sit inside the main program, so they would be skipped in silence
    // if it had not been called. Two runs prove that both sets were made.
    EXPECT_EQ(runs, 2);
    // The second start must find the row of this computer and not add another, so the count stays
    // at 1.
    EXPECT_EQ(rawValue(path(), QStringLiteral("SELECT COUNT(*) FROM [PUESTO] WHERE [PuesNom] = 'PRUEBA01'")),
              QStringLiteral("1"));
}

TEST_F(LauncherDemo, WithdrawnOrUnknownUserIsRefused)
{
    // User 9 exists but is withdrawn, 500 does not exist. Both are within the range that the
    // parser accepts, so the refusal comes from the sign-in and not from the arguments.
    for (const char *code : {"9", "500"}) {
        Launcher launcher(dialogs);
        launcher.setOutput([](const QString &) {}, [](const QString &) {});
        launcher.setDemoPath(path());
        bool ran = false;
        launcher.setMainProgram([&](PanelContext &) {
            ran = true;
            return 0;
        });
        EXPECT_EQ(launcher.run({"--demo", "--usuario", code}), Launcher::SignInFailed) << code;
        EXPECT_FALSE(ran);
    }
    // One box for each of the two codes, since both launchers report to the same dialogs.
    EXPECT_EQ(dialogs.errors().size(), 2);
}

TEST(LauncherRun, HelpPrintsSpanishUsage)
{
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    QString out;
    launcher.setOutput([&](const QString &t) { out += t; }, [](const QString &) {});
    // Help was asked for, so printing it is a success and goes to the normal output, not the error
    // one.
    EXPECT_EQ(launcher.run({"--help"}), Launcher::Ok);
    EXPECT_TRUE(out.startsWith(QStringLiteral("Uso: zel")));
}

TEST(LauncherRun, VersionPrintsTheNumberAndNothingElse)
{
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    QString out;
    QString err;
    launcher.setOutput([&](const QString &t) { out += t; }, [&](const QString &t) { err += t; });
    EXPECT_EQ(launcher.run({"--version"}), Launcher::Ok);
    // Compared whole, so that a script can read the number without having to cut anything off.
    EXPECT_EQ(out, LauncherOptions::versionText());
    EXPECT_TRUE(err.isEmpty());
    EXPECT_TRUE(dialogs.entries().isEmpty());
}

} // namespace
