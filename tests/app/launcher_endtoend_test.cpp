/*
 * Runs the built program as a child process and judges it from outside, by its exit code, its two
 * output streams and what the database holds afterwards. The fixture gives each test a temporary
 * directory that serves as the user's home, shared by the runs of that test and gone with it. One
 * runner starts the program on Qt's offscreen platform, the other takes the display variables away
 * and hands over typed answers on standard input. The database is then read directly, so a message
 * claiming success is not enough. The parameterized suites add data sources, half-made databases
 * and refused arguments to the same fixture.
 */
#include "app/passwordhash.h"
#include "tests/support/db/demofixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The real binary, built next to this test program (build/<folder>/app/zel).
QString zelBinary()
{
    // Resolved from the directory of the test executable, not the working directory, so the tests
    // can be started from anywhere. Two levels up is the build folder.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../../app/zel"));
}

// The defaults describe a run that never started: not finished, exit code -1. A crash is recorded
// as -2. No test expects a negative code, so neither can pass for an answer of the program. Look
// at finished before trusting the rest.
struct ZelRun
{
    int exitCode = -1;
    bool finished = false;
    QString out, err;
};

// Blocks until the program ends or the wait runs out. The default empty input means that the
// program sees end of file at once.
ZelRun runZel(const QTemporaryDir &home, const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    // Starts from the caller's environment and overrides single variables, so library paths and
    // the ODBCINI set by UserDataSources still reach the child.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    // demoFile() relies on this "data" directory; change both together.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    // In a build with AddressSanitizer, a leak report at exit would change the exit code that the
    // tests compare.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.start(zelBinary(), args);
    ZelRun r;
    if (!p.waitForStarted(10000))
        return r;
    // standard input is a pipe, not a terminal: what a script or CI would hand over
    if (!input.isEmpty())
        p.write(input);
    // Closing the pipe gives the child its end of file; a program reading standard input would
    // otherwise wait for more until the timeout.
    p.closeWriteChannel();
    r.finished = p.waitForFinished(120000);
    if (!r.finished)
        p.kill();
    // exitCode() is meaningful only after a normal exit, so a crash gets a value of its own.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class ZelBinary : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing binary gives this
    // one hint and not a list of failed expectations.
    void SetUp() override { ASSERT_TRUE(QFileInfo(zelBinary()).isExecutable()) << "build the zel target first"; }
    // GoogleTest builds a new fixture object for each test, so no test sees files left by another.
    QTemporaryDir home;
    QString demoFile() const { return home.filePath(QStringLiteral("data/zel/zel-demo.db")); }
};

TEST_F(ZelBinary, DemoStartsMakesItsFileAndClosesCleanly)
{
    // --quit-after lets the program end by itself, as nobody is there to close its window.
    const ZelRun first = runZel(home, {"--demo", "--quit-after", "800"});
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(demoFile()));
    EXPECT_EQ(rawValue(demoFile(), QStringLiteral("SELECT COUNT(*) FROM [OPCION] WHERE [MenuCod] = 1")).toInt() > 0,
              true);
    // this computer became a workstation of branch 1
    EXPECT_EQ(rawValue(demoFile(), QStringLiteral("SELECT COUNT(*) FROM [PUESTO] WHERE [SucuCod] = 1")).toInt(), 2);

    // The second run signs in as another user on the same file. An unchanged size and a count that
    // is still 2 show that it reused the database and did not register this computer again.
    const qint64 size = QFileInfo(demoFile()).size();
    const ZelRun second = runZel(home, {"--demo", "--usuario", "2", "--quit-after", "800"});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(QFileInfo(demoFile()).size(), size);
    EXPECT_EQ(rawValue(demoFile(), QStringLiteral("SELECT COUNT(*) FROM [PUESTO] WHERE [SucuCod] = 1")).toInt(), 2);
}

// Without a display: setting a password is a terminal command.
ZelRun runZelHeadless(const QTemporaryDir &home, const QStringList &args, const QByteArray &input)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed, not just left unset: the developer's desktop session would otherwise pass these on
    // through the copied environment.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.start(zelBinary(), args);
    ZelRun r;
    if (!p.waitForStarted(10000))
        return r;
    p.write(input);
    // The answers are complete here; a further read by the program gets end of file instead of
    // blocking.
    p.closeWriteChannel();
    r.finished = p.waitForFinished(120000);
    if (!r.finished)
        p.kill();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST_F(ZelBinary, CreatesAPasswordFromStandardInputWithoutADisplay)
{
    TestDatabase fx(coreAndMenuScripts());
    // The user is given by name; the checks below look for code 2, so the lookup from name to code
    // is covered too.
    const QStringList args = {"--crear-clave", "MGARCIA", "--connect", fx.connectionString()};
    // Two different lines stand for a password and a wrong repetition. The run must end with 4 and
    // leave CLAVES empty, which also makes sure that the row found later comes from the second
    // run.
    const ZelRun mismatch = runZelHeadless(home, args, "Primera-Clave\nSegunda-Clave\n");
    ASSERT_TRUE(mismatch.finished);
    EXPECT_EQ(mismatch.exitCode, 4) << mismatch.err.toStdString();
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [CLAVES]")), QStringLiteral("0"));

    const ZelRun r = runZelHeadless(home, args, "Mi-Clave-2\nMi-Clave-2\n");
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Clave del usuario 2 grabada."))) << r.out.toStdString();
    // "Clave-" occurs in the typed "Mi-Clave-2" but not in the message "Clave del usuario 2
    // grabada.", so the confirmation does not trip this check.
    for (const ZelRun *run : {&mismatch, &r})
        for (const QString &stream : {run->out, run->err})
            EXPECT_FALSE(stream.contains(QStringLiteral("Clave-"))) << stream.toStdString();
    // Two sides of one rule: the stored value does not show the password, yet it verifies against
    // it.
    const QString hash = fx.rawValue(QStringLiteral("SELECT [ClavHas] FROM [CLAVES] WHERE [UsuaCod] = 2"));
    EXPECT_FALSE(hash.contains(QStringLiteral("Mi-Clave")));
    EXPECT_TRUE(PasswordHash::verify(hash, QStringLiteral("Mi-Clave-2")));
}

// Data sources of the user's own ODBC settings, for the runs of one test.
class UserDataSources
{
public:
    // Writes the file and points ODBCINI at it in this process; the runners copy the environment
    // when they start a child. The object must therefore exist before the run and stay alive until
    // it ends.
    UserDataSources(const QTemporaryDir &home, const QString &text) : m_file(home.filePath(QStringLiteral("odbc.ini")))
    {
        QFile out(m_file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
        // Closed before the child starts, so that buffered text is on disk when the child reads
        // it.
        out.close();
        qputenv("ODBCINI", QFile::encodeName(m_file));
    }
    // Keeps the setting from leaking into later tests of the same process. A value set before the
    // test is not put back.
    ~UserDataSources() { qunsetenv("ODBCINI"); }

private:
    QString m_file;
};

struct DsnCase
{
    const char *name;
    QStringList args;
    QByteArray input; // typed on standard input; the run has no display when it is given
    int exitCode;
    const char *errPart; // nullptr: standard error stays free of it
};

class ZelDsnToSqlite : public ZelBinary, public ::testing::WithParamInterface<DsnCase>
{
};

// A DSN naming a SQLite file opens it as it is, and one naming a file that is not there is refused
// as --connect refuses it: the driver is never left to make an empty database there.
TEST_P(ZelDsnToSqlite, OpensTheFileItNamesAndNeverMakesOne)
{
    const DsnCase &c = GetParam();
    // The data sources name SQLite files, so there is nothing to test when the suite runs on
    // PostgreSQL.
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << "un origen de datos de un archivo SQLite";
    TestDatabase fx(coreAndMenuScripts());
    // Only a path: nothing creates this file, and the last checks insist that the program did not
    // either.
    const QString missing = home.filePath(QStringLiteral("falta.db"));
    UserDataSources sources(home, QStringLiteral("[ZELFALTA]\nDriver=SQLite3\nDatabase=%1\n\n"
                                                 "[ZELBASE]\nDriver=SQLite3\nDatabase=%2\n")
                                      .arg(missing, fx.path()));
    // The input picks the runner: without it the sign-in path runs offscreen, with it the terminal
    // command runs without a display.
    const ZelRun r = c.input.isEmpty() ? runZel(home, c.args) : runZelHeadless(home, c.args, c.input);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    // A refusal must also name the full path, so that the user can tell which file the data source
    // points to.
    if (c.errPart) {
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.errPart))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QDir::toNativeSeparators(missing))) << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(demoFile()));
}

// ZELFALTA leads to the missing file and must end with 1 both at sign-in and when setting a
// password; ZELBASE leads to the test database and must end with 0. The lambda makes the case name
// part of the test name, so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ZelDsnToSqlite,
                         ::testing::Values(DsnCase{"MissingFileAtSignIn",
                                                   {"--dsn", "ZELFALTA", "--quit-after", "800"},
                                                   {},
                                                   1,
                                                   "No existe el archivo de base de datos"},
                                           DsnCase{"MissingFileForAPassword",
                                                   {"--crear-clave", "MGARCIA", "--dsn", "ZELFALTA"},
                                                   "Mi-Clave-2\nMi-Clave-2\n",
                                                   1,
                                                   "No existe el archivo de base de datos"},
                                           DsnCase{"ExistingFile",
                                                   {"--crear-clave", "MGARCIA", "--dsn", "ZELBASE"},
                                                   "Mi-Clave-2\nMi-Clave-2\n",
                                                   0,
                                                   nullptr}),
                         [](const auto &info) { return std::string(info.param.name); });

// --crear-base on an empty database of the engine under test: everything in one go, and never twice.
TEST_F(ZelBinary, CreatesTheDatabaseOnceAndRefusesOneThatHoldsZelTables)
{
    // No script is passed, so the program itself has to create the tables.
    TestDatabase fx;
    const QStringList args = {"--crear-base", "--connect", fx.connectionString()};
    const ZelRun r = runZelHeadless(home, args, {});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Base de datos creada"))) << r.out.toStdString();
    const QString options = QStringLiteral("SELECT COUNT(*) FROM [OPCION]");
    EXPECT_EQ(fx.rawValue(options), QStringLiteral("47"));
    // The ñ shows that text outside ASCII survives the way from the scripts into the database.
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT [SucuNom] FROM [SUCURS] WHERE [SucuCod] = 3")),
              QStringLiteral("Suc. Peñarol"));
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [CARPTI]")).toInt() > 0, true);
    // this computer became a workstation of branch 1, as with the demo
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [PUESTO] WHERE [SucuCod] = 1")), QStringLiteral("2"));

    // Leaves a trace that a second creation would wipe out: 47 options less the 9 of menu 1 are
    // 38, and 38 must still be there after the refused run.
    fx.exec(QStringLiteral("DELETE FROM [OPCION] WHERE [MenuCod] = 1"));
    const ZelRun again = runZelHeadless(home, args, {});
    ASSERT_TRUE(again.finished);
    EXPECT_EQ(again.exitCode, 5);
    EXPECT_TRUE(again.err.contains(QStringLiteral("ya tiene tablas de ZEL"))) << again.err.toStdString();
    EXPECT_EQ(fx.rawValue(options), QStringLiteral("38")); // nothing added back
}

struct CreateCase
{
    const char *name;
    const char *before; // what the database holds already
    int exitCode;
    const char *errPart;
};

class ZelCreateDatabase : public ZelBinary, public ::testing::WithParamInterface<CreateCase>
{
};

// Refused or failed, the database is left as it was: no ZEL table appears.
TEST_P(ZelCreateDatabase, LeavesNothingHalfDone)
{
    // The table OTRA with its single row stands for somebody else's data, which must outlive the
    // refusal or the failure.
    const CreateCase &c = GetParam();
    TestDatabase fx(QString::fromUtf8(c.before));
    const ZelRun r = runZelHeadless(home, {"--crear-base", "--connect", fx.connectionString()}, {});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.errPart))) << r.err.toStdString();
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [OTRA]")), QStringLiteral("1"));
    // Reading a table that does not exist throws, so the exception is the proof of absence. PUESTO
    // is not in the list because one case creates it beforehand.
    for (const char *table : {"EMPRES", "OPCION", "RIGHTS", "CARPTI"})
        EXPECT_THROW(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(table))),
                     std::runtime_error)
            << table;
}

// The first case is refused before creation with 5 and names the table it found. The second gets
// as far as running scripts, fails with 1 and must be undone as a whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZelCreateDatabase,
    ::testing::Values(
        CreateCase{"OneZelTableThere",
                   "CREATE TABLE [OTRA] ([X] INTEGER); INSERT INTO [OTRA] VALUES (1);"
                   "CREATE TABLE [PUESTO] ([PuesNom] VARCHAR(10));",
                   5, "(PUESTO)"},
        // the menu script's index name is taken, so a later script fails after earlier ones ran
        CreateCase{"ScriptFailsHalfWay",
                   "CREATE TABLE [OTRA] ([X] INTEGER); INSERT INTO [OTRA] VALUES (1);"
                   "CREATE TABLE [RIGHTS_MENU] ([X] INTEGER);",
                   1, "no quedó nada a medias"}),
    [](const auto &info) { return std::string(info.param.name); });

struct ExitCase
{
    const char *name;
    QStringList args;
    int exitCode;
    const char *streamPart;
    bool onStdout;
};

// Runs that end on their arguments alone, before a database is opened or made.
class ZelBinaryExit : public ZelBinary, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(ZelBinaryExit, EndsWithCodeAndSpanishText)
{
    const ExitCase &c = GetParam();
    const ZelRun r = runZel(home, c.args);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, c.exitCode);
    // Help was asked for and belongs on standard output; the refusals go to standard error. The
    // failure text prints both, which shows a message sent to the wrong one.
    EXPECT_TRUE((c.onStdout ? r.out : r.err).contains(QString::fromUtf8(c.streamPart)))
        << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(demoFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZelBinaryExit,
    ::testing::Values(
        ExitCase{"Help", {"--help"}, 0, "Uso: zel", true},
        ExitCase{"NoDatabase", {}, 2, "Indique la base de datos", false},
        ExitCase{"UserCodeOnOtherDatabase", {"--dsn", "ZEL", "--usuario", "1"}, 2, "solo se admite con --demo", false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
