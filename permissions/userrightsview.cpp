/*
 * Shows which menu options a chosen user holds, placed in the menu's own tree, and lets a
 * supervisor withdraw those of an inactive user. Choosing a user calls the loader, builds two
 * search indexes from the result and fills the tree: one index gives the structure, the other
 * tells which held options can be reached. Each item carries its option's numbers and whether it
 * is held, and the withdraw button and action work from that data. The position in the user box
 * doubles as the index into the user list, so both must keep the same order.
 */
#include "permissions/userrightsview.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

constexpr int MenuRole = Qt::UserRole + 1;
constexpr int OptRole = Qt::UserRole + 2;
constexpr int HeldRole = Qt::UserRole + 3;

} // namespace

QString UserRightsView::dormantMark()
{
    return QStringLiteral(" [inactivo]");
}

QString UserRightsView::unreachableMark()
{
    return QStringLiteral(" [sin acceso al menú]");
}

UserRightsView::UserRightsView(std::vector<User> users, Loader loader, Withdrawer withdrawer, bool supervisor,
                               QWidget *parent)
    : QDialog(parent), m_userList(std::move(users)), m_loader(std::move(loader)),
      m_withdrawer(std::move(withdrawer)), m_supervisor(supervisor)
{
    setObjectName(QStringLiteral("userRightsView"));
    setWindowTitle(QStringLiteral("Permisos por Usuario"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("&Usuario:"), this);
    m_users = new QComboBox(this);
    m_users->setObjectName(QStringLiteral("userRightsUser"));
    label->setBuddy(m_users);
    for (const User &u : m_userList)
        m_users->addItem(QStringLiteral("%1 %2%3").arg(u.code).arg(u.name.trimmed(),
                                                               u.active ? QString() : QStringLiteral(" (baja)")));
    top->addWidget(label);
    top->addWidget(m_users, 1);
    layout->addLayout(top);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("userRightsTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumSize(420, 360);
    layout->addWidget(m_tree, 1);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("userRightsState"));
    layout->addWidget(m_state);
    auto *buttons = new QDialogButtonBox(this);
    m_withdraw = buttons->addButton(QStringLiteral("&Quitar permiso inactivo"), QDialogButtonBox::ActionRole);
    m_withdraw->setObjectName(QStringLiteral("userRightsWithdraw"));
    m_withdraw->setEnabled(false);
    QPushButton *close = buttons->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    // In a dialog an auto-default button is pressed by Enter, so both buttons opt out and Enter
    // neither closes the window nor withdraws a right.
    close->setAutoDefault(false);
    m_withdraw->setAutoDefault(false);
    layout->addWidget(buttons);

    // Connected after the box has been filled, so adding the users loads nothing; the first user
    // is shown by the explicit call at the end.
    connect(m_users, &QComboBox::currentIndexChanged, this, &UserRightsView::showUser);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_withdraw, &QPushButton::clicked, this, &UserRightsView::withdrawSelected);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // The item is null when the tree is cleared, which leaves the button disabled.
        const int row = m_users->currentIndex();
        const bool dormant = row >= 0 && !m_userList[size_t(row)].active;
        m_withdraw->setEnabled(m_supervisor && dormant && item && item->data(0, HeldRole).toBool());
    });
    if (!m_userList.empty())
        showUser(0);
}

QStringList UserRightsView::lines() const
{
    QStringList out;
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
        // Two spaces per level, so an option under a first-level menu is indented by two and one
        // below that by four.
        out << QString(depth * 2, u' ') + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        walk(m_tree->topLevelItem(i), 0);
    return out;
}

void UserRightsView::showUser(int row)
{
    m_tree->clear();
    m_withdraw->setEnabled(false);
    if (row < 0 || row >= int(m_userList.size()))
        return;
    const User &user = m_userList[size_t(row)];
    const Rights rights = m_loader(user.code);
    MenuSearchIndex every, reachable;
    every.build(rights.options, rights.held, MenuSearchIndex::Scope::Every);
    reachable.build(rights.options, rights.held, MenuSearchIndex::Scope::HeldAndReachable);
    QHash<QPair<int, int>, bool> runnable;
    for (int i = 0; i < reachable.size(); ++i)
        runnable.insert(qMakePair(reachable.hit(i).option.first, reachable.hit(i).option.second), true);
    auto isHeld = [&](const MenuSearchIndex::OptionId &id) {
        // The binary search needs the loader to deliver the held options in ascending order; in
        // any other order held options could be missed.
        return std::binary_search(rights.held.begin(), rights.held.end(), id);
    };
    // a held option comes with the menus above it, held or not, so the user sees where it is
    std::vector<bool> shown(size_t(every.size()), false);
    // The climb stops at the first entry already marked, because everything above it was marked
    // with it. If entry 4 lies under 1 and 1 under 0, holding 4 marks 4, 1 and 0; a held entry 5
    // under 1 then adds only itself.
    for (int i = 0; i < every.size(); ++i)
        if (isHeld(every.hit(i).option))
            for (int p = i; p >= 0 && !shown[size_t(p)]; p = every.hit(p).parent)
                shown[size_t(p)] = true;
    std::vector<QTreeWidgetItem *> items(size_t(every.size()), nullptr);
    int dormant = 0, held = 0;
    for (int i = 0; i < every.size(); ++i) {
        if (!shown[size_t(i)])
            continue;
        const MenuSearchIndex::Hit &hit = every.hit(i);
        const bool holds = isHeld(hit.option);
        QString text = hit.name;
        if (holds) {
            ++held;
            if (!user.active) {
                text += dormantMark();
                ++dormant;
            } else if (!runnable.contains(qMakePair(hit.option.first, hit.option.second))) {
                text += unreachableMark();
            }
        }
        // The parent's item is found only if the index lists a parent before its children; an
        // entry without one is placed at the top level.
        QTreeWidgetItem *parent = hit.parent >= 0 ? items[size_t(hit.parent)] : nullptr;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, text);
        item->setData(0, MenuRole, hit.option.first);
        item->setData(0, OptRole, hit.option.second);
        item->setData(0, HeldRole, holds);
        // Greyed are the menus shown only for their place and every option of an inactive user.
        if (!holds || !user.active)
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
        items[size_t(i)] = item;
    }
    m_tree->expandAll();
    m_state->setText(user.active ? QStringLiteral("%1 permisos").arg(held)
                                 : QStringLiteral("Usuario dado de baja: %1 permisos inactivos").arg(dormant));
}

void UserRightsView::withdrawSelected()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    const int row = m_users->currentIndex();
    // The button's conditions are tested again here, so the action does not depend on the button's
    // state being current.
    if (!item || row < 0 || !item->data(0, HeldRole).toBool() || !m_supervisor || m_userList[size_t(row)].active)
        return;
    const MenuSearchIndex::OptionId option{item->data(0, MenuRole).toInt(), item->data(0, OptRole).toInt()};
    // Once the withdrawal is reported as done, the rights are loaded again and the tree and counts
    // rebuilt; otherwise the view stays as it is.
    if (m_withdrawer(option, m_userList[size_t(row)].code))
        showUser(row);
}
