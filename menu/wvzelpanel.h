#pragma once

#include "menutree/menutreepanel.h"
#include "services/menukeys.h"
#include "services/menuprograms.h"

#include <QString>

#include <memory>

class ListBox;
class zeltimer;

// The delayed-key timer of the main menu: made by `Start`, released by `Exit`.
extern std::unique_ptr<zeltimer> vzeltimer;

// The main menu: the user's menu as a tree of sub-menus, the runnable options of the node last
// clicked (or the user's favourites) in the option list, and the running of an option by name.
class WVzelPanel : public MenuTreePanel
{
    Q_OBJECT
public:
    static PanelSpec panelSpec();

    explicit WVzelPanel(PanelContext &context, QWidget *parent = nullptr);
    ~WVzelPanel() override;

    ListBox *lista() const { return m_lista; }

    // Screen variables besides the menu tree's.
    QString MyMsg;
    QString Texto;
    FavoritosArray FavArr;
    QString Lista;

protected:
    bool sessionAccepted() override;
    void prepareBody() override;
    void finishStart() override;
    void addRootChildren() override;
    LevelRead topLevelRead() const override;
    LevelRead levelRead() const override;
    bool nodeBelowTop(menukeys::OptionKind kind) const override;
    void listNode() override;
    void favouritesWindowClosed() override;

    void Cargar_Analisis() override;
    void ID_ADDFAV() override;
    void PanelIdOnOff() override;
    void Enter() override;
    void Exit() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Events
    void DisplayMsg();
    void DelayedRun();
    void ListRightClick();
    void Todos();
    void DobleClick();

    // Sub-events
    void Cargar_Favoritos();

    // MCod and MOpt from the key of the option list's selected item.
    menukeys::ItemKey takeSelectedItem();
    // An item whose option the keys cannot carry: says so in the error box.
    bool refusedOutOfRange(const menukeys::ItemKey &item);
    void lostBranch();
    // While an option that keeps its window open runs from here, another one cannot start: says so
    // in the error box.
    bool refusedWhileRunning();

    ListBox *m_lista = nullptr;
    // The text of the option running now, trimmed; empty when none is.
    QString m_running;

    db::StatementHandle m_hOptions;
    db::StatementHandle m_hHelp;
};
