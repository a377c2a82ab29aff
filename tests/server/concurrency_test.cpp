// Several clients working on one database at the same moment, as the branches of a company do on
// their central server: each client has its own connection and thread (or process).

#include "db/bulkinsert.h"
#include "db/command.h"
#include "db/error.h"
#include "db/reader.h"
#include "db/transaction.h"
#include "menu/wvzelstatements.h"
#include "programs/menu/rightsprocedures.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// The right the supervisors fight over: option 1 of menu 7 for user 2, not held in the demo.
constexpr int Menu = 7, Option = 1, User = 2;

// Run as the child of KilledClient: write rows in one transaction, say so half way, and wait to be
// killed. Set before main() runs, so the child never reaches the tests.
const char *const ChildVariable = "ZEL_SERVER_TEST_CHILD";
[[maybe_unused]] const bool ChildRole = [] {
    const QByteArray cs = qgetenv(ChildVariable);
    if (cs.isEmpty())
        return false;
    try {
        db::Connection conn(QString::fromUtf8(cs));
        db::BulkInsert insert(conn, QStringLiteral("LOTE"), {QStringLiteral("Nro"), QStringLiteral("Texto")});
        for (int i = 1; i <= 400; ++i) {
            insert.add({i, QStringLiteral("fila %1").arg(i)});
            if (i == 200) {
                std::puts("mitad");
                std::fflush(stdout);
                std::this_thread::sleep_for(std::chrono::seconds(60));
            }
        }
        insert.commit();
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    std::_Exit(3);
}();

class Clients : public ::testing::TestWithParam<int>
{
protected:
    QString rightRows() const
    {
        return fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [RIGHTS] WHERE [UsuaCod] = %1 AND [MenuCod] = %2 AND "
                                          "[MenuOpt] = %3")
                               .arg(User)
                               .arg(Menu)
                               .arg(Option));
    }

    TestDatabase fx{coreAndMenuScripts()};
};

// Supervisors at several workstations grant and withdraw the same right at the same moment, round
// after round. The right is held once or not at all, never twice; the last round (half grant, half
// withdraw, all at once) ends in one of the two states; every call that could not be done says so.
TEST_P(Clients, SupervisorsGrantingAndWithdrawingTheSameRightNeverDoubleIt)
{
    const int clients = GetParam();
    constexpr int Rounds = 15;
    std::barrier start(clients);
    std::vector<QStringList> errors(static_cast<size_t>(clients));
    std::atomic<int> doubled{0};
    auto client = [&](int who) {
        auto conn = fx.openConnection();
        ScriptedDialogs dialogs;
        RightsProcedures rights(*conn, dialogs, 1);
        for (int round = 0; round <= Rounds; ++round) {
            start.arrive_and_wait();
            int menu = Menu, opt = Option, user = User;
            if ((who + round) % 2 == 0)
                rights.pnwright(menu, opt, user);
            else
                rights.pdlright(menu, opt, user);
            const int rows = db::Command::value(*conn,
                                                QStringLiteral("SELECT COUNT(*) FROM [RIGHTS] WHERE [UsuaCod] = ? AND "
                                                               "[MenuCod] = ? AND [MenuOpt] = ?"),
                                                {User, Menu, Option})
                                 .toInt();
            if (rows > 1)
                ++doubled;
        }
        errors[size_t(who)] = dialogs.errors();
    };
    std::vector<std::thread> threads;
    for (int who = 0; who < clients; ++who)
        threads.emplace_back(client, who);
    for (auto &t : threads)
        t.join();

    EXPECT_EQ(doubled.load(), 0);
    const QString rows = rightRows();
    EXPECT_TRUE(rows == QLatin1String("0") || rows == QLatin1String("1")) << rows.toStdString();
    int failed = 0;
    for (const QStringList &list : errors)
        for (const QString &e : list) {
            ++failed;
            // a grant that meets the same grant from another workstation has what it asked for
            EXPECT_TRUE(e.startsWith(QStringLiteral("No se pudo quitar el permiso"))) << e.toStdString();
        }
    // SQLite takes the write lock up front, so every call waits its turn and none fails.
    if (!TestDatabase::onPostgreSql())
        EXPECT_EQ(failed, 0) << errors[0].value(0).toStdString();
    else
        std::printf("  %d de %d llamadas informaron un conflicto\n", failed, clients * (Rounds + 1));
    // the table is sound and usable by the next supervisor
    ScriptedDialogs dialogs;
    RightsProcedures rights(fx.connection(), dialogs, 1);
    int menu = Menu, opt = Option, user = User;
    rights.pnwright(menu, opt, user);
    EXPECT_EQ(rightRows(), QStringLiteral("1"));
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().value(0).toStdString();
}

// While readers expand a menu through the main menu's own read, another client adds and removes
// options of that menu and the reader's rights to them. Every read is whole and coherent: rows of
// that menu only, no option twice, no error box.
TEST_P(Clients, ReadersExpandingAMenuWhileAnotherClientChangesIt)
{
    const int readers = GetParam() - 1;
    constexpr int Reads = 40;
    const int base = fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [RIGHTS] WHERE [UsuaCod] = 1 AND [MenuCod] = %1")
                                     .arg(Menu))
                         .toInt();
    std::atomic<bool> done{false};
    std::atomic<int> writes{0};
    std::atomic<int> tries{0};
    QStringList writerErrors;
    std::thread writer([&] {
        auto conn = fx.openConnection();
        for (int i = 0; !done; ++i) {
            const int opt = 50 + i % 20;
            try {
                db::Transaction t(*conn);
                if (i % 40 < 20) {
                    db::Command::exec(*conn,
                                      QStringLiteral("INSERT INTO [OPCION] ([MenuCod], [MenuOpt], [MenuOptPrg], "
                                                     "[MenuOptNom]) VALUES (?, ?, 'PRG', 'Nueva')"),
                                      {Menu, opt});
                    db::Command::exec(*conn, QStringLiteral("INSERT INTO [RIGHTS] VALUES (1, ?, ?, 0)"), {Menu, opt});
                } else {
                    db::Command::exec(*conn, QStringLiteral("DELETE FROM [RIGHTS] WHERE [UsuaCod] = 1 AND [MenuCod] = ? "
                                                            "AND [MenuOpt] = ?"),
                                      {Menu, opt});
                    db::Command::exec(*conn, QStringLiteral("DELETE FROM [OPCION] WHERE [MenuCod] = ? AND [MenuOpt] = ?"),
                                      {Menu, opt});
                }
                t.commit();
                ++writes;
            } catch (const db::Error &e) {
                writerErrors << e.message();
            }
            ++tries;
        }
    });
    std::vector<QStringList> errors(static_cast<size_t>(readers));
    std::vector<QStringList> problems(static_cast<size_t>(readers));
    auto reader = [&](int who) {
        auto conn = fx.openConnection();
        conn->setErrorSink([&, who](const QString &m) { errors[size_t(who)] << m; });
        // a loaded machine may start the writer late: reading before it has written proves nothing
        while (tries == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        db::StatementHandle h;
        for (int i = 0; i < Reads; ++i) {
            QSet<int> seen;
            db::read(*conn, h, wvzelsql::userOptions(), {Menu, 1}, [&](const db::Row &row) {
                const int opt = row.integer(wvzelsql::OpMenuOpt);
                if (row.integer(wvzelsql::OpMenuCod) != Menu || row.integer(wvzelsql::OpUsuaCod) != 1)
                    problems[size_t(who)] << QStringLiteral("fila de otro menú o usuario");
                if (seen.contains(opt))
                    problems[size_t(who)] << QStringLiteral("opción %1 dos veces").arg(opt);
                seen.insert(opt);
            });
            if (seen.size() < base || seen.size() > base + 20)
                problems[size_t(who)] << QStringLiteral("%1 opciones").arg(seen.size());
            conn->beginUserAction();
        }
    };
    std::vector<std::thread> threads;
    for (int who = 0; who < readers; ++who)
        threads.emplace_back(reader, who);
    for (auto &t : threads)
        t.join();
    done = true;
    writer.join();
    for (int who = 0; who < readers; ++who) {
        EXPECT_TRUE(errors[size_t(who)].isEmpty()) << errors[size_t(who)].first().toStdString();
        EXPECT_TRUE(problems[size_t(who)].isEmpty()) << problems[size_t(who)].join(", ").toStdString();
    }
    EXPECT_TRUE(writerErrors.isEmpty()) << writerErrors.value(0).toStdString();
    EXPECT_GT(writes.load(), 0);
}

// Clients of one process connect and disconnect at the same moment: the driver manager loads and
// unloads the driver on each, which it does not do safely from several threads at once.
TEST(Connections, OpenedAndClosedFromManyThreadsAtOnce)
{
    TestDatabase fx(QStringLiteral("CREATE TABLE [UNO] ([N] INTEGER);"));
    constexpr int Threads = 12, Rounds = 25;
    std::barrier start(Threads);
    std::vector<QStringList> errors(Threads);
    auto client = [&](int who) {
        for (int round = 0; round < Rounds; ++round) {
            start.arrive_and_wait();
            try {
                auto conn = fx.openConnection();
                db::Command::value(*conn, QStringLiteral("SELECT COUNT(*) FROM [UNO]"));
            } catch (const db::Error &e) {
                errors[size_t(who)] << e.message();
            }
        }
    };
    std::vector<std::thread> threads;
    for (int who = 0; who < Threads; ++who)
        threads.emplace_back(client, who);
    for (auto &t : threads)
        t.join();
    for (const QStringList &list : errors)
        EXPECT_TRUE(list.isEmpty()) << list.size() << " x " << list.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Concurrency, Clients, ::testing::Values(2, 10),
                         [](const auto &info) { return std::to_string(info.param) + "clientes"; });

// A real deadlock: another client holds row 2 and then wants row 1, which the screen's locking read
// took on its way to row 2. The server gives up the screen's read (its deadlock check runs first);
// the layer runs it again once the other client is through, and the screen gets every row.
TEST(Deadlock, ProvokedOnPurposeAndRetriedByTheLayer)
{
    if (!TestDatabase::onPostgreSql())
        GTEST_SKIP() << "un bloqueo mutuo con filas bloqueadas necesita el servidor";
    TestDatabase fx(R"(
CREATE TABLE [CUENTA] ([Nro] INTEGER PRIMARY KEY, [Saldo] INTEGER);
INSERT INTO [CUENTA] VALUES (1, 100), (2, 200);
)");
    auto screen = fx.openConnection();
    screen->setRetryPolicy(20, 50);
    QStringList errors;
    screen->setErrorSink([&](const QString &m) { errors << m; });
    const db::StatementDef locking{.id = QStringLiteral("TEST.locking"),
                                   .module = QStringLiteral("WTEST"),
                                   .mode = db::ReadMode::AllRows,
                                   .rowsPerFetch = 5,
                                   .sql = QStringLiteral("SELECT [Nro], [Saldo] FROM [CUENTA] ORDER BY [Nro] FOR UPDATE"),
                                   .params = {},
                                   .columns = {db::ColumnDef::longInt(), db::ColumnDef::longInt()}};

    auto other = fx.openConnection();
    QString otherError;
    std::atomic<bool> holding{false};
    std::thread client([&] {
        try {
            // this client waits long before it checks for a deadlock, so the screen's read is the victim
            db::Command::exec(*other, QStringLiteral("SET deadlock_timeout = '20s'"));
            db::Transaction t(*other);
            db::Command::exec(*other, QStringLiteral("UPDATE [CUENTA] SET [Saldo] = [Saldo] + 1 WHERE [Nro] = 2"));
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the screen now waits for row 2
            db::Command::exec(*other, QStringLiteral("UPDATE [CUENTA] SET [Saldo] = [Saldo] + 1 WHERE [Nro] = 1"));
            t.commit();
        } catch (const db::Error &e) {
            otherError = e.message();
        }
    });
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    db::StatementHandle h;
    QList<int> balances;
    db::read(*screen, h, locking, {}, [&](const db::Row &r) { balances << r.integer(2); });
    client.join();
    EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0).toStdString();
    EXPECT_GE(screen->repeatedCalls(), 1);
    EXPECT_EQ(balances, (QList<int>{101, 201})); // read again after the other client committed
}

// A client killed (kill -9) in the middle of a multi-row write leaves nothing of it behind, and the
// next client writes normally.
TEST(KilledClient, InTheMiddleOfAMultiRowWriteLeavesNothingHalfWritten)
{
    TestDatabase fx(R"(CREATE TABLE [LOTE] ([Nro] INTEGER PRIMARY KEY, [Texto] VARCHAR(20));)");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildVariable), fx.connectionString());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("mitad") && child.state() == QProcess::Running && child.waitForReadyRead(20000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("mitad")) << child.readAllStandardError().toStdString();
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [LOTE]")), QStringLiteral("0")); // not committed yet
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    auto next = fx.openConnection();
    EXPECT_EQ(db::Command::value(*next, QStringLiteral("SELECT COUNT(*) FROM [LOTE]")).toInt(), 0);
    db::BulkInsert insert(*next, QStringLiteral("LOTE"), {QStringLiteral("Nro"), QStringLiteral("Texto")});
    for (int i = 1; i <= 3; ++i)
        insert.add({i, QStringLiteral("otra %1").arg(i)});
    insert.commit();
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [LOTE]")), QStringLiteral("3"));
}

} // namespace
