// A damaged demo file is found before anything reads it, and rebuilt only when the user says so,
// the old file kept aside; a file that is merely busy is never taken for a damaged one.

#include "app/demofilecheck.h"
#include "app/launcher.h"
#include "demo/demodatabase.h"
#include "framework/panelcontext.h"
#include "services/services.h"
#include "services/session.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/foreignlock.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sqlite3.h>

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE leaves only this helper when it fails: the failure is recorded, but the calling test
// goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A sound demo file, built once and copied for each case.
class DemoFile : public ::testing::Test
{
protected:
    static QTemporaryDir *built;
    static void SetUpTestSuite()
    {
        // Runs once for each suite, and the suite derived from this fixture counts as another one,
        // so each builds its own sound file and deletes it at the end.
        built = new QTemporaryDir;
        DemoDatabase::createIfMissing(soundFile());
    }
    static void TearDownTestSuite()
    {
        delete built;
        built = nullptr;
    }
    // Usable only between SetUpTestSuite and TearDownTestSuite, while the folder exists. Tests
    // copy this file and never damage it directly.
    static QString soundFile() { return built->filePath(QStringLiteral("sano.db")); }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    QStringList errors;
    // Counts the starts of the main program. Zero shows that the launcher stopped before reaching
    // it.
    int runs = 0;

    QString path() const { return dir.filePath(QStringLiteral("zel-demo.db")); }
    // Sorted by name and limited to files, so the whole list can be compared and a leftover
    // journal or backup shows up in it.
    QStringList filesThere() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    // Goes through the real launch with --demo, but on the test's own file and with a lambda in
    // place of the main program. Everything is set before run, which calls the lambda only if the
    // database was accepted.
    int runDemo()
    {
        Launcher launcher(dialogs);
        launcher.setOutput([](const QString &) {}, [&](const QString &t) { errors << t; });
        launcher.setDemoPath(path());
        launcher.setWorkstation(QStringLiteral("PRUEBA01"));
        launcher.setMainProgram([&](PanelContext &ctx) {
            ++runs;
            int UCod = 0, SCod = 0;
            QString UsuaNom, Puesto, Sucu, Tit;
            // puspusu fills the variables it is given. Reading 1 and 1 shows that a session was
            // already open when the main program started.
            ctx.services.session->puspusu(UCod, UsuaNom, Puesto, SCod, Sucu, Tit);
            EXPECT_EQ(UCod, 1);
            EXPECT_EQ(SCod, 1);
            return 0;
        });
        return launcher.run({"--demo"});
    }
};
QTemporaryDir *DemoFile::built = nullptr;

struct DamageCase
{
    const char *name;
    std::function<void(const QString &)> damage; // on a copy of the sound file
    const char *reason;                          // what the question says is wrong
};

void notADatabase(const QString &path)
{
    // 29 bytes repeated 300 times make 8700, so the file is turned down for its content and not
    // for being too short.
    writeFile(path, QByteArray("esto no es una base de datos\n").repeated(300));
}

// SQLite takes a file of zero length for a valid database without tables, so the expected reason
// is missing tables and not a foreign format.
void empty(const QString &path)
{
    writeFile(path, {});
}

// the first page (and with it the list of tables) stays whole; every page after it is overwritten
void pagesOverwritten(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // Above 8192 bytes, more than 4096 are sure to be overwritten. A file of 40960 bytes would
    // keep its first 4096 and lose the other 36864, with its size unchanged.
    ASSERT_GT(size, 8192);
    f.seek(4096);
    f.write(QByteArray(int(size - 4096), char(0xA5)));
}

// The first half stays as it was, header included, so the file still looks like a SQLite database
// and only a check of its pages finds the loss.
void truncatedToHalf(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.resize(f.size() / 2));
}

// The table is dropped through SQLite itself, so the file stays sound and an integrity check alone
// would pass it. Only comparing the list of tables finds this damage.
void tableDropped(const QString &path)
{
    sqlite3 *h = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, "DROP TABLE [CARPTI]", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
}

const DamageCase DamageCases[] = {
    {"NotADatabase", notADatabase, "no es una base de datos SQLite"},
    {"Empty", empty, "le faltan tablas de ZEL"},
    {"PagesOverwritten", pagesOverwritten, "SQLite encontró daños"},
    {"TruncatedToHalf", truncatedToHalf, "SQLite encontró daños"},
    {"TableDropped", tableDropped, "le faltan tablas de ZEL (CARPTI)"},
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second Test base
// beside the one DemoFile already has.
class DamagedDemoFile : public DemoFile, public ::testing::WithParamInterface<std::tuple<DamageCase, bool>>
{
};

TEST_P(DamagedDemoFile, IsOfferedToBeRebuiltKeepingTheOldFile)
{
    const auto &[c, rebuild] = GetParam();
    ASSERT_TRUE(QFile::copy(soundFile(), path()));
    c.damage(path());
    // Taken after the damage and before the run, to show later that the damaged bytes themselves
    // were kept.
    const QByteArray damaged = contentsOf(path());
    // The answer is queued beforehand because the question comes up inside runDemo.
    dialogs.answer(rebuild);

    const int code = runDemo();

    ASSERT_EQ(dialogs.questions().size(), 1);
    EXPECT_TRUE(dialogs.questions().first().contains(QStringLiteral("está dañada")))
        << dialogs.questions().first().toStdString();
    EXPECT_TRUE(dialogs.questions().first().contains(QString::fromUtf8(c.reason)))
        << dialogs.questions().first().toStdString();
    // When the user says no, the file stays byte for byte, nothing is put beside it and the main
    // program does not start.
    if (!rebuild) {
        EXPECT_EQ(code, Launcher::DatabaseFailed);
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(contentsOf(path()), damaged);
        EXPECT_EQ(filesThere(), QStringList{QStringLiteral("zel-demo.db")});
        ASSERT_EQ(dialogs.errors().size(), 1);
        EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("No se cambió nada")));
        return;
    }
    EXPECT_EQ(code, Launcher::Ok) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(QLatin1Char('\n')).toStdString();
    // the old file is kept byte for byte, and the message says where
    const QStringList files = filesThere();
    // Exactly two files: the new database and the old one under its new name, with no journal left
    // over. The kept one is whichever is not called zel-demo.db.
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    const QString kept = dir.filePath(files.first() == QLatin1String("zel-demo.db") ? files.last() : files.first());
    EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(QStringLiteral("zel-demo.respaldo-"))) << kept.toStdString();
    EXPECT_EQ(contentsOf(kept), damaged);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().contains(QDir::toNativeSeparators(kept)));
    // Rows in CARPTI and a passed quick_check show that the file now at the path is a full new
    // database, also in the case where that table had been dropped.
    EXPECT_EQ(rawValue(path(), QStringLiteral("SELECT COUNT(*) FROM [CARPTI]")).toInt() > 0, true);
    EXPECT_EQ(rawValue(path(), QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
}

// Five kinds of damage with both answers give ten tests, with names such as Empty_Kept for "no"
// and Empty_Rebuilt for "yes".
INSTANTIATE_TEST_SUITE_P(Cases, DamagedDemoFile,
                         ::testing::Combine(::testing::ValuesIn(DamageCases), ::testing::Bool()), [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Rebuilt" : "_Kept");
                         });

TEST_F(DemoFile, SoundFileIsUsedWithoutAQuestion)
{
    ASSERT_TRUE(QFile::copy(soundFile(), path()));
    EXPECT_EQ(runDemo(), Launcher::Ok);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialogs.entries().isEmpty());
    EXPECT_EQ(filesThere(), QStringList{QStringLiteral("zel-demo.db")});
}

// Another program writing the file keeps SQLite from reading it: that is no damage, and the file
// stays where it is.
TEST_F(DemoFile, BusyFileIsNotTakenForADamagedOne)
{
    ASSERT_TRUE(QFile::copy(soundFile(), path()));
    const QByteArray before = contentsOf(path());
    ForeignLock lock(path());
    // Without a lock really held, the launch would succeed as with any sound file and the test
    // would prove nothing.
    ASSERT_TRUE(lock.locked());
    EXPECT_EQ(runDemo(), Launcher::DatabaseFailed);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(dialogs.questions().isEmpty());
    EXPECT_EQ(dialogs.errors().size(), 1);
    lock.release();
    EXPECT_EQ(contentsOf(path()), before);
    // Looks only for the name of a kept copy, so another file beside the database would not fail
    // the test.
    for (const QString &file : filesThere())
        EXPECT_FALSE(file.contains(QStringLiteral("respaldo"))) << file.toStdString();
}

// A journal left beside the next file at that path would be rolled into it.
TEST(DemoFileKeepAside, MovesTheJournalsWithTheFileUnderANameOfItsOwn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zel-demo.db"));
    QStringList kept;
    // Two rounds at the same path, one right after the other, make the second backup find the
    // first already there. It must get another name and not overwrite it.
    for (int round = 0; round < 2; ++round) {
        writeFile(path, "base " + QByteArray::number(round));
        writeFile(path + QStringLiteral("-journal"), "diario " + QByteArray::number(round));
        if (round == 0)
            writeFile(path + QStringLiteral("-wal"), "wal");
        // Returns the new path of the database. Its side files are found by adding the same
        // suffixes to that path, which is how SQLite pairs them.
        kept << demofilecheck::keepAside(path);
        EXPECT_EQ(contentsOf(kept.last()), "base " + QByteArray::number(round));
        EXPECT_EQ(contentsOf(kept.last() + QStringLiteral("-journal")), "diario " + QByteArray::number(round));
        // The empty suffix stands for the database itself. The "-wal" file is written only in the
        // first round and "-shm" in neither, so a side file that does not exist must not stop the
        // move.
        for (const char *side : {"", "-journal", "-wal", "-shm"})
            EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(side))) << side;
    }
    EXPECT_NE(kept.first(), kept.last());
    // Read after the second round, so it also shows that the first backup was not disturbed by the
    // second.
    EXPECT_EQ(contentsOf(kept.first() + QStringLiteral("-wal")), "wal");
    EXPECT_TRUE(kept.last().endsWith(QStringLiteral(".db"))) << kept.last().toStdString();
}

} // namespace
