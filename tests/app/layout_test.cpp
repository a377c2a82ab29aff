// Every tree and list of the four screens keeps its last row in sight after End: inside the
// viewport and under no other widget, at the screen's own size and, for the permissions screen,
// maximised.

#include "components/treecontrol.h"
#include "components/treemodel.h"
#include "demo/demodatabase.h"
#include "dossier/wexpcarppanel.h"
#include "formula/wexpprocpanel.h"
#include "menu/wvzelpanel.h"
#include "permissions/wvzel2panel.h"
#include "programs/dossier/dossierarea.h"
#include "programs/formula/formulaarea.h"
#include "services/menubarcatalog.h"
#include "tests/support/screen/menuscreenworld.h"

#include <QApplication>
#include <QBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A prefix that matches no script name gives a null string, not a failure at this point.
QString demoScript(const char *prefix)
{
    for (const auto &[name, text] : DemoDatabase::scripts())
        if (name.startsWith(QLatin1String(prefix)))
            return text;
    return QString();
}

// More rows than any slot holds, so that End has to scroll.
constexpr int ExtraRows = 60;

// The rows go under the first top-level node, which is then expanded: children of a collapsed node
// are not visible rows, so End would stop above them. A failed assertion returns from this helper
// only; the calling test carries on.
void overfill(treeview &tree)
{
    TreeModel *model = tree.model();
    const int first = model->nodeOf(model->index(0, 0));
    ASSERT_GT(first, 0);
    for (int i = 1; i <= ExtraRows; ++i)
        tree.add(first, QString(), QStringLiteral("Fila %1").arg(i), QString());
    tree.expand(first);
}

void overfill(ListBox &list)
{
    for (int i = 1; i <= ExtraRows; ++i)
        list.addItem(QStringLiteral("%1").arg(i), QStringLiteral("Fila %1").arg(i));
}

// The row End reaches: the last visible row of the whole view.
QModelIndex lastVisibleRow(const QTreeView &view)
{
    // Walks down from the invisible root, taking the last child while the current node is
    // expanded. With three top-level nodes, the result is the third if it is collapsed, or its
    // fifth child if it is expanded with five leaves. The root needs its own test because an
    // invalid index never counts as expanded. An empty model yields an invalid index, which the
    // caller must check.
    const QAbstractItemModel *model = view.model();
    QModelIndex at;
    while (model->rowCount(at) > 0 && (!at.isValid() || view.isExpanded(at)))
        at = model->index(model->rowCount(at) - 1, 0, at);
    return at;
}

// Two checks in turn: the row's rectangle lies within the viewport, then a hit test from the
// window shows that nothing covers it. The second is needed because a widget laid over the list
// leaves the list's own geometry unchanged.
void expectLastRowInSight(QTreeView &view, const char *what)
{
    SCOPED_TRACE(what);
    view.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&view, Qt::Key_End);
    // Pending layout and scroll events are handled first, so that the rectangles read below are
    // the final ones.
    QCoreApplication::processEvents();
    const QModelIndex last = lastVisibleRow(view);
    ASSERT_TRUE(last.isValid());
    EXPECT_EQ(view.currentIndex(), last) << "End selects the last row";
    // visualRect is in viewport coordinates and QRect::bottom() is the last pixel inside. In a
    // viewport 200 high, a row 20 high may start at 180 at the latest and end at 199.
    const QRect row = view.visualRect(last);
    QWidget *viewport = view.viewport();
    EXPECT_GE(row.top(), 0);
    EXPECT_LE(row.bottom(), viewport->height() - 1) << "row " << row.bottom() << " of " << viewport->height();
    // What the user sees at the row's top and bottom edges is the list itself, not a footer over it.
    QWidget *window = view.window();
    // A few pixels into the row, but no further right than the middle of the viewport, so a deeply
    // indented row is still probed inside it.
    const int x = std::min(row.left() + 4, viewport->width() / 2);
    for (const int y : {row.top() + 1, row.bottom() - 1}) {
        const QPoint at = viewport->mapTo(window, QPoint(x, y));
        EXPECT_TRUE(window->rect().contains(at)) << "y " << at.y() << " beyond the window";
        // childAt gives the deepest visible child at the point, so an uncovered row answers with
        // the viewport, not the view. It gives null where no child lies, hence the guards in the
        // message.
        QWidget *seen = window->childAt(at);
        EXPECT_EQ(seen, viewport) << "covered by " << (seen ? seen->metaObject()->className() : "nothing") << " "
                                  << (seen ? seen->objectName().toStdString() : std::string());
    }
}

// The menu bar a session loads takes its row above the body, as it does in ZEL.
void withMenuBar(Panel &panel)
{
    // A bar that already has entries is left alone; an empty one gets a menu so that it takes up
    // height. The events must run before the height is read, as the layout makes room for the bar
    // only then.
    if (panel.panelMenuBar()->actions().isEmpty())
        panel.panelMenuBar()->addMenu(QStringLiteral("&Opciones"));
    QCoreApplication::processEvents();
    ASSERT_GT(panel.panelMenuBar()->height(), 0);
}

// The size set on a tree is what it asks its layout for; a smaller slot still wins.
TEST(Layout, ATreeTakesTheSizeSetOnItUnlessItsSlotIsSmaller)
{
    struct Case
    {
        int room;
        QSize expected;
    };
    // In a window 600 high the tree gets the 300 x 450 it asked for. In one 200 high its height is
    // cut to 200, while the width stays 300 because the window is 800 wide.
    for (const Case &c : {Case{600, QSize(300, 450)}, Case{200, QSize(300, 200)}}) {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *row = new QHBoxLayout;
        auto *tree = new treeview(nullptr, nullptr, &window);
        tree->setWidth(300);
        tree->setHeight(450);
        row->addWidget(tree);
        // The stretches, here and below, take the spare width and height, so that the tree's own
        // size decides the result.
        row->addStretch(1);
        layout->addLayout(row);
        layout->addStretch(1);
        window.resize(800, c.room);
        window.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(tree->size(), c.expected) << "room " << c.room;
    }
}

const std::initializer_list<const char *> MenuIcons = {"none", "abrir", "favorit", "folder", "task", "work",
                                                       "report", "tool", "key", "no", "doc"};

TEST(Layout, MainMenuShowsTheLastRowOfItsTreeAndList)
{
    MenuScreenWorld<WVzelPanel> world(demoScript("20_"), 1, QStringLiteral("SUPERVISOR"), MenuIcons);
    WVzelPanel &p = world.open();
    EXPECT_EQ(p.size(), QSize(799, 539));
    withMenuBar(p);
    // the list follows the tree's selection: each is filled just before it is looked at
    overfill(*p.tree());
    expectLastRowInSight(*p.tree()->tree, "tree");
    overfill(*p.lista());
    expectLastRowInSight(*p.lista(), "list");
}

TEST(Layout, PermissionsShowTheLastRowsAndStretchAsTheWindowGrows)
{
    MenuScreenWorld<WVzel2Panel> world(demoScript("20_"), 1, QStringLiteral("SUPERVISOR"), MenuIcons);
    WVzel2Panel &p = world.open();
    EXPECT_EQ(p.size(), QSize(799, 539));
    withMenuBar(p);
    // the lists follow the tree's selection: each is filled just before it is looked at
    const auto check = [&] {
        overfill(*p.tree());
        expectLastRowInSight(*p.tree()->tree, "tree");
        overfill(*p.permitido());
        expectLastRowInSight(*p.permitido(), "permitido");
        overfill(*p.denegado());
        expectLastRowInSight(*p.denegado(), "denegado");
    };
    check();

    // Copies taken at the opening size, to compare with after the resize.
    const QSize tree = p.tree()->size(), allowed = p.permitido()->size(), denied = p.denegado()->size();
    p.resize(1200, 800);
    // Reaching the new window size is not enough: the events that follow let the layout pass it on
    // to the tree and the lists.
    ASSERT_TRUE(waitUntil([&] { return p.size() == QSize(1200, 800); }));
    QCoreApplication::processEvents();
    // Each of the three must grow in both directions, so one widget taking all the new room fails
    // the test.
    for (const auto &[before, after] : {std::pair{tree, p.tree()->size()}, std::pair{allowed, p.permitido()->size()},
                                        std::pair{denied, p.denegado()->size()}}) {
        EXPECT_GT(after.width(), before.width());
        EXPECT_GT(after.height(), before.height());
    }
    // The larger window moves the lower edges, so End is tried again with freshly added rows.
    check();
}

TEST(Layout, FormulaExplorerShowsTheLastRowOfItsTreeAndLists)
{
    TestDatabase fx(demoScript("30_"));
    FakeSession session;
    MenuBarCatalog menuBars;
    Services services;
    services.session = &session;
    services.menuBars = &menuBars;
    ScriptedDialogs dialogs;
    auto programs = installFormulaPrograms(
        {.connection = fx.connection(), .dialogs = dialogs, .services = services, .menuBars = menuBars});
    imagelist icons;
    SessionValues values;
    values.readEventsMarker = false;
    PanelContext context{fx.connection(), services, dialogs, icons, values};
    // The panel is deleted by hand at the end, while the database, services and dialogs its
    // context was built from are still in scope.
    auto *p = new WExpProcPanel(context, 1001, QDate(2024, 6, 1));
    p->show();
    p->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return !p->firstActivation(); }));
    EXPECT_EQ(p->size(), QSize(799, 539));
    // The menu bar is looked at only once this command can be found, since withMenuBar decides by
    // what the bar holds at that moment.
    ASSERT_TRUE(waitUntil([&] { return p->commandAction("Id_modificar") != nullptr; }));
    withMenuBar(*p);
    overfill(*p->tree());
    expectLastRowInSight(*p->tree()->tree, "tree");
    overfill(*p->materialsList());
    expectLastRowInSight(*p->materialsList(), "materials");
    overfill(*p->hoursList());
    expectLastRowInSight(*p->hoursList(), "hours");
    // closePanel is called only on a panel not yet released; the delete follows in either case.
    if (!p->released())
        p->closePanel();
    delete p;
}

TEST(Layout, DossierExplorerShowsTheLastRowOfItsTree)
{
    TestDatabase fx(demoScript("40_"));
    FakeSession session;
    MenuBarCatalog menuBars;
    FakeZeltimerFactory timers;
    Services services;
    services.session = &session;
    services.menuBars = &menuBars;
    services.timers = &timers;
    ScriptedDialogs dialogs;
    auto installed = installDossierPrograms(
        {.connection = fx.connection(), .dialogs = dialogs, .services = services, .menuBars = menuBars});
    imagelist icons;
    SessionValues values;
    PanelContext context{fx.connection(), services, dialogs, icons, values};
    auto *p = new WExpCarpPanel(context, "", "", 0, 0, "EXPO", 2001);
    p->show();
    p->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return !p->firstActivation(); }));
    EXPECT_EQ(p->size(), QSize(799, 539));
    ASSERT_TRUE(waitUntil([&] { return p->commandAction("Id_cabezal") != nullptr; }));
    withMenuBar(*p);
    overfill(*p->tree());
    expectLastRowInSight(*p->tree()->tree, "tree");
    p->closePanel();
    delete p;
    // One more turn of the event loop after the delete, while the database and the fake services
    // still exist, for whatever closing left queued.
    processFor(1);
}

} // namespace
