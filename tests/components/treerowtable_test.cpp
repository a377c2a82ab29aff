/*
 * Checks how a six-column table of rows becomes the nodes of a tree. Rows are read in order from 1
 * to a given count, each is handed to a sink that returns a node number, and that number is
 * written back into the row so that later rows can find their parent. The recording sink stands in
 * for the tree: it gives out numbers, keeps what it was asked to add, and fails the test if a
 * parent is not there yet. A row may name only an earlier row as its parent, and where that gives
 * no node the child goes under the anchor. Rows that cannot be made are skipped and reported
 * together in one message.
 */
#include "components/treerowtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

// Keeps what it was asked to add and checks that every parent existed before its child.
class RecordingSink : public NodeSink
{
public:
    struct Added
    {
        int node;
        int parent;
        QString text;
        QString icon;
        QString extra;
        bool bold;
    };

    // Node numbers can start away from 1, so that a row number used by mistake as a node number
    // shows up. An anchor other than 0 has to be listed in `existing`, or each node hung from it
    // fails the parent check.
    explicit RecordingSink(int firstNode = 1, std::set<int> existing = {})
        : m_next(firstNode), m_existing(std::move(existing))
    {
    }

    // Returns 0 for a refused text before a number is taken, so the nodes that are made stay
    // numbered without gaps.
    int addNode(int parent, const QString &text, const QString &icon, const QString &extra, bool bold) override
    {
        // Parent 0 stands for the top level and needs no entry of its own.
        EXPECT_TRUE(parent == 0 || m_existing.count(parent)) << "parent " << parent << " added before it existed";
        if (refuse.count(text))
            return 0;
        const int node = m_next++;
        m_existing.insert(node);
        added.push_back({node, parent, text, icon, extra, bold});
        children[parent].push_back(node);
        return node;
    }

    // "text(child,child)" outline of the nodes under `parent`.
    QString outline(int parent) const
    {
        QStringList parts;
        const auto it = children.find(parent);
        if (it == children.end())
            return QString();
        for (int node : it->second) {
            const QString below = outline(node);
            parts << textOf(node) + (below.isEmpty() ? QString() : QStringLiteral("(") + below + QStringLiteral(")"));
        }
        return parts.join(QLatin1Char(','));
    }

    QString textOf(int node) const
    {
        for (const Added &a : added)
            if (a.node == node)
                return a.text;
        return QStringLiteral("?");
    }

    void rowsSkipped(const QString &text) override { reports << text; }

    std::vector<Added> added;
    std::map<int, std::vector<int>> children;
    QStringList reports;
    // Texts for which addNode plays a tree that could not make the node.
    std::set<QString> refuse;

private:
    int m_next;
    std::set<int> m_existing;
};

// The rows in `unwritten` are left as a filling procedure that skipped them would leave them.
array tableOf(const std::vector<TreeRow> &rows, const std::set<int> &unwritten = {})
{
    // The table counts rows from 1 and the vector from 0, hence the + 1 below.
    array table = newTreeRowTable();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!unwritten.count(static_cast<int>(i) + 1))
            putTreeRow(table, static_cast<int>(i) + 1, rows[i]);
    return table;
}

struct LoadCase
{
    const char *what;
    // A parent row must come before its child. In the bad parent case row 2 names itself, row 3
    // names row 5, and others name 99 and -3; these hang from the anchor, while row 6, naming row
    // 1, still lands under "a".
    std::vector<TreeRow> rows;
    // The count is given apart from the rows and may be smaller or larger: with 2 of 3 rows the
    // third is ignored, and with 0 nothing is made.
    int count;
    // An anchor of 0 loads at the top level; another number is an existing node that receives the
    // rows without a usable parent.
    int anchor;
    // Nodes are numbered upwards from here. In the partial load it is 10, so "z" in row 3 becomes
    // node 12, and "z1", whose parent row is 3, must hang from 12.
    int firstNode;
    QString outline; // under the anchor
    int made;
    // Rows listed here are lost, and so is their place as a parent. With rows 2 and 4 unwritten,
    // "c" names row 2 and goes to the anchor, while "e" names row 1 and stays under "a".
    std::set<int> unwritten{};
    // Built from the number of rows lost and the first of them: a count of 8 over 2 filled rows
    // loses 6, starting at row 3.
    QString report{}; // the one report of rows lost, if any
};

class RowsToNodesTest : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P(RowsToNodesTest, BuildsTheTreeInTableOrderAndNumbersTheRows)
{
    const LoadCase &c = GetParam();
    array table = tableOf(c.rows, c.unwritten);
    // Numbers left over from an earlier load must never be taken for this load's nodes.
    for (int row = 1; row <= static_cast<int>(c.rows.size()); ++row)
        if (!c.unwritten.count(row))
            xset(table, row, treerow::Node, Value(999));
    std::set<int> existing;
    // The anchor is known to the sink beforehand, as a node already in the tree would be.
    if (c.anchor)
        existing.insert(c.anchor);
    RecordingSink sink(c.firstNode, existing);
    EXPECT_EQ(rowsToNodes(table, c.count, sink, c.anchor), c.made);
    EXPECT_EQ(sink.outline(c.anchor), c.outline);
    EXPECT_EQ(static_cast<int>(sink.added.size()), c.made);
    if (c.anchor) {
        EXPECT_EQ(sink.children.count(0), 0u) << "nothing may land at the top level of a partial load";
    }
    // The row advances each time, but the node only for rows that were written: with row 2
    // missing, row 3 holds node 2. The lower bound keeps a count of 5000 from running past the
    // rows of the case.
    for (int row = 1, node = c.firstNode; row <= std::min(c.count, static_cast<int>(c.rows.size())); ++row) {
        if (c.unwritten.count(row)) {
            EXPECT_EQ(xget(table, row, treerow::Node).toInt(), 0) << "row " << row << " was never made";
            continue;
        }
        EXPECT_EQ(xget(table, row, treerow::Node).toInt(), node) << "row " << row;
        EXPECT_EQ(sink.textOf(node), c.rows[static_cast<std::size_t>(row - 1)].text);
        ++node;
    }
    // However many rows are lost, there is one message for the load, and none if nothing was lost.
    EXPECT_EQ(sink.reports, c.report.isEmpty() ? QStringList() : QStringList{c.report});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Loads, RowsToNodesTest,
    ::testing::Values(
        LoadCase{"full load, two children of the root",
                 {{"root", "folder", true, "K1", 0}, {"a", "task", false, "K2", 1}, {"b", "task", false, "K3", 1}},
                 3, 0, 1, QStringLiteral("root(a,b)"), 3},
        LoadCase{"count zero",
                 {{"root", "folder", true, "K1", 0}},
                 0, 0, 1, QString(), 0},
        LoadCase{"partial load under an anchor",
                 {{"x", "i", false, "k", 0}, {"y", "i", false, "k", 0}, {"z", "i", false, "k", 0},
                  {"z1", "i", false, "k", 3}, {"x1", "i", false, "k", 1}, {"z2", "i", false, "k", 3}},
                 6, 7, 10, QStringLiteral("x(x1),y,z(z1,z2)"), 6},
        LoadCase{"deep chain",
                 {{"a", "i", false, "k", 0}, {"b", "i", false, "k", 1}, {"c", "i", false, "k", 2},
                  {"d", "i", false, "k", 3}},
                 4, 0, 1, QStringLiteral("a(b(c(d)))"), 4},
        LoadCase{"bad parent rows hang from the anchor",
                 {{"a", "i", false, "k", 0}, {"self", "i", false, "k", 2}, {"ahead", "i", false, "k", 5},
                  {"beyond", "i", false, "k", 99}, {"negative", "i", false, "k", -3}, {"fine", "i", false, "k", 1}},
                 6, 4, 5, QStringLiteral("a(fine),self,ahead,beyond,negative"), 6},
        LoadCase{"count beyond the rows filled",
                 {{"a", "i", false, "k", 0}, {"b", "i", false, "k", 1}},
                 8, 0, 1, QStringLiteral("a(b)"), 2, {}, skippedRowsText(6, 3)},
        LoadCase{"count beyond the store",
                 {{"a", "i", false, "k", 0}, {"b", "i", false, "k", 0}},
                 5000, 0, 1, QStringLiteral("a,b"), 2, {}, skippedRowsText(4998, 3)},
        LoadCase{"a row never written does not stop the rows after it",
                 {{"a", "i", false, "k", 0}, {"gap", "i", false, "k", 1}, {"c", "i", false, "k", 1},
                  {"d", "i", false, "k", 0}},
                 4, 0, 1, QStringLiteral("a(c),d"), 3, {2}, skippedRowsText(1, 2)},
        LoadCase{"children of a row never written hang from the anchor",
                 {{"a", "i", false, "k", 0}, {"gap", "i", false, "k", 0}, {"c", "i", false, "k", 2},
                  {"gap", "i", false, "k", 0}, {"e", "i", false, "k", 1}},
                 5, 6, 10, QStringLiteral("a(e),c"), 3, {2, 4}, skippedRowsText(2, 2)},
        LoadCase{"the first row never written",
                 {{"gap", "i", false, "k", 0}, {"b", "i", false, "k", 0}},
                 2, 0, 1, QStringLiteral("b"), 1, {1}, skippedRowsText(1, 1)},
        LoadCase{"count below the rows filled",
                 {{"a", "i", false, "k", 0}, {"b", "i", false, "k", 1}, {"c", "i", false, "k", 1}},
                 2, 0, 1, QStringLiteral("a(b)"), 2}),
    [](const ::testing::TestParamInfo<LoadCase> &info) {
        // GoogleTest accepts only letters, digits and underscores here, so each other character of
        // the description becomes an underscore. The descriptions must still differ after that,
        // since test names may not repeat.
        std::string name;
        for (const char *p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });
// clang-format on

TEST(RowsToNodes, PassesTextIconKeyAndBoldAsTheCellsHoldThem)
{
    array table = newTreeRowTable();
    // The cells are text, icon, bold, key and parent row, in that order. They are filled directly
    // and not through putTreeRow, so that they can hold kinds of value a TreeRow would not give.
    table.assign(1, {Value("Uno"), Value("folder.favorit  "), Value(1), Value("KEY 1"), Value(0)});
    table.assign(2, {Value("Dos"), Value("task"), Value(0), Value("KEY 2"), Value(1)});
    table.assign(3, {Value("Tres"), Value("task"), Value(" "), Value("KEY 3"), Value(1)});
    table.assign(4, {Value("Cuatro"), Value("task"), Value("S"), Value("KEY 4"), Value("  1")});
    table.assign(5, {Value(42), Value(), Value(), Value(), Value(false)});
    RecordingSink sink;
    ASSERT_EQ(rowsToNodes(table, 5, sink, 0), 5);
    const std::vector<RecordingSink::Added> &a = sink.added;
    EXPECT_EQ(a[0].icon, QStringLiteral("folder.favorit"));
    EXPECT_EQ(a[0].extra, QStringLiteral("KEY 1"));
    // A number is bold when it is not 0, and a text when it is not blank: "S" counts, a single
    // space does not. The empty cell of row 5 counts as not bold.
    const std::vector<bool> bold = {true, false, false, true, false};
    for (std::size_t i = 0; i < bold.size(); ++i)
        EXPECT_EQ(a[i].bold, bold[i]) << i;
    // The parent cell holds the text "  1", which is read as row 1; the false in row 5 is read as
    // 0 and leads to the anchor.
    EXPECT_EQ(a[3].parent, 1);
    EXPECT_EQ(a[4].text, QStringLiteral("42"));
    EXPECT_EQ(a[4].icon, QString());
    EXPECT_EQ(a[4].parent, 0);
}

TEST(RowsToNodes, RowsWithoutATextAreSkippedAndReportedOnce)
{
    array table = newTreeRowTable();
    table.assign(1, {Value("a"), Value("i"), Value(0), Value("K1"), Value(0)});
    table.assign(2, {Value(true), Value("i"), Value(0), Value("K2"), Value(1)});
    // Only its address is used, to obtain a cell holding an object reference.
    static const int somewhere = 0;
    table.assign(3, {Value::object(&somewhere), Value("i"), Value(0), Value("K3"), Value(1)});
    table.assign(4, {Value(false), Value("i"), Value(1), Value("K4"), Value(1)});
    table.assign(5, {Value::null(), Value("i"), Value(0), Value("K5"), Value(1)});
    table.assign(6, {Value("f"), Value("i"), Value(0), Value("K6"), Value(1)});
    RecordingSink sink;
    EXPECT_EQ(rowsToNodes(table, 6, sink, 0), 3);
    // Rows 2 to 4 hold a truth value or an object where the text belongs and are skipped. Null in
    // row 5 does become a node, with an empty text, which is why nothing stands before the comma.
    EXPECT_EQ(sink.outline(0), QStringLiteral("a(,f)"));
    EXPECT_EQ(sink.reports, QStringList{skippedRowsText(3, 2)});
    // The message names both the number of rows lost and the first one, so they can be found in
    // the table.
    EXPECT_TRUE(skippedRowsText(3, 2).contains(QStringLiteral("3 filas")));
    EXPECT_TRUE(skippedRowsText(3, 2).contains(QStringLiteral("la 2")));
}

TEST(RowsToNodes, ChildrenOfANodeThatCouldNotBeMadeGoToTheAnchor)
{
    array table = tableOf({{"a", "i", false, "k", 0}, {"broken", "i", false, "k", 1}, {"c", "i", false, "k", 2}});
    RecordingSink sink(20, {3});
    sink.refuse.insert(QStringLiteral("broken"));
    // The result counts the rows handed to the sink, so the refused one is included: 3 is returned
    // although only two nodes were added.
    EXPECT_EQ(rowsToNodes(table, 3, sink, 3), 3);
    // The refused row keeps 0 as its node, and that 0 is what sends its child "c" to the anchor.
    EXPECT_EQ(xget(table, 2, treerow::Node).toInt(), 0);
    EXPECT_EQ(sink.outline(3), QStringLiteral("a,c"));
}

TEST(RowsToNodes, AfterNodeSeesEveryRowRightAfterItsNode)
{
    array table = tableOf({{"a", "i", false, "CV", 0}, {"b", "i", false, "XX", 1}, {"c", "i", false, "CV", 1}});
    RecordingSink sink;
    std::vector<std::pair<int, int>> seen;
    rowsToNodes(table, 3, sink, 0, [&](int row, int node) {
        // The sink holds as many nodes as the current row number only if the hook runs inside the
        // loop, before the next row is added.
        EXPECT_EQ(static_cast<int>(sink.added.size()), row) << "ran late";
        EXPECT_EQ(xget(table, row, treerow::Node).toInt(), node) << "column 6 written before the hook";
        seen.emplace_back(row, node);
    });
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}}));
}

TEST(RowsToNodes, AStaleNodeColumnIsOverwritten)
{
    array table = tableOf({{"a", "i", false, "k", 0}, {"b", "i", false, "k", 1}});
    // The first row gets its new number before the second looks up its parent, so the second must
    // hang from node 1 and not from 77.
    xset(table, 1, treerow::Node, Value(77));
    RecordingSink sink(1);
    rowsToNodes(table, 2, sink, 0);
    EXPECT_EQ(sink.added[1].parent, 1);
}

TEST(TreeRowTable, IsASixColumnArrayWithFailingAccessOutsideIt)
{
    array table = newTreeRowTable(3);
    EXPECT_EQ(table.columns, 6);
    EXPECT_EQ(table.rows, 3);
    putTreeRow(table, 2, {"t", "i", true, "k", 1});
    // The fill level follows the highest row written, so writing row 2 alone gives 2 although row
    // 1 was left out.
    EXPECT_EQ(table.tope, 2);
    EXPECT_EQ(xget(table, 2, treerow::Bold).toInt(), 1);
    EXPECT_EQ(xget(table, 2, treerow::ParentRow).toInt(), 1);
    // Row 4 is past the three rows and column 7 past the six columns; both throw, unlike a
    // collection, which gives null for a row outside its range.
    EXPECT_THROW(xget(table, 4, 1), ArrayError);
    EXPECT_THROW(xset(table, 1, 7, Value(1)), ArrayError);
}

} // namespace
