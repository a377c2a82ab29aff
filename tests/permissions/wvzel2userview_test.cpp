// The permissions by user (Ctrl+U in the permissions screen): the tree of what one user holds, with
// the dormant rights of a withdrawn user marked, which the supervisor may withdraw there.

#include "permissions/userrightsview.h"
#include "tests/permissions/permissionsworld.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `inside` while the view Ctrl+U opens is up, then closes it.
void withUserView(PermissionsWorld &w, const std::function<void(UserRightsView &)> &inside)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        if (!waitUntil([&] { return w.panel->userView() && w.panel->userView()->isVisible(); })) {
            ADD_FAILURE() << "the view did not open";
            return;
        }
        ran = true;
        inside(*w.panel->userView());
        w.panel->userView()->reject();
    });
    QTest::keyClick(w.tree().tree, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(ran);
}

void pick(UserRightsView &view, int user)
{
    const int row = view.userBox()->findText(QStringLiteral("%1 ").arg(user), Qt::MatchStartsWith);
    ASSERT_GE(row, 0);
    view.userBox()->setCurrentIndex(row);
}

QTreeWidgetItem *itemNamed(UserRightsView &view, const QString &text)
{
    const auto found = view.tree()->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

TEST(WVzel2UserView, AWithdrawnUsersRightsAreShownDormantAndTheSupervisorWithdrawsThem)
{
    PermissionsWorld w;
    w.open();
    w.tree().tree->setFocus();
    withUserView(w, [&](UserRightsView &view) {
        // 4 baja: withdrawn, still holds Listado
        pick(view, 4);
        EXPECT_EQ(view.lines(), (QStringList{QStringLiteral("Ventas"),
                                             QStringLiteral("  Listado") + UserRightsView::dormantMark()}));
        EXPECT_FALSE(view.withdrawButton()->isEnabled());
        view.tree()->setCurrentItem(itemNamed(view, QStringLiteral("Listado")));
        ASSERT_TRUE(view.withdrawButton()->isEnabled());
        QTest::mouseClick(view.withdrawButton(), Qt::LeftButton);
        EXPECT_TRUE(view.lines().isEmpty());

        // an active user's rights are not dormant and are not withdrawn here; 8 mario does not hold
        // Ventas, so what he holds below it is out of his reach
        pick(view, 8);
        EXPECT_EQ(view.lines(), (QStringList{QStringLiteral("Ventas"),
                                             QStringLiteral("  Facturación") + UserRightsView::unreachableMark(),
                                             QStringLiteral("  Listado") + UserRightsView::unreachableMark()}));
        view.tree()->setCurrentItem(itemNamed(view, QStringLiteral("Listado")));
        EXPECT_FALSE(view.withdrawButton()->isEnabled());
    });
    EXPECT_EQ(w.rights.calls, QStringList{QStringLiteral("pdlright 2 2 4")});
    EXPECT_TRUE(w.rightsOf(4).isEmpty());
}

TEST(WVzel2UserView, OnlyTheSupervisorMayWithdrawADormantRight)
{
    PermissionsWorld w(3);
    w.open();
    w.tree().tree->setFocus();
    withUserView(w, [&](UserRightsView &view) {
        pick(view, 4);
        view.tree()->setCurrentItem(itemNamed(view, QStringLiteral("Listado")));
        EXPECT_FALSE(view.withdrawButton()->isEnabled());
    });
    EXPECT_TRUE(w.rights.calls.isEmpty());
}

} // namespace
