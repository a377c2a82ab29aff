// What a screen reader finds walking the accessible tree of each screen on the demo database, of
// the windows their programs open and of the sign-in dialog: every control a user reaches by
// keyboard or mouse has a name, nothing the user cannot see is offered (the hidden grid, the
// "Confirmar" button the menu screens hide), and no title or name carries the blanks of a
// fixed-width text.

#include "app/launcher.h"
#include "app/signindialog.h"
#include "components/treecontrol.h"
#include "components/treemodel.h"
#include "components/treeview.h"
#include "dossier/wexpcarppanel.h"
#include "formula/wexpprocpanel.h"
#include "framework/hiddengrid.h"
#include "framework/panelcontext.h"
#include "framework/sessionvalues.h"
#include "menu/wvzelpanel.h"
#include "services/programregistry.h"
#include "services/services.h"
#include "permissions/wvzel2.h"
#include "permissions/wvzel2panel.h"
#include "programs/dossier/dossierkeys.h"
#include "tests/support/screen/eventwait.h"
#include "tests/support/screen/scripteddialogs.h"
#include "tests/support/screen/whenready.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Rows of a tree or list read per view: enough to meet the padded texts of the demo data.
constexpr int CellsRead = 60;

// Being visible to Qt is not enough: a widget placed beyond the window's edge is visible, yet the
// user never sees it. A partial overlap with the window's rectangle counts as seen. The window
// must be an ancestor of the widget, as mapTo() requires.
bool seenByUser(const QWidget *widget, const QWidget *window)
{
    if (!widget->isVisible())
        return false;
    const QRect where(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return where.intersects(window->rect());
}

// Buttons, item views and menu bars count even without a focus policy, since the mouse reaches
// them. A plain label does not, and so may go without a name.
bool reachable(const QWidget *widget)
{
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QMenuBar *>(widget);
}

QString describe(const QObject *object)
{
    if (!object)
        return QStringLiteral("(cell)");
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(object->metaObject()->className()), object->objectName());
}

// What a screen reader would find wrong, window after window.
class ScreenReaderWalk
{
public:
    // Reads the window twice: down the accessible tree, then across its widgets, because a hidden
    // widget can be missing from its parent's children and still answer a direct query as visible.
    // Faults add up over several calls, each marked with its window's title.
    void walk(QWidget *window)
    {
        QCoreApplication::processEvents();
        m_window = window;
        m_where = window->windowTitle();
        if (window->windowTitle() != window->windowTitle().trimmed())
            fault(QStringLiteral("padded title"), window);
        QAccessibleInterface *top = QAccessible::queryAccessibleInterface(window);
        if (!top) {
            fault(QStringLiteral("no accessible interface"), window);
            return;
        }
        visit(top, 0);
        // Whatever the user cannot see, however it is reached, reports itself invisible.
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // findChildren() also returns the widgets of child windows, such as a closed menu;
            // they are skipped before seenByUser() maps their position into this window.
            if (w->window() != window || seenByUser(w, window))
                continue;
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w)) {
                const QAccessible::State state = iface->state();
                if (!state.invisible)
                    fault(QStringLiteral("hidden, yet offered"), w);
            }
        }
        // A closed menu is a hidden window of its own, so neither pass above reads its items; they
        // are queried from the menu directly.
        for (QMenuBar *bar : window->findChildren<QMenuBar *>())
            for (QAction *top : bar->actions())
                if (top->menu())
                    menuItems(top->menu());
        m_walked << m_where;
    }

    QStringList faults;
    QStringList walked() const { return m_walked; }

private:
    void fault(const QString &what, const QObject *object, const QString &name = QString())
    {
        faults << QStringLiteral("%1: %2: %3 «%4»").arg(m_where, what, describe(object), name);
    }

    void visit(QAccessibleInterface *iface, int depth)
    {
        const QAccessible::State state = iface->state();
        // An invisible node takes its whole subtree out of the walk. The depth bound ends the
        // recursion if the tree is very deep or leads back to itself.
        if (state.invisible || depth > 40)
            return;
        QObject *object = iface->object();
        auto *widget = object && object->isWidgetType() ? static_cast<QWidget *>(object) : nullptr;
        // an item view's cells answer for their view
        const bool cell = widget && iface->role() != QAccessible::Window && iface->parent() &&
                          iface->parent()->object() == object && object != m_window;
        const QString name = iface->text(QAccessible::Name);
        if (name != name.trimmed())
            fault(QStringLiteral("padded name"), cell ? nullptr : object, name);
        // A cell that answers with its view's object is left out, or it would repeat the view's
        // fault. A widget offered while hidden gets that fault alone, not a missing name as well.
        if (widget && !cell) {
            if (widget != m_window && !seenByUser(widget, m_window))
                fault(QStringLiteral("offered while hidden"), widget);
            else if (reachable(widget) && name.trimmed().isEmpty())
                fault(QStringLiteral("no name"), widget);
        }
        const bool view = widget && qobject_cast<QAbstractItemView *>(widget);
        // A view can have thousands of children: of 500 the first 60 are read, of 12 all of them.
        // Other widgets are read whole.
        const int count = view ? std::min(iface->childCount(), CellsRead) : iface->childCount();
        for (int i = 0; i < count; ++i)
            if (QAccessibleInterface *child = iface->child(i))
                visit(child, depth + 1);
    }

    void menuItems(QMenu *menu)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(menu);
        if (!iface)
            return;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *item = iface->child(i);
            if (!item || item->role() == QAccessible::Separator)
                continue;
            const QString name = item->text(QAccessible::Name);
            if (name.trimmed().isEmpty() || name != name.trimmed())
                fault(QStringLiteral("menu item"), menu, name);
        }
    }

    QPointer<QWidget> m_window;
    QString m_where;
    QStringList m_walked;
};

QSet<QWidget *> shownWindows()
{
    QSet<QWidget *> shown;
    // Without the Qt::Window bit, the Qt::ToolTip mask keeps bits that popups, tooltips and tool
    // windows have but plain windows and dialogs lack: Qt::Dialog (0x3) gives 0 and stays,
    // Qt::Popup (0x9) gives 0x8 and is left out.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu *>(w) && !(w->windowType() & Qt::ToolTip & ~Qt::Window))
            shown.insert(w);
    return shown;
}

// The set has no order, so the answer is definite only when a single window has been added since
// `before` was taken. Null means that nothing new is shown yet.
QWidget *newWindow(const QSet<QWidget *> &before)
{
    for (QWidget *w : shownWindows())
        if (!before.contains(w) && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            return w;
    return nullptr;
}

// A dialog is rejected, so its program gets the answer of a user who cancels; other windows get an
// ordinary close.
void closeWindow(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
}

// Runs `open`, walks the first window it shows and closes it; false when none came.
bool walkWhatOpens(ScreenReaderWalk &walk, const std::function<void()> &open)
{
    // Taken before anything opens, so that screens already on show are not mistaken for the new
    // window.
    const QSet<QWidget *> before = shownWindows();
    bool seen = false;
    QObject scope;
    whenReady(
        &scope, [&] { return newWindow(before) != nullptr; },
        [&] {
            QWidget *window = newWindow(before);
            walk.walk(window);
            seen = true;
            closeWindow(window);
        });
    // The walk is arranged before this call because a modal window keeps open() from returning
    // until it is closed. When the window does not block, the wait that follows lets the walk
    // happen.
    open();
    waitUntil([&] { return seen; }, 10000);
    return seen;
}

// The menu command `command` of `panel`, chosen by the user, once its menu bar has it.
std::function<void()> command(Panel &panel, const QString &command)
{
    // The panel is held by reference and must outlive the returned function. A failed assertion
    // leaves only this function, so walkWhatOpens() then sees no window and returns false.
    return [&panel, command] {
        ASSERT_TRUE(waitUntil([&] { return panel.commandAction(command) != nullptr; })) << command.toStdString();
        panel.commandAction(command)->trigger();
    };
}

// Searches depth first, comparing each child before its descendants. As a start 0 is the root, as
// a result it means not found; the two cannot clash, because the starting node itself is never
// compared.
int nodeByKey(TreeModel *model, const QString &key, int from = 0)
{
    for (int i = 0; i < model->childCount(from); ++i) {
        const int c = model->childAt(from, i);
        if (model->extra(c) == key)
            return c;
        if (const int deeper = nodeByKey(model, key, c))
            return deeper;
    }
    return 0;
}

// A session on a fresh demo database, `program` run as the main program.
void onTheDemo(const std::function<void(PanelContext &)> &program)
{
    // Declared first and so destroyed last: the folder is deleted only after the launcher that
    // works in it is gone.
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    launcher.setOutput([](const QString &) {}, [](const QString &) {});
    launcher.setDemoPath(dir.filePath(QStringLiteral("zel-demo.db")));
    launcher.setWorkstation(QStringLiteral("PRUEBA01"));
    launcher.setMainProgram([&](PanelContext &ctx) {
        program(ctx);
        return 0;
    });
    // The program runs inside this call, while everything the lambda refers to still exists. An
    // ASSERT that fails directly in it ends only that function, and the two checks here are still
    // made.
    EXPECT_EQ(launcher.run({QStringLiteral("--demo")}), Launcher::Ok);
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(QLatin1Char('\n')).toStdString();
}

void waitForStart(Panel &screen)
{
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return !screen.firstActivation(); }));
    // Waiting for the second load keeps a reload of the menu bar from replacing commands while a
    // test is using them.
    ASSERT_TRUE(waitUntil([&] { return screen.menuBarLoads() >= 2; }));
}

void expectNoFaults(const ScreenReaderWalk &walk)
{
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
}

TEST(Accessibility, TheHiddenGridHoldsTheFocusWithoutBeingOffered)
{
    onTheDemo([](PanelContext &ctx) {
        WVzelPanel menu(ctx);
        waitForStart(menu);
        HiddenGrid *grid = menu.grid();
        // The states below are checked while the grid really has the focus, the moment when a
        // screen reader would be led to it.
        grid->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitUntil([&] { return grid->hasFocus(); }));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid);
        ASSERT_NE(iface, nullptr);
        EXPECT_TRUE(iface->state().invisible);
        EXPECT_FALSE(iface->state().focusable);
        EXPECT_EQ(iface->childCount(), 0) << "its cells are not offered either";
        // nor does its window list it, nor the hidden "Confirmar" button
        ASSERT_TRUE(menu.confirmButton()->isHidden());
        const QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&menu);
        const QAccessibleInterface *footer = QAccessible::queryAccessibleInterface(
            menu.confirmButton()->parentWidget());
        EXPECT_LT(window->indexOfChild(iface), 0);
        EXPECT_LT(footer->indexOfChild(QAccessible::queryAccessibleInterface(menu.confirmButton())), 0);
        // and it goes on carrying Enter
        EXPECT_TRUE(menu.enterBound());
        menu.closePanel();
    });
}

TEST(Accessibility, MainMenuAndTheWindowsItsProgramsOpen)
{
    onTheDemo([](PanelContext &ctx) {
        auto *menu = new WVzelPanel(ctx);
        waitForStart(*menu);
        ScreenReaderWalk walk;
        walk.walk(menu);
        // the top of the menu clicked, as the user does before F8
        treeview &tree = *menu->tree();
        ASSERT_NE(menu->Raiz, 0);
        // A real click in the middle of the row, rather than a call that selects it, so that the
        // screen's own click handling runs too.
        QTest::mouseClick(tree.tree->viewport(), Qt::LeftButton, {},
                          tree.tree->visualRect(tree.node(menu->Raiz)).center());
        ASSERT_EQ(tree.selected(), menu->Raiz);
        for (const char *name : {"Modificar Menú", "Id_favoritos", "About", "Help"})
            EXPECT_TRUE(walkWhatOpens(walk, command(*menu, QString::fromUtf8(name)))) << name;
        // the options that ask before they open a screen, and the audit viewer
        for (const char *program : {"WEXPPROC", "WEXPCARP", "WAUDITOR"})
            EXPECT_TRUE(walkWhatOpens(walk, [&] { ctx.services.programs->run(QString::fromLatin1(program)); }))
                << program;
        // the permissions screen, which runs modally, and the window of one user's rights it opens
        bool permissionsWalked = false;
        // Queued before the command below, which blocks in the modal screen's event loop. The
        // timer fires inside that loop, walks the screen and closes it, and only then can the
        // command return.
        QTimer::singleShot(0, [&] {
            if (!waitUntil([] { return gWVzel2 && !gWVzel2->firstActivation(); })) {
                ADD_FAILURE() << "the permissions screen did not open";
                return;
            }
            WVzel2Panel &permissions = *gWVzel2;
            ASSERT_TRUE(waitUntil([&] { return permissions.menuBarLoads() >= 2; }));
            walk.walk(&permissions);
            // A second window is opened and walked while the modal screen is still open beneath
            // it.
            EXPECT_TRUE(walkWhatOpens(walk, command(permissions, QStringLiteral("PorUsuario"))));
            permissionsWalked = true;
            permissions.closePanel();
        });
        command(*menu, QStringLiteral("Id_ver_permisos"))();
        EXPECT_TRUE(waitUntil([] { return gWVzel2 == nullptr; }));
        // Set just before the screen is closed, so true means that its walk reached the end.
        EXPECT_TRUE(permissionsWalked);
        // the search opens inside the window
        command(*menu, QStringLiteral("Buscar"))();
        ASSERT_TRUE(waitUntil([&] { return menu->findChild<QWidget *>(QStringLiteral("menuSearch"))->isVisible(); }));
        // The same window again, now with the search showing; as no new window appears,
        // walkWhatOpens() would wait in vain.
        walk.walk(menu);
        menu->closePanel();
        delete menu;
        expectNoFaults(walk);
        // When everything opens there are eleven walks: the main menu twice, four commands, three
        // programs, the permissions screen and the user's rights. Asking for at least eight keeps
        // an empty walk from passing as a faultless one.
        EXPECT_GE(walk.walked().size(), 8) << walk.walked().join(QLatin1Char('|')).toStdString();
    });
}

TEST(Accessibility, FormulaExplorerAndTheWindowsItsProgramsOpen)
{
    onTheDemo([](PanelContext &ctx) {
        ctx.session.readEventsMarker = false; // no event loop of its own
        auto *explorer = new WExpProcPanel(ctx, 1001, QDate(2024, 10, 1));
        waitForStart(*explorer);
        ScreenReaderWalk walk;
        walk.walk(explorer);
        explorer->tree()->setSelected(1);
        // Lets whatever follows from the selection happen before the first command runs.
        QCoreApplication::processEvents();
        for (const char *name :
             {"Id_modificar", "Id_copiar", "Id_horas", "Id_imprimir", "Id_ts", "Id_dondeusa", "Id_comparar", "Help"})
            EXPECT_TRUE(walkWhatOpens(walk, command(*explorer, QString::fromUtf8(name)))) << name;
        explorer->closePanel();
        delete explorer;
        expectNoFaults(walk);
    });
}

TEST(Accessibility, DossierExplorerAndItsViewers)
{
    namespace k = dossierkeys;
    onTheDemo([](PanelContext &ctx) {
        auto *explorer = new WExpCarpPanel(ctx, "", "", 0, 0, "EXPO", 2001);
        waitForStart(*explorer);
        ScreenReaderWalk walk;
        walk.walk(explorer);
        // Pairs the node to select with the command to run on it, since the commands are tried on
        // different kinds of node: "Id_mas_info" on a sales line, "Id_documentos" on a voucher.
        struct Case
        {
            QString key;
            const char *command;
        };
        const QString invoice = k::salesVoucher("FACTA", 15830);
        for (const Case &c :
             {Case{invoice, "Id_cabezal"}, Case{invoice, "Id_lineas"},
              Case{k::salesLine("FACTA", 15830, 2), "Id_mas_info"},
              Case{k::salesVoucher("PAGO", 9120), "Id_documentos"},
              Case{k::document("CHEQ", "ITAU-0045521", 45521), "Id_ver_documento"}, Case{invoice, "Help"}}) {
            // Both vouchers are opened first, as the wanted node may lie beneath one of them. This
            // and the lookup are repeated for each case, so no node number from before the last
            // command is relied on.
            for (const QString &opened : {invoice, k::salesVoucher("PAGO", 9120)})
                explorer->tree()->expand(nodeByKey(explorer->tree()->model(), opened));
            const int node = nodeByKey(explorer->tree()->model(), c.key);
            // nodeByKey() gives 0 for a missing key, so a change in the demo data shows up here by
            // its key.
            EXPECT_GT(node, 0) << c.key.toStdString();
            explorer->tree()->setSelected(node);
            EXPECT_TRUE(walkWhatOpens(walk, command(*explorer, QString::fromUtf8(c.command)))) << c.command;
        }
        explorer->closePanel();
        delete explorer;
        expectNoFaults(walk);
    });
}

TEST(Accessibility, SignInDialog)
{
    // The dialog is only read and then rejected, so a check that returns a default result is
    // enough and no database is needed.
    SignInDialog dialog([](const QString &, const QString &) { return SignInDialog::Check{}; }, QStringLiteral("ZEL"));
    dialog.show();
    ScreenReaderWalk walk;
    walk.walk(&dialog);
    dialog.reject();
    expectNoFaults(walk);
}

} // namespace
