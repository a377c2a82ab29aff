/*
 * Holds a tree as numbered nodes in one vector, slot 0 being the invisible root, and presents it
 * to Qt's views; an index carries the node number as its internal id. add only stores the node and
 * notes in m_pending how many rows of its parent the views know; flush, queued once for a batch,
 * announces the new rows together. Until then visibleRows answers with the noted count. Removing
 * or changing a node flushes before the views are told. Numbers of removed nodes are not reused
 * until clear restarts the numbering.
 */
#include "components/treemodel.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

TreeModel::TreeModel(QObject *parent) : QAbstractItemModel(parent)
{
    m_nodes.emplace_back(); // the invisible root
    m_boldFont.setBold(true);
}

TreeModel::~TreeModel() = default;

int TreeModel::childCount(int n) const
{
    const int list = m_nodes[size_t(n)].children;
    return list < 0 ? 0 : int(m_lists[size_t(list)].size());
}

bool TreeModel::isAncestor(int ancestor, int n) const
{
    // Climbs from the parent of `n` and stops at the root, so neither a node itself nor 0 counts
    // as an ancestor.
    for (int p = m_nodes[size_t(n)].parent; p != 0; p = m_nodes[size_t(p)].parent) {
        if (p == ancestor)
            return true;
    }
    return false;
}

int TreeModel::internIcon(const QString &key)
{
    auto it = m_iconIndex.constFind(key);
    if (it != m_iconIndex.constEnd())
        return *it;
    // One position serves m_iconKeys, m_icons and m_iconResolved alike, so the three must grow
    // together. The icon itself is fetched when data first needs it.
    const int i = int(m_iconKeys.size());
    m_iconKeys.append(key);
    m_iconIndex.insert(key, i);
    m_icons.emplace_back();
    m_iconResolved.push_back(false);
    return i;
}

void TreeModel::scheduleFlush()
{
    if (m_flushPosted)
        return;
    m_flushPosted = true;
    QMetaObject::invokeMethod(this, &TreeModel::flush, Qt::QueuedConnection);
}

int TreeModel::add(int parent, const QString &text, const QString &iconKey, const QString &extra, bool bold)
{
    if (m_pending.isEmpty())
        m_runBase = int(m_nodes.size());
    // Parents created in this run are not visible yet: their rows come with them.
    if (parent < m_runBase && !m_pending.contains(parent))
        m_pending.insert(parent, childCount(parent));

    const int n = int(m_nodes.size());
    Node node;
    node.text = text;
    node.extra = extra;
    node.parent = parent;
    node.icon = internIcon(iconKey);
    node.flags = bold ? quint32(Bold) : 0u;

    Node &p = m_nodes[size_t(parent)];
    if (p.children < 0) {
        p.children = int(m_lists.size());
        m_lists.emplace_back();
    }
    // Taken only after m_lists may have grown, since growth moves the lists. Likewise `p` is not
    // used once m_nodes has grown below.
    std::vector<int> &siblings = m_lists[size_t(p.children)];
    node.row = int(siblings.size());
    siblings.push_back(n);
    m_nodes.push_back(std::move(node));
    ++m_live;
    scheduleFlush();
    return n;
}

void TreeModel::flush()
{
    // remove and changed also call this directly; the queued call then finds nothing pending and
    // returns.
    m_flushPosted = false;
    if (m_pending.isEmpty())
        return;
    // A sorted copy, because the loop takes entries out of m_pending as it goes.
    std::vector<std::pair<int, int>> parents(m_pending.keyValueBegin(), m_pending.keyValueEnd());
    std::sort(parents.begin(), parents.end());
    for (const auto &[parent, known] : parents) {
        const int now = childCount(parent);
        if (now > known) {
            beginInsertRows(indexOf(parent), known, now - 1);
            // Dropping the entry is what makes the rows visible, so it happens between begin and
            // end. With 3 rows known and 5 held, rows 3 to 4 are announced, and rowCount goes from
            // 3 to 5 here.
            m_pending.remove(parent);
            endInsertRows();
        } else {
            m_pending.remove(parent);
        }
    }
}

void TreeModel::markDead(int n)
{
    // Iterative so that deep trees cannot overflow the stack.
    std::vector<int> work{n};
    while (!work.empty()) {
        const int c = work.back();
        work.pop_back();
        Node &node = m_nodes[size_t(c)];
        if (node.children >= 0) {
            std::vector<int> &list = m_lists[size_t(node.children)];
            work.insert(work.end(), list.begin(), list.end());
            // Swapping with an empty vector releases the memory, which clear() on the list would
            // keep. The slot in m_lists stays, so the positions of other lists hold.
            std::vector<int>().swap(list);
        }
        node.text = QString();
        node.extra = QString();
        node.flags = quint32(Dead);
        node.children = -1;
        --m_live;
    }
}

void TreeModel::remove(int n)
{
    // The views must know every row first, or the row number announced below would not match what
    // they hold. `n` must be a live node other than the root.
    flush();
    const int parent = m_nodes[size_t(n)].parent;
    const int row = m_nodes[size_t(n)].row;
    std::vector<int> &siblings = m_lists[size_t(m_nodes[size_t(parent)].children)];
    beginRemoveRows(indexOf(parent), row, row);
    siblings.erase(siblings.begin() + row);
    // Later siblings move up one: with row 1 of 4 removed, rows 2 and 3 become 1 and 2. indexOf
    // relies on these stored rows.
    for (size_t r = size_t(row); r < siblings.size(); ++r)
        m_nodes[size_t(siblings[r])].row = int(r);
    markDead(n);
    if (m_dropHighlight != 0 && !isNode(m_dropHighlight))
        m_dropHighlight = 0;
    endRemoveRows();
}

void TreeModel::clear()
{
    beginResetModel();
    m_nodes.clear();
    m_nodes.shrink_to_fit();
    m_nodes.emplace_back();
    m_lists.clear();
    m_lists.shrink_to_fit();
    m_live = 0;
    m_iconKeys.clear();
    m_iconIndex.clear();
    m_icons.clear();
    m_iconResolved.clear();
    // m_flushPosted is left alone: a flush already queued still arrives, and either finds nothing
    // or announces nodes added since the reset.
    m_pending.clear();
    m_runBase = 1;
    m_dropHighlight = 0;
    endResetModel();
}

void TreeModel::changed(int n, const QList<int> &roles)
{
    // A node still pending has no row in the views yet, so it is announced before its change is.
    flush();
    const QModelIndex i = indexOf(n);
    emit dataChanged(i, i, roles);
}

void TreeModel::setText(int n, const QString &text)
{
    m_nodes[size_t(n)].text = text;
    changed(n, {Qt::DisplayRole});
}

void TreeModel::setExtra(int n, const QString &extra)
{
    m_nodes[size_t(n)].extra = extra;
    changed(n, {Qt::UserRole});
}

void TreeModel::setChecked(int n, bool checked)
{
    quint32 &f = m_nodes[size_t(n)].flags;
    const quint32 was = f;
    f = checked ? (f | Checked) : (f & ~quint32(Checked));
    if (f != was)
        changed(n, {Qt::CheckStateRole});
}

void TreeModel::setBold(int n, bool bold)
{
    quint32 &f = m_nodes[size_t(n)].flags;
    f = bold ? (f | Bold) : (f & ~quint32(Bold));
    changed(n, {Qt::FontRole});
}

void TreeModel::setCheckboxes(bool on)
{
    if (on == m_checkboxes)
        return;
    // Makes childCount equal to the rows the views know, so that the last index of each range
    // below is valid.
    flush();
    m_checkboxes = on;
    // Every row changes its flags and its check role; tell the views parent by parent.
    for (size_t n = 0; n < m_nodes.size(); ++n) {
        const int count = m_nodes[n].flags & Dead ? 0 : childCount(int(n));
        if (count > 0) {
            const QModelIndex parent = indexOf(int(n));
            emit dataChanged(index(0, 0, parent), index(count - 1, 0, parent), {Qt::CheckStateRole});
        }
    }
}

void TreeModel::setDropHighlight(int n)
{
    if (n == m_dropHighlight)
        return;
    const int old = m_dropHighlight;
    // Set before either signal, so that a view asking for the background again gets the new answer
    // for both rows.
    m_dropHighlight = n;
    if (isNode(old))
        changed(old, {Qt::BackgroundRole});
    if (isNode(n))
        changed(n, {Qt::BackgroundRole});
}

void TreeModel::setIconSource(std::function<QIcon(const QString &)> source)
{
    m_iconSource = std::move(source);
    // Only the marks are reset; each icon is fetched from the new source when its key is next
    // asked for.
    std::fill(m_iconResolved.begin(), m_iconResolved.end(), false);
}

QModelIndex TreeModel::indexOf(int n) const
{
    if (n <= 0)
        return QModelIndex();
    return createIndex(m_nodes[size_t(n)].row, 0, quintptr(n));
}

int TreeModel::visibleRows(int n) const
{
    if (!m_pending.isEmpty()) {
        auto it = m_pending.constFind(n);
        // The count from before the run: children added since stay hidden until flush, from index
        // and hasChildren too.
        if (it != m_pending.constEnd())
            return *it;
    }
    return childCount(n);
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const int p = nodeOf(parent);
    if (column != 0 || row < 0 || (p != 0 && !isNode(p)) || row >= visibleRows(p))
        return QModelIndex();
    return createIndex(row, 0, quintptr(childAt(p, row)));
}

QModelIndex TreeModel::parent(const QModelIndex &child) const
{
    // An index kept from before a removal or a clear answers nothing rather than reading a wrong slot.
    if (!child.isValid() || !isNode(int(child.internalId())))
        return QModelIndex();
    return indexOf(m_nodes[size_t(child.internalId())].parent);
}

int TreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0 || (parent.isValid() && !isNode(nodeOf(parent))))
        return 0;
    return visibleRows(nodeOf(parent));
}

int TreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool TreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant TreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !isNode(int(index.internalId())))
        return QVariant();
    const int n = int(index.internalId());
    const Node &node = m_nodes[size_t(n)];
    switch (role) {
    case Qt::DisplayRole: return node.text;
    // read without the blanks that pad a fixed-width text
    case Qt::AccessibleTextRole: return node.text.trimmed();
    case Qt::UserRole: return node.extra;
    case Qt::DecorationRole: {
        const size_t i = size_t(node.icon);
        if (!m_iconSource)
            return QVariant();
        // The source is asked once for each key, however many nodes share it. A null icon is
        // remembered too, so a missing picture is not looked up at every repaint.
        if (!m_iconResolved[i]) {
            m_icons[i] = m_iconSource(m_iconKeys[node.icon]);
            m_iconResolved[i] = true;
        }
        return m_icons[i].isNull() ? QVariant() : QVariant(m_icons[i]);
    }
    case Qt::FontRole: return node.flags & Bold ? QVariant(m_boldFont) : QVariant();
    case Qt::CheckStateRole:
        if (!m_checkboxes)
            return QVariant();
        return node.flags & Checked ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        if (n == m_dropHighlight)
            return QBrush(QGuiApplication::palette().color(QPalette::Highlight).lighter(170));
        return QVariant();
    default: return QVariant();
    }
}

bool TreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !isNode(int(index.internalId())) || role != Qt::CheckStateRole || !m_checkboxes)
        return false;
    const int n = int(index.internalId());
    // Anything but unchecked counts as checked, a partial state included.
    const bool checked = value.toInt() != Qt::Unchecked;
    setChecked(n, checked);
    // Sent from here and not from setChecked, so a box set by code does not report itself as a
    // toggle made through a view.
    emit checkToggled(n, checked);
    return true;
}

Qt::ItemFlags TreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !isNode(int(index.internalId())))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_checkboxes)
        f |= Qt::ItemIsUserCheckable;
    if (m_dragEnabled)
        f |= Qt::ItemIsDragEnabled;
    return f;
}
