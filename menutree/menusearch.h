#pragma once

#include "menutree/menusearchindex.h"

#include <QFrame>

class QKeyEvent;
class QLineEdit;
class QListView;
class QStringListModel;

// The search field over a menu tree and the list of its hits, each with its whole path, updated as
// the user types. Enter (or a double click) chooses the hit under the cursor, Esc closes it.
class MenuSearch : public QFrame
{
    Q_OBJECT
public:
    // Hits listed at most: a one-letter query lists the first ones, a longer one narrows them.
    static constexpr int MaxHits = 200;

    explicit MenuSearch(QWidget *parent = nullptr);

    MenuSearchIndex &index() { return m_index; }
    QLineEdit *field() const { return m_field; }
    QListView *hits() const { return m_hits; }
    // The paths listed, in order.
    QStringList hitTexts() const;

    // Shows the search with `text` typed in and the focus in the field.
    void start(const QString &text);
    void finish();
    // The keys the search handles itself (Esc, Enter, Up, Down, Page Up, Page Down); false for any other.
    bool handleKey(QKeyEvent *event);

signals:
    // The user chose this hit of the index.
    void chosen(int position);
    void finished();

private:
    void update(const QString &query);
    void choose();
    void moveTo(int row);

    MenuSearchIndex m_index;
    QLineEdit *m_field = nullptr;
    QListView *m_hits = nullptr;
    QStringListModel *m_model = nullptr;
    QList<int> m_listed; // index positions of the rows listed
    QString m_lastQuery; // folded
    QList<int> m_lastFound; // every hit of it, listed or not
};
