// A tree row table, as a tree-building procedure hands it over, loaded into a real tree view: rows
// written properly, rows never written and rows of damaged cells mixed in any order. Every proper
// row must become a node with its key, under its parent row's node when that row is proper too.
#include "components/treerowtable.h"
#include "components/treeview.h"
#include "fuzz/fuzzinput.h"

#include <QApplication>

#include <vector>

namespace {

// What was done to each row, kept so that the checks ask for a node only from rows written whole.
enum class RowKind { Proper, NeverWritten, Damaged };

// Makes one cell of a damaged row, of any of several types. Months 0 and 13 and days 0 and 32 give
// invalid dates, and the default case gives numbers as text with up to three leading spaces, such
// as "  7".
Value anyValue(FuzzInput &in)
{
    switch (in.integer(0, 6)) {
    case 0: return Value::null();
    case 1: return Value(in.flag());
    case 2: return Value(in.real());
    case 3: return Value(in.number(-5, 50));
    case 4: return Value(QDate(in.integer(-5000, 9999), in.integer(0, 13), in.integer(0, 32)));
    case 5: return Value(in.text(40));
    default: return Value(QString(in.integer(0, 3), QLatin1Char(' ')) + QString::number(in.integer(-3, 50)));
    }
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // QApplication chooses its platform while it is built, so the variable must be set before
    // that. A platform already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tree reports a bad node number as a warning; thousands a second would drown the run.
    qInstallMessageHandler(quiet);
    // QApplication keeps referring to argc and argv for as long as it lives, so they are static as
    // it is. It has to exist before the first widget, and each input builds a tree view.
    static int argc = 1;
    static char name[] = "fuzz_treerows";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    treeview tree;
    const int before = in.integer(0, 3);
    // The first node is added under 0 and the others under 1, so the anchor drawn below can be the
    // root, a top node or a child.
    for (int i = 0; i < before; ++i)
        tree.add(i == 0 ? 0 : 1, QString(), QStringLiteral("previo"), QString(), QStringLiteral("P%1").arg(i));
    const int anchor = in.integer(0, before);

    const int rows = in.integer(1, 40);
    array table = newTreeRowTable(rows);
    // One element more than there are rows, so that row numbers, which start at 1, index directly;
    // element 0 is unused.
    std::vector<RowKind> kinds(size_t(rows) + 1, RowKind::NeverWritten);
    std::vector<TreeRow> proper(size_t(rows) + 1);
    // When the input runs out, the remaining rows stay NeverWritten, which is itself a case to
    // load.
    for (int row = 1; row <= rows && !in.exhausted(); ++row) {
        const int choice = in.integer(0, 3);
        if (choice <= 1) {
            // The parent row ranges from -2 to two past the last row, so it can be none, an
            // earlier row, the row itself, a later one or one outside the table.
            TreeRow r{in.text(30), in.text(12), in.flag(), in.text(40), in.integer(-2, rows + 2)};
            putTreeRow(table, row, r);
            kinds[size_t(row)] = RowKind::Proper;
            proper[size_t(row)] = r;
        } else if (choice == 2) {
            for (int column = 1; column <= treerow::Columns; ++column)
                if (in.flag())
                    xset(table, row, column, anyValue(in));
            kinds[size_t(row)] = RowKind::Damaged;
        }
    }
    // The count handed over may be negative or up to 5 more than the table holds.
    const int count = in.flag() ? rows : in.integer(-2, rows + 5);

    const int made = rowsToNodes(table, count, tree, anchor);
    require(made == tree.count() - before, "the rows made are the nodes added",
            QStringLiteral("%1 made, %2 added").arg(made).arg(tree.count() - before));

    // Only rows both asked for and present in the table can have a node; with a count of 0 or less
    // the loop does not run.
    for (int row = 1; row <= std::min(count, rows); ++row) {
        if (kinds[size_t(row)] != RowKind::Proper)
            continue;
        const TreeRow &r = proper[size_t(row)];
        const Value nodeCell = xget(table, row, treerow::Node);
        // A cell without a number counts as node 0, which fails the next check even when the tree
        // began empty.
        const int node = nodeCell.isNumber() ? int(nodeCell.toInt()) : 0;
        require(node > before && node <= tree.count(), "a proper row becomes a node, whatever rows come before it",
                QStringLiteral("row %1 of %2, node %3").arg(row).arg(rows).arg(node));
        require(tree.extra(node) == r.key, "a row's node keeps the row's key", shown(tree.extra(node)));
        const int parentRow = r.parentRow;
        // Row 5 with parent row 3 must hang from row 3's node if row 3 is proper; with parent row
        // 0, 5 or 9 it must hang from the anchor. If row 3 is damaged or was never written,
        // neither branch applies and the place of row 5 is left open.
        if (parentRow >= 1 && parentRow < row && kinds[size_t(parentRow)] == RowKind::Proper) {
            const int parentNode = int(xget(table, parentRow, treerow::Node).toInt());
            require(tree.nparent(node) == parentNode, "a row hangs from its parent row's node",
                    QStringLiteral("row %1 under row %2").arg(row).arg(parentRow));
        } else if (parentRow <= 0 || parentRow >= row) {
            require(tree.nparent(node) == anchor, "a row without an earlier parent row hangs from the anchor",
                    QStringLiteral("row %1, parent row %2").arg(row).arg(parentRow));
        }
    }
    return 0;
}
