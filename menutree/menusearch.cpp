#include "menutree/menusearch.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int PositionRole = Qt::UserRole + 1;

} // namespace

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
    layout->addWidget(m_field);
    m_hits = new QListWidget(this);
    m_hits->setObjectName(QStringLiteral("menuSearchHits"));
    m_hits->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_hits);
    connect(m_field, &QLineEdit::textChanged, this, &MenuSearch::update);
    connect(m_hits, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    hide();
}

void MenuSearch::start(const QString &text)
{
    show();
    raise();
    m_field->setText(text);
    update(text);
    // not a reason that selects the whole text: the next key typed goes after what is there
    m_field->setFocus(Qt::OtherFocusReason);
    m_field->deselect();
    m_field->end(false);
}

void MenuSearch::finish()
{
    if (isHidden())
        return;
    hide();
    m_field->clear();
    m_hits->clear();
    emit finished();
}

void MenuSearch::update(const QString &query)
{
    m_hits->clear();
    for (int position : m_index.find(query, MaxHits)) {
        auto *item = new QListWidgetItem(m_index.hit(position).path, m_hits);
        item->setData(PositionRole, position);
    }
    if (m_hits->count() > 0)
        m_hits->setCurrentRow(0);
}

void MenuSearch::choose()
{
    QListWidgetItem *item = m_hits->currentItem();
    if (!item)
        return;
    const int position = item->data(PositionRole).toInt();
    finish();
    emit chosen(position);
}

bool MenuSearch::handleKey(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int rows = m_hits->count();
    const int row = m_hits->currentRow();
    const int page = 10;
    switch (event->key()) {
    case Qt::Key_Escape: finish(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: choose(); return true;
    case Qt::Key_Down:
        if (rows > 0)
            m_hits->setCurrentRow(std::min(row + 1, rows - 1));
        return true;
    case Qt::Key_Up:
        if (rows > 0)
            m_hits->setCurrentRow(std::max(row - 1, 0));
        return true;
    case Qt::Key_PageDown:
        if (rows > 0)
            m_hits->setCurrentRow(std::min(row + page, rows - 1));
        return true;
    case Qt::Key_PageUp:
        if (rows > 0)
            m_hits->setCurrentRow(std::max(row - page, 0));
        return true;
    default: return false;
    }
}
