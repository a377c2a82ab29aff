/*
 * Checks how LauncherOptions::parse turns an argument list into a mode, a connection, a user code
 * and the other fields, and what it answers when it refuses one. Accepted lines, refused lines and
 * the need for a display are tables of cases run by parameterised tests, so a new rule is mostly
 * covered by adding a row. Plain tests cover --crear-clave, the usage text and the version text.
 * The tests work on plain values: arguments go in, a LauncherOptions comes out, and no database or
 * window is opened.
 */
#include "app/launcheroptions.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using Mode = LauncherOptions::Mode;

// One accepted command line with the values each field must have afterwards. logFile has a
// default, so a row that says nothing of it expects an empty log name.
struct OptionsCase
{
    // Becomes the last part of the test's name through the lambda that closes the table, so it
    // must be unique there and hold only characters GoogleTest allows in a name: no blanks or
    // dashes.
    const char *name;
    QStringList args;
    Mode mode;
    // The whole connection string for Mode::Connect, the bare name for Mode::Dsn, and empty in the
    // other modes.
    QString connection;
    // Without --usuario the parser gives 1 in every mode, so the rows for help, version and a
    // database expect 1 as well.
    int userCode;
    // Taken from --quit-after; -1 means that the option was not given.
    int quitAfterMs;
    QString logFile = {};
};

class LauncherOptionsAccepted : public ::testing::TestWithParam<OptionsCase>
{
};

TEST_P(LauncherOptionsAccepted, ReadsModeConnectionAndUser)
{
    const OptionsCase &c = GetParam();
    const LauncherOptions o = LauncherOptions::parse(c.args);
    // An unexpected refusal shows up first as Mode::Invalid, so the parser's own message is
    // printed here to tell why.
    EXPECT_EQ(o.mode, c.mode) << o.error.toStdString();
    EXPECT_EQ(o.connection, c.connection);
    EXPECT_EQ(o.userCode, c.userCode);
    EXPECT_EQ(o.quitAfterMs, c.quitAfterMs);
    EXPECT_EQ(o.logFile, c.logFile);
    EXPECT_TRUE(o.error.isEmpty());
}

// Holds blanks, braces and a value with its own '='. In "--connect=Driver={...};PWD=a=b" only the
// first '=' separates option and value, so the connection must still end in "PWD=a=b".
const QString sqlServer = QStringLiteral("Driver={ODBC Driver 18 for SQL Server};Server=db;Database=zel;UID=u;PWD=a=b");

// Some rows fix rules that are easy to break: " ZELPROD " loses its outer blanks, --usuario may
// come before --demo, and a help or version request wins even when a database was also named, so
// {"--demo", "-v"} gives Mode::Version.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherOptionsAccepted,
    ::testing::Values(OptionsCase{"DemoAloneIsTheSupervisor", {"--demo"}, Mode::Demo, {}, 1, -1},
                      OptionsCase{"DemoWithUser", {"--demo", "--usuario", "7"}, Mode::Demo, {}, 7, -1},
                      OptionsCase{"UserBeforeDemoInlineValue", {"--usuario=12", "--demo"}, Mode::Demo, {}, 12, -1},
                      OptionsCase{"QuitAfter", {"--demo", "--quit-after", "300"}, Mode::Demo, {}, 1, 300},
                      // the value after the first '=' is kept whole: connection strings are full of '='
                      OptionsCase{"ConnectInline", {"--connect=" + sqlServer}, Mode::Connect, sqlServer, 1, -1},
                      OptionsCase{"ConnectSeparate", {"--connect", sqlServer}, Mode::Connect, sqlServer, 1, -1},
                      OptionsCase{"Dsn", {"--dsn", " ZELPROD "}, Mode::Dsn, "ZELPROD", 1, -1},
                      OptionsCase{"HelpWinsOverEverything", {"--demo", "--help"}, Mode::Help, {}, 1, -1},
                      OptionsCase{"ShortHelp", {"-h"}, Mode::Help, {}, 1, -1},
                      OptionsCase{"SpanishHelp", {"--ayuda"}, Mode::Help, {}, 1, -1},
                      OptionsCase{"Version", {"--version"}, Mode::Version, {}, 1, -1},
                      OptionsCase{"ShortVersionBesidesADatabase", {"--demo", "-v"}, Mode::Version, {}, 1, -1},
                      OptionsCase{"HelpWinsOverVersion", {"--version", "--help"}, Mode::Help, {}, 1, -1},
                      OptionsCase{"Log", {"--log", "zel.log", "--demo"}, Mode::Demo, {}, 1, -1, "zel.log"},
                      OptionsCase{"LogInline", {"--dsn=ZEL", "--log=a b.log"}, Mode::Dsn, "ZEL", 1, -1, "a b.log"}),
    [](const auto &info) { return std::string(info.param.name); });

// One command line that must be refused. Only a fragment of the message is compared, so the
// wording around it can change without touching the table.
struct RefusedCase
{
    const char *name;
    QStringList args;
    // UTF-8 bytes, since the fragments hold accented letters. They must go through
    // QString::fromUtf8 before they are compared.
    const char *messagePart;
};

class LauncherOptionsRefused : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(LauncherOptionsRefused, IsInvalidWithSpanishReason)
{
    const RefusedCase &c = GetParam();
    const LauncherOptions o = LauncherOptions::parse(c.args);
    // Each refusal has the same mode, so the message is what tells one reason from another.
    EXPECT_EQ(o.mode, Mode::Invalid);
    EXPECT_TRUE(o.error.contains(QString::fromUtf8(c.messagePart))) << o.error.toStdString();
}

// Positions in messages count from 1 and include each argument, values and "--" too: in
// {"--usuario", "3", "--demo", "x"} the stray word is at position 4. The order of checks shows as
// well: --usuario without a database gets "Indique la base de datos", not the message that it
// needs --demo. User codes 0 and 1000 are both out of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherOptionsRefused,
    ::testing::Values(RefusedCase{"Nothing", {}, "Indique la base de datos"},
                      // a user code never stands in for a password outside the demo
                      RefusedCase{"UserCodeWithConnect",
                                  {"--connect", "Driver=SQLite3;Database=x.db", "--usuario", "1"},
                                  "solo se admite con --demo"},
                      RefusedCase{"UserCodeWithDsn", {"--usuario", "1", "--dsn", "ZEL"}, "solo se admite con --demo"},
                      RefusedCase{"UserCodeAlone", {"--usuario", "1"}, "Indique la base de datos"},
                      RefusedCase{"TwoSources", {"--demo", "--dsn", "ZEL"}, "solo una"},
                      RefusedCase{"UserNotNumber", {"--demo", "--usuario", "uno"}, "Código de usuario inválido"},
                      RefusedCase{"UserZero", {"--demo", "--usuario", "0"}, "Código de usuario inválido"},
                      RefusedCase{"UserTooBig", {"--demo", "--usuario", "1000"}, "Código de usuario inválido"},
                      RefusedCase{"UserMissingValue", {"--demo", "--usuario"}, "Falta el código"},
                      RefusedCase{"ConnectEmpty", {"--connect", "  "}, "Falta la cadena"},
                      RefusedCase{"DsnMissing", {"--dsn"}, "Falta el nombre"},
                      RefusedCase{"Unknown", {"--demo", "--borrar-todo"}, "Opción desconocida: --borrar-todo"},
                      RefusedCase{"UnknownShort", {"-x", "--demo"}, "Opción desconocida: -x"},
                      // one dash makes single letters of it: the message says how long options are written
                      RefusedCase{"LongWithOneDash", {"-demo"}, "se escriben con dos guiones"},
                      RefusedCase{"FlagWithValue", {"--crear-base=si", "--dsn", "ZEL"}, "--crear-base no lleva valor"},
                      RefusedCase{"LogMissing", {"--demo", "--log"}, "Falta el nombre del archivo"},
                      RefusedCase{"LogBlank", {"--demo", "--log="}, "Falta el nombre del archivo"},
                      RefusedCase{"QuitAfterNotNumber", {"--demo", "--quit-after", "pronto"}, "--quit-after"},
                      // after "--" nothing is an option
                      RefusedCase{"WordAfterDoubleDash", {"--demo", "--", "--usuario"}, "posición 3"},
                      RefusedCase{"WordAfterValue", {"--usuario", "3", "--demo", "x"}, "posición 4"},
                      RefusedCase{"LoneDash", {"--demo", "-", "--usuario", "3"}, "posición 2"},
                      RefusedCase{"PasswordOnTheDemo", {"--demo", "--crear-clave", "2"}, "necesita --connect o --dsn"},
                      RefusedCase{"PasswordWithoutDatabase", {"--crear-clave", "2"}, "Indique la base de datos"},
                      RefusedCase{"PasswordWithoutUser", {"--dsn", "ZEL", "--crear-clave"}, "Falta el usuario"},
                      // the next option is not taken for a user name
                      RefusedCase{"PasswordUserIsAnOption", {"--crear-clave", "--dsn", "ZEL"}, "Falta el usuario"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LauncherOptionsPassword, TakesOnlyTheUserNeverAPassword)
{
    // The blanks around the user are dropped, so " jperez " is read as "jperez". The mode stays
    // Mode::Dsn: --crear-clave adds a task to a database choice and is not a mode of its own.
    const LauncherOptions byDsn = LauncherOptions::parse({"--crear-clave", " jperez ", "--dsn", "ZEL"});
    EXPECT_EQ(byDsn.mode, Mode::Dsn) << byDsn.error.toStdString();
    EXPECT_EQ(byDsn.passwordUser, QStringLiteral("jperez"));
    // The inline form must work too, and beside a connection string that is itself full of '='.
    const LauncherOptions byConnect = LauncherOptions::parse({"--connect=" + sqlServer, "--crear-clave=3"});
    EXPECT_EQ(byConnect.mode, Mode::Connect);
    EXPECT_EQ(byConnect.passwordUser, QStringLiteral("3"));
    // a password after the user is an unknown argument, not silently accepted
    const LauncherOptions extra = LauncherOptions::parse({"--crear-clave", "3", "secreta", "--dsn", "ZEL"});
    EXPECT_EQ(extra.mode, Mode::Invalid);
    // The word may be a password, so the message gives its place and not its text. "secreta" is
    // the third argument, hence "posición 3" below.
    EXPECT_FALSE(extra.error.contains(QStringLiteral("secreta"))) << extra.error.toStdString();
    EXPECT_TRUE(extra.error.contains(QStringLiteral("posición 3"))) << extra.error.toStdString();
    // An empty passwordUser is what a caller sees when --crear-clave was not given.
    EXPECT_TRUE(LauncherOptions::parse({"--dsn", "ZEL"}).passwordUser.isEmpty());
}

TEST(LauncherOptionsUsage, IsSpanishAndNamesEveryOption)
{
    const QString u = LauncherOptions::usage();
    // Options to be documented. One that is added to the parser must be added here by hand, or its
    // absence from the help goes unnoticed.
    for (const char *option : {"--demo", "--usuario", "--connect", "--dsn", "--crear-clave", "--crear-base", "--log",
                               "--version", "--help", "--ayuda"})
        EXPECT_TRUE(u.contains(QLatin1String(option))) << option;
    EXPECT_TRUE(u.startsWith(QStringLiteral("Uso: zel")));
    // The parser accepts --quit-after, as the QuitAfter row shows, but the help must not mention
    // it.
    EXPECT_FALSE(u.contains(QLatin1String("--quit-after")));
    // the parser's own English headings do not show
    EXPECT_TRUE(u.contains(QStringLiteral("\nOpciones:\n"))) << u.toStdString();
    EXPECT_FALSE(u.contains(QLatin1String("Usage")));
    EXPECT_FALSE(u.contains(QLatin1String("Options:")));
}

TEST(LauncherOptionsVersion, IsTheProgramAndItsNumber)
{
    // The anchors make the pattern cover the whole text: "zel 2.0.1" passes, while "zel 2.0" or a
    // word after the number fails.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^zel \\d+\\.\\d+\\.\\d+$")).match(LauncherOptions::versionText()).hasMatch())
        << LauncherOptions::versionText().toStdString();
}

// A command line and whether running it needs a screen.
struct DisplayCase
{
    const char *name;
    QStringList args;
    bool needsDisplay;
};

class LauncherOptionsDisplay : public ::testing::TestWithParam<DisplayCase>
{
};

// main() makes a GUI application only when a screen will be shown: without a display one aborts.
TEST_P(LauncherOptionsDisplay, OnlyForAScreen)
{
    // The mode is not checked first, so needsDisplay() must also have an answer for a refused
    // line, and that answer is false.
    EXPECT_EQ(LauncherOptions::parse(GetParam().args).needsDisplay(), GetParam().needsDisplay);
}

// Naming a database is not enough to need a screen: {"--dsn", "ZEL"} does, but with --crear-clave
// or --crear-base added the work is done on the console and the answer turns to false.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherOptionsDisplay,
    ::testing::Values(DisplayCase{"Demo", {"--demo"}, true}, DisplayCase{"Connect", {"--connect", "DSN=ZEL"}, true},
                      DisplayCase{"Dsn", {"--dsn", "ZEL"}, true}, DisplayCase{"Help", {"--demo", "--help"}, false},
                      DisplayCase{"Version", {"--version"}, false}, DisplayCase{"Refused", {"--demo", "--nada"}, false},
                      DisplayCase{"NothingAsked", {}, false},
                      DisplayCase{"SetPassword", {"--dsn", "ZEL", "--crear-clave", "1"}, false},
                      DisplayCase{"CreateDatabase", {"--crear-base", "--dsn", "ZEL"}, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
