/*
 * Runs the search as the user types: a change in the field leads to update, which asks the index
 * for matching positions and lists their paths. The focus stays in the field, so handleKey moves
 * the cursor of the list and choose turns its row back into an index position through m_listed. A
 * search begins with start and ends with finish, which choose also calls before it emits the hit.
 */
#include "menutree/menusearch.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>

MenuSearch::MenuSearch(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("menuSearch"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("menuSearchField"));
    m_field->setPlaceholderText(QStringLiteral("Buscar opción"));
    m_field->setClearButtonEnabled(true);
    m_field->setAccessibleName(QStringLiteral("Buscar opción"));
    layout->addWidget(m_field);
    m_model = new QStringListModel(this);
    m_hits = new QListView(this);
    m_hits->setObjectName(QStringLiteral("menuSearchHits"));
    // Keeps the focus in the field when the list is clicked, so typing can go on.
    m_hits->setFocusPolicy(Qt::NoFocus);
    m_hits->setAccessibleName(QStringLiteral("Opciones encontradas"));
    m_hits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_hits->setUniformItemSizes(true);
    m_hits->setModel(m_model);
    layout->addWidget(m_hits);
    connect(m_field, &QLineEdit::textChanged, this, &MenuSearch::update);
    connect(m_hits, &QListView::doubleClicked, this, [this] { choose(); });
    hide();
}

QStringList MenuSearch::hitTexts() const
{
    return m_model->stringList();
}

void MenuSearch::start(const QString &text)
{
    // Forces the first update to search the whole index; positions kept from an earlier search may
    // not fit an index rebuilt since.
    m_lastQuery.clear();
    m_lastFound.clear();
    show();
    raise();
    m_field->setText(text);
    // setText signals only when the text changes, so an unchanged text, such as an empty one,
    // would otherwise not be searched.
    update(text);
    // not a reason that selects the whole text: the next key typed goes after what is there
    m_field->setFocus(Qt::OtherFocusReason);
    m_field->deselect();
    m_field->end(false);
}

void MenuSearch::finish()
{
    // Keeps finished from being emitted again for a search already closed.
    if (isHidden())
        return;
    hide();
    m_field->clear();
    emit finished();
}

void MenuSearch::update(const QString &query)
{
    const QString folded = MenuSearchIndex::fold(query.trimmed());
    // typed further: only what the shorter query found can still match
    QList<int> found;
    // After "for", the query "form" needs only the earlier hits. An empty earlier result is
    // handled here because findAmong takes an empty list to mean the whole index.
    if (!m_lastQuery.isEmpty() && folded.contains(m_lastQuery))
        found = m_lastFound.isEmpty() ? QList<int>() : m_index.findAmong(query, m_lastFound);
    else
        found = m_index.findAmong(query, {});
    m_lastQuery = folded;
    m_lastFound = found;

    // Only the list is cut at MaxHits; m_lastFound keeps the rest, so a longer query can still
    // reach hit 201.
    m_listed = found.mid(0, MaxHits);
    QStringList paths;
    paths.reserve(m_listed.size());
    for (int position : m_listed)
        paths << m_index.hit(position).path;
    m_model->setStringList(paths);
    if (!paths.isEmpty())
        moveTo(0);
}

void MenuSearch::moveTo(int row)
{
    m_hits->setCurrentIndex(m_model->index(row));
}

void MenuSearch::choose()
{
    const int row = m_hits->currentIndex().row();
    if (row < 0 || row >= m_listed.size())
        return;
    // Read before finish, which clears the field and through update empties m_listed.
    const int position = m_listed.at(row);
    finish();
    emit chosen(position);
}

bool MenuSearch::handleKey(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int rows = int(m_listed.size());
    const int row = m_hits->currentIndex().row();
    const int page = 10;
    switch (event->key()) {
    case Qt::Key_Escape: finish(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: choose(); return true;
    case Qt::Key_Down:
        // With no current row, row is -1 and Down goes to row 0. The key counts as handled even
        // when the list is empty.
        if (rows > 0)
            moveTo(std::min(row + 1, rows - 1));
        return true;
    case Qt::Key_Up:
        if (rows > 0)
            moveTo(std::max(row - 1, 0));
        return true;
    case Qt::Key_PageDown:
        // With 25 rows and the cursor on 20, min(30, 24) stops at the last row.
        if (rows > 0)
            moveTo(std::min(row + page, rows - 1));
        return true;
    case Qt::Key_PageUp:
        if (rows > 0)
            moveTo(std::max(row - page, 0));
        return true;
    default: return false;
    }
}
