#pragma once

#include <QTreeView>

#include <functional>

class TreeModel;

// The tree control inside the tree view: a QTreeView that reports what the user does in the
// terms the tree view needs (press, click of a node, keys, double click, drag and drop).
class TreeControl : public QTreeView
{
    Q_OBJECT

public:
    explicit TreeControl(QWidget *parent = nullptr);

    void setTreeModel(TreeModel *model);
    TreeModel *treeModel() const { return m_model; }

    // The node under a point of the viewport, 0 for none.
    int nodeAt(const QPoint &pos) const;

    // Keys offered to the owner before the tree handles them; returning true consumes the key.
    void setKeyFilter(std::function<bool(QKeyEvent *)> filter) { m_keyFilter = std::move(filter); }
    // Text a drag started here carries.
    void setDragText(std::function<QString()> text) { m_dragText = std::move(text); }
    void setDropEnabled(bool on);
    bool dropEnabled() const { return m_dropEnabled; }

    // One line up (direction -1) or down (anything else).
    void scrollOneLine(int direction);

    // Before many nodes are expanded one after another: the rows are laid out once, afterwards.
    void layOutOnceLater() { scheduleDelayedItemsLayout(); }

signals:
    void mousePressed(int node, int button);
    void keyPressed();
    void nodeClicked(int node);
    void treeDoubleClicked();
    // `*` on a node: expand it and everything below it.
    void expandAllRequested(int node);
    void dragOver(int node);
    void dropped(int node, const QString &text);
    void dragFinished();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void updateGeometries() override;

private:
    bool onLabel(const QPoint &pos) const;
    QVariant checkState(int node) const;
    void fitColumn();

    TreeModel *m_model = nullptr;
    std::function<bool(QKeyEvent *)> m_keyFilter;
    std::function<QString()> m_dragText;
    bool m_dropEnabled = false;
    int m_pressedNode = 0;
    bool m_pressedOnLabel = false;
    QVariant m_pressedCheck;
    bool m_pressing = false;
    QPersistentModelIndex m_currentBeforePress;
};
