/*
 * These tests build small databases in temporary folders and check how the demo database is
 * created, rebuilt and filled. Creation runs an ordered list of named SQL scripts, the generator
 * runs named steps against a new file, and bulk inserts load rows inside such steps. The shared
 * concern is what stays on disk after a failure: no new file, or the old one untouched. Most
 * checks reopen the finished file through its connection string and read rows back, so they look
 * at stored data and not at return values.
 */
#include "demo/demodatabase.h"
#include "demo/generator.h"
#include "db/bulkinsert.h"
#include "db/command.h"
#include "db/connection.h"
#include "db/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The table name is bracketed before it enters the SQL text, because a name cannot be bound as a
// parameter there.
int count(db::Connection &c, const QString &table)
{
    return db::Command::value(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::BulkInsert::bracketed(table)))
        .toInt();
}

TEST(DemoDatabase, ScriptsComeInFileNameOrder)
{
    const auto scripts = DemoDatabase::scripts();
    // An empty list must stop the test here, since first() needs at least one element.
    ASSERT_FALSE(scripts.isEmpty());
    EXPECT_EQ(scripts.first().first, QStringLiteral("10_core.sql"));
    // The comparison is strict, so two scripts with the same name fail as well as two in the wrong
    // order.
    for (qsizetype i = 1; i < scripts.size(); ++i)
        EXPECT_LT(scripts[i - 1].first, scripts[i].first);
}

TEST(DemoDatabase, CreatedOnceFromEveryScriptAndThenLeftAlone)
{
    QTemporaryDir dir;
    // The folder "datos" does not exist in the new temporary directory, so creation has to make it
    // too.
    const QString path = dir.filePath(QStringLiteral("datos/zel-demo.db"));
    ASSERT_TRUE(DemoDatabase::createIfMissing(path));
    ASSERT_TRUE(QFile::exists(path));
    {
        db::Connection c(DemoDatabase::connectionString(path));
        EXPECT_GT(count(c, QStringLiteral("SUCURS")), 0);
        EXPECT_EQ(
            db::Command::value(c, QStringLiteral("SELECT [SucuNom] FROM [SUCURS] WHERE [SucuCod] = 3")).toString(),
            QStringLiteral("Suc. Peñarol"));
        // Emptying the table marks the file. A rebuild would bring the rows back, so the zero
        // count at the end tells an untouched file from a fresh one. The block closes this
        // connection before the second createIfMissing call.
        db::Command::exec(c, QStringLiteral("DELETE FROM [SUCURS]"));
    }
    EXPECT_FALSE(DemoDatabase::createIfMissing(path));
    db::Connection c(DemoDatabase::connectionString(path));
    EXPECT_EQ(count(c, QStringLiteral("SUCURS")), 0); // the existing file was not rebuilt
}

TEST(DemoDatabase, FailingScriptLeavesNoFileBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zel-demo.db"));
    // The first script works and the second fails only at its last statement, because NOHAY was
    // never created. By then tables A and B and one row have been made, so cleaning up has real
    // work to undo.
    const QList<QPair<QString, QString>> scripts = {
        {QStringLiteral("10_a.sql"), QStringLiteral("CREATE TABLE [A] ([X] INTEGER); INSERT INTO [A] VALUES (1);")},
        {QStringLiteral("20_b.sql"),
         QStringLiteral("CREATE TABLE [B] ([X] INTEGER); INSERT INTO [NOHAY] VALUES (1);")}};
    try {
        DemoDatabase::createFromScripts(path, scripts);
        FAIL();
    } catch (const db::Error &e) {
        // The message has to name the script that failed, not just repeat the SQL error.
        EXPECT_TRUE(e.message().contains(QStringLiteral("20_b.sql"))) << e.message().toStdString();
    }
    // Hidden files are listed too, so a leftover working file whose name starts with a dot also
    // fails the test.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(dir.path()).entryList(QDir::Files).join(' ').toStdString();
}

TEST(DemoDatabase, FailingRebuildKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zel-demo.db"));
    DemoDatabase::createFromScripts(
        path, {{QStringLiteral("10.sql"), QStringLiteral("CREATE TABLE [A] ([X]); INSERT INTO [A] VALUES (7);")}});
    // Here the script itself succeeds and the callback, which gets the open connection, raises the
    // error. The new table A would hold no rows, so reading 7 afterwards can only come from the
    // old file.
    EXPECT_THROW(DemoDatabase::createFromScripts(
                     path, {{QStringLiteral("10.sql"), QStringLiteral("CREATE TABLE [A] ([X]);")}},
                     [](db::Connection &c) { db::Command::exec(c, QStringLiteral("INSERT INTO [NOHAY] VALUES (1)")); }),
                 db::Error);
    db::Connection c(DemoDatabase::connectionString(path));
    EXPECT_EQ(db::Command::value(c, QStringLiteral("SELECT [X] FROM [A]")).toInt(), 7);
}

TEST(DemoDatabase, PathsThatTheDriverCannotTakeAreRefused)
{
    QTemporaryDir dir;
    // The refusal comes from connectionString itself, so it happens before any connection is
    // tried.
    for (const QString &name : {QStringLiteral("a;b.db"), QStringLiteral("{x}.db")})
        EXPECT_THROW(DemoDatabase::connectionString(dir.filePath(name)), db::Error) << name.toStdString();
    // blanks and accents are fine
    const QString path = dir.filePath(QStringLiteral("Sucursal Peñarol/zel demo.db"));
    DemoDatabase::createFromScripts(path, {{QStringLiteral("1.sql"), QStringLiteral("CREATE TABLE [T] ([X]);")}});
    EXPECT_TRUE(QFile::exists(path));
    db::Connection c(DemoDatabase::connectionString(path));
    EXPECT_EQ(count(c, QStringLiteral("T")), 0);
}

TEST(DemoDatabase, DefaultPathIsInTheUsersDataFolder)
{
    const QString path = DemoDatabase::defaultPath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/zel-demo.db")));
    EXPECT_TRUE(QDir::isAbsolutePath(path));
}

TEST(Generator, StepsFillTablesInOrderAndAFailureUndoesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grande.db"));
    Generator g;
    QStringList ran;
    // The step makes its own table and must call commit, or its rows would be dropped when the
    // inserter goes out of scope. With users set to 2000 it adds codes 1 to 2000.
    g.addStep(QStringLiteral("usuarios"), [&](db::Connection &c, const GeneratorSizes &sizes) {
        ran << QStringLiteral("usuarios");
        db::Command::exec(c, QStringLiteral("CREATE TABLE [GENUSU] ([Cod] INTEGER, [Nom] VARCHAR(10))"));
        db::BulkInsert insert(c, QStringLiteral("GENUSU"), {QStringLiteral("Cod"), QStringLiteral("Nom")});
        for (int i = 1; i <= sizes.users; ++i)
            insert.add({i, QStringLiteral("Usuario %1").arg(i)});
        insert.commit();
    });
    g.addStep(QStringLiteral("cuenta"), [&](db::Connection &c, const GeneratorSizes &) {
        ran << QStringLiteral("cuenta");
        // The count runs inside the second step, so it shows that rows committed by the first step
        // are already visible to later ones.
        EXPECT_EQ(count(c, QStringLiteral("GENUSU")), 2000);
    });
    GeneratorSizes sizes;
    sizes.users = 2000;
    g.generate(path, sizes);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("usuarios"), QStringLiteral("cuenta")}));
    {
        db::Connection c(DemoDatabase::connectionString(path));
        EXPECT_EQ(count(c, QStringLiteral("GENUSU")), 2000);
    }

    // This step joins the two already in the same generator, so they run again on the new file
    // before it. It then gives two values for one column, and the resulting error has to carry the
    // step name and remove the file with the 2000 rows.
    g.addStep(QStringLiteral("roto"), [](db::Connection &c, const GeneratorSizes &) {
        db::BulkInsert insert(c, QStringLiteral("GENUSU"), {QStringLiteral("Cod")});
        insert.add({1, 2});
    });
    const QString other = dir.filePath(QStringLiteral("otro.db"));
    try {
        g.generate(other, sizes);
        FAIL();
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("roto"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(other));
}

TEST(BulkInsert, NothingIsKeptWithoutCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.db"));
    DemoDatabase::createFromScripts(path,
                                    {{QStringLiteral("1.sql"), QStringLiteral("CREATE TABLE [T]([X] INTEGER);")}});
    db::Connection c(DemoDatabase::connectionString(path));
    {
        // The inner block ends the inserter's life without a commit. The count of 2 shows that the
        // rows were accepted, and the zero after the block that they were not kept.
        db::BulkInsert insert(c, QStringLiteral("T"), {QStringLiteral("X")});
        insert.add({1});
        insert.add({2});
        EXPECT_EQ(insert.rows(), 2);
    }
    EXPECT_EQ(count(c, QStringLiteral("T")), 0);
    // A closing bracket inside a name is doubled, so a]b becomes [a]]b] and the name does not end
    // early.
    EXPECT_EQ(db::BulkInsert::bracketed(QStringLiteral("a]b")), QStringLiteral("[a]]b]"));
}

} // namespace
