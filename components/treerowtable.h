#pragma once

#include "components/array.h"
#include "components/nodesink.h"

#include <QString>

#include <functional>

// The six-column table in which tree-building procedures hand a tree to the explorers: one row
// per node, parents before children.
namespace treerow {
constexpr int Text = 1;
constexpr int Icon = 2;      // icon key, possibly "background.foreground"
constexpr int Bold = 3;      // bold when not empty (not 0, blank or false)
constexpr int Key = 4;       // node key, kept as the node's extra text
constexpr int ParentRow = 5; // 0: hangs from the anchor of the load
constexpr int Node = 6;      // number of the node made for the row, written by rowsToNodes
constexpr int Columns = 6;
} // namespace treerow

struct TreeRow
{
    QString text;
    QString icon;
    bool bold = false;
    QString key;
    int parentRow = 0;
};

// An empty table of the six columns.
array newTreeRowTable(int rows = 1);
// Writes columns 1 to 5 of a row for a filling procedure (bold as 1 or 0); column 6 is cleared.
void putTreeRow(array &table, int row, const TreeRow &values);

// Cell access as the explorers do it: get and set of the array, failures included.
Value xget(const array &table, int fila, int columna);
void xset(array &table, int fila, int columna, const Value &valor);

// Adds the nodes of rows 1 to `count` to the sink in table order, each as the last child of its
// parent row's node, and writes each node's number into column 6. Rows with parent row 0 hang
// from `anchor` (0: top level), and so do rows whose parent row is not an earlier row, or whose
// parent's node could not be made. A row never filled in (its text never written) or holding no
// text (a logical or an object in column 1) is skipped and the rows after it still load; the rows
// the count promises beyond the store are missing too. The sink hears of them once, with the
// number of rows lost and the first of them. `afterNode` runs right after each node is made.
// Returns the number of rows turned into nodes.
int rowsToNodes(array &table, int count, NodeSink &sink, int anchor,
                const std::function<void(int row, int node)> &afterNode = {});

// What the sink is told when `skipped` rows, the first of them `firstRow`, could not be loaded.
QString skippedRowsText(int skipped, int firstRow);
