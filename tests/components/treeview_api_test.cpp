/*
 * Exercises a tree control through its numbered-node methods: adding, reading, marking, copying
 * and removing nodes, and the model and view behind them. Most tests call buildSample() first and
 * then name nodes by the numbers it fixes, so the order of its adds carries through to the later
 * assertions. A call is judged by its return value, by what the model holds afterwards and by the
 * messages gathered in dialogs.shown, which a test clears when it needs to count from zero. Tables
 * of cases drive one shared body each for icon keys, bad node numbers and check propagation.
 */
#include "tests/components/treeview_fixture.h"

#include <QFont>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

class TreeApi : public TreeFixture
{
protected:
    // root(1) -> a(2) -> a1(4), a2(5); root -> b(3) -> b1(6) -> b11(7)
    void buildSample()
    {
        // A failed ASSERT leaves just this helper, not the test that called it, so the first wrong
        // number is the failure to read; later ones follow from it. Of the seven nodes, b alone is
        // added bold.
        ASSERT_EQ(tv->add(0, "", "root", "folder", "k-root"), 1);
        ASSERT_EQ(tv->add(1, "", "a", "folder", "k-a"), 2);
        ASSERT_EQ(tv->add(1, "", "b", "work", "k-b", true), 3);
        ASSERT_EQ(tv->add(2, "", "a1", "work", "k-a1"), 4);
        ASSERT_EQ(tv->add(2, "", "a2", "work", "k-a2"), 5);
        ASSERT_EQ(tv->add(3, "", "b1", "work", "k-b1"), 6);
        ASSERT_EQ(tv->add(6, "", "b11", "work", "k-b11"), 7);
    }

    // Everything an owner can see of the tree, to show that a call left it alone.
    QStringList snapshot()
    {
        QStringList out;
        TreeModel *m = tv->model();
        out << QString::number(m->count());
        // Numbers can have gaps after a removal, so the loop probes 1 to 64 rather than stopping
        // at count(). A node numbered above 64 would show up in the count alone.
        for (int n = 1; n <= 64; ++n) {
            if (!m->isNode(n))
                continue;
            // The three-string arg() fills %2 to %4 in one step, and the later calls take %5 to %8
            // in turn. In the fresh sample node 2 starts as 2|a|k-a|folder|1|2: its parent is 1
            // and it has two children.
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                       .arg(n)
                       .arg(m->text(n), m->extra(n), m->iconKey(n))
                       .arg(m->parentOf(n))
                       .arg(m->childCount(n))
                       .arg(m->isChecked(n))
                       .arg(m->isBold(n));
        }
        return out;
    }

    // Child texts in model order. Tests on copies compare these because a copy has the texts of
    // its source but new numbers.
    QStringList texts(int parent)
    {
        QStringList out;
        for (int i = 0, c = tv->model()->childCount(parent); i < c; ++i)
            out << tv->model()->text(tv->model()->childAt(parent, i));
        return out;
    }
};

TEST_F(TreeApi, NumbersNodesInOrderOfAddingAndAnswersForThem)
{
    buildSample();
    EXPECT_EQ(tv->count(), 7);
    EXPECT_EQ(tv->listcount(), 7);
    // A parent of 0 means the node is at the top level.
    EXPECT_EQ(tv->nparent(1), 0);
    EXPECT_EQ(tv->nparent(4), 2);
    EXPECT_EQ(tv->nparent(7), 6);
    EXPECT_EQ(tv->children(1), 2);
    EXPECT_EQ(tv->children(4), 0);
    EXPECT_EQ(tv->firstchild(1), 2);
    EXPECT_EQ(tv->firstchild(2), 4);
    EXPECT_EQ(tv->getnodetext(5), "a2");
    EXPECT_EQ(tv->getnodeimage(3), "work");
    EXPECT_EQ(tv->extra(6), "k-b1");
    EXPECT_EQ(tv->extra(0), "");

    tv->setextra(6, "otra");
    tv->setnodetext(6, "B uno");
    EXPECT_EQ(tv->extra(6), "otra");
    EXPECT_EQ(tv->getnodetext(6), "B uno");
    EXPECT_EQ(tv->node(6).data(Qt::DisplayRole).toString(), "B uno");
    // Up to here nothing was an error, and that includes children(4) on a leaf and extra(0), which
    // both answer without a message.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join('\n').toStdString();

    // The model shows the same tree as the methods.
    const QModelIndex root = tv->model()->index(0, 0);
    EXPECT_EQ(tv->model()->rowCount(), 1);
    EXPECT_EQ(tv->model()->rowCount(root), 2);
    // b was added after a, so it is row 1 under root. Comparing with node(3) shows that rows and
    // numbers lead to the same index.
    EXPECT_EQ(tv->model()->index(1, 0, root), tv->node(3));
    EXPECT_EQ(tv->node(7).parent(), tv->node(6));
}

TEST_F(TreeApi, ClearEmptiesTheTreeAndNumberingStartsAgain)
{
    buildSample();
    // Copying node 2 with its two children raises the count to ten and sets replications() to 1.
    // Together with the click below, this gives clear() a counter, a selection and a last click to
    // reset.
    tv->replicate(2, 3, "S");
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, centre(1));
    ASSERT_EQ(tv->selected(), 1);
    ASSERT_EQ(tv->replications(), 1);

    tv->clear();
    EXPECT_EQ(tv->count(), 0);
    EXPECT_EQ(tv->selected(), 0);
    EXPECT_EQ(tv->replications(), 0);
    EXPECT_EQ(tv->lastclicked(), 0);
    EXPECT_EQ(tv->model()->rowCount(), 0);

    // Without the reset this node would take a number above 10. The child added next relies on 1
    // being valid again as a parent.
    EXPECT_EQ(tv->add(0, "", "nuevo", "folder", "x"), 1);
    EXPECT_EQ(tv->add(1, "", "hijo", "folder", "y"), 2);
    EXPECT_EQ(tv->getnodetext(1), "nuevo");
    EXPECT_EQ(tv->nparent(2), 1);
    EXPECT_EQ(tv->count(), 2);
}

TEST_F(TreeApi, BoldNodesUseABoldFont)
{
    buildSample();
    EXPECT_TRUE(tv->node(3).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(tv->node(2).data(Qt::FontRole).value<QFont>().bold());
}

// One icon key and its expected outcome: the key asked for, the key the node reports afterwards,
// and whether the gallery gains an image on the way.
struct IconCase
{
    const char *asked;
    const char *shown;
    bool compositeAdded;
};

class TreeIcons : public TreeFixture, public ::testing::WithParamInterface<IconCase>
{
};

TEST_P(TreeIcons, KeyTheGalleryLacksFallsBackToCompositeOrNone)
{
    const IconCase c = GetParam();
    // The gallery has its own images from the start, so the tests compare against this count
    // instead of a fixed total.
    const int before = gallery.smallicons.count();
    const int n = tv->add(0, "", "nodo", c.asked, "");
    EXPECT_EQ(tv->getnodeimage(n), c.shown);
    EXPECT_EQ(gallery.smallicons.count(), before + (c.compositeAdded ? 1 : 0));
    const QIcon icon = tv->node(n).data(Qt::DecorationRole).value<QIcon>();
    // Fatal, because comparing the pixmaps of a null icon would say nothing about which image was
    // chosen.
    ASSERT_FALSE(icon.isNull());
    // QIcon has no equality operator, so both icons are rendered at 16 by 16 and compared pixel by
    // pixel.
    EXPECT_EQ(icon.pixmap(16, 16).toImage(), gallery.getimage(c.shown).pixmap(16, 16).toImage());
    if (c.compositeAdded) {
        // The composite is stored under the full key asked for, which is how the second add can
        // find it again.
        EXPECT_EQ(gallery.smallicons.find(c.asked)->tag, "tmp");
        // A second node with the same key reuses the composite.
        tv->add(0, "", "otro", c.asked, "");
        EXPECT_EQ(gallery.smallicons.count(), before + 1);
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// A dotted key is composed when the gallery can supply it, as with folder.favorit. In
// folder.missing the known first half is not enough, and the node falls back to none instead of to
// a plain folder.
INSTANTIATE_TEST_SUITE_P(Keys, TreeIcons,
                         ::testing::Values(IconCase{"folder", "folder", false},
                                           IconCase{"folder.favorit", "folder.favorit", true},
                                           IconCase{"folder.missing", "none", false},
                                           IconCase{"missing", "none", false}));

// Every method that takes a node number, called the way an owner would.
struct MethodCase
{
    // The name expected in the error message, which can differ from the C++ method: gotoNode
    // reports itself as goto.
    const char *name;
    // For methods that return something, the callable also checks the neutral answer: 0, an empty
    // string, false or an invalid index.
    std::function<void(treeview &, int)> call;
    // True where 0 is a legal argument: add takes it as the top level, and extra answers with an
    // empty string. The loop skips 0 for these.
    bool zeroIsFine;
};

const std::vector<MethodCase> &methodCases()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<MethodCase> cases = {
        {"add", [](treeview &t, int n) { t.add(n, "", "x", "folder", "e"); }, true},
        {"replicate", [](treeview &t, int n) { t.replicate(n, 1, "S"); }, false},
        {"expand", [](treeview &t, int n) { t.expand(n); }, false},
        {"collapse", [](treeview &t, int n) { t.collapse(n); }, false},
        {"goto", [](treeview &t, int n) { t.gotoNode(n); }, false},
        {"node", [](treeview &t, int n) { EXPECT_FALSE(t.node(n).isValid()); }, false},
        {"extra", [](treeview &t, int n) { EXPECT_EQ(t.extra(n), ""); }, true},
        {"setextra", [](treeview &t, int n) { t.setextra(n, "v"); }, false},
        {"setnodetext", [](treeview &t, int n) { t.setnodetext(n, "v"); }, false},
        {"getnodetext", [](treeview &t, int n) { EXPECT_EQ(t.getnodetext(n), ""); }, false},
        {"getnodeimage", [](treeview &t, int n) { EXPECT_EQ(t.getnodeimage(n), ""); }, false},
        {"nparent", [](treeview &t, int n) { EXPECT_EQ(t.nparent(n), 0); }, false},
        {"children", [](treeview &t, int n) { EXPECT_EQ(t.children(n), 0); }, false},
        {"firstchild", [](treeview &t, int n) { EXPECT_EQ(t.firstchild(n), 0); }, false},
        {"remove", [](treeview &t, int n) { t.remove(n); }, false},
        {"check", [](treeview &t, int n) { t.check(n, true, true, true); }, false},
        {"ischecked", [](treeview &t, int n) { EXPECT_FALSE(t.ischecked(n)); }, false},
    };
    return cases;
}

TEST_F(TreeApi, BadNodeNumbersAreReportedAndChangeNothing)
{
    buildSample();
    tv->remove(5); // 5 is now a removed number
    // Puts one mark in the tree, so that the snapshots would also reveal a call that wrongly
    // cleared marks.
    tv->check(4, true, false, false);
    const QStringList before = snapshot();
    for (const MethodCase &m : methodCases()) {
        // Zero, a negative number, the removed 5, the first number not yet given (8, after seven
        // adds) and one far out of range.
        for (int bad : {0, -3, 5, 8, 1000}) {
            if (bad == 0 && m.zeroIsFine)
                continue;
            SCOPED_TRACE(std::string(m.name) + " " + std::to_string(bad));
            // Cleared before every call, so that the size check below means exactly one message
            // from this call.
            dialogs.shown.clear();
            m.call(*tv, bad);
            // Fatal, because the next check reads shown[0].
            ASSERT_EQ(dialogs.shown.size(), 1);
            EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("zel.treeview.%1 -> ").arg(m.name)))
                << dialogs.shown[0].toStdString();
            EXPECT_EQ(snapshot(), before);
        }
    }
}

TEST_F(TreeApi, ExtraOfNodeZeroIsEmptyWithoutAMessage)
{
    buildSample();
    EXPECT_EQ(tv->extra(0), "");
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(TreeApi, AddWithParentZeroMakesATopLevelNode)
{
    buildSample();
    const int n = tv->add(0, "", "arriba", "folder", "");
    // Top-level nodes draw on the same sequence as all others, so the eighth add gives 8.
    EXPECT_EQ(n, 8);
    EXPECT_EQ(tv->nparent(n), 0);
    // This test does not ask for an index through node(), so the event loop runs before the
    // model's rows are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(tv->model()->rowCount(), 2);
}

TEST_F(TreeApi, FirstChildOfALeafIsReported)
{
    buildSample();
    // Node 4 exists, yet asking for its first child counts as an error. An owner should ask
    // children() first, which answers 0 for a leaf in silence.
    EXPECT_EQ(tv->firstchild(4), 0);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith("zel.treeview.firstchild -> "));
}

// One call to check() with the marks before and after it. checkedAfter must be in ascending order,
// because the test collects marks from node 1 up to 7.
struct CheckCase
{
    // Also becomes the test's name once the characters that are not letters or digits are
    // replaced.
    const char *what;
    int node;
    bool checked, down, up;
    std::vector<int> checkedBefore;
    std::vector<int> checkedAfter;
};

class TreeCheck : public TreeApi, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(TreeCheck, MarksFollowThePropagationAsked)
{
    buildSample();
    const CheckCase c = GetParam();
    // Each starting mark is set without propagation, so the tree begins with exactly the nodes
    // listed.
    for (int n : c.checkedBefore)
        tv->check(n, true, false, false);
    tv->check(c.node, c.checked, c.down, c.up);
    std::vector<int> marked;
    for (int n = 1; n <= 7; ++n) {
        if (tv->ischecked(n))
            marked.push_back(n);
    }
    EXPECT_EQ(marked, c.checkedAfter);
}

// In the first case, unchecking 7 climbs through 6, 3 and 1 and clears them, while 2 and 4 are on
// another branch and stay. In the last, unchecking 2 clears 4 and 5 below and 1 above, which
// leaves 3. Checking differs: even with up set, no ancestor gains a mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeCheck,
    ::testing::Values(
        CheckCase{"uncheck leaf clears every ancestor", 7, false, true, true, {1, 3, 6, 7, 2, 4}, {2, 4}},
        CheckCase{"check leaf never checks ancestors", 7, true, true, true, {}, {7}},
        CheckCase{"check goes down to all descendants", 3, true, true, true, {}, {3, 6, 7}},
        CheckCase{"no propagation down", 3, true, false, true, {}, {3}},
        CheckCase{"uncheck without up keeps ancestors", 6, false, true, false, {1, 3, 6, 7}, {1, 3}},
        CheckCase{"uncheck middle clears descendants and ancestors", 2, false, true, true, {1, 2, 4, 5, 3}, {3}}),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "no
        // propagation down" becomes no_propagation_down. The cast matters because isalnum() is
        // undefined for negative char values.
        std::string s = info.param.what;
        for (char &ch : s)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    });

TEST_F(TreeApi, ReplicateWithRootCopiesTheSubtreeUnderTheDestination)
{
    buildSample();
    const QStringList sourceBefore = texts(3);
    // "S" takes the source node along with its descendants. Three nodes are copied, b, b1 and b11,
    // so the copy of b gets 8 and the total goes from 7 to 10.
    const int top = tv->replicate(3, 2, "S");
    EXPECT_EQ(top, 8);
    EXPECT_EQ(tv->replications(), 1);
    EXPECT_EQ(tv->nparent(top), 2);
    // The copy goes after the children already there.
    EXPECT_EQ(texts(2), QStringList({"a1", "a2", "b"}));
    EXPECT_EQ(texts(top), QStringList({"b1"}));
    const int b1 = tv->firstchild(top);
    EXPECT_EQ(tv->extra(b1), "k-b1");
    EXPECT_EQ(texts(b1), QStringList({"b11"}));
    EXPECT_EQ(tv->getnodeimage(top), "work");
    EXPECT_EQ(tv->extra(top), "k-b");
    // Bold is not copied; the source is as it was.
    EXPECT_FALSE(tv->model()->isBold(top));
    EXPECT_TRUE(tv->model()->isBold(3));
    EXPECT_EQ(texts(3), sourceBefore);
    EXPECT_EQ(tv->count(), 10);
}

TEST_F(TreeApi, ReplicateWithoutRootCopiesTheChildrenAndReturnsTheDestination)
{
    buildSample();
    tv->add(4, "", "a1x", "work", "k-a1x");                     // 8
    tv->add(4, "", "a1y", "work", "k-a1y");                     // 9
    tv->add(5, "", "a2x", "work", "k-a2x");                     // 10
    // The destination lies outside node 2, since a copy into the source's own subtree is refused.
    const int target = tv->add(0, "", "destino", "folder", ""); // 11
    // "N" leaves out the source node itself, so there is no new top to return and the destination
    // comes back instead.
    EXPECT_EQ(tv->replicate(2, target, "N"), target);
    EXPECT_EQ(texts(target), QStringList({"a1", "a2"}));
    const int a1 = tv->firstchild(target);
    EXPECT_EQ(texts(a1), QStringList({"a1x", "a1y"}));
    // The children of every copied node carry consecutive numbers.
    const int first = tv->firstchild(a1);
    EXPECT_EQ(tv->getnodetext(first + 1), "a1y");
    EXPECT_EQ(tv->nparent(first + 1), a1);
    EXPECT_EQ(texts(tv->model()->childAt(target, 1)), QStringList({"a2x"}));
    // The five copies are a1, a2, a1x, a1y and a2x.
    EXPECT_EQ(tv->count(), 11 + 5);
}

TEST_F(TreeApi, ReplicateIntoItsOwnSubtreeIsRefusedAndChangesNothing)
{
    buildSample();
    const QStringList before = snapshot();
    // The source itself, its child and its grandchild: the refusal covers the whole subtree at
    // every depth.
    for (int destination : {3, 6, 7}) {
        dialogs.shown.clear();
        EXPECT_EQ(tv->replicate(3, destination, "S"), 0);
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown[0].startsWith("zel.treeview.replicate -> "));
        EXPECT_EQ(snapshot(), before);
    }
    // A refused call does not count as a replication.
    EXPECT_EQ(tv->replications(), 0);
}

TEST_F(TreeApi, ReplicateToTheTopLevel)
{
    buildSample();
    // As a destination, 0 stands for the top level and is no error. The bad-number table passes 0
    // as the source, where it is one.
    const int top = tv->replicate(2, 0, "S");
    EXPECT_EQ(tv->nparent(top), 0);
    EXPECT_EQ(texts(top), QStringList({"a1", "a2"}));
}

TEST_F(TreeApi, RemoveTakesTheDescendantsAndKeepsOtherNumbers)
{
    buildSample();
    QCoreApplication::processEvents();
    tv->remove(3);
    // Removing b takes b1 and b11 too, so 7 - 3 = 4 nodes remain.
    EXPECT_EQ(tv->count(), 4);
    EXPECT_EQ(tv->children(1), 1);
    EXPECT_EQ(tv->getnodetext(5), "a2");
    EXPECT_EQ(tv->nparent(5), 2);
    EXPECT_EQ(tv->model()->rowCount(tv->node(1)), 1);
    dialogs.shown.clear();
    // Node 7 went as a descendant of 3, and its number is now reported like any other bad one.
    EXPECT_EQ(tv->getnodetext(7), "");
    EXPECT_EQ(dialogs.shown.size(), 1);
    // A new node takes a new number; removed numbers are not given again.
    EXPECT_EQ(tv->add(1, "", "c", "folder", ""), 8);
    EXPECT_EQ(texts(1), QStringList({"a", "c"}));
}

TEST_F(TreeApi, RemovingTheSelectedNodeLeavesNothingSelected)
{
    buildSample();
    // Node 3 needs a visible row before it can be clicked.
    tv->expand(1);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, centre(3));
    ASSERT_EQ(tv->selected(), 3);
    tv->remove(3);
    EXPECT_EQ(tv->selected(), 0);
    EXPECT_EQ(tv->lastclicked(), 0);
}

TEST_F(TreeApi, ExpanderShownExactlyWhenANodeHasChildren)
{
    buildSample();
    const int leaf = tv->add(1, "", "vacía", "folder", "");
    const int lazy = tv->add(1, "", "perezosa", "folder", "");
    // A single placeholder child is enough to give a node its expander before its real children
    // exist. Removing it takes the expander away again.
    const int placeholder = tv->add(lazy, "", " ", "none", "DUMMY");
    QCoreApplication::processEvents();
    TreeModel *m = tv->model();
    EXPECT_TRUE(m->hasChildren(tv->node(1)));
    EXPECT_TRUE(m->hasChildren(tv->node(3)));
    EXPECT_FALSE(m->hasChildren(tv->node(4)));
    EXPECT_FALSE(m->hasChildren(tv->node(leaf)));
    EXPECT_TRUE(m->hasChildren(tv->node(lazy)));
    tv->remove(placeholder);
    EXPECT_FALSE(m->hasChildren(tv->node(lazy)));
}

TEST_F(TreeApi, BuildsThroughTheNodeSinkInterface)
{
    // Calls go through the base interface, whose addNode() takes the text straight after the
    // parent and ends with the bold flag. Nodes added this way share the numbering of add().
    NodeSink &sink = *tv;
    const int root = sink.addNode(0, "raíz", "folder", "K1", true);
    const int child = sink.addNode(root, "hijo", "folder.favorit", "K2", false);
    EXPECT_EQ(root, 1);
    EXPECT_EQ(child, 2);
    EXPECT_EQ(tv->extra(child), "K2");
    EXPECT_EQ(tv->getnodeimage(child), "folder.favorit");
    EXPECT_TRUE(tv->model()->isBold(root));
    // rows a load could not use reach the user through the tree's error box
    sink.rowsSkipped(QStringLiteral("faltan filas"));
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("faltan filas")});
}

TEST_F(TreeApi, NodesAddedWithoutAnEventLoopAreReachableThroughTheView)
{
    buildSample();
    // The sample's rows reach the view here, so that the node added below is the one row still
    // unknown to it.
    QCoreApplication::processEvents();
    tv->expand(1);
    tv->expand(2);
    // New rows under a visible, expanded parent: node() makes them known before handing the index out.
    const int n = tv->add(2, "", "a3", "folder", "");
    const QRect rect = tv->tree->visualRect(tv->node(n));
    EXPECT_TRUE(rect.isValid());
    // Checks both directions: the index leads to a rectangle, and a point in that rectangle leads
    // back to the same index.
    EXPECT_EQ(tv->tree->indexAt(rect.center()), tv->node(n));
}

TEST_F(TreeApi, WidthAndHeightResizeContainerAndTree)
{
    tv->setWidth(250);
    tv->setHeight(180);
    EXPECT_EQ(tv->width(), 250);
    EXPECT_EQ(tv->height(), 180);
    EXPECT_EQ(tv->tree->width(), 250);
    EXPECT_EQ(tv->tree->height(), 180);
}

TEST_F(TreeApi, InitialState)
{
    EXPECT_EQ(tv->replications(), 0);
    EXPECT_EQ(tv->selected(), 0);
    EXPECT_FALSE(tv->lastclick().isValid());
    EXPECT_EQ(tv->lastclicked(), 0);
    // 1 stands for the left button and is also the value before any click.
    EXPECT_EQ(tv->lastbutton(), 1);
    EXPECT_FALSE(tv->dndsource());
    EXPECT_FALSE(tv->dnddest());
    EXPECT_EQ(tv->autocheck(), 0);
    // An interval of 0 is the stopped state of the scroll timer.
    EXPECT_EQ(tv->timer1.interval(), 0);
    EXPECT_FALSE(tv->timer1.isActive());
    EXPECT_FALSE(tv->checkboxes());
    EXPECT_EQ(tv->tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(tv->tree->iconSize(), gallery.iconSize());
}

TEST_F(TreeApi, CheckboxesSwitch)
{
    buildSample();
    // Marked while the boxes are still hidden, to show that marks exist apart from their display.
    tv->check(2, true, false, false);
    tv->setCheckboxes(1);
    EXPECT_TRUE(tv->checkboxes());
    EXPECT_EQ(tv->node(2).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(tv->node(3).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(tv->node(3).flags() & Qt::ItemIsUserCheckable);
    // 1 shows the boxes and 2 hides them, so the argument is not a plain boolean.
    tv->setCheckboxes(2);
    EXPECT_FALSE(tv->checkboxes());
    EXPECT_FALSE(tv->node(2).data(Qt::CheckStateRole).isValid());
    EXPECT_TRUE(tv->ischecked(2)); // the mark stays while hidden
}

} // namespace

namespace {

TEST_F(TreeApi, IndexKeptAcrossRemoveOrClearAnswersNothing)
{
    buildSample();
    const QModelIndex removed = tv->node(7);
    const QModelIndex cleared = tv->node(5);
    // Removing b1 also removes b11, the node that the first kept index points to.
    tv->remove(6);
    EXPECT_FALSE(removed.data().isValid());
    EXPECT_FALSE(tv->model()->parent(removed).isValid());
    EXPECT_EQ(tv->model()->rowCount(removed), 0);
    tv->clear();
    // A new node is added so that the old index is tried against a filled tree. It must not come
    // to life again merely because the model has rows.
    tv->add(0, "", "solo", "folder", "");
    EXPECT_FALSE(cleared.data().isValid());
    EXPECT_EQ(tv->model()->flags(cleared), Qt::NoItemFlags);
}

} // namespace
