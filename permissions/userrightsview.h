#pragma once

#include "menutree/menusearchindex.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// The permissions by user: pick a user and see, as a tree, the options he holds a right to, each
// under the menus that lead to it. The rights of a withdrawn user are dormant (a re-activation
// would bring them back): shown and marked, and the supervisor may withdraw them here.
class UserRightsView : public QDialog
{
    Q_OBJECT
public:
    struct User
    {
        int code = 0;
        QString name;
        bool active = true;
    };
    // What the screen reads for one user: every option of the menu and the user's rights, sorted.
    struct Rights
    {
        std::vector<MenuSearchIndex::Option> options;
        std::vector<MenuSearchIndex::OptionId> held;
    };
    using Loader = std::function<Rights(int user)>;
    // Withdraws the right; true when it is gone.
    using Withdrawer = std::function<bool(const MenuSearchIndex::OptionId &option, int user)>;

    static QString dormantMark();
    static QString unreachableMark();

    UserRightsView(std::vector<User> users, Loader loader, Withdrawer withdrawer, bool supervisor,
                   QWidget *parent = nullptr);

    QComboBox *userBox() const { return m_users; }
    QTreeWidget *tree() const { return m_tree; }
    QPushButton *withdrawButton() const { return m_withdraw; }
    // The tree as "text" lines, each indented two blanks per level, in order.
    QStringList lines() const;

    void showUser(int row);

private:
    void withdrawSelected();

    std::vector<User> m_userList;
    Loader m_loader;
    Withdrawer m_withdrawer;
    bool m_supervisor = false;
    QComboBox *m_users = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_state = nullptr;
    QPushButton *m_withdraw = nullptr;
};
