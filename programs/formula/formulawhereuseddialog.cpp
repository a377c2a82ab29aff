/*
 * Shows the where-used tree in a modal window and hands the same rows to the export buttons. The
 * constructor runs the whole search, names the first row, and builds the tree items in step with
 * m_rows; nothing is read again afterwards. The window and the export both take their texts from
 * cells() and headings(), so they show the same columns. The export walks the rows depth first,
 * since the search delivers them level by level.
 */
#include "programs/formula/formulawhereuseddialog.h"

#include "programs/formula/formuladbsource.h"
#include "components/dialogs.h"
#include "framework/sessionsettings.h"
#include "report/exportbuttons.h"
#include "services/formulaformats.h"

#include <optional>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order of headings() and of the texts in cells() must follow this one, as the alignment and
// the tooltip pick columns by these numbers.
enum Column { ColProduct, ColCode, ColQuantity, ColUnit, ColSurcharge, ColAccumulated, ColStart, ColumnCount };

QStringList headings()
{
    return {QStringLiteral("Producto"),   QStringLiteral("Código"),  QStringLiteral("Cant. por unidad"),
            QStringLiteral("Unidad"),     QStringLiteral("Recargo"), QStringLiteral("Cant. acumulada"),
            QStringLiteral("Fórmula del")};
}

// The product asked about shows only its name and code, as no formula line stands behind that row.
QStringList cells(const WhereUsedRow &r, bool first)
{
    if (first)
        return {r.text, QString::number(r.product, 'f', 0), QString(), QString(), QString(), QString(), QString()};
    if (r.product == 0 && r.start.isNull())
        return {r.text}; // the note of a tree cut for its size
    return {r.text,
            QString::number(r.product, 'f', 0),
            formulaformat::exact(r.quantity),
            r.unit,
            formulaformat::percent(r.surcharge),
            formulaformat::exact(r.accumulated),
            SessionSettings::formatDate(r.start)};
}

// Worded to fit inside both the window title and the message that no formula uses the product.
QString dateText(const QDate &date)
{
    return date.isValid() ? QStringLiteral("al %1").arg(SessionSettings::formatDate(date))
                          : QStringLiteral("con las últimas fórmulas");
}

} // namespace

FormulaWhereUsedDialog::FormulaWhereUsedDialog(db::Connection &connection, Dialogs &dialogs, double product,
                                               const QDate &date, const QString &company, const QString &user,
                                               QWidget *parent, FormulaDbSource *names)
    : QDialog(parent), m_date(date), m_company(company), m_user(user)
{
    FormulaWhereUsed whereUsed(connection);
    // Never empty: row 1 is the product itself even when nothing uses it, which is why front() can
    // be used below.
    m_rows = whereUsed.find(product, date);
    // the caller's source, whose statements stay prepared; a source of its own otherwise
    std::optional<FormulaDbSource> own;
    // The source made here lives until the constructor ends, which is enough because the name is
    // needed only once.
    FormulaDbSource &source = names ? *names : own.emplace(connection);
    bool known = false;
    const QString name = source.productName(product, &known).trimmed();
    // The search leaves the text of row 1 blank, so it has to be filled before the title and the
    // tree items read it.
    m_rows.front().text = known ? name : FormulaExplosion::missingProductText(product);

    setWindowTitle(QStringLiteral("Dónde se usa %1 - %2 %3")
                       .arg(QString::number(product, 'f', 0), m_rows.front().text, dateText(date)));
    setModal(true);

    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(ColumnCount);
    m_tree->setHeaderLabels(headings());
    std::vector<QTreeWidgetItem *> items;
    items.reserve(m_rows.size());
    // items[i] belongs to m_rows[i]. A parent comes before its children in m_rows, so its item
    // already exists when a child asks for it. Rows with parentRow 0, the first one and the note
    // of a cut tree, go at the top level.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const WhereUsedRow &r = m_rows[i];
        const QStringList texts = cells(r, i == 0);
        QTreeWidgetItem *item = r.parentRow > 0 ? new QTreeWidgetItem(items[size_t(r.parentRow - 1)], texts)
                                                : new QTreeWidgetItem(m_tree, texts);
        for (int c = ColQuantity; c < ColumnCount; ++c)
            if (c != ColUnit)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (r.finished && i > 0)
            item->setToolTip(ColProduct, QStringLiteral("Producto terminado: ninguna fórmula lo usa"));
        items.push_back(item);
    }
    // Expanded before the columns are sized, so that the nested rows count in the widths.
    m_tree->expandAll();
    for (int c = 0; c < ColumnCount; ++c)
        m_tree->resizeColumnToContents(c);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Cerrar"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The table is built when an export asks for it, so it carries the title as it is then.
    // `dialogs` is held by reference and must outlive this window.
    addExportButtons(
        *buttons, QStringLiteral("donde-se-usa-%1").arg(QString::number(product, 'f', 0)),
        [this] { return exported(); }, [&dialogs](const QString &error) { dialogs.error(error); });

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(windowTitle(), this);
    heading->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(heading);
    // A single row is the product alone: no formula uses it.
    if (m_rows.size() == 1)
        layout->addWidget(new QLabel(QStringLiteral("Ninguna fórmula vigente %1 lo usa.").arg(dateText(date)), this));
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(760, 480);
}

TableExport FormulaWhereUsedDialog::exported() const
{
    TableExport out;
    out.title = windowTitle();
    out.company = m_company;
    out.printedBy = m_user;
    out.tree = true;
    out.columns = headings();
    // reading order: each row followed by its own subtree
    std::vector<std::vector<size_t>> children(m_rows.size() + 1);
    // Indexed by row number, with 0 for the rows without a parent; hence the one extra place. The
    // values are positions in m_rows, one less than the row number.
    for (size_t i = 0; i < m_rows.size(); ++i)
        children[size_t(m_rows[i].parentRow)].push_back(i);
    // Each entry is a row number and the next of its children to visit. With rows 2 and 3 under
    // row 1, and row 4 under row 2, the output order is 1, 2, 4, 3. The explicit stack keeps a
    // deep tree from using up the call stack.
    std::vector<std::pair<size_t, size_t>> walk{{0, 0}};
    while (!walk.empty()) {
        const size_t row = walk.back().first;
        const size_t next = walk.back().second;
        if (next == children[row].size()) {
            walk.pop_back();
            continue;
        }
        // Advanced before the child is pushed, because back() is the child's entry from then on.
        ++walk.back().second;
        const size_t child = children[row][next];
        out.addRow(cells(m_rows[child], child == 0), m_rows[child].level);
        walk.push_back({child + 1, 0});
    }
    return out;
}
