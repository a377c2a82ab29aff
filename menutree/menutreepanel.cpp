/*
 * Drives a window whose menu tree is read from the database level by level, along with the
 * messages, lists, menu maintenance and search that depend on the selected or opened node. Work
 * travels through named events that share the screen variables: a node's key goes into Extra,
 * Clave splits it into fields, and the reads and lists then rely on those fields. Nodes whose
 * options are still to be read wait on Pila until CargarDelStack empties it. A derived screen
 * supplies the reads and lists and calls finishWindow once its lists exist; Start fills the
 * session variables that later steps use.
 */
#include "menutree/menutreepanel.h"

#include "components/treecontrol.h"
#include "components/treeview.h"
#include "menutree/menusearch.h"
#include "menutree/menusearchstatements.h"
#include "menutree/menustack.h"
#include "menutree/menutreeevents.h"
#include "services/menubarloaders.h"
#include "services/menuprograms.h"
#include "services/services.h"
#include "services/session.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

const QString RootText = QStringLiteral("Menú Principal");
const QString RootIcon = QStringLiteral("abrir");
const QString SupervisorOnlyText = QStringLiteral("Solo el supervisor puede modificar los menúes desde aquí");
const QString AddFavouriteText = QStringLiteral("Agregar a Favoritos?");
const QString QuestionTitle = QStringLiteral("ZEL");

} // namespace

namespace ev = menutreeevents;

PanelSpec MenuTreePanel::menuTreeSpec(const QString &programName, int helpTopic, PanelSpec::Border border)
{
    PanelSpec spec;
    spec.programName = programName;
    spec.helpTopic = helpTopic;
    spec.caption = QStringLiteral("zel - Sistema de Menús");
    spec.modal = true;
    spec.menuBarLoader = &MenuBarLoaders::bzel;
    spec.border = border;
    spec.exitOnDestroy = true;
    spec.gridLeft = 2000;
    spec.f8Event = QString::fromUtf8(ev::ModificarMenu);
    spec.enterRunsEvent = true;
    return spec;
}

MenuTreePanel::MenuTreePanel(PanelContext &context, PanelSpec spec, QString startCaption, QWidget *parent)
    : Panel(context, std::move(spec), parent), m_startCaption(std::move(startCaption))
{
    // The parameter spec hides the method of that name and has already been moved from, so the
    // name must come from the base class's copy through this->.
    Pgmnam = this->spec().programName;

    // The addresses are matched by position with the fields of Sources, so Tit feeds the company
    // field and Puesto the workstation. Reordering either side would silently show the wrong
    // values.
    m_frame.buildHeader(*this, {&Tit, &UsuaNom, &Puesto, &Sucu, &Path});
    m_bodyLayout = new QHBoxLayout(body());
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = m_frame.addTree(*this, m_bodyLayout);
    connect(m_tree, &treeview::nodeclick, this, [this] { runEvent(ev::NodeClick); });
    connect(m_tree, &treeview::open, this, [this] { runEvent(ev::Open); });

    m_search = new MenuSearch(body());
    connect(m_search, &MenuSearch::chosen, this, &MenuTreePanel::openSearchHit);
    connect(m_search, &MenuSearch::finished, this, [this] { m_tree->tree->setFocus(Qt::OtherFocusReason); });

    registerEvents();
}

MenuTreePanel::~MenuTreePanel() = default;

void MenuTreePanel::finishWindow(std::initializer_list<QWidget *> lists)
{
    m_frame.buildFooter(*this);
    const int topic = spec().helpTopic;
    m_tree->setProperty("helpTopic", topic);
    for (QWidget *list : lists)
        list->setProperty("helpTopic", topic);
    m_frame.setHelpTopic(topic);
}

void MenuTreePanel::registerEvents()
{
    // A pointer to a virtual method calls the override, so registering Enter, Exit or the pure
    // virtual ID_ADDFAV here runs the derived screen's version.
    registerEvent(ev::Start, &MenuTreePanel::Start);
    registerEvent(ev::Refresh, &MenuTreePanel::Refresh);
    registerEvent(ev::NodeClick, &MenuTreePanel::NodeClick);
    registerEvent(ev::Open, &MenuTreePanel::Open);
    registerEvent(ev::PanelIdOnOff, &MenuTreePanel::PanelIdOnOff);
    registerEvent(ev::ModificarMenu, &MenuTreePanel::ModificarMenu);
    registerEvent(ev::ID_FAVORITOS, &MenuTreePanel::ID_FAVORITOS);
    registerEvent(ev::ID_ADDFAV, &MenuTreePanel::ID_ADDFAV);
    registerEvent(ev::About, &MenuTreePanel::About);
    registerEvent(ev::Buscar, &MenuTreePanel::Buscar);
    registerEvent(ev::Enter, &MenuTreePanel::Enter);
    registerEvent(ev::Exit, &MenuTreePanel::Exit);

    // Steps of other events, registered so that runSubEvent can run them by name. They take no
    // arguments and work on whatever the screen variables hold at that moment.
    registerEvent(ev::Cargar_Padres, &MenuTreePanel::Cargar_Padres);
    registerEvent(ev::CargarDelStack, &MenuTreePanel::CargarDelStack);
    registerEvent(ev::Clave, &MenuTreePanel::Clave);
    registerEvent(ev::Cargar_Analisis, &MenuTreePanel::Cargar_Analisis);

    registerCommand(ev::PanelIdOnOff);
    registerCommand(ev::ModificarMenu);
    registerCommand(ev::command::Id_favoritos, ev::ID_FAVORITOS);
    registerCommand(ev::command::Id_addfav, ev::ID_ADDFAV);
    registerCommand(ev::About);
    registerCommand(ev::Buscar);
}

bool MenuTreePanel::readStatement(const db::StatementDef &def, db::StatementHandle &handle, const QVariantList &params,
                                  const std::function<void(const db::Row &)> &perRow)
{
    return m_statements.read(context().db, handle, def, params, perRow);
}

// ---------------------------------------------------------------- tree loading

void MenuTreePanel::Clave()
{
    // Every field is overwritten on each call, so the fields describe the key parsed last. After a
    // loop over children they belong to a child or a stacked node, no longer to Nodo.
    const menukeys::NodeKeyFields f = menukeys::Clave(Extra);
    NodeType = f.type;
    MCod = f.MCod;
    MOpt = f.MOpt;
    MHijo = f.MHijo;
    Cargad = f.Cargad;
    MHlp = f.MHlp;
    NumbersFit = f.numbersFit;
}

void MenuTreePanel::takeNode(int node)
{
    Nodo = node;
    Extra = m_tree->extra(Nodo);
    runSubEvent(ev::Clave);
}

void MenuTreePanel::readLevelRow(const db::Row &row, const MenuLevelColumns &columns)
{
    // A read without a user column leaves UsuaCod at its previous value.
    if (columns.usuaCod != 0)
        UsuaCod = row.integer(columns.usuaCod);
    MenuCod = row.integer(columns.menuCod);
    MenuOptPrg = row.text(columns.menuOptPrg);
    MenuOptHlp = row.text(columns.menuOptHlp);
    MenuOptIco = row.text(columns.menuOptIco);
    MenuOptNom = row.text(columns.menuOptNom);
    MenuOpt = row.integer(columns.menuOpt);
}

int MenuTreePanel::addOptionNode(int parent, menukeys::OptionKind kind)
{
    using namespace menukeys;
    // A work option has no level below it, so it is born marked as loaded and Open never puts it
    // on Pila. The other kinds start as not loaded.
    const QChar loaded = kind == OptionKind::Work ? Loaded : NotLoaded;
    Extra = nodeKey(nodeType(kind), MenuCod, MenuOpt, MenuOptPrg, loaded, MenuOptHlp);
    Imagen = iconFor(MenuOptIco, kind);
    QString text = MenuOptNom.trimmed();
    // its key cannot carry it: shown as it is, flagged, rather than as another option
    if (!optionKeyable(MenuCod, MenuOpt))
        text += outOfRangeMark(MenuCod, MenuOpt);
    return m_tree->add(parent, QString(), text, Imagen, Extra);
}

void MenuTreePanel::addLevel(const LevelRead &read, db::StatementHandle &handle, int parent, bool topLevel)
{
    using menukeys::OptionKind;
    // The row must be copied into the variables first, because the kind is derived from MenuOptPrg
    // and addOptionNode builds the key from the same variables. Only first-level nodes are pushed
    // here; deeper ones are not, so emptying Pila reads one level and stops instead of descending
    // through the whole menu.
    readStatement(read.def, handle, read.params, [&](const db::Row &row) {
        readLevelRow(row, read.columns);
        const OptionKind kind = menukeys::optionKind(MenuOptPrg);
        // Only sub-menus hang from the root.
        if (topLevel ? kind != OptionKind::SubMenu : !nodeBelowTop(kind))
            return;
        const int node = addOptionNode(parent, kind);
        if (topLevel)
            xpush(Pila, node);
    });
}

void MenuTreePanel::Cargar_Padres()
{
    // Clearing first lets Refresh run repeatedly without doubling nodes. The root comes next
    // because its number is the parent for the rest, and Pila is emptied last, which puts the
    // second level in place before the user opens a first-level menu.
    m_tree->clear();
    Raiz = m_tree->add(0, QString(), RootText, RootIcon, menukeys::rootKey());
    addRootChildren();
    addLevel(topLevelRead(), m_hTopLevel, Raiz, true);
    m_tree->expand(Raiz);
    runSubEvent(ev::CargarDelStack);
}

void MenuTreePanel::CargarDelStack()
{
    while (!xisempty(Pila)) {
        Dest = xpop(Pila);
        Extra = m_tree->extra(Dest);
        // levelRead takes its menu from MHijo, so the key of Dest has to be parsed before the read
        // is asked for.
        runSubEvent(ev::Clave);
        addLevel(levelRead(), m_hLevel, Dest, false);
    }
}

// The first opening of a node reads the level below each of its children still waiting, so the
// tree stays one level ahead of the user.
void MenuTreePanel::Open()
{
    // The loaded mark on a node means that the options of its children have been read, not its
    // own. Suppose menu A holds B, and B holds C: opening A reads B's options, so C is ready, yet
    // B stays not loaded. Opening B then reads the options of C.
    takeNode(m_tree->expanded());
    setMessage(MHlp);
    if (Cargad != menukeys::NotLoaded)
        return;

    // Must precede the loop, which replaces Extra with each child's key. With the mark set, a
    // second opening only shows the message and reads nothing.
    m_tree->setextra(Nodo, menukeys::markLoaded(Extra));
    holdInput(true);
    Hijos = m_tree->children(Nodo);
    if (Hijos > 0) {
        // children of one node have consecutive numbers
        Hijo = m_tree->firstchild(Nodo);
        // Hijo walks the node numbers while i counts: three children starting at 12 are visited as
        // 12, 13 and 14.
        for (int i = 0; i < Hijos; ++i, ++Hijo) {
            Extra = m_tree->extra(Hijo);
            runSubEvent(ev::Clave);
            if (Cargad == menukeys::NotLoaded)
                xpush(Pila, Hijo);
        }
        runSubEvent(ev::CargarDelStack);
    }
    holdInput(false);
}

// ---------------------------------------------------------------- events

void MenuTreePanel::Start()
{
    // Without a session service the variables keep their defaults, and Versio is left as it was.
    Session *session = context().services.session;
    if (session)
        callProcedure([&] { session->puspusu(UCod, UsuaNom, Puesto, SCod, Sucu, Tit); });
    // Asked only after puspusu has filled the variables, since the screen decides on them. A
    // refusal skips the rest of the set-up.
    if (!sessionAccepted())
        return;
    Path = QDir::currentPath().toUpper();

    m_frame.setToolTips();
    panelIdField()->hide();

    Pila = stack();

    m_tree->setWidth(TreeSide);
    m_tree->setHeight(TreeSide);
    prepareBody();

    moveGridOff();
    confirmButton()->hide();

    setWindowTitle(m_startCaption);
    finishStart();

    if (session)
        Versio = session->xgetversion();
    // Comes last because the fields show the current values of Path, Versio and the session
    // variables, which must all be set by then.
    m_frame.show(Versio);
}

void MenuTreePanel::Refresh()
{
    // Seen at once, before a long read; once it is up there is nothing new to paint yet.
    if (!isVisible()) {
        show();
        paintNow();
    }
    // Input stays held while the tree is cleared and refilled, so no key or click acts on a
    // half-built tree.
    holdInput(true);
    runSubEvent(ev::Cargar_Padres);
    holdInput(false);
}

void MenuTreePanel::NodeClick()
{
    // Parsing comes first: the message needs MHlp, and listNode works from the fields of the same
    // key.
    takeNode(m_tree->selected());
    setMessage(MHlp);
    listNode();
}

void MenuTreePanel::listNode()
{
    runSubEvent(ev::Cargar_Analisis);
}

bool MenuTreePanel::offerFavourite(int &menuCod, int &menuOpt, int &usuaCod)
{
    if (!ask(AddFavouriteText, QuestionTitle))
        return false;
    // The result reports the user's answer, not the outcome of the procedure.
    if (MenuPrograms *programs = context().services.menu)
        callProcedure([&] { programs->paddfavo(menuCod, menuOpt, usuaCod, FavouriteTagOn); });
    return true;
}

void MenuTreePanel::ModificarMenu()
{
    using namespace menukeys;
    if (UCod != SupervisorCode) {
        showError(SupervisorOnlyText);
        return;
    }
    // Zero means that no node is selected, so there is no key to parse.
    Nodo = m_tree->selected();
    if (Nodo == 0)
        return;
    takeNode(Nodo);
    // The menu the node opens; for an option, the menu that holds it.
    int menu = 0;
    // A sub-menu option 3 of menu 12 that leads to menu 40 gives 40, while a work option 3 of menu
    // 12 gives 12. The root gives 1, the menu whose sub-menus form the first level. Any other node
    // leaves 0 and nothing is opened.
    if ((NodeType == SubMenuType || NodeType == TaskMenuType) && MHijo != 0)
        menu = MHijo;
    else if (NodeType == WorkType && MCod != 0)
        menu = MCod;
    else if (NodeType == RootType)
        menu = 1;
    if (menu == 0)
        return;
    if (MenuPrograms *programs = context().services.menu)
        callProgram([&] { programs->tmenus3(menu); });
}

void MenuTreePanel::ID_FAVORITOS()
{
    if (MenuPrograms *programs = context().services.menu)
        callProgram([&] { programs->wfavorit(); });
    favouritesWindowClosed();
}

void MenuTreePanel::About()
{
    if (MenuPrograms *programs = context().services.menu)
        callProgram([&] { programs->about(); });
}

void MenuTreePanel::PanelIdOnOff()
{
    togglePanelId();
}

void MenuTreePanel::Exit()
{
    setMessage(QStringLiteral(" "));
}

// ---------------------------------------------------------------- menu search

void MenuTreePanel::Buscar()
{
    // Takes the typed text and empties the variable in one step, so a later Ctrl+F does not start
    // with the letters of an earlier search.
    startSearch(std::exchange(m_typedSearch, QString()));
}

void MenuTreePanel::startSearch(const QString &text)
{
    holdInput(true);
    std::vector<MenuSearchIndex::Option> options;
    readStatement(menusearchsql::options(), m_hSearchOptions, {}, [&](const db::Row &row) {
        using namespace menusearchsql;
        options.push_back({row.integer(OpMenuCod), row.integer(OpMenuOpt), row.text(OpMenuOptPrg),
                           row.text(OpMenuOptNom)});
    });
    const MenuSearchIndex::Scope scope = searchScope();
    std::vector<MenuSearchIndex::OptionId> held;
    // The user's rights are read only when the scope depends on them; otherwise held stays empty
    // and one statement is saved.
    if (scope == MenuSearchIndex::Scope::HeldAndReachable) {
        readStatement(menusearchsql::rights(), m_hSearchRights, {UCod}, [&](const db::Row &row) {
            held.emplace_back(row.integer(menusearchsql::RiMenuCod), row.integer(menusearchsql::RiMenuOpt));
        });
        std::sort(held.begin(), held.end());
    }
    m_search->index().build(options, held, scope);
    holdInput(false);

    // over the tree's upper part, as wide as the tree
    const QRect area = m_tree->geometry();
    // The height is capped at 260: a tree 400 high gets a search 260 high, one 200 high gets 200.
    m_search->setGeometry(area.x(), area.y(), area.width(), std::min(area.height(), 260));
    m_search->start(text);
}

int MenuTreePanel::childForOption(int parent, const MenuSearchIndex::OptionId &option)
{
    using namespace menukeys;
    const int count = m_tree->children(parent);
    int child = m_tree->firstchild(parent);
    for (int i = 0; i < count; ++i, ++child) {
        // Parses into a local value instead of running the Clave event, so Extra and its fields
        // keep describing the current node while the search looks around.
        const NodeKeyFields f = menukeys::Clave(m_tree->extra(child));
        const bool isOption = f.type == SubMenuType || f.type == TaskMenuType || f.type == WorkType;
        // A key whose numbers did not fit its places could pass for another option, so it never
        // matches.
        if (isOption && f.numbersFit && f.MCod == option.first && f.MOpt == option.second)
            return child;
    }
    return 0;
}

void MenuTreePanel::openSearchHit(int position)
{
    // Raiz is 0 until the tree has been loaded, and then there is nothing to descend from.
    if (position < 0 || position >= m_search->index().size() || Raiz == 0)
        return;
    const std::vector<MenuSearchIndex::OptionId> chain = m_search->index().chain(position);
    int node = Raiz;
    // Each element of the chain is looked up among the children of the node found before it. For
    // the chain 1/4, 12/3 the node of 1/4 is found and expanded, then 12/3 is found below it and
    // left closed. If a step has no node, the last one found is selected.
    for (size_t i = 0; i < chain.size(); ++i) {
        const int child = childForOption(node, chain[i]);
        if (child == 0)
            break;
        node = child;
        // opening reads the level below, as when the user opens it
        if (i + 1 < chain.size())
            m_tree->expand(node);
    }
    m_tree->gotoNode(node);
    m_tree->tree->setCurrentIndex(m_tree->node(node));
    m_tree->setSelected(node);
    m_tree->tree->setFocus(Qt::OtherFocusReason);
    // NodeClick asks the tree for its selected node, so the selection has to be set before this.
    runEvent(ev::NodeClick);
}

bool MenuTreePanel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return Panel::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // Keys for other windows, and keys arriving while input is held, are left to the base class.
    if (!widget || widget->window() != this || inputHeld())
        return Panel::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool inSearch = m_search->isVisible() && (widget == m_search || m_search->isAncestorOf(widget));
    // Qt sends ShortcutOverride before it tries shortcuts; accepting it makes the key arrive as an
    // ordinary key press, which the search can then handle.
    if (type == QEvent::ShortcutOverride) {
        // the search's own keys never reach a binding of the window
        if (inSearch && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            event->accept();
        return Panel::eventFilter(watched, event);
    }
    if (key->key() == Qt::Key_F && key->modifiers() == Qt::ControlModifier) {
        beginUserAction();
        runEvent(ev::Buscar);
        return true;
    }
    if (inSearch) {
        if (m_search->handleKey(key))
            return true;
        // Function keys go on to the panel, so the window's bindings still work while the search
        // is open.
        if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12)
            return Panel::eventFilter(watched, event);
        return false; // typed into the field
    }
    // Shift and the keypad flag are ignored, so a capital letter or a keypad digit starts a
    // search, while Ctrl or Alt combinations do not.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (widget == m_tree->tree && mods == Qt::NoModifier && !key->text().isEmpty() &&
        key->text().at(0).isLetterOrNumber()) {
        beginUserAction();
        // Stored before the event runs because Buscar takes no arguments and picks the text up
        // from here.
        m_typedSearch = key->text();
        runEvent(ev::Buscar);
        return true;
    }
    return Panel::eventFilter(watched, event);
}
