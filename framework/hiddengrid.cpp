/*
 * Keeps a one-column table of dates whose current row serves as the screen's position. The moves
 * all go through setPosition(), which keeps the row inside the table, and a double click is passed
 * on as a signal. Each row carries its date twice, as formatted text and as a real date.
 */
#include "framework/hiddengrid.h"

#include "framework/accessibility.h"
#include "framework/sessionsettings.h"

#include <QHeaderView>

HiddenGrid::HiddenGrid(QWidget *parent) : QTableWidget(0, 1, parent)
{
    setObjectName(QStringLiteral("hiddenGrid"));
    // Out of sight, yet it holds the focus: a screen reader would announce an empty "table".
    Accessibility::conceal(this);
    setHorizontalHeaderLabels({QStringLiteral(" Today ")});
    horizontalHeader()->setSectionsMovable(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    resize(120, 60);
}

void HiddenGrid::clearRows()
{
    setRowCount(0);
}

void HiddenGrid::appendRow(const QDate &date)
{
    const int row = rowCount();
    insertRow(row);
    auto *item = new QTableWidgetItem(SessionSettings::formatDate(date));
    // date() reads this value back, so it does not depend on how the session formats dates.
    item->setData(Qt::UserRole, date);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setItem(row, 0, item);
    // An empty table has current row -1, so only the first row added becomes current; later ones
    // leave the position alone.
    if (currentRow() < 0)
        setCurrentCell(row, 0);
}

QDate HiddenGrid::date(int row) const
{
    const QTableWidgetItem *it = item(row, 0);
    return it ? it->data(Qt::UserRole).toDate() : QDate();
}

int HiddenGrid::position() const
{
    return currentRow();
}

void HiddenGrid::setPosition(int row)
{
    if (rowCount() == 0)
        return;
    // With three rows, -1 becomes 0 and 3 becomes 2, so moving before the first row or past the
    // last one stays there.
    setCurrentCell(qBound(0, row, rowCount() - 1), 0);
}

void HiddenGrid::first()
{
    setPosition(0);
}

void HiddenGrid::previous()
{
    setPosition(currentRow() - 1);
}

void HiddenGrid::next()
{
    setPosition(currentRow() + 1);
}

void HiddenGrid::last()
{
    setPosition(rowCount() - 1);
}

void HiddenGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    emit gridDoubleClicked();
}

void HiddenGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Calls the base of QTableView directly, because QTableView's own version sends the
    // accessibility notices. Calling QTableWidget's here would bring them back.
    QAbstractItemView::currentChanged(current, previous);
}

void HiddenGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
}
