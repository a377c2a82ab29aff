// A walk through a database full of damaged values, as a careless import or another program could
// leave it: text in numeric and date columns, blobs, 5,000-character texts, NULLs everywhere,
// numbers outside their fields. All four screens open, every node is opened and clicked, every
// list item clicked, and every command of each menu bar run: nothing may crash, hang, or show
// error boxes without end.

#include "app/launcher.h"
#include "components/treecontrol.h"
#include "components/treemodel.h"
#include "components/treeview.h"
#include "demo/demodatabase.h"
#include "dossier/wexpcarppanel.h"
#include "formula/wexpprocpanel.h"
#include "framework/listbox.h"
#include "framework/panelcontext.h"
#include "menu/wvzelpanel.h"
#include "permissions/wvzel2.h"
#include "permissions/wvzel2panel.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/eventwait.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sqlite3.h>

namespace {

// A real box takes the focus from the screen and gives it back when it closes; the scripted one
// does the same, so a screen that reads again on being activated would show its box again here.
// Past the limit the boxes are endless: the program stops with the last one.
class BoxCountingDialogs : public ScriptedDialogs
{
public:
    static constexpr int Limit = 2000;

    void error(const QString &text) override
    {
        ScriptedDialogs::error(text);
        boxShown(text);
    }
    void message(const QString &text) override
    {
        ScriptedDialogs::message(text);
        boxShown(text);
    }
    bool question(const QString &text, const QString &title) override
    {
        const bool yes = ScriptedDialogs::question(text, title);
        boxShown(text);
        return yes;
    }

    int boxes = 0;
    // Texts shown more than once for one user action.
    QStringList repeated;

    // The user does something new: what is said from now on is said for it.
    void userActs() { m_sinceAction.clear(); }

private:
    void boxShown(const QString &text)
    {
        if (++boxes > Limit)
            qFatal("endless error boxes; the last: %s", qPrintable(text));
        if (m_sinceAction.contains(text) && !repeated.contains(text))
            repeated << text;
        m_sinceAction << text;
        QWidget *window = QApplication::activeWindow();
        if (!window || m_inBox)
            return;
        m_inBox = true;
        QEvent away(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(window, &away);
        QEvent back(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &back);
        m_inBox = false;
    }

    bool m_inBox = false;
    QStringList m_sinceAction;
};

BoxCountingDialogs *gBoxes = nullptr;

void userActs()
{
    if (gBoxes)
        gBoxes->userActs();
}

void exec(sqlite3 *handle, const QString &sql)
{
    char *failure = nullptr;
    if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &failure) != SQLITE_OK) {
        ADD_FAILURE() << (failure ? failure : "?") << "\n" << sql.toStdString();
        sqlite3_free(failure);
    }
}

// The demo database with its NOT NULL rules dropped and a third of the rows of every column damaged
// (another third for the next column, so every row keeps most of its values), the workstation's
// tables and the supervisor's user row left alone, plus rows the screens are sure to reach.
void damage(const QString &path)
{
    sqlite3 *handle = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &handle), SQLITE_OK);
    exec(handle, QStringLiteral("PRAGMA writable_schema = ON; "
                                "UPDATE sqlite_master SET sql = replace(sql, 'NOT NULL', '') WHERE type = 'table'; "
                                "PRAGMA writable_schema = OFF;"));
    sqlite3_close(handle);

    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &handle), SQLITE_OK);
    const QStringList spared = {"EMPRES", "SUCURS", "PUESTO", "CLAVES", "AUDITO"};
    const QString damaged = QStringLiteral(
        "CASE (rowid + %1) % 10 WHEN 0 THEN 'abc' WHEN 1 THEN NULL WHEN 2 THEN X'00FF10' "
        "WHEN 3 THEN replace(hex(zeroblob(2500)), '0', 'x') WHEN 4 THEN 40000 WHEN 5 THEN -99999 "
        "WHEN 6 THEN '2024-13-45 99:99:99' WHEN 7 THEN 1e300 WHEN 8 THEN substr('Z' || hex(zeroblob(16)), 1, 32) "
        "ELSE 120 END");
    for (const QStringList &table : rawQuery(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                                  "'table' ORDER BY name"))) {
        const QString name = table.first();
        if (spared.contains(name))
            continue;
        const auto columns = rawQuery(path, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(name));
        for (int c = 0; c < columns.size(); ++c) {
            const QString column = columns.at(c).first();
            QString where = QStringLiteral("rowid % 3 = %1").arg(c % 3);
            if (name == QLatin1String("USUARI"))
                where += QStringLiteral(" AND [UsuaCod] IS NOT 1");
            exec(handle, QStringLiteral("UPDATE OR IGNORE [%1] SET [%2] = %3 WHERE %4")
                             .arg(name, column, damaged.arg(c), where));
        }
    }
    exec(handle,
         QStringLiteral("INSERT OR IGNORE INTO [OPCION] VALUES (1, 120, 'WBIG', 'Grande', 'Número que no cabe', ''); "
                        "INSERT OR IGNORE INTO [OPCION] VALUES (1, 40000, 'WHUGE', 'Enorme', 'Fuera de SMALLINT', ''); "
                        "INSERT OR IGNORE INTO [OPCION] VALUES (1, 121, 'M2', replace(hex(zeroblob(2500)), '0', 'n'), "
                        "NULL, X'00'); "
                        "INSERT OR IGNORE INTO [OPCION] VALUES ('uno', 'dos', NULL, NULL, NULL, NULL); "
                        "INSERT OR IGNORE INTO [RIGHTS] VALUES (1, 1, 120, 0); INSERT OR IGNORE INTO [RIGHTS] VALUES "
                        "(1, 1, 40000, 'x'); "
                        "INSERT OR IGNORE INTO [RIGHTS] VALUES (1, 1, 121, NULL); INSERT OR IGNORE INTO [RIGHTS] "
                        "VALUES (NULL, 1, 1, 0); "
                        "INSERT OR IGNORE INTO [USUARI] VALUES (50, X'FF00FF', X'0102'); "
                        "INSERT OR IGNORE INTO [USUARI] VALUES (51, 'largo', substr('Z' || hex(zeroblob(16)), 1, 32)); "
                        "INSERT OR IGNORE INTO [USUARI] VALUES (52, replace(hex(zeroblob(2500)), '0', 'u'), 'ayer');"));
    sqlite3_close(handle);
}

// The screens' windows a walk opens on purpose; any other window that takes the input (a prompt,
// a viewer, the maintenance or favourites window) is closed as soon as it shows, as a user would.
class Closer
{
public:
    Closer()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { closeStrangers(); });
        m_timer.start();
    }

    QList<QPointer<QWidget>> walked;
    // The next permissions screen is walked, not closed.
    bool permissionsWanted = false;

private:
    void closeStrangers()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || walked.contains(modal) || (permissionsWanted && qobject_cast<WVzel2Panel *>(modal)))
            return;
        if (auto *panel = qobject_cast<Panel *>(modal))
            panel->closePanel();
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer m_timer;
};

void clickNode(treeview &tree, int node)
{
    tree.node(node);
    QCoreApplication::processEvents();
    tree.gotoNode(node);
    const QRect rect = tree.tree->visualRect(tree.node(node));
    userActs();
    if (rect.isValid())
        QTest::mouseClick(tree.tree->viewport(), Qt::LeftButton, {}, rect.center());
}

// Every item of a list: a click, a right click, Enter; then the list is read again by the screen,
// so the walk looks at most at the first items each time.
void walkList(ListBox &list, bool enter)
{
    for (int i = 1; i <= list.count() && i <= 6; ++i) {
        const QPoint at = list.itemRect(i).center();
        userActs();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        userActs();
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.itemRect(i).center());
        if (enter && i <= list.count()) {
            list.select(i);
            userActs();
            QTest::keyClick(&list, Qt::Key_Return);
        }
        processFor(60); // the main menu runs what Enter asks for 50 ms later
    }
}

// Opens and clicks every node, in the order the tree numbers them, up to a bound.
void walkTree(treeview &tree, const std::function<void()> &afterClick, int maxNodes = 120)
{
    for (int node = 1; node <= tree.count() && node <= maxNodes; ++node) {
        if (!tree.model()->isNode(node))
            continue;
        userActs();
        tree.expand(node);
        clickNode(tree, node);
        afterClick();
    }
}

// Every command of the screen's menu bar but those that close it.
void runCommands(Panel &panel, const QStringList &skip = {})
{
    ASSERT_TRUE(waitUntil([&] { return !panel.menuCommands().isEmpty(); }));
    for (const QString &command : panel.menuCommands()) {
        if (command.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0 ||
            command.compare(QLatin1String("Exit"), Qt::CaseInsensitive) == 0 || skip.contains(command))
            continue;
        userActs();
        if (QAction *action = panel.commandAction(command))
            action->trigger();
        processFor(60);
        if (panel.released())
            return;
    }
}

template<class Screen>
Screen *openPanel(Screen *panel)
{
    panel->show();
    panel->activateWindow();
    EXPECT_TRUE(waitUntil([&] { return !panel->firstActivation() || panel->released(); }, 10000));
    return panel;
}

TEST(DamagedDatabase, EveryScreenAndCommandEndsWithoutACrashAHangOrEndlessBoxes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zel-demo.db"));
    ASSERT_TRUE(DemoDatabase::createIfMissing(path));
    damage(path);
    // what the explorers open on: a product with a formula, a dossier
    const QString product = rawValue(path, QStringLiteral("SELECT [PrPrProd] FROM [PRPROM] WHERE typeof([PrPrProd]) "
                                                          "= 'integer' ORDER BY rowid LIMIT 1"));
    const QString dossierType = rawValue(path, QStringLiteral("SELECT [CarpTip] FROM [CARPET] WHERE typeof([CarpNro]) "
                                                              "= 'integer' ORDER BY rowid LIMIT 1"));
    const QString dossier = rawValue(path, QStringLiteral("SELECT [CarpNro] FROM [CARPET] WHERE typeof([CarpNro]) = "
                                                          "'integer' ORDER BY rowid LIMIT 1"));

    BoxCountingDialogs dialogs;
    gBoxes = &dialogs;
    Launcher launcher(dialogs);
    launcher.setOutput([](const QString &) {}, [](const QString &) {});
    launcher.setDemoPath(path);
    launcher.setWorkstation(QStringLiteral("PRUEBA01"));

    QStringList walked;
    launcher.setMainProgram([&](PanelContext &ctx) {
        Closer closer;
        auto *menu = openPanel(new WVzelPanel(ctx));
        closer.walked << menu;
        walked << QStringLiteral("WVzel");
        EXPECT_GT(menu->tree()->count(), 2);
        walkTree(*menu->tree(), [&] { walkList(*menu->lista(), true); });

        // the permissions screen, from the main menu's command, walked while it is open
        menu->activateWindow();
        EXPECT_TRUE(waitUntil([&] { return menu->isActiveWindow(); }));
        QTimer::singleShot(0, [&] {
            if (!waitUntil([] { return gWVzel2 && !gWVzel2->firstActivation(); }, 10000)) {
                ADD_FAILURE() << "the permissions screen did not open";
                return;
            }
            WVzel2Panel &p = *gWVzel2;
            closer.walked << &p;
            closer.permissionsWanted = false;
            walked << QStringLiteral("WVzel2");
            EXPECT_GT(p.tree()->count(), 1);
            walkTree(*p.tree(), [&] {
                walkList(*p.permitido(), true);
                walkList(*p.denegado(), true);
            });
            runCommands(p);
            p.closePanel();
        });
        closer.permissionsWanted = true;
        userActs();
        menu->dispatchCommand(QStringLiteral("todos"));
        EXPECT_TRUE(waitUntil([] { return gWVzel2 == nullptr; }, 60000));
        // the permissions screen again from the command: closed at once this time
        runCommands(*menu, {QStringLiteral("todos"), QStringLiteral("Id_ver_permisos")});

        auto *formula = openPanel(new WExpProcPanel(ctx, product.toDouble(), QDate::currentDate()));
        closer.walked << formula;
        walked << QStringLiteral("WExpProc");
        EXPECT_GT(formula->tree()->count(), 0) << "the product " << product.toStdString() << " shows no tree";
        walkTree(*formula->tree(), [] { processFor(5); });
        runCommands(*formula);
        if (!formula->released())
            formula->closePanel();
        delete formula;

        auto *carpeta = openPanel(new WExpCarpPanel(ctx, QString(), QString(), 0, 0, dossierType, dossier.toDouble()));
        closer.walked << carpeta;
        walked << QStringLiteral("WExpCarp");
        EXPECT_GT(carpeta->tree()->count(), 0) << "the dossier " << dossier.toStdString() << " shows no tree";
        walkTree(*carpeta->tree(), [] { processFor(5); });
        runCommands(*carpeta);
        if (!carpeta->released())
            carpeta->closePanel();
        delete carpeta;

        if (!menu->released())
            menu->closePanel();
        delete menu;
        processFor(50);
        return 0;
    });
    EXPECT_EQ(launcher.run({QStringLiteral("--demo")}), Launcher::Ok);
    EXPECT_TRUE(walked == QStringList({"WVzel", "WVzel2", "WExpProc", "WExpCarp"})) << walked.join(' ').toStdString();

    gBoxes = nullptr;
    // each damaged value is said once for the action that met it, never again and again
    EXPECT_TRUE(dialogs.repeated.isEmpty()) << dialogs.repeated.join(QLatin1Char('\n')).toStdString();
    std::cout << "boxes: " << dialogs.boxes << "\n";
}

} // namespace
