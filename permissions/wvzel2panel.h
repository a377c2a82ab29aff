#pragma once

#include "menutree/menutreepanel.h"
#include "permissions/userrightsview.h"
#include "permissions/userkey.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <vector>

class ListBox;
class RightsPrograms;
class TableExport;
class UserRightsView;

// The menu and permissions administration screen: every option of the menu as a tree and, for the
// option selected, the users who hold the right ("Permitido") and the active users who do not
// ("Denegado"). The supervisor grants and withdraws rights by double click.
class WVzel2Panel : public MenuTreePanel
{
    Q_OBJECT
public:
    static PanelSpec panelSpec();

    explicit WVzel2Panel(PanelContext &context, QWidget *parent = nullptr);
    ~WVzel2Panel() override;

    ListBox *permitido() const { return m_permitido; }
    ListBox *denegado() const { return m_denegado; }
    // The permissions as they are in the database now: one row per option (path, option, program,
    // allowed users, denied users), or one per right of an active user (user, option path).
    TableExport optionsTable();
    TableExport usersTable();

    // The permissions by user while it is open.
    UserRightsView *userView() const { return m_userView; }

    // Screen variables besides the menu tree's.
    // 1 at [code - 1] for each user listed under "Permitido" for the option shown.
    std::array<int, userkey::MaxUserCode> Usut{};
    int MUsu = 0;

    // Attribute variables of the reads over USUARI.
    QString ListedName; // USUARI.UsuaNom of the row being listed, not the header's UsuaNom
    QDate UsuaFecBaj;
    int MenuTag = 0;

protected:
    void prepareBody() override;
    LevelRead topLevelRead() const override;
    LevelRead levelRead() const override;
    bool nodeBelowTop(menukeys::OptionKind kind) const override;
    void listNode() override;
    MenuSearchIndex::Scope searchScope() const override { return MenuSearchIndex::Scope::Every; }

    void Cargar_Analisis() override;
    void ID_ADDFAV() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using RightsProcedure = void (RightsPrograms::*)(int &, int &, int &);

    // Events
    void Grant();
    void Withdraw();
    void AddUserFavourite();
    void Deshacer();
    void PorUsuario();
    void exportTable(bool byUser, bool pdf);
    // What both tables are made of, read afresh.
    struct Snapshot
    {
        std::vector<UserRightsView::User> users;
        MenuSearchIndex index;
        std::vector<std::pair<MenuSearchIndex::OptionId, int>> rights; // option, user; sorted
        QHash<QPair<int, int>, QString> programs;
    };
    Snapshot snapshot();
    std::vector<UserRightsView::User> readUsers();
    TableExport tableHeader(const QString &title);

    // One right changed by this window, and what a Ctrl+Z does with it.
    struct RightChange
    {
        int menuCod = 0;
        int menuOpt = 0;
        int usuaCod = 0;
        bool granted = false;
    };
    struct UndoStep
    {
        QString userName;
        std::vector<RightChange> changes;
    };
    // Whether the user holds the right now, read afresh.
    bool holds(int menuCod, int menuOpt, int usuaCod);
    // The options of a menu the user holds, read afresh.
    std::vector<int> userRights(int usuaCod, int menuCod);

    // MCod, MOpt and MUsu from the key of the list's selected item; false when that names no user
    // and option to act on (nothing selected, the root's option 0, a code that no key can carry).
    bool takeSelectedUser(ListBox *list);

    void callRights(RightsProcedure procedure, int menuCod, int menuOpt, int usuaCod);
    // A right click does nothing here: the tree's highlight goes back to the node the lists show.
    void keepListedNodeHighlighted();

    ListBox *m_permitido = nullptr;
    ListBox *m_denegado = nullptr;

    db::StatementHandle m_hHolders;
    db::StatementHandle m_hUsers;
    db::StatementHandle m_hOption;
    db::StatementHandle m_hSubOptions;
    db::StatementHandle m_hUserRights;
    db::StatementHandle m_hHolds;
    std::vector<UndoStep> m_undo;
    UserRightsView *m_userView = nullptr;
    db::StatementHandle m_hViewOptions;
    db::StatementHandle m_hViewRights;
    db::StatementHandle m_hAllRights;
    // MenuTag of the right of the user at the keyboard to the option listed (0 when none or no favourite).
    int m_ownTag = 0;
    // The node the lists were filled for, and its key (a rebuilt tree numbers its nodes anew).
    int m_listedNode = 0;
    QString m_listedKey;
};
