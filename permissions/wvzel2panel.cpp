/*
 * Shows who may use the option selected in the menu tree and lets the supervisor change that.
 * Selecting a node records it and fills two lists from the database; each list row carries menu,
 * option and user in its key, and a command first unpacks that key into members such as MCod and
 * MOpt. Rights change through the service procedures, and the result is judged by reading the
 * rights again. Grants and withdrawals made from the lists are stacked for undo, and the lists are
 * then read anew. The exported tables and the by-user dialog work from reads of their own.
 */
#include "permissions/wvzel2panel.h"

#include "components/fixedwidth.h"
#include "components/treecontrol.h"
#include "components/treemodel.h"
#include "components/treeview.h"
#include "framework/listbox.h"
#include "permissions/wvzel2events.h"
#include "permissions/wvzel2statements.h"
#include "report/tableexport.h"
#include "report/exportbuttons.h"
#include "menutree/menusearchstatements.h"
#include "services/menukeys.h"
#include "services/menuprograms.h"
#include "services/rights.h"
#include "services/services.h"
#include "services/session.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace {

namespace ev = wvzel2events;

const QString SubMenuWithdrawnText = QStringLiteral(
    "Se ha quitado un Menú de Opciones\nQuitar todas las opciones subordinadas?");
const QString RemoveFavouriteText = QStringLiteral("Quitar de Favoritos?");
// In this text and the three after it, %1 takes the user's name. The two undo texts name the
// effect of the undoing, so taking back a grant reads as a withdrawal.
const QString GrantedText = QStringLiteral("Permiso otorgado a %1");
const QString WithdrawnText = QStringLiteral("Permiso quitado a %1");
const QString UndoneGrantText = QStringLiteral("Deshecho: permiso quitado a %1");
const QString UndoneWithdrawalText = QStringLiteral("Deshecho: permiso otorgado a %1");
const QString NothingToUndoText = QStringLiteral("No hay cambios de permisos para deshacer");
constexpr int HelpTopic = 263632;
constexpr int ListWidth = 175;

// A user counts as active when the name is not blank and there is no withdrawal date. Any date
// makes him inactive, even one in the future, because it is not compared with today.
bool isActive(const QString &name, const QDate &withdrawn)
{
    return !name.trimmed().isEmpty() && withdrawn.isNull();
}

} // namespace

PanelSpec WVzel2Panel::panelSpec()
{
    return menuTreeSpec(QStringLiteral("Wvzel2"), HelpTopic, PanelSpec::Border::FixedMaximise);
}

WVzel2Panel::WVzel2Panel(PanelContext &context, QWidget *parent)
    : MenuTreePanel(context, panelSpec(), QStringLiteral("Permisos por Opciones"), parent)
{
    // Who may and who may not use the selected option, right of the tree.
    m_permitido = new ListBox(&context.icons, body());
    m_permitido->setObjectName(QStringLiteral("permitido"));
    bodyLayout()->addWidget(m_permitido, 1);
    m_denegado = new ListBox(&context.icons, body());
    m_denegado->setObjectName(QStringLiteral("denegado"));
    bodyLayout()->addWidget(m_denegado, 1);
    // a maximised window gives the tree half of the room, each list a quarter
    bodyLayout()->setStretchFactor(tree(), 2);
    finishWindow({m_permitido, m_denegado});

    // The list that is double clicked decides the direction: a denied user is granted the right,
    // an allowed one loses it. The handlers then take the user from that same list's selection.
    connect(m_denegado, &ListBox::itemDoubleClick, this, [this] { runEvent(ev::GrantRight); });
    connect(m_permitido, &ListBox::itemDoubleClick, this, [this] { runEvent(ev::WithdrawRight); });
    connect(m_permitido, &ListBox::itemRightClick, this, [this] { runEvent(ev::UserFavourite); });
    connect(tree(), &treeview::noderightclick, this, &WVzel2Panel::keepListedNodeHighlighted);

    registerEvent(ev::GrantRight, &WVzel2Panel::Grant);
    registerEvent(ev::WithdrawRight, &WVzel2Panel::Withdraw);
    registerEvent(ev::UserFavourite, &WVzel2Panel::AddUserFavourite);
    registerEvent(ev::Deshacer, &WVzel2Panel::Deshacer);
    registerCommand(ev::Deshacer);
    registerEvent(ev::PorUsuario, &WVzel2Panel::PorUsuario);
    registerCommand(ev::PorUsuario);
    // The first flag of exportTable() picks the table by user, the second picks PDF instead of
    // CSV.
    registerEvent(ev::ExportarOpcionesCsv, [this] { exportTable(false, false); });
    registerEvent(ev::ExportarOpcionesPdf, [this] { exportTable(false, true); });
    registerEvent(ev::ExportarUsuariosCsv, [this] { exportTable(true, false); });
    registerEvent(ev::ExportarUsuariosPdf, [this] { exportTable(true, true); });
    for (const char *command : {ev::ExportarOpcionesCsv, ev::ExportarOpcionesPdf, ev::ExportarUsuariosCsv,
                                ev::ExportarUsuariosPdf})
        registerCommand(command);
}

WVzel2Panel::~WVzel2Panel() = default;

// ---------------------------------------------------------------- tree loading

// The top-level and level reads have the same select list.
constexpr MenuLevelColumns OptionLevelColumns{.menuCod = wvzel2sql::LvMenuCod,
                                              .menuOptPrg = wvzel2sql::LvMenuOptPrg,
                                              .menuOptHlp = wvzel2sql::LvMenuOptHlp,
                                              .menuOptIco = wvzel2sql::LvMenuOptIco,
                                              .menuOptNom = wvzel2sql::LvMenuOptNom,
                                              .menuOpt = wvzel2sql::LvMenuOpt};

MenuTreePanel::LevelRead WVzel2Panel::topLevelRead() const
{
    return {wvzel2sql::topLevel(), {}, OptionLevelColumns};
}

MenuTreePanel::LevelRead WVzel2Panel::levelRead() const
{
    // MHijo is bound when this is called, so it must already hold the number of the menu whose
    // options are wanted.
    return {wvzel2sql::level(), {MHijo}, OptionLevelColumns};
}

bool WVzel2Panel::nodeBelowTop(menukeys::OptionKind) const
{
    // Every option is a node: rights are given per option.
    return true;
}

void WVzel2Panel::listNode()
{
    using namespace menukeys;
    // Recorded before the range check, so that a right click can restore the highlight even on a
    // node whose lists stay empty.
    m_listedNode = Nodo;
    m_listedKey = tree()->extra(Nodo);
    // the root stands for no option: its option 0 lists everybody as denied
    const bool option = NodeType == SubMenuType || NodeType == TaskMenuType || NodeType == WorkType;
    // The root goes straight to the base class. An option must have numbers that fit and an MOpt
    // in range, since the list keys are built from them.
    if (!option || (NumbersFit && menuOptInRange(MOpt))) {
        MenuTreePanel::listNode();
        return;
    }
    // its keys would name another option: nobody is listed as holding it or not
    Usut.fill(0);
    m_permitido->clearItems();
    m_denegado->clearItems();
    setMessage(outOfRangeText(tree()->getnodetext(Nodo)));
}

void WVzel2Panel::keepListedNodeHighlighted()
{
    treeview *view = tree();
    TreeModel *model = view->model();
    // The number alone does not prove that this is the same node: after a rebuild it may belong to
    // another option. The key must match as well, otherwise node 0, meaning none, is used below.
    const bool listed = model->isNode(m_listedNode) && model->extra(m_listedNode) == m_listedKey;
    const int node = listed ? m_listedNode : 0;
    if (node != 0)
        view->tree->setCurrentIndex(view->node(node));
    else
        view->tree->selectionModel()->clear();
    // The view's selection and the model's highlight are set to the same node, so the two cannot
    // point at different options.
    view->setSelected(node);
    model->setDropHighlight(node);
}

// Fills both lists for MCod and MOpt in two passes. The first lists the active holders and marks
// them in Usut; the second goes through all users and lists as denied the active ones without a
// mark. The order matters: with Usut still empty, every holder would show up as denied too.
void WVzel2Panel::Cargar_Analisis()
{
    // While input is held, eventFilter() starts neither the undo nor the by-user dialog, so
    // neither begins on half-filled lists.
    holdInput(true);
    Usut.fill(0);
    // Reset first, because the user at the keyboard may have no row among the holders, and the tag
    // of the option shown before would then remain.
    m_ownTag = 0;
    m_permitido->clearItems();
    readStatement(wvzel2sql::holders(), m_hHolders, {MCod, MOpt}, [this](const db::Row &row) {
        using namespace wvzel2sql;
        MenuOpt = row.integer(HoMenuOpt);
        MenuCod = row.integer(HoMenuCod);
        UsuaFecBaj = row.date(HoUsuaFecBaj);
        ListedName = row.text(HoUsuaNom);
        MenuTag = row.integer(HoMenuTag);
        UsuaCod = row.integer(HoUsuaCod);
        // Taken before the filter below, so the own tag is known even if this user's row is not
        // listed.
        if (UsuaCod == UCod)
            m_ownTag = MenuTag;
        // A code the 3-place key cannot carry would be read back as another user: never listed.
        if (!isActive(ListedName, UsuaFecBaj) || !userkey::keyable(UsuaCod))
            return;
        // Codes start at 1 and the array at 0: user 7 is marked in Usut[6]. The keyable() test
        // above must come first, as it keeps the index within the array.
        Usut[size_t(UsuaCod - 1)] = 1;
        Ana = userkey::userItemKey(MCod, MOpt, UsuaCod);
        // The key holds the option as well as the user, so a later command acts on the option this
        // row was listed for. A tag above 0 shows the favourite icon, any other the plain key.
        m_permitido->addItem(Ana, ListedName, MenuTag > 0 ? QStringLiteral("favorit") : QStringLiteral("key"));
    });

    m_denegado->clearItems();
    readStatement(wvzel2sql::users(), m_hUsers, {}, [this](const db::Row &row) {
        using namespace wvzel2sql;
        UsuaFecBaj = row.date(UsUsuaFecBaj);
        ListedName = row.text(UsUsuaNom);
        UsuaCod = row.integer(UsUsuaCod);
        // A withdrawn user who still holds the right has no mark in Usut, but isActive() drops him
        // here as well, so he appears in neither list. As above, keyable() is tested before the
        // code is used as an index.
        if (!isActive(ListedName, UsuaFecBaj) || !userkey::keyable(UsuaCod) || Usut[size_t(UsuaCod - 1)] != 0)
            return;
        Ana = userkey::userItemKey(MCod, MOpt, UsuaCod);
        m_denegado->addItem(Ana, ListedName, QStringLiteral("no"));
    });
    holdInput(false);
}

// ---------------------------------------------------------------- events

// Unlike the main menu, a workstation without a branch may still look at the rights.
void WVzel2Panel::prepareBody()
{
    Usut.fill(0);
    m_permitido->setSingleSelection();
    m_denegado->setSingleSelection();

    // the lists beside it would otherwise take the room from the tree
    tree()->setMinimumWidth(TreeSide);

    m_permitido->clearItems();
    m_permitido->setShowIcons(true);
    m_permitido->defineColumn(1, QStringLiteral("Permitido"), ListWidth);
    m_denegado->clearItems();
    m_denegado->setShowIcons(true);
    m_denegado->defineColumn(1, QStringLiteral("Denegado"), ListWidth);
    for (ListBox *list : {m_permitido, m_denegado}) {
        // Room for the column, the frame on both sides and 4 pixels to spare: with a frame of 1
        // that is 175 + 2 + 4 = 181.
        list->setMinimumWidth(ListWidth + 2 * list->frameWidth() + 4);
        // A horizontal bar would cover the last name; the column's last pixels are not worth one.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

// Overwrites MCod, MOpt and MUsu even when it returns false. The callers therefore leave at once
// in that case and do not reload the lists, which would read whatever option the failed key gave.
bool WVzel2Panel::takeSelectedUser(ListBox *list)
{
    Ana = list->selectedKey();
    const userkey::UserItemKey key = userkey::parse(Ana);
    MCod = key.MCod;
    MOpt = key.MOpt;
    MUsu = key.MUsu;
    return MOpt != 0 && userkey::keyable(MUsu);
}

// The procedure gets copies: whatever it does with them, the lists show this option.
void WVzel2Panel::callRights(RightsProcedure procedure, int menuCod, int menuOpt, int usuaCod)
{
    // Without a rights service the call does nothing and reports nothing. Grant() and Withdraw()
    // learn what happened by asking holds() before and after.
    if (RightsPrograms *rights = context().services.rights)
        callProcedure([&] { (rights->*procedure)(menuCod, menuOpt, usuaCod); });
}

// Goes through the same holders read as the "Permitido" list but without its filters, so a
// withdrawn user who still has the right counts as holding it.
bool WVzel2Panel::holds(int menuCod, int menuOpt, int usuaCod)
{
    bool held = false;
    readStatement(wvzel2sql::holders(), m_hHolds, {menuCod, menuOpt}, [&](const db::Row &row) {
        if (row.integer(wvzel2sql::HoUsuaCod) == usuaCod)
            held = true;
    });
    return held;
}

// Gives the user selected under "Denegado" the right to the option in his key. For anyone but the
// supervisor the double click changes nothing and only refreshes the lists.
void WVzel2Panel::Grant()
{
    if (!takeSelectedUser(m_denegado))
        return;
    if (UCod == SupervisorCode) {
        const QString name = m_denegado->selectedText().trimmed();
        const int menu = MCod, opt = MOpt, user = MUsu;
        // The state before the call tells a right given here from one that another workstation
        // gave since the lists were read.
        const bool before = holds(menu, opt, user);
        callRights(&RightsPrograms::pnwright, MCod, MOpt, MUsu);
        // said only of a right this window gave: one held already is not undone by Ctrl+Z
        if (!before && holds(menu, opt, user)) {
            m_undo.push_back({name, {{menu, opt, user, true}}});
            setMessage(GrantedText.arg(name));
        }
    }
    runSubEvent(ev::Cargar_Analisis);
}

// Takes the right from the user selected under "Permitido" and, if the option opens a menu and the
// answer is yes, the rights to the options of that menu too. Everything withdrawn by one double
// click goes into a single undo step.
void WVzel2Panel::Withdraw()
{
    if (!takeSelectedUser(m_permitido))
        return;
    if (UCod == SupervisorCode && context().services.rights) {
        const QString name = m_permitido->selectedText().trimmed();
        // read afresh: the option may have changed or gone since the lists were shown
        MPrg = QString(menukeys::PrgWidth, u' ');
        readStatement(wvzel2sql::option(), m_hOption, {MCod, MOpt},
                      [this](const db::Row &row) { MPrg = row.text(wvzel2sql::OpMenuOptPrg); });
        UndoStep step{name, {}};
        const int menu = MCod, opt = MOpt, user = MUsu;
        const bool before = holds(menu, opt, user);
        callRights(&RightsPrograms::pdlright, MCod, MOpt, MUsu);
        // Recorded only if the right was there before and is gone now, so an undo does not grant
        // something the user never had.
        if (before && !holds(menu, opt, user))
            step.changes.push_back({menu, opt, user, false});
        const bool menuWithdrawn = menukeys::optionKind(MPrg) != menukeys::OptionKind::Work;
        if (menuWithdrawn && ask(SubMenuWithdrawnText, QStringLiteral("ZEL"))) {
            // For an option that opens a menu, MPrg carries that menu's number, which becomes the
            // menu of the suboptions read next.
            MHijo = int(fixedwidth::leadingNumber(fixedwidth::mid(MPrg, 2)));
            // collected first, so the withdrawals do not write under an open read
            std::vector<int> subOptions;
            readStatement(wvzel2sql::subOptions(), m_hSubOptions, {MHijo}, [&](const db::Row &row) {
                MenuCod = row.integer(wvzel2sql::SoMenuCod);
                MenuOpt = row.integer(wvzel2sql::SoMenuOpt);
                subOptions.push_back(MenuOpt);
            });
            // The rights are compared before and after the loop, as the calls return no result. If
            // the user held options 1, 3 and 4 and afterwards only 4, the step gets 1 and 3;
            // options he did not hold are called for too but leave no entry.
            const std::vector<int> heldBefore = userRights(MUsu, MHijo);
            for (int subOption : subOptions)
                callRights(&RightsPrograms::pdlright, MHijo, subOption, MUsu);
            const std::vector<int> heldAfter = userRights(user, MHijo);
            for (int subOption : heldBefore)
                if (std::find(heldAfter.begin(), heldAfter.end(), subOption) == heldAfter.end())
                    step.changes.push_back({MHijo, subOption, user, false});
        }
        // An empty step must not be stacked: Deshacer() reads the first change of a step without
        // checking that there is one.
        if (!step.changes.empty()) {
            setMessage(WithdrawnText.arg(name));
            m_undo.push_back(std::move(step));
        }
    }
    runSubEvent(ev::Cargar_Analisis);
}

std::vector<int> WVzel2Panel::userRights(int usuaCod, int menuCod)
{
    std::vector<int> options;
    readStatement(wvzel2sql::userRights(), m_hUserRights, {usuaCod, menuCod},
                  [&](const db::Row &row) { options.push_back(row.integer(wvzel2sql::UrMenuOpt)); });
    return options;
}

// Takes back the latest step by calling the opposite procedure for each of its changes. The
// undoing is not stacked itself, so pressing Ctrl+Z again goes on to the step before.
void WVzel2Panel::Deshacer()
{
    if (m_undo.empty()) {
        setMessage(NothingToUndoText);
        return;
    }
    // Copied before the pop, which destroys the stacked element.
    const UndoStep step = m_undo.back();
    m_undo.pop_back();
    // the procedures write the audit of the undoing as of any change
    for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it)
        callRights(it->granted ? &RightsPrograms::pdlright : &RightsPrograms::pnwright, it->menuCod, it->menuOpt,
                   it->usuaCod);
    // The first change can speak for the whole step, since a step holds either one grant or only
    // withdrawals.
    setMessage((step.changes.front().granted ? UndoneGrantText : UndoneWithdrawalText).arg(step.userName));
    runSubEvent(ev::Cargar_Analisis);
}

// Opens the by-user dialog, which reads and withdraws through the two functions passed to it. Both
// capture this panel, which is sound because exec() does not return until the dialog has closed.
void WVzel2Panel::PorUsuario()
{
    std::vector<UserRightsView::User> users = readUsers();
    auto loader = [this](int user) {
        UserRightsView::Rights rights;
        readStatement(menusearchsql::options(), m_hViewOptions, {}, [&](const db::Row &row) {
            using namespace menusearchsql;
            rights.options.push_back({row.integer(OpMenuCod), row.integer(OpMenuOpt), row.text(OpMenuOptPrg),
                                      row.text(OpMenuOptNom)});
        });
        readStatement(menusearchsql::rights(), m_hViewRights, {user}, [&](const db::Row &row) {
            rights.held.emplace_back(row.integer(menusearchsql::RiMenuCod), row.integer(menusearchsql::RiMenuOpt));
        });
        // Rights promises its lists sorted, and this order is made here instead of being expected
        // from the read.
        std::sort(rights.held.begin(), rights.held.end());
        return rights;
    };
    auto withdrawer = [this](const MenuSearchIndex::OptionId &option, int user) {
        int menu = option.first, opt = option.second, usua = user;
        callRights(&RightsPrograms::pdlright, menu, opt, usua);
        // The answer comes from a fresh read, so it is also true when the right was already gone
        // before the call.
        return !holds(option.first, option.second, user);
    };
    UserRightsView view(std::move(users), loader, withdrawer, UCod == SupervisorCode, this);
    // The dialog lives on the stack, so the pointer is valid only during exec() and is cleared
    // straight after it.
    m_userView = &view;
    view.exec();
    m_userView = nullptr;
    // a right withdrawn there may be the option shown here
    runSubEvent(ev::Cargar_Analisis);
}

// Withdrawn users are kept here and flagged, unlike in the two lists: the by-user dialog shows
// them, while the exported tables skip them by that flag.
std::vector<UserRightsView::User> WVzel2Panel::readUsers()
{
    std::vector<UserRightsView::User> users;
    readStatement(wvzel2sql::users(), m_hUsers, {}, [&](const db::Row &row) {
        using namespace wvzel2sql;
        const int code = row.integer(UsUsuaCod);
        const QString name = row.text(UsUsuaNom);
        // as in the lists: a code no key can carry, or a user without a name, is nobody to show
        if (!userkey::keyable(code) || name.trimmed().isEmpty())
            return;
        users.push_back({code, name.trimmed(), isActive(name, row.date(UsUsuaFecBaj))});
    });
    return users;
}

// Reads users, options and rights once for a whole table, so that filling the rows needs no
// further read per option or user.
WVzel2Panel::Snapshot WVzel2Panel::snapshot()
{
    Snapshot out;
    out.users = readUsers();
    std::vector<MenuSearchIndex::Option> options;
    readStatement(menusearchsql::options(), m_hViewOptions, {}, [&](const db::Row &row) {
        using namespace menusearchsql;
        options.push_back(
            {row.integer(OpMenuCod), row.integer(OpMenuOpt), row.text(OpMenuOptPrg), row.text(OpMenuOptNom)});
        // The program is kept apart under menu and option, from where optionsTable() fetches it
        // for each row.
        out.programs.insert(qMakePair(row.integer(OpMenuCod), row.integer(OpMenuOpt)),
                            row.text(OpMenuOptPrg).trimmed());
    });
    out.index.build(options, {}, MenuSearchIndex::Scope::Every);
    readStatement(wvzel2sql::allRights(), m_hAllRights, {}, [&](const db::Row &row) {
        using namespace wvzel2sql;
        out.rights.push_back({{row.integer(ArMenuCod), row.integer(ArMenuOpt)}, row.integer(ArUsuaCod)});
    });
    // Pairs sort by option first and then by user. Both tables rely on this order, because
    // binary_search() gives wrong answers on unsorted data.
    std::sort(out.rights.begin(), out.rights.end());
    return out;
}

TableExport WVzel2Panel::tableHeader(const QString &title)
{
    TableExport out;
    out.title = title;
    out.company = Tit.trimmed();
    out.printedBy = UsuaNom.trimmed();
    return out;
}

// Builds one row per entry of the index and places each active user in exactly one of its two name
// columns. With a single right, option 2/5 for user 7, the row of 2/5 has user 7 as allowed and
// all other active users as denied.
TableExport WVzel2Panel::optionsTable()
{
    const Snapshot s = snapshot();
    TableExport out = tableHeader(QStringLiteral("Permisos por Opción"));
    out.columns = {QStringLiteral("Ruta"), QStringLiteral("Opción"), QStringLiteral("Programa"),
                   QStringLiteral("Permitido"), QStringLiteral("Denegado")};
    for (int i = 0; i < s.index.size(); ++i) {
        const MenuSearchIndex::Hit &hit = s.index.hit(i);
        QStringList allowed, denied;
        for (const UserRightsView::User &user : s.users) {
            if (!user.active)
                continue;
            const bool holds = std::binary_search(s.rights.begin(), s.rights.end(), std::make_pair(hit.option, user.code));
            (holds ? allowed : denied) << user.name;
        }
        out.addRow({hit.path, hit.name, s.programs.value(qMakePair(hit.option.first, hit.option.second)),
                    allowed.join(QStringLiteral(", ")), denied.join(QStringLiteral(", "))});
    }
    return out;
}

// Builds a row for each active user and each index entry he has the right to, grouped by user. A
// user without rights gets no row.
TableExport WVzel2Panel::usersTable()
{
    const Snapshot s = snapshot();
    TableExport out = tableHeader(QStringLiteral("Permisos por Usuario"));
    out.columns = {QStringLiteral("Usuario"), QStringLiteral("Ruta")};
    for (const UserRightsView::User &user : s.users) {
        if (!user.active)
            continue;
        for (int i = 0; i < s.index.size(); ++i)
            if (std::binary_search(s.rights.begin(), s.rights.end(), std::make_pair(s.index.hit(i).option, user.code)))
                out.addRow({user.name, s.index.hit(i).path});
    }
    return out;
}

void WVzel2Panel::exportTable(bool byUser, bool pdf)
{
    QString error;
    const TableExport table = byUser ? usersTable() : optionsTable();
    // The leading :: is needed: inside the class the plain name would find this member function
    // instead of the free one. A failure that leaves the error text empty is passed over without a
    // message.
    if (!::exportTable(this, table, byUser ? QStringLiteral("permisos-por-usuario") : QStringLiteral("permisos"), pdf,
                       &error) &&
        !error.isEmpty())
        showError(error);
}

// Catches Ctrl+Z and Ctrl+U for the widgets of this window and leaves all else to the base class.
// Returning true ends the key press here, so the focused widget does not act on it as well.
bool WVzel2Panel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !inputHeld()) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // a text field keeps its own Ctrl+Z
        if (key->key() == Qt::Key_Z && key->modifiers() == Qt::ControlModifier && widget && widget->window() == this &&
            !qobject_cast<QLineEdit *>(widget)) {
            beginUserAction();
            runEvent(ev::Deshacer);
            return true;
        }
        // Unlike Ctrl+Z, this also works while a text field has the focus.
        if (key->key() == Qt::Key_U && key->modifiers() == Qt::ControlModifier && widget && widget->window() == this) {
            beginUserAction();
            runEvent(ev::PorUsuario);
            return true;
        }
    }
    return MenuTreePanel::eventFilter(watched, event);
}

// Offers the option as a favourite of the user selected in the list, whereas ID_ADDFAV() does so
// for the user at the keyboard.
void WVzel2Panel::AddUserFavourite()
{
    if (!takeSelectedUser(m_permitido))
        return;
    int menu = MCod, opt = MOpt, user = MUsu;
    offerFavourite(menu, opt, user);
}

// The selected row supplies only the option; the user in its key is ignored and UCod takes his
// place. With nothing selected under "Permitido" the command does nothing.
void WVzel2Panel::ID_ADDFAV()
{
    Ana = m_permitido->selectedKey();
    const userkey::UserItemKey key = userkey::parse(Ana);
    MCod = key.MCod;
    MOpt = key.MOpt;
    if (MOpt == 0 || !userkey::keyable(UCod))
        return;
    int menu = MCod, opt = MOpt, user = UCod;
    // the user at the keyboard has it among his favourites already: the command takes it out
    if (m_ownTag > 0) {
        if (!ask(RemoveFavouriteText, QStringLiteral("ZEL")))
            return;
        if (MenuPrograms *programs = context().services.menu)
            callProcedure([&] { programs->paddfavo(menu, opt, user, FavouriteTagOff); });
        m_ownTag = 0;
        return;
    }
    // Only a true return marks the option as the own favourite; after a false one the next command
    // offers it again.
    if (offerFavourite(menu, opt, user))
        m_ownTag = FavouriteTagOn;
}
