/*
 * Adds to a tree widget what the screens expect of a list: counting from 1, a hidden key for each
 * item, optional icons and three click signals. Key and icon name are stored in data roles of the
 * item's first column, so the visible text can change without touching them. Mouse and keyboard
 * handlers copy the selected key into the bound field before they emit, so a handler can read that
 * field straight away. Item numbers pass through itemAt1(), which turns bad ones into null.
 */
#include "framework/listbox.h"

#include "components/imagelist.h"
#include "framework/accessibility.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// Both roles are kept in column 0 only, whichever column is being read or written.
constexpr int KeyRole = Qt::UserRole + 1;
constexpr int IconKeyRole = Qt::UserRole + 2;

// A screen reader reads the text without the blanks of its fixed-width field.
void setSpokenText(QTreeWidgetItem *item, int column, const QString &text)
{
    const QString trimmed = text.trimmed();
    // An empty variant leaves the role unset, and the visible text is then read instead. "  12 "
    // gets the spoken text "12", while "12" needs none.
    item->setData(column, Qt::AccessibleTextRole, trimmed == text ? QVariant() : QVariant(trimmed));
}
} // namespace

ListBox::ListBox(imagelist *icons, QWidget *parent, const QString &placeholderKey, const QString &placeholderText)
    : QTreeWidget(parent), m_icons(icons)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setColumnCount(1);
    setHeaderLabels({QString()});
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    if (m_icons)
        setIconSize(m_icons->iconSize());
    // addItem() appends after this placeholder, so a list that should hold only its own items is
    // cleared first.
    addItem(placeholderKey, placeholderText);
    // The bound field never lags behind the selection, however it changed.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { syncValue(); });
}

void ListBox::setSingleSelection()
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Each item keeps its icon name even while icons are off, so turning them on later needs no
// reload.
void ListBox::setShowIcons(bool show)
{
    m_showIcons = show;
    for (int i = 0; i < topLevelItemCount(); ++i)
        applyIcon(topLevelItem(i));
}

void ListBox::applyIcon(QTreeWidgetItem *item)
{
    const QString key = item->data(0, IconKeyRole).toString();
    if (m_showIcons && m_icons && !key.isEmpty())
        item->setIcon(0, m_icons->getimage(key));
    else
        item->setIcon(0, QIcon());
}

void ListBox::clearItems()
{
    clear();
    // clear() resets the selection without itemSelectionChanged, so the bound field is emptied
    // here.
    syncValue();
}

void ListBox::defineColumn(int column, const QString &heading, int width, int alignment)
{
    if (column < 1)
        return;
    // The number of columns only grows: defining column 3 first also creates 1 and 2.
    if (column > columnCount())
        setColumnCount(column);
    QTreeWidgetItem *head = headerItem();
    head->setText(column - 1, heading);
    setSpokenText(head, column - 1, heading);
    // The heading over the list is the label it is read by, unless the screen named it.
    if (column == 1 && (accessibleName().isEmpty() || accessibleName() == m_headingName)) {
        // Remembering the name given here lets a later heading replace it, while a name set by the
        // screen differs from it and is kept.
        m_headingName = Accessibility::spoken(heading);
        setAccessibleName(m_headingName);
    }
    setColumnWidth(column - 1, width);
    const Qt::Alignment align = (alignment == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    head->setTextAlignment(column - 1, align);
    // Removing the column first avoids a duplicate when it is defined again, and forgets it when
    // it becomes left-aligned. Items already present are realigned below; addItem() uses this list
    // for new ones.
    m_rightAligned.removeAll(column);
    if (alignment == 1)
        m_rightAligned.append(column);
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setTextAlignment(column - 1, align);
}

int ListBox::addItem(const QString &key, const QString &text, const QString &icon)
{
    auto *item = new QTreeWidgetItem;
    item->setData(0, KeyRole, key);
    item->setData(0, IconKeyRole, icon);
    item->setText(0, text);
    setSpokenText(item, 0, text);
    for (int column : std::as_const(m_rightAligned))
        item->setTextAlignment(column - 1, Qt::AlignRight | Qt::AlignVCenter);
    addTopLevelItem(item);
    applyIcon(item);
    // The item was appended last, so the count is also its index from 1.
    return topLevelItemCount();
}

// Item 1 is row 0 of the tree. Zero, negative and too large numbers give null, which the callers
// treat as no item.
QTreeWidgetItem *ListBox::itemAt1(int item) const
{
    if (item < 1 || item > topLevelItemCount())
        return nullptr;
    return topLevelItem(item - 1);
}

// Here k counts from 0: k = 1 writes the second column, which text(item, 2) reads.
void ListBox::setColumnText(int item, int k, const QString &text)
{
    QTreeWidgetItem *it = itemAt1(item);
    if (!it || k < 0)
        return;
    // Missing columns are added as needed; k = 3 makes sure there are four.
    if (k + 1 > columnCount())
        setColumnCount(k + 1);
    it->setText(k, text);
    setSpokenText(it, k, text);
}

QString ListBox::key(int item) const
{
    const QTreeWidgetItem *it = itemAt1(item);
    return it ? it->data(0, KeyRole).toString() : QString();
}

QString ListBox::text(int item, int column) const
{
    const QTreeWidgetItem *it = itemAt1(item);
    return it && column >= 1 ? it->text(column - 1) : QString();
}

QString ListBox::iconKey(int item) const
{
    const QTreeWidgetItem *it = itemAt1(item);
    return it ? it->data(0, IconKeyRole).toString() : QString();
}

// Returns 0 when nothing is selected, which key() and text() answer with an empty text.
int ListBox::selectedIndex() const
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    if (items.isEmpty())
        return 0;
    return indexOfTopLevelItem(items.first()) + 1;
}

QString ListBox::selectedKey() const
{
    return key(selectedIndex());
}

QString ListBox::selectedText() const
{
    return text(selectedIndex(), 1);
}

void ListBox::select(int item)
{
    QTreeWidgetItem *it = itemAt1(item);
    if (!it) {
        clearSelection();
        return;
    }
    setCurrentItem(it);
    it->setSelected(true);
}

// The list does not own the field and keeps writing to it when it is painted or loses the focus.
// The field must outlive the list, or be unbound with a null pointer. Binding writes the current
// key at once.
void ListBox::bindValue(QString *field)
{
    m_value = field;
    syncValue();
}

void ListBox::syncValue()
{
    if (m_value)
        *m_value = selectedKey();
}

QRect ListBox::itemRect(int item) const
{
    QTreeWidgetItem *it = itemAt1(item);
    return it ? visualItemRect(it) : QRect();
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    QTreeWidgetItem *under = itemAt(event->position().toPoint());
    // Remembered for the release, so that a press on the empty area below the items does not count
    // as a click.
    m_pressedOnItem = under != nullptr;
    if (event->button() == Qt::RightButton) {
        // The right click acts on the item under the cursor, so select it first.
        if (under) {
            setCurrentItem(under);
            under->setSelected(true);
        }
        // The base class is not called for the right button. The bound field is updated before the
        // signal, so a context menu acts on the item just selected.
        syncValue();
        emit itemRightClick();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first so that the selection is final before the field is updated and the
    // signal goes out.
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_pressedOnItem) {
        syncValue();
        emit itemClick();
    }
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint())) {
        syncValue();
        emit itemDoubleClick();
    }
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    // Enter in a list does what a double click does; moving with the keys is a click.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (selectedIndex() > 0) {
            syncValue();
            emit itemDoubleClick();
        }
        // Enter is consumed even without a selection, so it does not travel on to the window.
        return;
    }
    // Comparing before and after means that a key which moves nothing, such as Up on the first
    // row, emits no click.
    const int before = selectedIndex();
    QTreeWidget::keyPressEvent(event);
    if (selectedIndex() != before && selectedIndex() > 0) {
        syncValue();
        emit itemClick();
    }
}

void ListBox::focusOutEvent(QFocusEvent *event)
{
    syncValue();
    QTreeWidget::focusOutEvent(event);
}

void ListBox::paintEvent(QPaintEvent *event)
{
    // Catches selection changes that came without a signal, since they still lead to a repaint.
    syncValue();
    QTreeWidget::paintEvent(event);
}
