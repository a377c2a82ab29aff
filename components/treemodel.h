#pragma once

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QStringList>

#include <functional>
#include <vector>

// The item model behind the tree view: one flat vector of compact nodes, node number = position
// (slot 0 is the invisible root). Numbers never move: a removed node leaves a dead slot, so the
// numbers owners hold for other nodes stay valid until the next clear.
//
// Nodes added in a run are announced to attached views lazily: the view keeps seeing the rows it
// was told about until flush() (posted automatically, or called by the tree view before it drives
// the view) inserts each parent's new rows with one begin/endInsertRows.
class TreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TreeModel(QObject *parent = nullptr);
    ~TreeModel() override;

    // Store access (numbers are node numbers; 0 is the root).
    bool isNode(int n) const { return n >= 1 && n < int(m_nodes.size()) && !(m_nodes[size_t(n)].flags & Dead); }
    int count() const { return m_live; }
    int add(int parent, const QString &text, const QString &iconKey, const QString &extra, bool bold);
    void remove(int n);
    void clear();

    const QString &text(int n) const { return m_nodes[size_t(n)].text; }
    const QString &extra(int n) const { return m_nodes[size_t(n)].extra; }
    const QString &iconKey(int n) const { return m_iconKeys[m_nodes[size_t(n)].icon]; }
    int parentOf(int n) const { return m_nodes[size_t(n)].parent; }
    int rowOf(int n) const { return m_nodes[size_t(n)].row; }
    bool isBold(int n) const { return m_nodes[size_t(n)].flags & Bold; }
    bool isChecked(int n) const { return m_nodes[size_t(n)].flags & Checked; }
    int childCount(int n) const;
    int childAt(int n, int row) const { return m_lists[size_t(m_nodes[size_t(n)].children)][size_t(row)]; }
    bool isAncestor(int ancestor, int n) const;

    void setText(int n, const QString &text);
    void setExtra(int n, const QString &extra);
    void setChecked(int n, bool checked);
    void setBold(int n, bool bold);

    QModelIndex indexOf(int n) const;
    int nodeOf(const QModelIndex &index) const { return index.isValid() ? int(index.internalId()) : 0; }

    // Announces every pending row to the views.
    void flush();

    // Display switches.
    void setCheckboxes(bool on);
    bool checkboxes() const { return m_checkboxes; }
    void setDragEnabled(bool on) { m_dragEnabled = on; }
    void setDropHighlight(int n);
    int dropHighlight() const { return m_dropHighlight; }
    void setBoldFont(const QFont &font)
    {
        m_boldFont = font;
        m_boldFont.setBold(true);
    }

    // Turns an icon key into a picture; asked once per key until the next clear.
    void setIconSource(std::function<QIcon(const QString &)> source);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The user changed a check mark through the view.
    void checkToggled(int node, bool checked);

private:
    enum Flag : quint32 { Bold = 1, Checked = 2, Dead = 4 };

    struct Node
    {
        QString text;
        QString extra;
        int parent = 0;
        int row = 0;
        int icon = 0;      // index into m_iconKeys
        int children = -1; // index into m_lists, -1 while the node has none
        quint32 flags = 0;
    };

    int visibleRows(int n) const;
    int internIcon(const QString &key);
    void markDead(int n);
    void changed(int n, const QList<int> &roles);
    void scheduleFlush();

    std::vector<Node> m_nodes;
    std::vector<std::vector<int>> m_lists;
    int m_live = 0;

    QStringList m_iconKeys;
    QHash<QString, int> m_iconIndex;
    mutable std::vector<QIcon> m_icons;
    mutable std::vector<bool> m_iconResolved;
    std::function<QIcon(const QString &)> m_iconSource;

    // Parents that existed when the current run began, with the rows views know of.
    QHash<int, int> m_pending;
    int m_runBase = 0;
    bool m_flushPosted = false;

    bool m_checkboxes = false;
    bool m_dragEnabled = false;
    int m_dropHighlight = 0;
    QFont m_boldFont;
};
