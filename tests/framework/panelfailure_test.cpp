// A failure inside anything a screen runs stays in the event that met it: one error box, the event
// state and held input back as they were, the screen answering the next key.

#include "components/array.h"
#include "db/command.h"
#include "db/error.h"
#include "db/reader.h"
#include "framework/hiddengrid.h"
#include "tests/support/screen/foreignlock.h"
#include "tests/framework/testpanel.h"
#include "tests/support/screen/eventwait.h"

#include <QLabel>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {

// What a failure is provoked with, each the real thing: a read on a file another program holds
// locked, a component used out of its bounds, and anything else a program may throw.
enum class Failure { LockedDatabase, ArrayOutOfRange, Other };

class PanelFailureTest : public ::testing::Test
{
protected:
    TestPanel *open()
    {
        auto *p = new TestPanel(w.context);
        panels.push_back(p);
        p->show();
        p->activateWindow();
        EXPECT_TRUE(waitUntil([p] { return !p->firstActivation() || p->released(); }));
        return p;
    }

    void TearDown() override
    {
        for (auto &p : panels)
            if (p) {
                p->closePanel();
                delete p.data();
            }
        processFor(1);
    }

    // Throws the failure, keeping the message it carries for the test to expect.
    void fail(Failure kind)
    {
        switch (kind) {
        case Failure::LockedDatabase: {
            // a connection whose driver does not wait, so the lock is met at once
            db::Connection reader(QStringLiteral("Driver=SQLite3;Database=%1;Timeout=1;").arg(dbPath()));
            reader.setRetryPolicy(1, 1);
            ForeignLock lock(dbPath());
            EXPECT_TRUE(lock.locked());
            try {
                db::Command::value(reader, QStringLiteral("SELECT COUNT(*) FROM [T]"));
            } catch (const db::Error &e) {
                lastMessage = e.message().trimmed();
                throw;
            }
            ADD_FAILURE() << "the locked file was read";
            return;
        }
        case Failure::ArrayOutOfRange: {
            const array table(2, 2);
            try {
                table.get(5, 1);
            } catch (const ArrayError &e) {
                lastMessage = e.message().trimmed();
                throw;
            }
            ADD_FAILURE() << "the array read past its end";
            return;
        }
        case Failure::Other: lastMessage = QStringLiteral("sin memoria"); throw std::runtime_error("sin memoria");
        }
    }

    QString dbPath() const { return w.dir.filePath(QStringLiteral("fw.db")); }

    FrameworkWorld w;
    std::vector<QPointer<TestPanel>> panels;
    QString lastMessage;
};

struct EntryCase
{
    const char *label;
    const char *event; // the event whose body fails
    Failure failure;
    bool insideProgram;             // the body fails inside a program it calls
    void (*reach)(TestPanel &p);    // how the user reaches the event
};

class FailingEntry : public PanelFailureTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(FailingEntry, IsReportedOnceAndTheScreenAnswersTheNextKey)
{
    const EntryCase &c = GetParam();
    w.dialogs.clear();
    // the table the locked read asks for
    db::Command::exec(*w.db, QStringLiteral("CREATE TABLE [T] ([A] INTEGER)"));
    TestPanel *p = open();
    const QString event = QString::fromUtf8(c.event);
    p->hooks[event] = [this, p, &c] {
        // a load holds the user's input back while it reads
        p->holdInput(true);
        if (c.insideProgram)
            p->callProgram([this, &c] { fail(c.failure); });
        else
            fail(c.failure);
        p->holdInput(false);
    };

    c.reach(*p);

    ASSERT_FALSE(lastMessage.isEmpty());
    EXPECT_EQ(w.dialogs.errors(), QStringList{Panel::failureText(event, lastMessage)});
    EXPECT_TRUE(p->currentEvent().isEmpty());
    EXPECT_FALSE(p->inEvent());
    EXPECT_FALSE(p->inputHeld());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor of the load went with it";
    EXPECT_FALSE(p->onButton());
    EXPECT_FALSE(p->released());

    // The next key works: typing reaches the field, and F8 runs its event.
    p->hooks.clear();
    const int before = p->count(QStringLiteral("Modificar Menú"));
    p->field->setFocus();
    QTest::keyClicks(p->field, QStringLiteral("ok"));
    EXPECT_EQ(p->field->text(), QStringLiteral("ok"));
    QTest::keyClick(p->field, Qt::Key_F8);
    EXPECT_EQ(p->count(QStringLiteral("Modificar Menú")), before + 1);
    EXPECT_EQ(w.dialogs.errors().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FailingEntry,
    ::testing::Values(
        EntryCase{"FunctionKey", "Modificar Menú", Failure::LockedDatabase, false,
                  [](TestPanel &p) { QTest::keyClick(p.field, Qt::Key_F8); }},
        EntryCase{"FunctionKeyRefresh", "Refresh", Failure::ArrayOutOfRange, false,
                  [](TestPanel &p) { QTest::keyClick(p.field, Qt::Key_F5); }},
        EntryCase{"OwnMenuCommand", "DobleClick", Failure::Other, false,
                  [](TestPanel &p) { p.dispatchCommand(QStringLiteral("dobleclick")); }},
        EntryCase{"StandardRefreshCommand", "Refresh", Failure::LockedDatabase, false,
                  [](TestPanel &p) { p.dispatchCommand(QStringLiteral("Refresh")); }},
        EntryCase{"EnterOnTheGrid", "Enter", Failure::ArrayOutOfRange, false,
                  [](TestPanel &p) {
                      p.grid()->setFocus();
                      QTest::keyClick(p.grid(), Qt::Key_Return);
                  }},
        EntryCase{"ProgramCalledByAKey", "DobleClick", Failure::LockedDatabase, true,
                  [](TestPanel &p) { QTest::keyClick(p.field, Qt::Key_F12); }},
        EntryCase{"ProgramCalledByACommand", "Modificar Menú", Failure::Other, true,
                  [](TestPanel &p) { p.dispatchCommand(QStringLiteral("Modificar Menú")); }}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(PanelFailureTest, TheSameFailureIsShownOnceUntilTheUserDoesSomethingNew)
{
    TestPanel *p = open();
    p->hooks[QStringLiteral("DobleClick")] = [this] { fail(Failure::ArrayOutOfRange); };
    // a timer or a reload running the event again does not bring the box back
    p->runEvent(QStringLiteral("DobleClick"));
    p->runEvent(QStringLiteral("DobleClick"));
    EXPECT_EQ(w.dialogs.errors().size(), 1);
    // a key press is something new
    QTest::keyClick(p->field, Qt::Key_F12);
    EXPECT_EQ(w.dialogs.errors().size(), 2);
    EXPECT_EQ(p->count(QStringLiteral("DobleClick")), 3);
}

TEST_F(PanelFailureTest, AFailedExitStillClosesTheWindow)
{
    TestPanel *p = open();
    p->hooks[QStringLiteral("Exit")] = [this] { fail(Failure::Other); };
    QTest::keyClick(p->field, Qt::Key_Escape);
    EXPECT_TRUE(p->released());
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(w.dialogs.errors(), QStringList{Panel::failureText(QStringLiteral("Exit"), lastMessage)});
}

// A menu-bar loader that fails as the program behind it would.
class FailingMenuBars : public FakeMenuBarLoaders
{
public:
    void bzel(int mode, MenuBarBuilder &window) override
    {
        FakeMenuBarLoaders::bzel(mode, window);
        throw std::runtime_error("no se pudo leer la barra de menú");
    }
};

TEST_F(PanelFailureTest, AFailingMenuBarLoaderLeavesTheScreenWorking)
{
    FailingMenuBars bars;
    w.services.menuBars = &bars;
    TestPanel *p = open();
    EXPECT_FALSE(p->firstActivation());
    EXPECT_EQ(p->log, (QStringList{QStringLiteral("Start"), QStringLiteral("Refresh")}));
    // loaded at the first activation and again 50 ms later: the same failure, one box
    ASSERT_TRUE(waitUntil([&] { return bars.count(QStringLiteral("bzel")) == 2; }));
    EXPECT_EQ(w.dialogs.errors().size(), 1);
    EXPECT_TRUE(w.dialogs.errors().value(0).contains(QStringLiteral("no se pudo leer la barra de menú")));
    QTest::keyClick(p->field, Qt::Key_F8);
    EXPECT_EQ(p->count(QStringLiteral("Modificar Menú")), 1);
}

// A screen on a connection whose driver does not wait by itself, so that every busy answer reaches
// the layer and its repeats; its "DobleClick" reads a table through the statement layer.
class BusyDatabaseTest : public PanelFailureTest
{
protected:
    void SetUp() override
    {
        db::Command::exec(*w.db, QStringLiteral("CREATE TABLE [T] ([A] INTEGER); INSERT INTO [T] VALUES (1);"));
        busy = std::make_unique<db::Connection>(
            QStringLiteral("Driver=SQLite3;Database=%1;Timeout=1;").arg(dbPath()));
        context = std::make_unique<PanelContext>(PanelContext{*busy, w.services, w.dialogs, w.icons, w.values});
        p = new TestPanel(*context);
        panels.push_back(p);
        p->hooks[QStringLiteral("DobleClick")] = [this] {
            db::read(*busy, handle, Read, {}, [this](const db::Row &) { ++rowsRead; });
        };
        p->show();
        p->activateWindow();
        ASSERT_TRUE(waitUntil([this] { return !p->firstActivation(); }));
        // what the user sees each time the message line is painted
        QLabel *line = p->findChild<QLabel *>(QStringLiteral("messageLine"));
        ASSERT_NE(line, nullptr);
        painted = std::make_unique<PaintSpy>(line);
    }

    // Records the message line's text and the cursor at each paint.
    class PaintSpy : public QObject
    {
    public:
        explicit PaintSpy(QLabel *line) : m_line(line) { line->installEventFilter(this); }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                const QCursor *cursor = QGuiApplication::overrideCursor();
                seen << QStringLiteral("%1|%2").arg(m_line->text(),
                                                    cursor && cursor->shape() == Qt::WaitCursor
                                                        ? QStringLiteral("wait")
                                                        : QStringLiteral("normal"));
            }
            return false;
        }
        QStringList seen;

    private:
        QLabel *m_line;
    };

    static inline const db::StatementDef Read{.id = QStringLiteral("WTEST.rows"),
                                              .module = QStringLiteral("WTEST"),
                                              .mode = db::ReadMode::AllRows,
                                              .rowsPerFetch = 10,
                                              .sql = QStringLiteral("SELECT [A] FROM [T] ORDER BY [A]"),
                                              .params = {},
                                              .columns = {db::ColumnDef::longInt()}};

    std::unique_ptr<db::Connection> busy;
    std::unique_ptr<PanelContext> context;
    TestPanel *p = nullptr;
    db::StatementHandle handle;
    int rowsRead = 0;
    std::unique_ptr<PaintSpy> painted;
};

TEST_F(BusyDatabaseTest, ALongForeignLockShowsAWaitCursorAndMessageThenTheRows)
{
    busy->setRetryPolicy(1000, 10); // room for a slow machine; the lock goes after 300 ms
    p->setMessage(QStringLiteral("Listo"));
    ForeignLock lock(dbPath());
    ASSERT_TRUE(lock.locked());
    std::thread releaser([&lock] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lock.release();
    });
    QTest::keyClick(p->field, Qt::Key_F12);
    releaser.join();

    EXPECT_EQ(rowsRead, 1);
    EXPECT_TRUE(painted->seen.contains(Panel::databaseBusyText() + QStringLiteral("|wait")))
        << painted->seen.join('\n').toStdString();
    // afterwards the screen is as before, and nothing was reported
    EXPECT_EQ(p->message(), QStringLiteral("Listo"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(w.dialogs.errors().isEmpty()) << w.dialogs.errors().join('\n').toStdString();
}

TEST_F(BusyDatabaseTest, ALockThatStaysEndsWithOneReportUntilTheUserActsAgain)
{
    busy->setRetryPolicy(3, 5);
    p->setMessage(QStringLiteral("Listo"));
    ForeignLock lock(dbPath());
    ASSERT_TRUE(lock.locked());
    QTest::keyClick(p->field, Qt::Key_F12);
    ASSERT_EQ(w.dialogs.errors().size(), 1);
    EXPECT_TRUE(w.dialogs.errors().first().contains(QStringLiteral("ocupada"))) << w.dialogs.errors().first().toStdString();
    EXPECT_TRUE(painted->seen.contains(Panel::databaseBusyText() + QStringLiteral("|wait")));
    EXPECT_EQ(p->message(), QStringLiteral("Listo"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // the same read again without anything new from the user (a reload after the box): no new box
    p->runEvent(QStringLiteral("DobleClick"));
    EXPECT_EQ(w.dialogs.errors().size(), 1);
    // a key press is something new: the layer says it again
    QTest::keyClick(p->field, Qt::Key_F12);
    EXPECT_EQ(w.dialogs.errors().size(), 2);
    EXPECT_EQ(rowsRead, 0);
    EXPECT_TRUE(p->functionKeyBound(Qt::Key_F12));

    lock.release();
    QTest::keyClick(p->field, Qt::Key_F12);
    EXPECT_EQ(rowsRead, 1);
}

} // namespace
