// A SQLite file that cannot take a write: read-only, or deleted while ZEL holds it open. The write
// fails with a message that says so, nothing of it is kept, and the connection still reads.
#include "db/command.h"
#include "db/error.h"
#include "db/transaction.h"
#include "tests/support/db/testdatabase.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char *Schema = R"(
CREATE TABLE [FAVORI] ([UsuaCod] SMALLINT NOT NULL, [MenuCod] SMALLINT NOT NULL, PRIMARY KEY ([UsuaCod], [MenuCod]));
INSERT INTO [FAVORI] VALUES (1, 1);
)";

int countOn(db::Connection &c)
{
    return db::Command::value(c, QStringLiteral("SELECT COUNT(*) FROM [FAVORI]")).toInt();
}

// What the faulty write did, as text, so that it can also come back from a child process.
QString tryTwoRowWrite(db::Connection &c)
{
    try {
        db::Transaction t(c);
        db::Command insert(c, QStringLiteral("INSERT INTO [FAVORI] VALUES (?, ?)"));
        insert.execute({1, 2});
        insert.execute({1, 3});
        t.commit();
        return QStringLiteral("escrito");
    } catch (const db::Error &e) {
        return e.message();
    }
}

const QString Hint = QStringLiteral("La base de datos no admite cambios");

// Root writes a 0444 file anyway; the check then runs in a child that gives up root.
QString asUnprivileged(const std::function<QString()> &work)
{
    if (geteuid() != 0)
        return work();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QStringLiteral("sin tubería");
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // the driver list a test run may point at lives in a folder only root reads
        unsetenv("ODBCSYSINI");
        unsetenv("ODBCINSTINI");
        const passwd *nobody = getpwnam("nobody");
        if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            _exit(3);
        const QByteArray out = work().toUtf8();
        const ssize_t written = write(pipeEnds[1], out.constData(), size_t(out.size()));
        _exit(written == out.size() ? 0 : 4);
    }
    close(pipeEnds[1]);
    QByteArray in;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        in.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("el proceso hijo terminó con %1").arg(status);
    return QString::fromUtf8(in);
}

TEST(FileFaults, AReadOnlyFileRefusesTheWriteAndKeepsReading)
{
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << "un archivo de solo lectura es cosa de SQLite";
    TestDatabase fx(Schema);
    const QString path = fx.path();
    const QString folder = QFileInfo(path).absolutePath();
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0444), 0);
    struct Writable
    {
        QByteArray file;
        ~Writable() { chmod(file.constData(), 0644); }
    } restore{QFile::encodeName(path)};

    const QString outcome = asUnprivileged([&] {
        auto c = fx.openConnection();
        const int before = countOn(*c);
        const QString write = tryTwoRowWrite(*c);
        return QStringLiteral("%1|%2|%3").arg(before).arg(countOn(*c)).arg(write);
    });
    const QStringList parts = outcome.split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 3) << outcome.toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("1"));
    EXPECT_EQ(parts[1], QStringLiteral("1")) << "the connection no longer reads, or kept half the write";
    EXPECT_TRUE(parts[2].startsWith(Hint)) << parts[2].toStdString();
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [FAVORI]")), QStringLiteral("1"));
}

TEST(FileFaults, AFileDeletedWhileOpenRefusesTheWriteAndCreatesNothing)
{
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << "un archivo borrado mientras está abierto es cosa de SQLite";
    TestDatabase fx(Schema);
    db::Connection &c = fx.connection();
    ASSERT_EQ(countOn(c), 1);
    ASSERT_TRUE(QFile::remove(fx.path()));

    const QString write = tryTwoRowWrite(c);
    EXPECT_TRUE(write.startsWith(Hint)) << write.toStdString();
    EXPECT_EQ(countOn(c), 1) << "the open file no longer reads, or kept half the write";
    EXPECT_FALSE(QFile::exists(fx.path())) << "a new empty file took the place of the deleted one";
}

} // namespace
