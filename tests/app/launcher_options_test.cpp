#include "app/launcheroptions.h"

#include <gtest/gtest.h>

namespace {

using Mode = LauncherOptions::Mode;

struct OptionsCase
{
    const char *name;
    QStringList args;
    Mode mode;
    QString connection;
    int userCode;
    int quitAfterMs;
};

class LauncherOptionsAccepted : public ::testing::TestWithParam<OptionsCase>
{
};

TEST_P(LauncherOptionsAccepted, ReadsModeConnectionAndUser)
{
    const OptionsCase &c = GetParam();
    const LauncherOptions o = LauncherOptions::parse(c.args);
    EXPECT_EQ(o.mode, c.mode) << o.error.toStdString();
    EXPECT_EQ(o.connection, c.connection);
    EXPECT_EQ(o.userCode, c.userCode);
    EXPECT_EQ(o.quitAfterMs, c.quitAfterMs);
    EXPECT_TRUE(o.error.isEmpty());
}

const QString sqlServer = QStringLiteral("Driver={ODBC Driver 18 for SQL Server};Server=db;Database=zel;UID=u;PWD=a=b");

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherOptionsAccepted,
    ::testing::Values(
        OptionsCase{"DemoAloneIsTheSupervisor", {"--demo"}, Mode::Demo, {}, 1, -1},
        OptionsCase{"DemoWithUser", {"--demo", "--usuario", "7"}, Mode::Demo, {}, 7, -1},
        OptionsCase{"UserBeforeDemoInlineValue", {"--usuario=12", "--demo"}, Mode::Demo, {}, 12, -1},
        OptionsCase{"QuitAfter", {"--demo", "--quit-after", "300"}, Mode::Demo, {}, 1, 300},
        // the value after the first '=' is kept whole: connection strings are full of '='
        OptionsCase{"ConnectInline", {"--connect=" + sqlServer}, Mode::Connect, sqlServer, 1, -1},
        OptionsCase{"ConnectSeparate", {"--connect", sqlServer}, Mode::Connect, sqlServer, 1, -1},
        OptionsCase{"Dsn", {"--dsn", " ZELPROD "}, Mode::Dsn, "ZELPROD", 1, -1},
        OptionsCase{"HelpWinsOverEverything", {"--demo", "--help"}, Mode::Help, {}, 1, -1},
        OptionsCase{"ShortHelp", {"-h"}, Mode::Help, {}, 1, -1}),
    [](const auto &info) { return std::string(info.param.name); });

struct RefusedCase
{
    const char *name;
    QStringList args;
    const char *messagePart;
};

class LauncherOptionsRefused : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(LauncherOptionsRefused, IsInvalidWithSpanishReason)
{
    const RefusedCase &c = GetParam();
    const LauncherOptions o = LauncherOptions::parse(c.args);
    EXPECT_EQ(o.mode, Mode::Invalid);
    EXPECT_TRUE(o.error.contains(QString::fromUtf8(c.messagePart))) << o.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherOptionsRefused,
    ::testing::Values(
        RefusedCase{"Nothing", {}, "Indique la base de datos"},
        // a user code never stands in for a password outside the demo
        RefusedCase{"UserCodeWithConnect", {"--connect", "Driver=SQLite3;Database=x.db", "--usuario", "1"}, "solo se admite con --demo"},
        RefusedCase{"UserCodeWithDsn", {"--usuario", "1", "--dsn", "ZEL"}, "solo se admite con --demo"},
        RefusedCase{"UserCodeAlone", {"--usuario", "1"}, "Indique la base de datos"},
        RefusedCase{"TwoSources", {"--demo", "--dsn", "ZEL"}, "solo una"},
        RefusedCase{"UserNotNumber", {"--demo", "--usuario", "uno"}, "Código de usuario inválido"},
        RefusedCase{"UserZero", {"--demo", "--usuario", "0"}, "Código de usuario inválido"},
        RefusedCase{"UserTooBig", {"--demo", "--usuario", "1000"}, "Código de usuario inválido"},
        RefusedCase{"UserMissingValue", {"--demo", "--usuario"}, "Falta el código"},
        RefusedCase{"ConnectEmpty", {"--connect", "  "}, "Falta la cadena"},
        RefusedCase{"DsnMissing", {"--dsn"}, "Falta el nombre"},
        RefusedCase{"Unknown", {"--demo", "--borrar-todo"}, "Opción desconocida: --borrar-todo"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LauncherOptionsUsage, IsSpanishAndNamesEveryOption)
{
    const QString u = LauncherOptions::usage();
    for (const char *option : {"--demo", "--usuario", "--connect", "--dsn", "--help"})
        EXPECT_TRUE(u.contains(QLatin1String(option))) << option;
    EXPECT_TRUE(u.startsWith(QStringLiteral("Uso: zel")));
    EXPECT_FALSE(u.contains(QLatin1String("--quit-after")));
}

} // namespace
