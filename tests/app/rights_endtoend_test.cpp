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

TEST(RightsEndToEnd, F11OpensThePermissionsScreenWhereTheSupervisorGrantsAndWithdraws)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zel-demo.db"));
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    launcher.setOutput([](const QString &) {}, [](const QString &) {});
    launcher.setDemoPath(path);
    launcher.setWorkstation(QStringLiteral("PRUEBA01"));

    // user 12 holds nothing; "Balance" (menu 6, option 3) is what the supervisor gives and takes
    auto held = [&] {
        return rawValue(path, QStringLiteral("SELECT COUNT(*) FROM [RIGHTS] WHERE [UsuaCod] = 12 AND [MenuCod] = 6 "
                                             "AND [MenuOpt] = 3"));
    };
    QStringList steps;
    bool opened = false;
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
            opened = true;
            WVzel2Panel &p = *gWVzel2;
            treeview &tree = *p.tree();
            tree.expand(childByText(tree, p.Raiz, QStringLiteral("Contabilidad")));
            const int balance = childByText(tree, childByText(tree, p.Raiz, QStringLiteral("Contabilidad")),
                                            QStringLiteral("Balance"));
            EXPECT_NE(balance, 0);
            clickNode(tree, balance);
            doubleClick(*p.denegado(), itemOf(*p.denegado(), 12));
            steps << QStringLiteral("grant %1 %2 %3")
                         .arg(held())
                         .arg(itemOf(*p.permitido(), 12) > 0)
                         .arg(itemOf(*p.denegado(), 12) > 0);
            doubleClick(*p.permitido(), itemOf(*p.permitido(), 12));
            steps << QStringLiteral("withdraw %1 %2 %3")
                         .arg(held())
                         .arg(itemOf(*p.permitido(), 12) > 0)
                         .arg(itemOf(*p.denegado(), 12) > 0);
            p.closePanel();
        });
        QTest::keyClick(menu->lista(), Qt::Key_F11);
        EXPECT_TRUE(waitUntil([] { return gWVzel2 == nullptr; }));
        menu->closePanel();
        delete menu;
        return 0;
    });
    EXPECT_EQ(launcher.run({QStringLiteral("--demo")}), Launcher::Ok);
    EXPECT_TRUE(opened);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("grant 1 1 0"), QStringLiteral("withdraw 0 0 1")}));
    EXPECT_TRUE(dialogs.questions().isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(QLatin1Char('\n')).toStdString();
}

} // namespace
