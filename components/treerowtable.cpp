/*
 * Turns a filled table into tree nodes in one pass from top to bottom. A filling procedure writes
 * rows with putTreeRow; rowsToNodes then reads each row, asks the sink for a node and stores the
 * number it gets back, which later rows use to find their parent. That lookup works only because
 * parents stand before their children. Cells hold mixed types, so small helpers first reduce them
 * to text or an int.
 */
#include <vector>
#include "components/treerowtable.h"

#include "components/fixedwidth.h"

#include <algorithm>

namespace {

QString cellText(const Value &cell)
{
    switch (cell.type()) {
    case Value::Type::Text: return cell.toText();
    case Value::Type::Number:
    case Value::Type::Date: return cell.plainText();
    default: return QString();
    }
}

// Clamps before narrowing so that a large number cannot wrap into a plausible row: 5000000000
// becomes 2147483647 and -7 becomes -1, and rowsToNodes takes neither for an earlier row.
int cellNumber(const Value &cell)
{
    if (cell.isNumber())
        return static_cast<int>(std::clamp<long long>(cell.toInt(), -1, 2147483647LL));
    if (cell.isText())
        return static_cast<int>(std::clamp<long long>(fixedwidth::leadingNumber(cell.toText()), -1, 2147483647LL));
    return 0;
}

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

} // namespace

array newTreeRowTable(int rows)
{
    return array(rows, treerow::Columns);
}

void putTreeRow(array &table, int row, const TreeRow &values)
{
    // The list is positional: its order must follow the treerow column numbers 1 to 6.
    table.assign(row, {Value(values.text), Value(values.icon), Value(values.bold ? 1 : 0), Value(values.key),
                       Value(values.parentRow), Value(0)});
}

Value xget(const array &table, int fila, int columna)
{
    return table.get(fila, columna);
}

void xset(array &table, int fila, int columna, const Value &valor)
{
    table.set(fila, columna, valor);
}

QString skippedRowsText(int skipped, int firstRow)
{
    if (skipped == 1)
        return QStringLiteral("La fila %1 del árbol recibido falta o está dañada: no se muestra; las demás filas "
                              "se cargaron.")
            .arg(firstRow);
    return QStringLiteral("Faltan o están dañadas %1 filas del árbol recibido, la primera la %2: no se muestran; las "
                          "demás filas se cargaron.")
        .arg(skipped)
        .arg(firstRow);
}

int rowsToNodes(array &table, int count, NodeSink &sink, int anchor,
                const std::function<void(int row, int node)> &afterNode)
{
    const int last = std::min(count, table.rows);
    // The nodes made by this load, by row: cheaper than reading column 6 back for every parent.
    std::vector<int> nodeOfRow(std::max(last, 0) + 1, 0);
    int made = 0;
    // With a count of 10 and 8 stored rows, last is 8, so 2 rows start out as skipped and the
    // first of them is row 9.
    int skipped = count > last ? count - std::max(last, 0) : 0;
    int firstSkipped = skipped > 0 ? std::max(last, 0) + 1 : 0;
    for (int i = 1; i <= last; ++i) {
        const Value text = xget(table, i, treerow::Text);
        // A filling procedure always writes the text: without one the row was never filled.
        if (text.isLogical() || text.isObject()) {
            // Missing rows at the end may already have set firstSkipped, so an earlier bad row has
            // to replace it: in that example an unfilled row 3 gives 3 skipped, first 3.
            if (skipped == 0 || i < firstSkipped)
                firstSkipped = i;
            ++skipped;
            continue;
        }
        const int parentRow = cellNumber(xget(table, i, treerow::ParentRow));
        int parent = anchor;
        // The range test also keeps the index inside nodeOfRow. A skipped row leaves its entry at
        // 0, so its children stay on the anchor.
        if (parentRow >= 1 && parentRow < i) {
            const int parentNode = nodeOfRow[parentRow];
            if (parentNode > 0)
                parent = parentNode;
        }
        const int node = sink.addNode(parent, cellText(text),
                                      withoutTrailingBlanks(cellText(xget(table, i, treerow::Icon))),
                                      cellText(xget(table, i, treerow::Key)), !xget(table, i, treerow::Bold).isEmpty());
        // The number is stored before afterNode runs, so the callback can already read it from the
        // table.
        xset(table, i, treerow::Node, Value(node));
        nodeOfRow[i] = node;
        ++made;
        if (afterNode)
            afterNode(i, node);
    }
    if (skipped > 0)
        sink.rowsSkipped(skippedRowsText(skipped, firstSkipped));
    return made;
}
