/*
 * Drives the tree with mouse, key, drag and timer input and checks which signals it raises, in
 * what order, and what state its owner can read afterwards. The fixture connects six signals to
 * one list, raised, builds five nodes and opens the root, then clears the list so that each test
 * starts from silence. Helpers turn node numbers into screen points for rows, expanders and check
 * boxes, so a node must be visible before it is clicked. Tests clear raised again after steps that
 * are mere setup. Later tests cover lazy loading from an open handler, the expand-all walk, and
 * the sideways width of long labels.
 */
#include "tests/components/treeview_fixture.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {

// Counts every event the tree raises, in order.
class TreeEvents : public TreeFixture
{
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        const std::pair<const char *, void (treeview::*)()> signalsToWatch[] = {
            {"nodeclick", &treeview::nodeclick},       {"noderightclick", &treeview::noderightclick},
            {"nodedblclick", &treeview::nodedblclick}, {"open", &treeview::open},
            {"nodecheck", &treeview::nodecheck},       {"drop", &treeview::drop}};
        for (const auto &[name, signal] : signalsToWatch) {
            const QString label = QString::fromLatin1(name);
            // The label is captured by value because the slot runs long after the loop has ended.
            // The list is shared by all six signals, which is what lets a test check their order.
            QObject::connect(tv.get(), signal, tv.get(), [this, label] { raised << label; });
        }
        // 1 root, 2 a, 3 b, 4 a1, 5 a2
        tv->add(0, "", "root", "folder", "k-root");
        tv->add(1, "", "a", "folder", "k-a");
        tv->add(1, "", "b", "folder", "k-b");
        tv->add(2, "", "a1", "work", "k-a1");
        tv->add(2, "", "a2", "work", "k-a2");
        // Makes a and b visible. a itself stays closed, so a test that clicks a1 or a2 has to
        // expand 2 first.
        tv->expand(1);
        // Drops the open raised by the line above.
        raised.clear();
        tv->tree->setFocus();
    }

    void click(int n, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(viewport(), button, {}, centre(n)); }

    void key(Qt::Key k, const QString &text = QString())
    {
        // A press with no release, sent straight to the tree. The text matters for typed
        // characters, while navigation keys leave it empty.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(tv->tree, &press);
    }

    QPoint expanderOf(int n)
    {
        const QRect r = tv->tree->visualRect(tv->node(n));
        // The expander sits in the indentation just left of the row's rectangle, so half an
        // indentation back hits its middle: with a row starting at x = 40 and an indentation of
        // 20, the point is x = 30.
        return QPoint(r.left() - tv->tree->indentation() / 2, r.center().y());
    }

    QPoint checkBoxOf(int n)
    {
        const QModelIndex index = tv->node(n);
        QStyleOptionViewItem option;
        option.initFrom(tv->tree->viewport());
        option.rect = tv->tree->visualRect(index);
        // The style places the check box by what else the item shows. The option therefore has to
        // announce the box, text and icon, with their real text and icon size, or the point could
        // miss the box that is drawn.
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                          QStyleOptionViewItem::HasDecoration;
        option.text = index.data().toString();
        option.decorationSize = tv->tree->iconSize();
        option.checkState = Qt::Unchecked;
        return tv->tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tv->tree).center();
    }

    void sendDrop(const QPoint &at, const QString &text)
    {
        QMimeData mime;
        mime.setText(text);
        // Enter, move and drop go out in the order of a real drag. Whether the drop itself was
        // accepted is kept for the test to read.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &dropEvent);
        lastDropAccepted = dropEvent.isAccepted();
    }

    QStringList raised;
    bool lastDropAccepted = false;
};

TEST_F(TreeEvents, LeftClickSelectsAndRaisesNodeclick)
{
    click(3);
    EXPECT_EQ(raised, QStringList({"nodeclick"}));
    EXPECT_EQ(tv->selected(), 3);
    EXPECT_EQ(tv->lastclicked(), 3);
    EXPECT_EQ(tv->lastclick(), tv->node(3));
    EXPECT_EQ(tv->lastbutton(), 1);
    // The highlight follows the selection when no drag is going on.
    EXPECT_EQ(tv->drophighlight(), 3);
    EXPECT_EQ(tv->tree->currentIndex(), tv->node(3));
    // Clicking the same node again tells the owner again.
    click(3);
    EXPECT_EQ(raised, QStringList({"nodeclick", "nodeclick"}));
}

TEST_F(TreeEvents, RightClickRaisesNoderightclickAndTheNextArrowKeyANodeclick)
{
    click(2, Qt::RightButton);
    EXPECT_EQ(raised, QStringList({"noderightclick"}));
    EXPECT_EQ(tv->selected(), 2);
    EXPECT_EQ(tv->lastbutton(), 2);
    EXPECT_EQ(tv->tree->currentIndex(), tv->node(2));

    // a is closed, so the next visible row below it is b. Keyboard moves report button 1, which
    // replaces the 2 left by the right click.
    key(Qt::Key_Down);
    EXPECT_EQ(raised, QStringList({"noderightclick", "nodeclick"}));
    EXPECT_EQ(tv->selected(), 3);
    EXPECT_EQ(tv->lastbutton(), 1);
}

TEST_F(TreeEvents, DoubleClickRaisesNodedblclickAfterTheClick)
{
    click(3);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centre(3));
    EXPECT_EQ(raised, QStringList({"nodeclick", "nodedblclick"}));
    EXPECT_EQ(tv->selected(), 3);
}

TEST_F(TreeEvents, ClickOnEmptySpaceOrOnTheExpanderIsNoNodeClick)
{
    // A point just above the bottom edge, below the last of the few rows.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(10, viewport()->height() - 5));
    EXPECT_EQ(tv->lastclicked(), 0);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, expanderOf(2));
    // This list covers both clicks, so the one on empty space raised nothing at all.
    EXPECT_EQ(raised, QStringList({"open"}));
    EXPECT_EQ(tv->expanded(), 2);
    EXPECT_EQ(tv->selected(), 0);
    EXPECT_TRUE(tv->tree->isExpanded(tv->node(2)));
}

TEST_F(TreeEvents, ExpandRaisesOpenWithTheNode)
{
    tv->expand(2);
    EXPECT_EQ(raised, QStringList({"open"}));
    EXPECT_EQ(tv->expanded(), 2);
    EXPECT_TRUE(tv->tree->isExpanded(tv->node(2)));
}

TEST_F(TreeEvents, CollapsingTheSelectedNodeRaisesNodeclickAndOtherNodesNothing)
{
    tv->expand(2);
    click(2);
    raised.clear();

    tv->collapse(3); // not selected: nothing
    EXPECT_TRUE(raised.isEmpty());

    // Unlike collapse(3) above, this closes the selected node, and the owner is told through
    // nodeclick although the selection has not moved.
    key(Qt::Key_Left); // collapses the selected node 2
    EXPECT_FALSE(tv->tree->isExpanded(tv->node(2)));
    EXPECT_EQ(raised, QStringList({"nodeclick"}));
    EXPECT_EQ(tv->selected(), 2);

    tv->expand(2);
    raised.clear();
    tv->collapse(2);
    EXPECT_EQ(raised, QStringList({"nodeclick"}));

    click(3);
    raised.clear();
    tv->expand(2);
    raised.clear();
    // The same collapse, with the selection elsewhere, stays silent. What counts is whether the
    // selected node is affected, not whether mouse, key or method did it.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, expanderOf(2)); // collapse by mouse, 3 stays selected
    EXPECT_FALSE(tv->tree->isExpanded(tv->node(2)));
    EXPECT_TRUE(raised.isEmpty());
}

// What the control shows as selected is what the owner was last told.
TEST_F(TreeEvents, SelectionNeverDriftsFromWhatTheOwnerKnows)
{
    tv->expand(2);
    click(4); // a1
    raised.clear();
    tv->collapse(2); // hides the selected node: the selection moves up to the collapsed node
    EXPECT_EQ(raised, QStringList({"nodeclick"}));
    EXPECT_EQ(tv->selected(), 2);
    EXPECT_EQ(tv->tree->currentIndex(), tv->node(2));
    EXPECT_EQ(tv->drophighlight(), 2);
    // With a1 and a2 hidden, the row after node 2 is node 3.
    key(Qt::Key_Down);
    EXPECT_EQ(raised, QStringList({"nodeclick", "nodeclick"}));
    EXPECT_EQ(tv->selected(), 3);

    raised.clear();
    // Node 3 disappears with its parent, so the selection moves up to node 1 and the owner hears
    // one nodeclick.
    tv->collapse(1); // an ancestor further up
    EXPECT_EQ(raised, QStringList({"nodeclick"}));
    EXPECT_EQ(tv->selected(), 1);
    tv->expand(1);
    raised.clear();

    // pressed on one node, released on another: no click, and the selection stays on the root
    QTest::mousePress(viewport(), Qt::LeftButton, {}, centre(2));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, centre(3));
    EXPECT_TRUE(raised.isEmpty());
    EXPECT_EQ(tv->selected(), 1);
    EXPECT_EQ(tv->tree->currentIndex(), tv->node(1));
    // The same rule for the right button: a press on a node that is released on empty space leaves
    // the selection alone.
    QTest::mousePress(viewport(), Qt::RightButton, {}, centre(3));
    QTest::mouseRelease(viewport(), Qt::RightButton, {}, QPoint(10, viewport()->height() - 5));
    EXPECT_TRUE(raised.isEmpty());
    EXPECT_EQ(tv->tree->currentIndex(), tv->node(1));
}

TEST_F(TreeEvents, ExpandingALeafRaisesNothing)
{
    tv->expand(3); // b has no children
    EXPECT_TRUE(raised.isEmpty());
    EXPECT_EQ(tv->expanded(), 1); // still the last node opened
    // once it has children it opens as any node does
    tv->add(3, "", "b1", "work", "k-b1");
    tv->expand(3);
    EXPECT_EQ(raised, QStringList({"open"}));
    EXPECT_EQ(tv->expanded(), 3);
    EXPECT_TRUE(tv->tree->isExpanded(tv->node(3)));
}

TEST_F(TreeEvents, OpenHandlerCanReplaceAPlaceholderWithTheRealChildren)
{
    const int lazy = tv->add(1, "", "perezosa", "folder", "L");
    tv->add(lazy, "", " ", "none", "DUMMY");
    int loads = 0;
    QObject::connect(tv.get(), &treeview::open, tv.get(), [&] {
        const int n = tv->expanded();
        // Both tests are needed: one child alone could be a real one. After loading there are
        // three children, so a later open does not load again.
        if (tv->children(n) == 1 && tv->extra(tv->firstchild(n)) == "DUMMY") {
            ++loads;
            // For a moment the node has no children while it is being opened. The test goes on to
            // check that it still ends up expanded with the new rows laid out.
            tv->remove(tv->firstchild(n));
            for (const char *t : {"uno", "dos", "tres"})
                tv->add(n, "", t, "work", t);
        }
    });
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, expanderOf(lazy));
    QCoreApplication::processEvents();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(tv->children(lazy), 3);
    EXPECT_EQ(tv->model()->rowCount(tv->node(lazy)), 3);
    EXPECT_TRUE(tv->tree->isExpanded(tv->node(lazy)));
    const int uno = tv->firstchild(lazy);
    EXPECT_TRUE(tv->tree->visualRect(tv->node(uno)).isValid());

    // Closing and opening again loads nothing.
    tv->collapse(lazy);
    tv->expand(lazy);
    EXPECT_EQ(loads, 1);
}

TEST_F(TreeEvents, TypedCharactersAndEscGoToTheOwnerFirst)
{
    QList<int> seen;
    bool consume = false;
    // The handler's return value decides: true consumes the key, false lets the tree act on it.
    tv->setKeyHandler([&](QKeyEvent *e) {
        seen << e->key();
        return consume;
    });
    int forwarded = 0;
    QObject::connect(tv.get(), &treeview::keyForwarded, tv.get(), [&](QKeyEvent *) { ++forwarded; });
    click(2);
    raised.clear();

    key(Qt::Key_B, "b"); // typed: seen, then the tree's own search moves to "b"
    key(Qt::Key_Escape, "\x1b");
    key(Qt::Key_Up); // navigation keys stay with the tree
    EXPECT_EQ(seen, QList<int>({Qt::Key_B, Qt::Key_Escape}));
    // Up is not forwarded, so the count covers B and Escape.
    EXPECT_EQ(forwarded, 2);
    // The selection went from 2 to 3 when B found "b", and Up brought it back to 2.
    EXPECT_EQ(tv->selected(), 2);

    consume = true;
    // Unconsumed, R would search for "root" and select node 1, so staying on 2 proves that the
    // tree did not see it.
    key(Qt::Key_R, "r");
    EXPECT_EQ(tv->selected(), 2) << "a consumed key must not reach the tree";
}

TEST_F(TreeEvents, CheckBoxClickTogglesPropagatesAndRaisesNodecheck)
{
    tv->expand(2);
    tv->setCheckboxes(1);
    tv->setAutocheck(1);
    // Marks all five nodes by going down from the root.
    tv->check(1, true, true, false);
    click(3);
    raised.clear();

    // Unchecking a1 clears its ancestors 2 and 1. Its sibling 5 and the other branch, 3, keep
    // their marks.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, checkBoxOf(4));
    EXPECT_EQ(raised, QStringList({"nodecheck"}));
    // The last click and the selection part here: the box click is recorded for node 4 while node
    // 3 stays selected.
    EXPECT_EQ(tv->lastclicked(), 4);
    EXPECT_FALSE(tv->ischecked(4));
    EXPECT_FALSE(tv->ischecked(2));
    EXPECT_FALSE(tv->ischecked(1));
    EXPECT_TRUE(tv->ischecked(5));
    EXPECT_TRUE(tv->ischecked(3));
    EXPECT_EQ(tv->selected(), 3) << "a click on the box is not a click on the node";

    // Checking goes down to 4 and 5 but not up, so the root stays unmarked even though all its
    // descendants are now marked.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, checkBoxOf(2));
    EXPECT_TRUE(tv->ischecked(2));
    EXPECT_TRUE(tv->ischecked(4));
    EXPECT_TRUE(tv->ischecked(5));
    EXPECT_FALSE(tv->ischecked(1));
}

TEST_F(TreeEvents, CheckBoxClickWithoutAutocheckOnlyTogglesTheNode)
{
    tv->expand(2);
    tv->setCheckboxes(1);
    raised.clear();
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, checkBoxOf(2));
    EXPECT_EQ(raised, QStringList({"nodecheck"}));
    EXPECT_TRUE(tv->ischecked(2));
    EXPECT_FALSE(tv->ischecked(4));
    EXPECT_FALSE(tv->ischecked(5));
}

TEST_F(TreeEvents, DropsAreRefusedUntilTheTreeIsATarget)
{
    sendDrop(centre(3), "carga");
    EXPECT_FALSE(lastDropAccepted);
    EXPECT_TRUE(raised.isEmpty());
    EXPECT_EQ(tv->dropdata(), "");
}

TEST_F(TreeEvents, DropOnANodeAndOnEmptySpace)
{
    tv->setdragdrop(false, true);
    EXPECT_FALSE(tv->dndsource());
    EXPECT_TRUE(tv->dnddest());
    // Gives the highlight a selected node to return to after the drop on empty space.
    click(2);
    raised.clear();
    // Started so that the drop can be seen to stop it and to set its interval back to 0.
    tv->timer1.start(1000);

    sendDrop(centre(3), "carga uno");
    EXPECT_TRUE(lastDropAccepted);
    EXPECT_EQ(raised, QStringList({"drop"}));
    EXPECT_EQ(tv->dropnode(), 3);
    EXPECT_EQ(tv->dropdata(), "carga uno");
    EXPECT_EQ(tv->drophighlight(), 3);
    EXPECT_FALSE(tv->timer1.isActive());
    EXPECT_EQ(tv->timer1.interval(), 0);

    sendDrop(QPoint(10, viewport()->height() - 5), "carga dos");
    // 0 tells the owner that the drop hit no node. The text is still delivered.
    EXPECT_EQ(tv->dropnode(), 0);
    EXPECT_EQ(tv->dropdata(), "carga dos");
    EXPECT_EQ(tv->drophighlight(), 2) << "the selected node is highlighted again";
}

TEST_F(TreeEvents, DragCarriesTheExtraOfThePressedNode)
{
    tv->setdragdrop(true, false);
    EXPECT_TRUE(tv->dndsource());
    EXPECT_TRUE(tv->node(3).flags() & Qt::ItemIsDragEnabled);
    EXPECT_EQ(tv->dragtext(), "");
    // The text is taken at the press, before any drag starts, and is the node's extra rather than
    // its label.
    QTest::mousePress(viewport(), Qt::LeftButton, {}, centre(3));
    EXPECT_EQ(tv->dragtext(), "k-b");
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, centre(3));
    tv->setdragdrop(false, false);
    EXPECT_FALSE(tv->node(3).flags() & Qt::ItemIsDragEnabled);
}

TEST_F(TreeEvents, ScrollTimerMovesOneLinePerTickInTheDirectionSet)
{
    for (int i = 0; i < 80; ++i)
        tv->add(1, "", QStringLiteral("fila %1").arg(i), "work", "");
    QCoreApplication::processEvents();
    QScrollBar *bar = tv->tree->verticalScrollBar();
    // The last step waits for the bar to reach 2 + 2 * line, which is 4 for a line of 1, so the
    // range must go beyond 3.
    ASSERT_GT(bar->maximum(), 3);
    // Starting at 2 leaves room to move both up and down.
    bar->setValue(2);
    const int line = bar->singleStep();

    tv->scrollTick(); // interval 0: stopped, nothing happens
    EXPECT_EQ(bar->value(), 2);

    // Sets an interval without starting the timer, so that the ticks called by hand are the only
    // ones.
    tv->timer1.setInterval(10);
    tv->scrollTick();
    EXPECT_EQ(bar->value(), 2 + line);
    tv->setScrolldir(-1);
    tv->scrollTick();
    tv->scrollTick();
    // One tick down and two up from 2: with a line of 1 the bar goes to 3, then 2, then 1.
    EXPECT_EQ(bar->value(), 2 - line);

    // And driven by the real timer.
    tv->setScrolldir(1);
    tv->timer1.start(5);
    // Waits on the bar's position instead of a number of ticks, since timing varies. The two
    // seconds are an upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 2 + 2 * line; }, 2000));
    tv->timer1.stop();
}


// An open handler that loads children lazily: each node "n<k>" gets "n<k+1>" and "x<k>" when opened,
// up to `depth`, and every lazy node points back to the top ("k-root") once more.
struct LazyLoop
{
    treeview &tv;
    int depth;
    int loads = 0;
    // The connection keeps a pointer to this object, so it has to stay alive, and in place, for as
    // long as the tree may raise open.
    void install()
    {
        const int lazy = tv.add(3, "", "n1", "folder", "n1");
        tv.add(lazy, "", " ", "none", "DUMMY");
        QObject::connect(&tv, &treeview::open, &tv, [this] {
            const int n = tv.expanded();
            // Nodes without the placeholder, such as the root or one already loaded, pass through
            // untouched.
            if (tv.children(n) != 1 || tv.extra(tv.firstchild(n)) != "DUMMY")
                return;
            ++loads;
            tv.remove(tv.firstchild(n));
            // "n2" gives 2. A node pointing back to the top holds "k-root", whose remainder is no
            // number and gives 0, so opening one starts a new chain at n1. With depth above 0, a
            // walk that opens these nodes does not run out.
            const int k = tv.extra(n).mid(1).toInt();
            if (k < depth) {
                const int next = tv.add(n, "", "", "folder", QStringLiteral("n%1").arg(k + 1));
                tv.add(next, "", " ", "none", "DUMMY");
            }
            tv.add(n, "", "", "work", QStringLiteral("x%1").arg(k));
            const int back = tv.add(n, "", "", "folder", "k-root");
            tv.add(back, "", " ", "none", "DUMMY");
        });
    }
};

TEST_F(TreeEvents, StarExpandsEverythingBelowTheNodeAndLoadsLazyChildrenOnTheWay)
{
    LazyLoop loop{*tv, 3};
    loop.install();
    // the owner stops at a node whose extra is already above it
    tv->setExpandAllHandler([this](int n) {
        tv->expandAll(n, [this](int c) {
            // Climbs from the parent to the top level, where nparent() gives 0. Each node pointing
            // back has the root above it with the same extra and is skipped, which is what makes
            // this walk end.
            for (int p = tv->nparent(c); p != 0; p = tv->nparent(p))
                if (tv->extra(p) == tv->extra(c))
                    return treeview::WalkStep::Skip;
            return treeview::WalkStep::Expand;
        });
    });
    // Set directly rather than by a click, so that a nodeclick in the list could come only from
    // the walk.
    tv->tree->setCurrentIndex(tv->node(1));
    key(Qt::Key_Asterisk, "*");
    QCoreApplication::processEvents();

    EXPECT_EQ(loop.loads, 3);
    QStringList open, closed;
    // Numbers end at 20: five nodes from the fixture, n1 and its placeholder, then five more for
    // each of n1 and n2 and three for n3. The upper limit of 30 covers them.
    for (int n = 1; n <= 30; ++n) {
        if (!tv->model()->isNode(n) || tv->children(n) == 0)
            continue;
        (tv->tree->isExpanded(tv->node(n)) ? open : closed) << tv->extra(n);
    }
    EXPECT_EQ(open, QStringList({"k-root", "k-a", "k-b", "n1", "n2", "n3"}));
    EXPECT_EQ(closed, QStringList({"k-root", "k-root", "k-root"})) << "the repeated top stays closed";
    EXPECT_FALSE(raised.contains("nodeclick")) << "expanding selects nothing";
}

TEST_F(TreeEvents, StarWithNoOwnerInvolvedExpandsAWholeBuiltTree)
{
    // built whole, as the formula explorer's tree is: every node with children opens, once
    const int c = tv->add(3, "", "c", "folder", "k-c");
    // The inner add runs first, so d is c + 1 and e is c + 2. The checks below count on this.
    tv->add(tv->add(c, "", "d", "folder", "k-d"), "", "e", "work", "k-e");
    tv->collapse(1);
    raised.clear();
    tv->tree->setCurrentIndex(tv->node(1));
    key(Qt::Key_Asterisk, "*");
    for (int n : {1, 2, 3, c, c + 1})
        EXPECT_TRUE(tv->tree->isExpanded(tv->node(n))) << tv->extra(n).toStdString();
    // Nodes 1, 2, 3, c and d have children and open once each. The leaves raise nothing.
    EXPECT_EQ(raised, QStringList(5, "open"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(tv->tree->visualRect(tv->node(c + 2)).isValid()) << "the deepest row is laid out";
}

TEST_F(TreeEvents, TheOwnersStepCanStopTheWalkWhereItIs)
{
    LazyLoop loop{*tv, 1000000};
    loop.install();
    int asked = 0;
    // Nothing is skipped here, so the walk also enters the nodes that point back, and just the
    // step function's Stop ends it.
    tv->expandAll(1, [&](int) { return ++asked > 50 ? treeview::WalkStep::Stop : treeview::WalkStep::Expand; });
    EXPECT_EQ(asked, 51);
    // what was opened stays open and usable; the walk left nothing half done
    EXPECT_TRUE(tv->tree->isExpanded(tv->node(6))); // n1
    // Fifty answers were Expand. Taking off root, a and b, which have no placeholder, leaves 47
    // loads, so leaves are not asked about.
    EXPECT_EQ(loop.loads, 47); // root, a, b and n1 are asked first; the rest are lazy loads
    tv->collapse(1);
    tv->expand(1);
    EXPECT_TRUE(tv->tree->isExpanded(tv->node(1)));
}

TEST_F(TreeEvents, DeepLabelsScrollSidewaysInsteadOfBeingCut)
{
    int parent = 3;
    const QString label = QStringLiteral("Detalle del nivel %1 de la fórmula");
    for (int level = 1; level <= 15; ++level)
        parent = tv->add(parent, "", label.arg(level), "work", "");
    // The chain was added under closed nodes, so the deepest row has to be brought into view
    // before it can be measured.
    tv->gotoNode(parent);
    QCoreApplication::processEvents();
    const QModelIndex deepest = tv->node(parent);
    const QRect rect = tv->tree->visualRect(deepest);
    const int text = tv->tree->fontMetrics().horizontalAdvance(label.arg(15));
    // A precondition: if the label fitted, the checks below would pass without any scrolling.
    ASSERT_GT(rect.left() + text, viewport()->width()) << "the fixture must not fit the view";
    // The row has to hold the icon as well as the full text.
    EXPECT_GE(rect.width(), text + tv->tree->iconSize().width()) << "the label is cut";
    QScrollBar *bar = tv->tree->horizontalScrollBar();
    EXPECT_GE(bar->maximum() + viewport()->width(), rect.left() + text);
    bar->setValue(bar->maximum());
    EXPECT_LE(tv->tree->visualRect(deepest).left() + text, viewport()->width());

    // a tree whose labels fit keeps one column as wide as the view, with no sideways bar
    tv->remove(tv->firstchild(3));
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 0);
    // QRect::right() is the last column inside the rectangle, one less than left plus width, hence
    // the + 1.
    EXPECT_EQ(tv->tree->visualRect(tv->node(2)).right() + 1, viewport()->width());
}

// Only the rows shown are measured, so a long label far down counts once it is scrolled to.
TEST_F(TreeEvents, ALongLabelFarDownIsMeasuredOnceScrolledTo)
{
    for (int i = 0; i < 300; ++i)
        tv->add(3, "", QStringLiteral("Fila %1").arg(i), "work", "");
    const QString label = QStringLiteral("Una etiqueta mucho más larga que la vista del árbol, al final de todo");
    const int last = tv->add(3, "", label, "work", "");
    tv->expand(3);
    QCoreApplication::processEvents();
    tv->tree->scrollToTop();
    // Lets the view lay itself out at the top, with the long label still far outside the visible
    // rows.
    QCoreApplication::processEvents();
    const int text = tv->tree->fontMetrics().horizontalAdvance(label);
    ASSERT_GT(text, viewport()->width()) << "the fixture must not fit the view";
    tv->tree->scrollToBottom();
    QCoreApplication::processEvents();
    const QRect rect = tv->tree->visualRect(tv->node(last));
    // Makes sure the long row is really on screen, since its width counts only once it is shown.
    ASSERT_TRUE(viewport()->rect().intersects(rect));
    EXPECT_GE(rect.width(), text + tv->tree->iconSize().width()) << "the label is cut";
}

} // namespace
