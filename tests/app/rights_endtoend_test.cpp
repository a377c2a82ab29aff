// End to end on the demo database: the launcher's session, the main menu's F11 opens the
// permissions screen through the program registry, and the supervisor grants and withdraws there
// with the real rights procedures.

#include "app/launcher.h"
#include "components/treecontrol.h"
#include "components/treeview.h"
#include "framework/listbox.h"
#include "framework/panelcontext.h"
#include "menu/wvzelpanel.h"
#include "permissions/userkey.h"
#include "permissions/wvzel2.h"
#include "permissions/wvzel2panel.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/eventwait.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

int childByText(treeview &tree, int parent, const QString &text)
{
    const int n = tree.children(parent);
    const int first = n > 0 ? tree.firstchild(parent) : 0;
    for (int i = 0; i < n; ++i)
        if (tree.getnodetext(first + i) == text)
            return first + i;
    return 0;
}

void clickNode(treeview &tree, int node)
{
    tree.node(node);
    QCoreApplication::processEvents();
    tree.gotoNode(node);
    QTest::mouseClick(tree.tree->viewport(), Qt::LeftButton, {}, tree.tree->visualRect(tree.node(node)).center());
}

int itemOf(ListBox &list, int user)
{
    for (int i = 1; i <= list.count(); ++i)
        if (userkey::parse(list.key(i)).MUsu == user)
            return i;
    return 0;
}

void doubleClick(ListBox &list, int item)
{
    const QPoint at = list.itemRect(item).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

// A demo session on its own file at a workstation: the main menu opens the permissions screen by
// F11 and `inScreen` works in it, then the screen and the menu close.
struct DemoSession
{
    explicit DemoSession(const QString &workstation) : launcher(dialogs)
    {
        launcher.setOutput([](const QString &) {}, [](const QString &) {});
        launcher.setDemoPath(path);
        launcher.setWorkstation(workstation);
    }

    // user 12 holds nothing; "Balance" (menu 6, option 3) is what the supervisor gives and takes
    QString held() const
    {
        return rawValue(path, QStringLiteral("SELECT COUNT(*) FROM [RIGHTS] WHERE [UsuaCod] = 12 AND [MenuCod] = 6 "
                                             "AND [MenuOpt] = 3"));
    }

    int runInPermissions(const std::function<void(WVzel2Panel &)> &inScreen)
    {
        launcher.setMainProgram([&](PanelContext &ctx) {
            auto *menu = new WVzelPanel(ctx);
            menu->show();
            menu->activateWindow();
            EXPECT_TRUE(waitUntil([&] { return !menu->firstActivation(); }));
            QTimer::singleShot(0, [&] {
                // inside the permissions screen, which F11 runs modally
                if (!waitUntil([] { return gWVzel2 && !gWVzel2->firstActivation(); })) {
                    ADD_FAILURE() << "the permissions screen did not open";
                    return;
                }
                inScreen(*gWVzel2);
                gWVzel2->closePanel();
            });
            QTest::keyClick(menu->lista(), Qt::Key_F11);
            EXPECT_TRUE(waitUntil([] { return gWVzel2 == nullptr; }));
            menu->closePanel();
            delete menu;
            return 0;
        });
        return launcher.run({QStringLiteral("--demo")});
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zel-demo.db"));
    ScriptedDialogs dialogs;
    Launcher launcher;
};

// Contabilidad opened and its "Balance" clicked, so that the lists show who may run it.
void clickBalance(WVzel2Panel &p)
{
    treeview &tree = *p.tree();
    const int contabilidad = childByText(tree, p.Raiz, QStringLiteral("Contabilidad"));
    tree.expand(contabilidad);
    const int balance = childByText(tree, contabilidad, QStringLiteral("Balance"));
    EXPECT_NE(balance, 0);
    clickNode(tree, balance);
}

TEST(RightsEndToEnd, F11OpensThePermissionsScreenWhereTheSupervisorGrantsAndWithdraws)
{
    DemoSession session(QStringLiteral("PRUEBA01"));
    QStringList steps;
    bool opened = false;
    const int result = session.runInPermissions([&](WVzel2Panel &p) {
        opened = true;
        clickBalance(p);
        doubleClick(*p.denegado(), itemOf(*p.denegado(), 12));
        steps << QStringLiteral("grant %1 %2 %3")
                     .arg(session.held())
                     .arg(itemOf(*p.permitido(), 12) > 0)
                     .arg(itemOf(*p.denegado(), 12) > 0);
        doubleClick(*p.permitido(), itemOf(*p.permitido(), 12));
        steps << QStringLiteral("withdraw %1 %2 %3")
                     .arg(session.held())
                     .arg(itemOf(*p.permitido(), 12) > 0)
                     .arg(itemOf(*p.denegado(), 12) > 0);
    });
    EXPECT_EQ(result, Launcher::Ok);
    EXPECT_TRUE(opened);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("grant 1 1 0"), QStringLiteral("withdraw 0 0 1")}));
    EXPECT_TRUE(session.dialogs.questions().isEmpty());
    EXPECT_TRUE(session.dialogs.errors().isEmpty()) << session.dialogs.errors().join(QLatin1Char('\n')).toStdString();
}

// The same session: each change by double click is said on the status line and written to the audit
// of rights with the workstation; Ctrl+Z takes the last one back and writes its own audit row.
TEST(RightsEndToEnd, DoubleClicksAreAuditedAndCtrlZUndoesTheLast)
{
    DemoSession session(QStringLiteral("CAJA01"));
    auto audit = [&] {
        QStringList out;
        for (const QStringList &row :
             rawQuery(session.path, QStringLiteral("SELECT [AuPeAcc], [AuPeUsu], [PuesNom], [SucuCod], [MenuCod], "
                                                   "[MenuOpt], [UsuaCod] FROM [AUDPER] ORDER BY [AuPeNro]")))
            out << row.join(QLatin1Char(','));
        return out;
    };
    QStringList steps;
    const int result = session.runInPermissions([&](WVzel2Panel &p) {
        clickBalance(p);
        auto step = [&](const QString &what) {
            steps << QStringLiteral("%1: %2 %3 [%4]")
                         .arg(what, session.held(), p.message().trimmed(), audit().join(QLatin1Char(';')));
        };
        doubleClick(*p.denegado(), itemOf(*p.denegado(), 12));
        step(QStringLiteral("grant"));
        QTest::keyClick(p.permitido(), Qt::Key_Z, Qt::ControlModifier);
        step(QStringLiteral("undo"));
        EXPECT_GT(itemOf(*p.denegado(), 12), 0) << "the lists show the undoing";
        QTest::keyClick(p.denegado(), Qt::Key_Z, Qt::ControlModifier);
        step(QStringLiteral("again"));
    });
    EXPECT_EQ(result, Launcher::Ok);
    const QString granted = QStringLiteral("O,1,CAJA01,1,6,3,12"), withdrawn = QStringLiteral("Q,1,CAJA01,1,6,3,12");
    EXPECT_EQ(
        steps,
        (QStringList{
            QStringLiteral("grant: 1 Permiso otorgado a INVITADO [%1]").arg(granted),
            QStringLiteral("undo: 0 Deshecho: permiso quitado a INVITADO [%1;%2]").arg(granted, withdrawn),
            QStringLiteral("again: 0 No hay cambios de permisos para deshacer [%1;%2]").arg(granted, withdrawn)}));
    EXPECT_TRUE(session.dialogs.errors().isEmpty()) << session.dialogs.errors().join(QLatin1Char('\n')).toStdString();
}

} // namespace
