// The real binary where there is no display at all (no DISPLAY, no WAYLAND_DISPLAY, no
// QT_QPA_PLATFORM): whatever does not show a screen answers on the terminal and ends with its code,
// instead of Qt aborting for want of a display.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct HeadlessCase
{
    const char *name;
    QStringList args; // "@" stands for a file in the run's own folder that does not exist
    int exitCode;
    const char *out; // begins standard output, or nullptr when it stays empty
    const char *err; // found in standard error, or nullptr when it stays empty
};

class ZelWithoutDisplay : public ::testing::TestWithParam<HeadlessCase>
{
};

TEST_P(ZelWithoutDisplay, AnswersOnTheTerminal)
{
    const HeadlessCase &c = GetParam();
    // built next to this test program (build/<folder>/app/zel)
    const QString zel = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../../app/zel"));
    ASSERT_TRUE(QFileInfo(zel).isExecutable()) << "build the zel target first";
    QTemporaryDir home;
    const QString missing = home.filePath(QStringLiteral("nada.db"));
    QStringList args;
    for (const QString &arg : c.args)
        args << QString(arg).replace(QLatin1Char('@'), missing);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(zel, args);
    ASSERT_TRUE(p.waitForStarted(10000));
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.exitCode);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (c.out)
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.out))) << out.toStdString();
    else
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    if (c.err)
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << err.toStdString();
    else
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    // nothing was made: no demo file, no database at the mistyped path
    EXPECT_TRUE(QDir(home.path()).isEmpty())
        << QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZelWithoutDisplay,
    ::testing::Values(HeadlessCase{"Help", {"--help"}, 0, "Uso: zel OPCIÓN\n", nullptr},
                      HeadlessCase{"ShortHelpAfterADatabase", {"--demo", "-h"}, 0, "Uso: zel OPCIÓN\n", nullptr},
                      HeadlessCase{"Version", {"--version"}, 0, "zel ", nullptr},
                      HeadlessCase{"UnknownOption",
                                   {"--demo", "--pantalla-completa"},
                                   2,
                                   nullptr,
                                   "Opción desconocida: --pantalla-completa\nUse --help para ver las opciones."},
                      HeadlessCase{"NoDatabase", {}, 2, nullptr, "Indique la base de datos"},
                      HeadlessCase{"PasswordForAMissingSqliteFile",
                                   {"--crear-clave", "1", "--connect", "Driver=SQLite3;Database=@"},
                                   1,
                                   nullptr,
                                   "No existe el archivo de base de datos"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
