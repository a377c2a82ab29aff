#include "components/treecontrol.h"

#include "components/treemodel.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

TreeControl::TreeControl(QWidget *parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // The one column is as wide as the widest row shown, and never narrower than the view: deep or
    // long labels scroll sideways instead of being cut. Only the rows shown are measured (Qt's
    // default measures a thousand on every relayout, which tripled the cost of opening a node), so
    // the width follows a vertical scroll too.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setResizeContentsPrecision(0);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fitColumn(); });
}

void TreeControl::setTreeModel(TreeModel *model)
{
    m_model = model;
    setModel(model);
}

int TreeControl::nodeAt(const QPoint &pos) const
{
    return m_model ? m_model->nodeOf(indexAt(pos)) : 0;
}

bool TreeControl::onLabel(const QPoint &pos) const
{
    // The row's own rectangle: a press in the indentation or on the expander is not a click on the node.
    const QModelIndex index = indexAt(pos);
    return index.isValid() && visualRect(index).contains(pos);
}

QVariant TreeControl::checkState(int node) const
{
    return m_model->isNode(node) ? m_model->indexOf(node).data(Qt::CheckStateRole) : QVariant();
}

void TreeControl::setDropEnabled(bool on)
{
    m_dropEnabled = on;
    setAcceptDrops(on);
    viewport()->setAcceptDrops(on);
}

void TreeControl::scrollOneLine(int direction)
{
    verticalScrollBar()->triggerAction(direction == -1 ? QAbstractSlider::SliderSingleStepSub
                                                       : QAbstractSlider::SliderSingleStepAdd);
}

static int buttonNumber(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

void TreeControl::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_pressedNode = nodeAt(pos);
    m_pressedOnLabel = onLabel(pos);
    m_pressedCheck = checkState(m_pressedNode);
    m_pressing = true;
    m_currentBeforePress = currentIndex();
    emit mousePressed(m_pressedNode, buttonNumber(event->button()));
    QPointer<TreeControl> alive(this);
    QTreeView::mousePressEvent(event);
    if (!alive)
        return;
    // A right press selects the node too, so that the tree's selection follows what the owner is told.
    if (event->button() == Qt::RightButton && m_pressedOnLabel && m_model->isNode(m_pressedNode))
        setCurrentIndex(m_model->indexOf(m_pressedNode));
}

void TreeControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int node = nodeAt(pos);
    QPointer<TreeControl> alive(this);
    QTreeView::mouseReleaseEvent(event);
    if (!alive)
        return;
    const bool button = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    // A release that toggled the check box was a click on the box, not on the node.
    const bool checkClick = node == m_pressedNode && checkState(node) != m_pressedCheck;
    const bool clicked = button && node && node == m_pressedNode && m_pressedOnLabel && onLabel(pos) && !checkClick;
    const bool pressed = m_pressing;
    m_pressing = false;
    m_pressedNode = 0;
    if (clicked) {
        emit nodeClicked(node);
    } else if (pressed && currentIndex() != m_currentBeforePress) {
        // a press that was no click (released on another node or off the label) leaves the
        // selection where the owner last knew it
        if (m_currentBeforePress.isValid())
            setCurrentIndex(m_currentBeforePress);
        else
            selectionModel()->clear();
    }
}

void TreeControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPointer<TreeControl> alive(this);
    QTreeView::mouseDoubleClickEvent(event);
    if (alive)
        emit treeDoubleClicked();
}

void TreeControl::keyPressEvent(QKeyEvent *event)
{
    emit keyPressed();
    QPointer<TreeControl> alive(this);
    const bool typed = !event->text().isEmpty() || event->key() == Qt::Key_Escape;
    if (typed && m_keyFilter && m_keyFilter(event)) {
        event->accept();
        return;
    }
    if (!alive)
        return;
    const QModelIndex before = currentIndex();
    // The tree view's own expand-all would ask every node's children before the owner could load
    // them or stop it: the tree view walks them itself.
    if (event->key() == Qt::Key_Asterisk && before.isValid()) {
        event->accept();
        emit expandAllRequested(m_model->nodeOf(before));
        return;
    }
    QTreeView::keyPressEvent(event);
    if (!alive)
        return;
    const QModelIndex after = currentIndex();
    if (after.isValid() && after != before)
        emit nodeClicked(m_model->nodeOf(after));
}

void TreeControl::startDrag(Qt::DropActions)
{
    auto *mime = new QMimeData;
    mime->setText(m_dragText ? m_dragText() : QString());
    QPointer<TreeControl> alive(this);
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    if (alive) {
        setState(NoState);
        emit dragFinished();
    }
}

void TreeControl::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_dropEnabled || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dragOver(nodeAt(event->position().toPoint()));
}

void TreeControl::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_dropEnabled || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dragOver(nodeAt(event->position().toPoint()));
}

void TreeControl::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void TreeControl::dropEvent(QDropEvent *event)
{
    if (!m_dropEnabled || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dropped(nodeAt(event->position().toPoint()), event->mimeData()->text());
}

void TreeControl::updateGeometries()
{
    fitColumn();
    QTreeView::updateGeometries();
}

void TreeControl::fitColumn()
{
    if (!model() || model()->columnCount() == 0)
        return;
    const int wanted = qMax(viewport()->width(), sizeHintForColumn(0));
    if (header()->sectionSize(0) != wanted)
        header()->resizeSection(0, wanted);
}
