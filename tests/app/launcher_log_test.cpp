// zel --log FILE: what was connected to, what went wrong and how each run ended, appended to one
// file that only its owner reads, and never a password, whether from the command line or typed.

#include "app/launcher.h"
#include "framework/panelcontext.h"
#include "tests/app/launcher_typedinput.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Must stay the same as the text spelled out in the cases below; otherwise the search for it in
// the log would pass without testing anything.
const QString Secret = QStringLiteral("Secreto99");

// A log that cannot be opened reads as empty text, so it fails the search for the expected
// entries.
QString logText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct LogCase
{
    const char *name;
    QStringList args; // "@db" stands for the test database's connection string
    QByteArray typed; // standard input of a terminal command
    int exitCode;
    QStringList entries; // each is found in the log
};

class LauncherLog : public ::testing::TestWithParam<LogCase>
{
protected:
    QTemporaryDir dir;
    // Lies in a subdirectory that the test creates before the run.
    QString logPath() const { return dir.filePath(QStringLiteral("registro/zel.log")); }
};

TEST_P(LauncherLog, WritesConnectionsErrorsAndRunsButNoPassword)
{
    const LogCase &c = GetParam();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(logPath()).path()));
    TestDatabase fx(coreAndMenuScripts());
    // a server would take the password for its own
    const QString connection = fx.onPostgreSql() ? fx.connectionString()
                                                 : fx.connectionString() + QStringLiteral(";PWD=") + Secret;
    QStringList args;
    // Works on a copy because replace() changes the string in place and the case's arguments are
    // constant.
    for (const QString &arg : c.args)
        args << QString(arg).replace(QStringLiteral("@db"), connection);
    args << QStringLiteral("--log") << logPath();

    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    launcher.setOutput([](const QString &) {}, [](const QString &) {});
    // Keeps the demo database in the temporary directory, away from the real user's data; the
    // fixed workstation name is what the sign-in entry is compared with.
    launcher.setDemoPath(dir.filePath(QStringLiteral("zel-demo.db")));
    launcher.setWorkstation(QStringLiteral("PRUEBA01"));
    // Has to outlive run(), which reads the typed lines through its descriptor.
    const TypedInput input(c.typed);
    launcher.setInput(input.fd());
    // Takes the place of the real screens and reports one error through the context's dialogs. The
    // test passes only if such errors reach the log as well as those of the launcher.
    launcher.setMainProgram([](PanelContext &ctx) {
        // a screen's error box
        ctx.dialogs.error(QStringLiteral("Falla de prueba en una pantalla"));
        return 0;
    });
    EXPECT_EQ(launcher.run(args), c.exitCode);

    const QString log = logText(logPath());
    for (const QString &entry : c.entries)
        EXPECT_TRUE(log.contains(entry)) << entry.toStdString() << "\n" << log.toStdString();
    // Covers both ways in: the PWD part of a connection string, which the log shows as ****, and
    // the lines typed for a new password. The next check looks for the second line of the mismatch
    // case.
    EXPECT_FALSE(log.contains(Secret)) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Otra-Clave-1"))) << log.toStdString();
    // Masks out the read bits of group and others; the result is 0 only when both are off.
    EXPECT_EQ(QFileInfo(logPath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherLog,
    ::testing::Values(
        LogCase{"DemoSession", {"--demo"}, {}, Launcher::Ok,
                {"] inicio: zel ", "] conexión: ", "zel-demo.db (SQLite", "] ingreso: usuario 1 en el puesto PRUEBA01",
                 "] error: Falla de prueba en una pantalla", "] fin: código de salida 0"}},
        LogCase{"ConnectionThatFails", {"--connect", "Driver={Nada};UID=u;PWD=Secreto99"}, {}, Launcher::DatabaseFailed,
                {"--connect Driver={Nada};UID=u;PWD=****", "] error: No se pudo abrir la base de datos",
                 "] fin: código de salida 1"}},
        LogCase{"PasswordsTypedDoNotMatch", {"--crear-clave", "2", "--connect", "@db"}, "Secreto99\nOtra-Clave-1\n",
                Launcher::PasswordRefused,
                {"] conexión: ", "] error: Las dos claves no coinciden", "] fin: código de salida 4"}},
        LogCase{"PasswordStored", {"--crear-clave", "2", "--connect", "@db"}, "Secreto99\nSecreto99\n", Launcher::Ok,
                {"] aviso: Clave del usuario 2 grabada.", "] fin: código de salida 0"}}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST(LauncherLogFile, IsAppendedToByEachRun)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("zel.log"));
    // Neither name is a data source that can be opened, so both runs fail, yet each must leave its
    // command line. Finding UNO after the DOS run shows that the second launcher did not truncate
    // the file.
    for (const char *name : {"UNO", "DOS"}) {
        ScriptedDialogs dialogs;
        Launcher launcher(dialogs);
        launcher.setOutput([](const QString &) {}, [](const QString &) {});
        EXPECT_EQ(launcher.run({"--dsn", name, "--log", log}), Launcher::DatabaseFailed);
    }
    const QString text = logText(log);
    EXPECT_TRUE(text.contains(QStringLiteral("zel --dsn UNO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("zel --dsn DOS"))) << text.toStdString();
}

// Asked for and not possible: the run does not go on without it.
TEST(LauncherLogFile, ThatCannotBeOpenedStopsTheRun)
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    QStringList errors;
    // Keeps the error output, as with no log file this is where the reason has to appear.
    launcher.setOutput([](const QString &) {}, [&](const QString &t) { errors << t; });
    launcher.setDemoPath(dir.filePath(QStringLiteral("zel-demo.db")));
    bool ran = false;
    launcher.setMainProgram([&](PanelContext &) {
        ran = true;
        return 0;
    });
    // A directory cannot be opened for writing as a file, which makes the failure certain without
    // touching permissions.
    EXPECT_EQ(launcher.run({"--demo", "--log", dir.path()}), Launcher::BadArguments);
    EXPECT_FALSE(ran);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("No se pudo abrir el archivo de registro")))
        << errors.first().toStdString();
    // The demo database would have been created at this path, so its absence shows that the log is
    // opened first.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("zel-demo.db"))));
}

} // namespace
