#include "menu/wvzelpanel.h"

#include "components/fixedwidth.h"
#include "components/treeview.h"
#include "db/reader.h"
#include "framework/listbox.h"
#include "menu/menustack.h"
#include "menu/menutreeopen.h"
#include "menu/wvzelstatements.h"
#include "services/programregistry.h"
#include "services/services.h"
#include "services/session.h"
#include "services/zeltimer.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

std::unique_ptr<zeltimer> vzeltimer;

namespace {

const QString LostBranchText = QStringLiteral("Este Puesto ha perdido la Sucursal. Imposible Continuar");
const QString NoModuleText = QStringLiteral("Módulo no Definido");
const QString SupervisorOnlyText = QStringLiteral("Solo el supervisor puede modificar los menúes desde aquí");
const QString AddFavouriteText = QStringLiteral("Agregar a Favoritos?");
const QString RemoveFavouriteText = QStringLiteral("Quitar de Favoritos?");
constexpr int HelpTopic = 263627;

} // namespace

PanelSpec WVzelPanel::panelSpec()
{
    PanelSpec spec;
    spec.programName = QStringLiteral("Wvzel");
    spec.helpTopic = HelpTopic;
    spec.caption = QStringLiteral("zel - Sistema de Menús");
    spec.modal = true;
    spec.menuBarLoader = &MenuBarLoaders::bzel;
    spec.border = PanelSpec::Border::FixedNoMaximise;
    spec.exitOnDestroy = true;
    spec.gridLeft = 2000;
    spec.f8Event = QStringLiteral("Modificar Menú");
    spec.f11Event = QStringLiteral("Todos");
    spec.f12Event = QStringLiteral("DobleClick");
    spec.enterRunsEvent = true;
    return spec;
}

WVzelPanel::WVzelPanel(PanelContext &context, QWidget *parent)
    : Panel(context, panelSpec(), parent)
{
    FavArr.fill(QString());
    buildWindow();
    registerEvents();
}

WVzelPanel::~WVzelPanel() = default;

void WVzelPanel::buildWindow()
{
    // Header: title, company, and who is working where.
    m_frame.buildHeader(*this, {&Tit, &UsuaNom, &Puesto, &Sucu, &Path});

    // Body: the menu tree on the left, the option list on the right.
    auto *bodyLayout = new QHBoxLayout(body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = m_frame.addTree(*this, bodyLayout);
    m_lista = new ListBox(&context().icons, body(), QStringLiteral("0"), QString(79, u' '));
    m_lista->setObjectName(QStringLiteral("lista"));
    m_lista->bindValue(&Lista);
    bodyLayout->addWidget(m_lista, 1);

    // Footer, left of the panel-id field: where the application runs from.
    m_frame.buildFooter(*this);

    for (QWidget *w : {static_cast<QWidget *>(m_tree), static_cast<QWidget *>(m_lista)})
        w->setProperty("helpTopic", HelpTopic);
    m_frame.setHelpTopic(HelpTopic);

    connect(m_lista, &ListBox::itemClick, this, [this] { runEvent(QStringLiteral("DisplayMsg")); });
    connect(m_lista, &ListBox::itemDoubleClick, this, [this] { runEvent(QStringLiteral("ListDoubleClick")); });
    connect(m_lista, &ListBox::itemRightClick, this, [this] { runEvent(QStringLiteral("ListRightClick")); });
}

void WVzelPanel::registerEvents()
{
    registerEvent(QStringLiteral("Start"), &WVzelPanel::Start);
    registerEvent(QStringLiteral("Refresh"), &WVzelPanel::Refresh);
    registerEvent(QStringLiteral("NodeClick"), &WVzelPanel::NodeClick);
    registerEvent(QStringLiteral("Open"), &WVzelPanel::Open);
    registerEvent(QStringLiteral("DisplayMsg"), &WVzelPanel::DisplayMsg);
    registerEvent(QStringLiteral("ListDoubleClick"), &WVzelPanel::DelayedRun);
    registerEvent(QStringLiteral("Enter"), &WVzelPanel::DelayedRun);
    registerEvent(QStringLiteral("ListRightClick"), &WVzelPanel::ListRightClick);
    registerEvent(QStringLiteral("Panel Id On/Off"), &WVzelPanel::PanelIdOnOff);
    registerEvent(QStringLiteral("Modificar Menú"), &WVzelPanel::ModificarMenu);
    registerEvent(QStringLiteral("Todos"), &WVzelPanel::Todos);
    registerEvent(QStringLiteral("DobleClick"), &WVzelPanel::DobleClick);
    registerEvent(QStringLiteral("ID_VER_PERMISOS"), &WVzelPanel::Todos);
    registerEvent(QStringLiteral("About"), &WVzelPanel::About);
    registerEvent(QStringLiteral("ID_FAVORITOS"), &WVzelPanel::ID_FAVORITOS);
    registerEvent(QStringLiteral("ID_ADDFAV"), &WVzelPanel::ID_ADDFAV);
    registerEvent(QStringLiteral("Exit"), &WVzelPanel::Exit);

    registerEvent(QStringLiteral("Cargar_Padres"), &WVzelPanel::Cargar_Padres);
    registerEvent(QStringLiteral("CargarDelStack"), &WVzelPanel::CargarDelStack);
    registerEvent(QStringLiteral("Clave"), &WVzelPanel::Clave);
    registerEvent(QStringLiteral("Cargar_Analisis"), &WVzelPanel::Cargar_Analisis);
    registerEvent(QStringLiteral("Cargar_Favoritos"), &WVzelPanel::Cargar_Favoritos);

    registerCommand(QStringLiteral("Panel Id On/Off"));
    registerCommand(QStringLiteral("Modificar Menú"));
    registerCommand(QStringLiteral("todos"), QStringLiteral("Todos"));
    registerCommand(QStringLiteral("DobleClick"));
    registerCommand(QStringLiteral("Id_ver_permisos"), QStringLiteral("ID_VER_PERMISOS"));
    registerCommand(QStringLiteral("About"));
    registerCommand(QStringLiteral("Id_favoritos"), QStringLiteral("ID_FAVORITOS"));
    registerCommand(QStringLiteral("Id_addfav"), QStringLiteral("ID_ADDFAV"));
}

// ---------------------------------------------------------------- reading

bool WVzelPanel::readStatement(const db::StatementDef &def, db::StatementHandle &handle, const QVariantList &params,
                               const std::function<void(const db::Row &)> &perRow)
{
    return m_statements.read(context().db, handle, def, params, perRow);
}

void WVzelPanel::readLevelRow(const db::Row &row)
{
    using namespace wvzelsql;
    UsuaCod = row.integer(LvUsuaCod);
    MenuCod = row.integer(LvMenuCod);
    MenuOptPrg = row.text(LvMenuOptPrg);
    MenuOptHlp = row.text(LvMenuOptHlp);
    MenuOptIco = row.text(LvMenuOptIco);
    MenuOptNom = row.text(LvMenuOptNom);
    MenuOpt = row.integer(LvMenuOpt);
}

int WVzelPanel::addSubMenuNode(int padre)
{
    using namespace menukeys;
    Extra = nodeKey(SubMenuType, MenuCod, MenuOpt, MenuOptPrg, NotLoaded, MenuOptHlp);
    Imagen = iconFor(MenuOptIco, OptionKind::SubMenu);
    return m_tree->add(padre, QString(), MenuOptNom.trimmed(), Imagen, Extra);
}

// ---------------------------------------------------------------- tree loading

void WVzelPanel::Clave()
{
    readNodeKey(*this);
}

void WVzelPanel::Cargar_Padres()
{
    m_tree->clear();
    Raiz = m_tree->add(0, QString(), QStringLiteral("Menú Principal"), QStringLiteral("abrir"), menukeys::rootKey());
    m_tree->add(Raiz, QString(), QStringLiteral("Favoritos"), QStringLiteral("favorit"), menukeys::favouritesKey());
    runSubEvent(QStringLiteral("Cargar_Favoritos"));

    readStatement(wvzelsql::userTopLevel(), m_hTopLevel, {UCod}, [this](const db::Row &row) {
        readLevelRow(row);
        if (menukeys::optionKind(MenuOptPrg) != menukeys::OptionKind::SubMenu)
            return;
        xpush(Pila, addSubMenuNode(Raiz));
    });

    m_tree->expand(Raiz);
    runSubEvent(QStringLiteral("CargarDelStack"));
}

void WVzelPanel::CargarDelStack()
{
    while (!xisempty(Pila)) {
        Dest = xpop(Pila);
        Extra = m_tree->extra(Dest);
        runSubEvent(QStringLiteral("Clave"));
        readStatement(wvzelsql::userLevel(), m_hLevel, {MHijo, UCod}, [this](const db::Row &row) {
            readLevelRow(row);
            if (menukeys::optionKind(MenuOptPrg) != menukeys::OptionKind::SubMenu)
                return;
            addSubMenuNode(Dest);
        });
    }
}

void WVzelPanel::Open()
{
    openMenuNode(*this);
}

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

        Ana = menukeys::itemKey(MenuCod, MenuOpt, MenuOptPrg, false);
        Tipo = fixedwidth::mid(Ana, 7, 1).toUpper().at(0);
        if (Tipo == u'M' || Tipo == u'Z')
            return;
        if (MenuOptNom.trimmed().isEmpty())
            return;
        Imagen = menukeys::iconFor(MenuOptIco, menukeys::OptionKind::Work);
        m_lista->addItem(Ana, MenuOptNom, Imagen);
    });
}

void WVzelPanel::Cargar_Favoritos()
{
    m_lista->clearItems();
    FavArr.fill(QString());
    if (MenuPrograms *programs = context().services.menu)
        callProcedure([&] { programs->ptraefav(UCod, FavArr); });
    for (const QString &entry : FavArr) {
        if (menukeys::isEmptyEntry(entry))
            break;
        Ana = menukeys::favouriteItemKey(entry);
        Tipo = fixedwidth::mid(Ana, 7, 1).toUpper().at(0);
        if (Tipo != u'M' && Tipo != u'Z')
            m_lista->addItem(Ana, menukeys::favouriteText(entry), QStringLiteral("work"));
    }
}

// ---------------------------------------------------------------- events

void WVzelPanel::Start()
{
    Session *session = context().services.session;
    if (session)
        callProcedure([&] { session->puspusu(UCod, UsuaNom, Puesto, SCod, Sucu, Tit); });
    if (SCod == 0) {
        lostBranch();
        return;
    }
    Path = QDir::currentPath().toUpper();

    m_frame.setToolTips();
    panelIdField()->hide();
    m_lista->setSingleSelection();

    Pila = stack();

    m_tree->setWidth(400);
    m_tree->setHeight(400);
    // The body's layout would otherwise share the width out again.
    m_tree->setFixedSize(400, 400);

    m_lista->setShowIcons(true);
    m_lista->clearItems();
    m_lista->defineColumn(1, QStringLiteral("Detalle"), 395);
    // The column is as wide as the list itself; its last pixels under the frame are not worth a scroll bar.
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    moveGridOff();
    confirmButton()->hide();

    setWindowTitle(QStringLiteral("Sistema de Menús ZEL"));

    if (ZeltimerFactory *timers = context().services.timers)
        vzeltimer = timers->create();

    if (session)
        Versio = session->xgetversion();
    m_frame.show(Versio);
}

void WVzelPanel::Refresh()
{
    // Seen at once, before a long read; once it is up there is nothing new to paint yet.
    if (!isVisible()) {
        show();
        paintNow();
    }
    holdInput(true);
    runSubEvent(QStringLiteral("Cargar_Padres"));
    holdInput(false);
}

void WVzelPanel::NodeClick()
{
    Nodo = m_tree->selected();
    Extra = m_tree->extra(Nodo);
    runSubEvent(QStringLiteral("Clave"));
    setMessage(MHlp);
    if (TipoNodo == menukeys::FavouritesType)
        runSubEvent(QStringLiteral("Cargar_Favoritos"));
    else
        runSubEvent(QStringLiteral("Cargar_Analisis"));
}

menukeys::ItemKey WVzelPanel::takeSelectedItem()
{
    Ana = m_lista->selectedKey();
    const menukeys::ItemKey item = menukeys::parseItemKey(Ana);
    MCod = item.MCod;
    MOpt = item.MOpt;
    return item;
}

void WVzelPanel::offerFavourite()
{
    if (!ask(AddFavouriteText, QStringLiteral("ZEL")))
        return;
    if (MenuPrograms *programs = context().services.menu)
        callProcedure([&] { programs->paddfavo(MCod, MOpt, UCod, FavouriteTagOn); });
}

void WVzelPanel::DisplayMsg()
{
    takeSelectedItem();
    readStatement(wvzelsql::optionHelp(), m_hHelp, {MCod, MOpt}, [this](const db::Row &row) {
        MenuOpt = row.integer(wvzelsql::HlMenuOpt);
        MenuCod = row.integer(wvzelsql::HlMenuCod);
        MenuOptHlp = row.text(wvzelsql::HlMenuOptHlp);
        MyMsg = MenuOptHlp;
        setMessage(MyMsg);
    });
}

void WVzelPanel::DelayedRun()
{
    // The option runs from a fresh key event once this event has ended, never from inside it.
    if (vzeltimer)
        vzeltimer->start(QStringLiteral("{F12}"), 50);
}

void WVzelPanel::lostBranch()
{
    showError(LostBranchText);
    closePanel();
}

void WVzelPanel::DobleClick()
{
    Ana = m_lista->selectedKey();
    MPrg = fixedwidth::text(fixedwidth::mid(Ana, 7, menukeys::PrgWidth), menukeys::PrgWidth);
    const QChar first = MPrg.at(0).toUpper();
    if (first == u'M' || first == u'Z')
        return;

    Session *session = context().services.session;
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
    Texto = m_lista->selectedText();
    if (session)
        callProcedure([&] { session->paudit(UCod, Texto); });

    const QString module = MPrg.trimmed();
    if (ProgramRegistry *programs = context().services.programs) {
        if (programs->contains(module))
            callProgram([&] { programs->run(module); });
        else
            showError(ProgramRegistry::unknownProgramText(module));
    }
    if (released())
        return;
    setMessage(MyMsg);
}

void WVzelPanel::ListRightClick()
{
    takeSelectedItem();
    // Nothing under the pointer: nothing to add.
    if (MOpt == 0)
        return;
    offerFavourite();
}

void WVzelPanel::ID_ADDFAV()
{
    const menukeys::ItemKey item = takeSelectedItem();
    if (MOpt == 0)
        return;
    if (!item.favourite) {
        offerFavourite();
        return;
    }
    if (!ask(RemoveFavouriteText, QStringLiteral("ZEL")))
        return;
    if (MenuPrograms *programs = context().services.menu)
        callProcedure([&] { programs->paddfavo(MCod, MOpt, UCod, FavouriteTagOff); });
    setPendingRefresh(1);
}

void WVzelPanel::ID_FAVORITOS()
{
    if (MenuPrograms *programs = context().services.menu)
        callProgram([&] { programs->wfavorit(); });
    setPendingRefresh(1);
}

void WVzelPanel::ModificarMenu()
{
    if (UCod != SupervisorCode) {
        showError(SupervisorOnlyText);
        return;
    }
    Nodo = m_tree->selected();
    if (Nodo == 0)
        return;
    Extra = m_tree->extra(Nodo);
    runSubEvent(QStringLiteral("Clave"));
    int menu = 0;
    if (TipoNodo == menukeys::SubMenuType && MHijo != 0)
        menu = MHijo;
    else if (TipoNodo == menukeys::RootType)
        menu = 1;
    if (menu == 0)
        return;
    if (MenuPrograms *programs = context().services.menu)
        callProgram([&] { programs->tmenus3(menu); });
}

void WVzelPanel::runPermissions()
{
    if (ProgramRegistry *programs = context().services.programs) {
        const QString name = QString::fromLatin1(WVzel2ProgramName);
        if (programs->contains(name))
            callProgram([&] { programs->run(name); });
        else
            showError(ProgramRegistry::unknownProgramText(name));
    }
}

void WVzelPanel::Todos()
{
    runPermissions();
}

void WVzelPanel::About()
{
    if (MenuPrograms *programs = context().services.menu)
        callProgram([&] { programs->about(); });
}

void WVzelPanel::PanelIdOnOff()
{
    togglePanelId();
    m_lista->setFocus(Qt::OtherFocusReason);
}

void WVzelPanel::Exit()
{
    setMessage(QStringLiteral(" "));
    vzeltimer.reset();
}
