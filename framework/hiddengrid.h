#pragma once

#include <QDate>
#include <QTableWidget>

// The one-column grid every screen keeps out of sight: each reload appends one row holding today's
// date, which drives the screen's refresh cycle; it holds the initial focus and carries Enter.
class HiddenGrid : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int DefaultRowLimit = 10000;

    explicit HiddenGrid(QWidget *parent = nullptr);

    void clearRows();
    void appendRow(const QDate &date);
    QDate date(int row) const;

    // Rows a load may hold before it is stopped.
    int rowLimit() const { return m_rowLimit; }
    void setRowLimit(int limit) { m_rowLimit = limit; }

    int position() const;
    void setPosition(int row);
    void first();
    void previous();
    void next();
    void last();

signals:
    // A double click on the grid, which the screen handles as Enter.
    void gridDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // The table's notices to assistive technology point at cells the grid does not expose.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    int m_rowLimit = DefaultRowLimit;
};
