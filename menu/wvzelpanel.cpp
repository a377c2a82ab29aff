#include "menu/wvzelpanel.h"

#include "components/treecontrol.h"
#include "components/treeview.h"
#include "framework/hiddengrid.h"
#include "framework/listbox.h"
#include "menu/wvzelevents.h"
#include "menu/wvzelstatements.h"
#include "services/programregistry.h"
#include "services/services.h"
#include "services/session.h"
#include "services/zeltimer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

// Made in finishStart and dropped in Exit. It stays null when there is no timer service, and
// DelayedRun then sends nothing.
std::unique_ptr<zeltimer> vzeltimer;

namespace {

namespace ev = wvzelevents;

const QString LostBranchText = QStringLiteral("Este Puesto ha perdido la Sucursal. Imposible Continuar");
const QString NoModuleText = QStringLiteral("Módulo no Definido");
const QString StillRunningText = QStringLiteral("La opción «%1» sigue abierta: ciérrela para abrir otra.");
const QString RemoveFavouriteText = QStringLiteral("Quitar de Favoritos?");
const QString FavouritesText = QStringLiteral("Favoritos");
const QString FavouritesIcon = QStringLiteral("favorit");
// The entry no longer says which number it was.
const QString OutOfRangeFavouriteMark = QStringLiteral(" [número fuera de rango]");
constexpr int HelpTopic = 263627;

// The keys eventFilter passes on from the hidden grid to the tree. Enter is not among them, since
// on the grid it runs the option.
bool movesInTheTree(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

} // namespace

PanelSpec WVzelPanel::panelSpec()
{
    PanelSpec spec = menuTreeSpec(QStringLiteral("Wvzel"), HelpTopic, PanelSpec::Border::FixedNoMaximise);
    spec.f11Event = QString::fromUtf8(ev::Todos);
    spec.f12Event = QString::fromUtf8(ev::DobleClick);
    return spec;
}

WVzelPanel::WVzelPanel(PanelContext &context, QWidget *parent)
    : MenuTreePanel(context, panelSpec(), QStringLiteral("Sistema de Menús ZEL"), parent)
{
    FavArr.fill(QString());

    m_lista = new ListBox(&context.icons, body(), QStringLiteral("0"), QString(79, u' '));
    m_lista->setObjectName(QStringLiteral("lista"));
    m_lista->bindValue(&Lista);
    bodyLayout()->addWidget(m_lista, 1);
    finishWindow({m_lista});

    connect(m_lista, &ListBox::itemClick, this, [this] { runEvent(ev::DisplayMsg); });
    connect(m_lista, &ListBox::itemDoubleClick, this, [this] { runEvent(ev::ListDoubleClick); });
    connect(m_lista, &ListBox::itemRightClick, this, [this] { runEvent(ev::ListRightClick); });

    registerEvent(ev::DisplayMsg, &WVzelPanel::DisplayMsg);
    // A double click goes to DelayedRun, not to DobleClick, which is reached through the F12 the
    // timer sends.
    registerEvent(ev::ListDoubleClick, &WVzelPanel::DelayedRun);
    registerEvent(ev::ListRightClick, &WVzelPanel::ListRightClick);
    registerEvent(ev::Todos, &WVzelPanel::Todos);
    registerEvent(ev::DobleClick, &WVzelPanel::DobleClick);
    registerEvent(ev::ID_VER_PERMISOS, &WVzelPanel::Todos);
    registerEvent(ev::Cargar_Favoritos, &WVzelPanel::Cargar_Favoritos);

    registerCommand(ev::command::todos, ev::Todos);
    registerCommand(ev::DobleClick);
    registerCommand(ev::command::Id_ver_permisos, ev::ID_VER_PERMISOS);
}

WVzelPanel::~WVzelPanel() = default;

// ---------------------------------------------------------------- tree loading

// Both reads of the user's sub-menus have the same select list.
constexpr MenuLevelColumns UserLevelColumns{.usuaCod = wvzelsql::LvUsuaCod,
                                            .menuCod = wvzelsql::LvMenuCod,
                                            .menuOptPrg = wvzelsql::LvMenuOptPrg,
                                            .menuOptHlp = wvzelsql::LvMenuOptHlp,
                                            .menuOptIco = wvzelsql::LvMenuOptIco,
                                            .menuOptNom = wvzelsql::LvMenuOptNom,
                                            .menuOpt = wvzelsql::LvMenuOpt};

MenuTreePanel::LevelRead WVzelPanel::topLevelRead() const
{
    return {wvzelsql::userTopLevel(), {UCod}, UserLevelColumns};
}

// The menu comes first and the user second, the same order Cargar_Analisis uses; it has to match
// the statement's parameters.
MenuTreePanel::LevelRead WVzelPanel::levelRead() const
{
    return {wvzelsql::userLevel(), {MHijo, UCod}, UserLevelColumns};
}

bool WVzelPanel::nodeBelowTop(menukeys::OptionKind kind) const
{
    // Runnable options go to the list, task menus nowhere.
    return kind == menukeys::OptionKind::SubMenu;
}

// Adds the favourites node under the root and fills the list with the favourites straight away,
// without waiting for a click on the node.
void WVzelPanel::addRootChildren()
{
    tree()->add(Raiz, QString(), FavouritesText, FavouritesIcon, menukeys::favouritesKey());
    runSubEvent(ev::Cargar_Favoritos);
}

void WVzelPanel::listNode()
{
    if (NodeType == menukeys::FavouritesType)
        runSubEvent(ev::Cargar_Favoritos);
    else
        runSubEvent(ev::Cargar_Analisis);
}

// Lists the options of menu MHijo that the user can run. A `return` inside the row function skips
// that row only.
void WVzelPanel::Cargar_Analisis()
{
    m_lista->clearItems();
    readStatement(wvzelsql::userOptions(), m_hOptions, {MHijo, UCod}, [this](const db::Row &row) {
        using namespace wvzelsql;
        UsuaCod = row.integer(OpUsuaCod);
        MenuCod = row.integer(OpMenuCod);
        MenuOptPrg = row.text(OpMenuOptPrg);
        MenuOptNom = row.text(OpMenuOptNom);
        MenuOptIco = row.text(OpMenuOptIco);
        MenuOpt = row.integer(OpMenuOpt);

        // The kind is judged from the finished key, not from the program column, so it agrees with
        // what takeSelectedItem and DobleClick later parse out of the same key.
        Ana = menukeys::itemKey(MenuCod, MenuOpt, MenuOptPrg, false);
        // Menus are nodes of the tree, never items to run.
        if (menukeys::parseItemKey(Ana).kind != menukeys::OptionKind::Work)
            return;
        if (MenuOptNom.trimmed().isEmpty())
            return;
        Imagen = menukeys::iconFor(MenuOptIco, menukeys::OptionKind::Work);
        // An option whose numbers do not fit the key is still listed, with a mark. DobleClick
        // needs only the program name from the key, whereas help and favourites need the numbers.
        if (menukeys::optionKeyable(MenuCod, MenuOpt))
            m_lista->addItem(Ana, MenuOptNom, Imagen);
        else
            m_lista->addItem(Ana, MenuOptNom.trimmed() + menukeys::outOfRangeMark(MenuCod, MenuOpt), Imagen);
    });
}

void WVzelPanel::Cargar_Favoritos()
{
    m_lista->clearItems();
    // Emptied before the call, so that without a menu service, or with fewer favourites than last
    // time, no old entry is listed again.
    FavArr.fill(QString());
    if (MenuPrograms *programs = context().services.menu)
        callProcedure([&] { programs->ptraefav(UCod, FavArr); });
    for (const QString &entry : FavArr) {
        // The first empty entry ends the list: entries are expected without gaps, and one after a
        // gap would not be shown. An entry that is not a runnable option is merely skipped.
        if (menukeys::isEmptyEntry(entry))
            break;
        Ana = menukeys::favouriteItemKey(entry);
        const menukeys::ItemKey item = menukeys::parseItemKey(Ana);
        if (item.kind != menukeys::OptionKind::Work)
            continue;
        QString text = menukeys::favouriteText(entry);
        if (item.outOfRange)
            text = text.trimmed() + OutOfRangeFavouriteMark;
        m_lista->addItem(Ana, text, menukeys::defaultIcon(menukeys::OptionKind::Work));
    }
}

// ---------------------------------------------------------------- events

bool WVzelPanel::sessionAccepted()
{
    // A branch of 0 means there is none. DobleClick repeats this test with a newly read value
    // before it runs an option.
    if (SCod != 0)
        return true;
    lostBranch();
    return false;
}

void WVzelPanel::prepareBody()
{
    m_lista->setSingleSelection();
    // The body's layout would otherwise share the width out again.
    tree()->setFixedWidth(TreeSide);

    m_lista->setShowIcons(true);
    m_lista->clearItems();
    m_lista->defineColumn(1, QStringLiteral("Detalle"), 395);
    // The column is as wide as the list itself; its last pixels under the frame are not worth a scroll bar.
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void WVzelPanel::finishStart()
{
    if (ZeltimerFactory *timers = context().services.timers)
        vzeltimer = timers->create();
    // The focus starts on the hidden grid, where Enter runs the option; the keys that move go on to
    // the tree, and the read-only fields are left out of the Tab order.
    for (QLineEdit *field : findChildren<QLineEdit *>())
        if (field->isReadOnly())
            field->setFocusPolicy(Qt::ClickFocus);
    // Tab would otherwise move between the grid's cells; now it leaves the grid, and the order set
    // next takes it to the tree's inner control.
    grid()->setTabKeyNavigation(false);
    QWidget::setTabOrder(grid(), tree()->tree);
}

// Works in three steps: refuse F11 and F12 while an option runs, let the base class filter the
// event, then hand the grid's movement keys to the tree. The refusal has to come first, or the
// base class could act on the key. Returning true stops the event.
bool WVzelPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The keys that run something are held while an option runs from here; the user is told why
    // instead of nothing happening.
    if (!m_running.isEmpty() && event->type() == QEvent::KeyPress && !inputHeld()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only keys meant for this window are refused; the window of the running option keeps its
        // own F11 and F12.
        if ((key == Qt::Key_F11 || key == Qt::Key_F12) && widget && widget->window() == this) {
            beginUserAction();
            refusedWhileRunning();
            return true;
        }
    }
    if (MenuTreePanel::eventFilter(watched, event))
        return true;
    if (watched != grid() || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Combinations with Ctrl or Alt stay with the grid; Shift is passed on with the key.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier) || !movesInTheTree(key->key()))
        return false;
    TreeControl *view = tree()->tree;
    view->setFocus(Qt::OtherFocusReason);
    // taking the focus puts the control's cursor on the first node unannounced; with nothing
    // selected yet the first move selects that node instead of passing over it
    if (tree()->selected() == 0)
        view->selectionModel()->clearCurrentIndex();
    // The tree gets a copy of the key, delivered before sendEvent returns, so a local object is
    // enough. If the copy passes through this filter, its target is the tree and not the grid, so
    // it is not forwarded again.
    QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
    QApplication::sendEvent(view, &again);
    return true;
}

// Sets Ana, MCod and MOpt from the selected item as well as returning it. The tree's node keys use
// MCod and MOpt too, so a handler that skipped this call could act on the numbers of a node.
menukeys::ItemKey WVzelPanel::takeSelectedItem()
{
    Ana = m_lista->selectedKey();
    const menukeys::ItemKey item = menukeys::parseItemKey(Ana);
    MCod = item.MCod;
    MOpt = item.MOpt;
    return item;
}

void WVzelPanel::DisplayMsg()
{
    // The numbers from an out-of-range key do not identify the option, so its help is not looked
    // up and the message says why.
    if (takeSelectedItem().outOfRange) {
        MyMsg = menukeys::outOfRangeText(m_lista->selectedText());
        setMessage(MyMsg);
        return;
    }
    readStatement(wvzelsql::optionHelp(), m_hHelp, {MCod, MOpt}, [this](const db::Row &row) {
        using namespace wvzelsql;
        MenuOpt = row.integer(HlMenuOpt);
        MenuCod = row.integer(HlMenuCod);
        MenuOptHlp = row.text(HlMenuOptHlp);
        // Kept in MyMsg too, because DobleClick shows it again once the program has returned.
        MyMsg = MenuOptHlp;
        setMessage(MyMsg);
    });
}

void WVzelPanel::Enter()
{
    DelayedRun();
}

// Shows the error itself and returns true, so callers need only return. The text is empty except
// while DobleClick is inside a program.
bool WVzelPanel::refusedWhileRunning()
{
    if (m_running.isEmpty())
        return false;
    showError(StillRunningText.arg(m_running));
    return true;
}

void WVzelPanel::DelayedRun()
{
    // Refusing here saves sending the key. DobleClick tests again because F12 can also be pressed
    // directly.
    if (refusedWhileRunning())
        return;
    // The option runs from a fresh key event once this event has ended, never from inside it.
    if (vzeltimer)
        vzeltimer->start(QStringLiteral("{F12}"), 50);
}

void WVzelPanel::lostBranch()
{
    showError(LostBranchText);
    closePanel();
}

// Runs the selected item. The kind, the branch and the program name are checked before paudit is
// called, so an item refused by them is not passed to it; a name the registry does not know is
// refused only afterwards.
void WVzelPanel::DobleClick()
{
    if (refusedWhileRunning())
        return;
    Ana = m_lista->selectedKey();
    MPrg = menukeys::parseItemKey(Ana).MPrg;
    if (menukeys::optionKind(MPrg) != menukeys::OptionKind::Work)
        return;

    Session *session = context().services.session;
    // Cleared first, so that with no session, or if the call leaves it untouched, an old branch is
    // not taken for a current one.
    SCod = 0;
    if (session)
        callProcedure([&] { session->pgetsucu(SCod); });
    if (SCod == 0) {
        lostBranch();
        return;
    }
    if (MPrg.trimmed().isEmpty()) {
        showError(NoModuleText);
        return;
    }
    // Read before the program runs, while the selection is still the item chosen; the same text
    // goes to paudit and into m_running.
    Texto = m_lista->selectedText();
    if (session)
        callProcedure([&] { session->paudit(UCod, Texto); });

    const QString module = MPrg.trimmed();
    if (ProgramRegistry *programs = context().services.programs) {
        if (programs->contains(module)) {
            // a window that runs its own event loop keeps this event open until it closes
            m_running = Texto.trimmed();
            // The panel may be destroyed while the program runs. The QPointer then turns null, and
            // no member may be touched after that.
            QPointer<WVzelPanel> self(this);
            try {
                callProgram([&] { programs->run(module); });
            } catch (...) {
                // Without this, an exception would leave m_running set and the menu would refuse
                // every later option. It is thrown on so that the caller still learns of it.
                if (self)
                    m_running.clear();
                throw;
            }
            if (!self)
                return;
            m_running.clear();
        } else {
            showError(ProgramRegistry::unknownProgramText(module));
        }
    }
    if (released())
        return;
    // Puts back the selected option's help, which the program may have replaced.
    setMessage(MyMsg);
}

bool WVzelPanel::refusedOutOfRange(const menukeys::ItemKey &item)
{
    if (!item.outOfRange)
        return false;
    showError(menukeys::outOfRangeText(m_lista->selectedText()));
    return true;
}

// A right click only ever offers to add; removing a favourite goes through ID_ADDFAV.
void WVzelPanel::ListRightClick()
{
    const menukeys::ItemKey item = takeSelectedItem();
    // Nothing under the pointer: nothing to add.
    if (item.blank || refusedOutOfRange(item))
        return;
    offerFavourite(MCod, MOpt, UCod);
}

// Works both ways, depending on the item's key: an ordinary option is offered as a favourite,
// while a favourite is removed after a question.
void WVzelPanel::ID_ADDFAV()
{
    const menukeys::ItemKey item = takeSelectedItem();
    if (item.blank || refusedOutOfRange(item))
        return;
    if (!item.favourite) {
        offerFavourite(MCod, MOpt, UCod);
        return;
    }
    if (!ask(RemoveFavouriteText, QStringLiteral("ZEL")))
        return;
    if (MenuPrograms *programs = context().services.menu)
        callProcedure([&] { programs->paddfavo(MCod, MOpt, UCod, FavouriteTagOff); });
    // The list still holds the removed entry, so it has to be read again.
    setPendingRefresh(1);
}

void WVzelPanel::favouritesWindowClosed()
{
    // The favourites node lists what the window left.
    setPendingRefresh(1);
}

// Looks the program up as DobleClick does, but without the branch check or paudit, and without
// setting m_running.
void WVzelPanel::Todos()
{
    if (refusedWhileRunning())
        return;
    if (ProgramRegistry *programs = context().services.programs) {
        const QString name = QString::fromLatin1(WVzel2ProgramName);
        if (programs->contains(name))
            callProgram([&] { programs->run(name); });
        else
            showError(ProgramRegistry::unknownProgramText(name));
    }
}

void WVzelPanel::PanelIdOnOff()
{
    MenuTreePanel::PanelIdOnOff();
    // Comes after the base class's work, so that the list ends up with the focus wherever that
    // left it.
    m_lista->setFocus(Qt::OtherFocusReason);
}

void WVzelPanel::Exit()
{
    MenuTreePanel::Exit();
    // The timer is global and would outlive the panel; once it is gone, DelayedRun can send no
    // more keys.
    vzeltimer.reset();
}
