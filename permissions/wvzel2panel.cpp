#include "permissions/wvzel2panel.h"

#include "components/fixedwidth.h"
#include "components/treeview.h"
#include "framework/listbox.h"
#include "services/menukeys.h"
#include "menu/menustack.h"
#include "menu/menutreeopen.h"
#include "permissions/wvzel2statements.h"
#include "services/menuprograms.h"
#include "services/rights.h"
#include "services/services.h"
#include "services/session.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>

#include <vector>

namespace {

const QString SupervisorOnlyText = QStringLiteral("Solo el supervisor puede modificar los menúes desde aquí");
const QString AddFavouriteText = QStringLiteral("Agregar a Favoritos?");
const QString SubMenuWithdrawnText =
    QStringLiteral("Se ha quitado un Menú de Opciones\nQuitar todas las opciones subordinadas?");
const QString Zel = QStringLiteral("ZEL");
constexpr int HelpTopic = 263632;
constexpr int ListWidth = 175;

bool isActive(const QString &nom, const QDate &fecBaj)
{
    return !nom.trimmed().isEmpty() && fecBaj.isNull();
}

} // namespace

PanelSpec WVzel2Panel::panelSpec()
{
    PanelSpec spec;
    spec.programName = QStringLiteral("Wvzel2");
    spec.helpTopic = HelpTopic;
    spec.caption = QStringLiteral("zel - Sistema de Menús");
    spec.modal = true;
    spec.menuBarLoader = &MenuBarLoaders::bzel;
    spec.border = PanelSpec::Border::FixedMaximise;
    spec.exitOnDestroy = true;
    spec.gridLeft = 2000;
    spec.f8Event = QStringLiteral("Modificar Menú");
    spec.enterRunsEvent = true;
    return spec;
}

WVzel2Panel::WVzel2Panel(PanelContext &context, QWidget *parent)
    : Panel(context, panelSpec(), parent)
{
    buildWindow();
    registerEvents();
}

WVzel2Panel::~WVzel2Panel() = default;

void WVzel2Panel::buildWindow()
{
    // Header as in the main menu: title, company, and who is working where.
    m_frame.buildHeader(*this, {&Tit, &UsuaNom, &Puesto, &Sucu, &Path});

    // Body: the whole menu on the left, who may and who may not use the selected option on the right.
    auto *bodyLayout = new QHBoxLayout(body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = m_frame.addTree(*this, bodyLayout);
    m_permitido = new ListBox(&context().icons, body());
    m_permitido->setObjectName(QStringLiteral("permitido"));
    bodyLayout->addWidget(m_permitido, 0);
    m_denegado = new ListBox(&context().icons, body());
    m_denegado->setObjectName(QStringLiteral("denegado"));
    bodyLayout->addWidget(m_denegado, 0);
    bodyLayout->addStretch(1);

    m_frame.buildFooter(*this);

    for (QWidget *w : {static_cast<QWidget *>(m_tree), static_cast<QWidget *>(m_permitido),
                       static_cast<QWidget *>(m_denegado)})
        w->setProperty("helpTopic", HelpTopic);
    m_frame.setHelpTopic(HelpTopic);

    connect(m_denegado, &ListBox::itemDoubleClick, this, [this] { runEvent(QStringLiteral("GrantRight")); });
    connect(m_permitido, &ListBox::itemDoubleClick, this, [this] { runEvent(QStringLiteral("WithdrawRight")); });
    connect(m_permitido, &ListBox::itemRightClick, this, [this] { runEvent(QStringLiteral("UserFavourite")); });
}

void WVzel2Panel::registerEvents()
{
    registerEvent(QStringLiteral("Start"), &WVzel2Panel::Start);
    registerEvent(QStringLiteral("Refresh"), &WVzel2Panel::Refresh);
    registerEvent(QStringLiteral("NodeClick"), &WVzel2Panel::NodeClick);
    registerEvent(QStringLiteral("Open"), &WVzel2Panel::Open);
    registerEvent(QStringLiteral("GrantRight"), &WVzel2Panel::Grant);
    registerEvent(QStringLiteral("WithdrawRight"), &WVzel2Panel::Withdraw);
    registerEvent(QStringLiteral("UserFavourite"), &WVzel2Panel::AddUserFavourite);
    registerEvent(QStringLiteral("Panel Id On/Off"), &WVzel2Panel::PanelIdOnOff);
    registerEvent(QStringLiteral("Modificar Menú"), &WVzel2Panel::ModificarMenu);
    registerEvent(QStringLiteral("ID_FAVORITOS"), &WVzel2Panel::ID_FAVORITOS);
    registerEvent(QStringLiteral("ID_ADDFAV"), &WVzel2Panel::ID_ADDFAV);
    registerEvent(QStringLiteral("About"), &WVzel2Panel::About);
    registerEvent(QStringLiteral("Enter"), &WVzel2Panel::Enter);
    registerEvent(QStringLiteral("Exit"), &WVzel2Panel::Exit);

    registerEvent(QStringLiteral("Cargar_Padres"), &WVzel2Panel::Cargar_Padres);
    registerEvent(QStringLiteral("CargarDelStack"), &WVzel2Panel::CargarDelStack);
    registerEvent(QStringLiteral("Clave"), &WVzel2Panel::Clave);
    registerEvent(QStringLiteral("Cargar_Analisis"), &WVzel2Panel::Cargar_Analisis);

    registerCommand(QStringLiteral("Panel Id On/Off"));
    registerCommand(QStringLiteral("Modificar Menú"));
    registerCommand(QStringLiteral("Id_favoritos"), QStringLiteral("ID_FAVORITOS"));
    registerCommand(QStringLiteral("Id_addfav"), QStringLiteral("ID_ADDFAV"));
    registerCommand(QStringLiteral("About"));
}

// ---------------------------------------------------------------- reading

bool WVzel2Panel::readStatement(const db::StatementDef &def, db::StatementHandle &handle, const QVariantList &params,
                                const std::function<void(const db::Row &)> &perRow)
{
    return m_statements.read(context().db, handle, def, params, perRow);
}

void WVzel2Panel::readLevelRow(const db::Row &row)
{
    using namespace wvzel2sql;
    MenuCod = row.integer(LvMenuCod);
    MenuOptPrg = row.text(LvMenuOptPrg);
    MenuOptHlp = row.text(LvMenuOptHlp);
    MenuOptIco = row.text(LvMenuOptIco);
    MenuOptNom = row.text(LvMenuOptNom);
    MenuOpt = row.integer(LvMenuOpt);
}

// ---------------------------------------------------------------- tree loading

void WVzel2Panel::Clave()
{
    readNodeKey(*this);
}

void WVzel2Panel::Cargar_Padres()
{
    using namespace menukeys;
    m_tree->clear();
    Raiz = m_tree->add(0, QString(), QStringLiteral("Menú Principal"), QStringLiteral("abrir"), rootKey());

    readStatement(wvzel2sql::topLevel(), m_hTopLevel, {}, [this](const db::Row &row) {
        readLevelRow(row);
        if (optionKind(MenuOptPrg) != OptionKind::SubMenu)
            return;
        Extra = nodeKey(SubMenuType, MenuCod, MenuOpt, MenuOptPrg, NotLoaded, MenuOptHlp);
        Imagen = iconFor(MenuOptIco, OptionKind::SubMenu);
        xpush(Pila, m_tree->add(Raiz, QString(), MenuOptNom.trimmed(), Imagen, Extra));
    });

    m_tree->expand(Raiz);
    runSubEvent(QStringLiteral("CargarDelStack"));
}

void WVzel2Panel::CargarDelStack()
{
    using namespace menukeys;
    while (!xisempty(Pila)) {
        Dest = xpop(Pila);
        Extra = m_tree->extra(Dest);
        runSubEvent(QStringLiteral("Clave"));
        readStatement(wvzel2sql::level(), m_hLevel, {MHijo}, [this](const db::Row &row) {
            readLevelRow(row);
            const OptionKind kind = optionKind(MenuOptPrg);
            const QChar type = kind == OptionKind::SubMenu ? SubMenuType
                             : kind == OptionKind::TaskMenu ? TaskMenuType
                                                            : WorkType;
            const QChar loaded = kind == OptionKind::Work ? Loaded : NotLoaded;
            Extra = nodeKey(type, MenuCod, MenuOpt, MenuOptPrg, loaded, MenuOptHlp);
            Imagen = iconFor(MenuOptIco, kind);
            m_tree->add(Dest, QString(), MenuOptNom.trimmed(), Imagen, Extra);
        });
    }
}

void WVzel2Panel::Open()
{
    openMenuNode(*this);
}

void WVzel2Panel::Cargar_Analisis()
{
    holdInput(true);
    Usut.fill(0);
    m_permitido->clearItems();
    readStatement(wvzel2sql::holders(), m_hHolders, {MCod, MOpt}, [this](const db::Row &row) {
        using namespace wvzel2sql;
        MenuOpt = row.integer(HoMenuOpt);
        MenuCod = row.integer(HoMenuCod);
        UsuaFecBaj = row.date(HoUsuaFecBaj);
        ListaNom = row.text(HoUsuaNom);
        MenuTag = row.integer(HoMenuTag);
        UsuaCod = row.integer(HoUsuaCod);
        // A code the 3-place key cannot carry would be read back as another user: never listed.
        if (!isActive(ListaNom, UsuaFecBaj) || !userkey::keyable(UsuaCod))
            return;
        Usut[size_t(UsuaCod - 1)] = 1;
        Ana = userkey::userItemKey(MCod, MOpt, UsuaCod);
        m_permitido->addItem(Ana, ListaNom, MenuTag > 0 ? QStringLiteral("favorit") : QStringLiteral("key"));
    });

    m_denegado->clearItems();
    readStatement(wvzel2sql::users(), m_hUsers, {}, [this](const db::Row &row) {
        using namespace wvzel2sql;
        UsuaFecBaj = row.date(UsUsuaFecBaj);
        ListaNom = row.text(UsUsuaNom);
        UsuaCod = row.integer(UsUsuaCod);
        if (!isActive(ListaNom, UsuaFecBaj) || !userkey::keyable(UsuaCod) || Usut[size_t(UsuaCod - 1)] != 0)
            return;
        Ana = userkey::userItemKey(MCod, MOpt, UsuaCod);
        m_denegado->addItem(Ana, ListaNom, QStringLiteral("no"));
    });
    holdInput(false);
}

// ---------------------------------------------------------------- events

void WVzel2Panel::Start()
{
    Session *session = context().services.session;
    if (session)
        callProcedure([&] { session->puspusu(UCod, UsuaNom, Puesto, SCod, Sucu, Tit); });
    // Unlike the main menu, a workstation without a branch may still look at the rights.
    Path = QDir::currentPath().toUpper();

    m_frame.setToolTips();

    Usut.fill(0);
    panelIdField()->hide();
    m_permitido->setSingleSelection();
    m_denegado->setSingleSelection();

    Pila = stack();

    m_tree->setWidth(400);
    m_tree->setHeight(400);
    // the lists beside it have fixed widths: keep the layout from taking the room from the tree
    m_tree->setMinimumSize(400, 400);

    m_permitido->clearItems();
    m_permitido->setShowIcons(true);
    m_permitido->defineColumn(1, QStringLiteral("Permitido"), ListWidth);
    m_denegado->clearItems();
    m_denegado->setShowIcons(true);
    m_denegado->defineColumn(1, QStringLiteral("Denegado"), ListWidth);
    for (ListBox *list : {m_permitido, m_denegado})
        list->setFixedWidth(ListWidth + 2 * list->frameWidth() + 4);

    moveGridOff();
    confirmButton()->hide();

    setWindowTitle(QStringLiteral("Permisos por Opciones"));

    if (session)
        Versio = session->xgetversion();
    m_frame.show(Versio);
}

void WVzel2Panel::Refresh()
{
    show();
    paintNow();
    holdInput(true);
    runSubEvent(QStringLiteral("Cargar_Padres"));
    holdInput(false);
}

void WVzel2Panel::NodeClick()
{
    Nodo = m_tree->selected();
    Extra = m_tree->extra(Nodo);
    runSubEvent(QStringLiteral("Clave"));
    setMessage(MHlp);
    runSubEvent(QStringLiteral("Cargar_Analisis"));
}

bool WVzel2Panel::takeSelectedUser(ListBox *list)
{
    Ana = list->selectedKey();
    const userkey::UserItemKey key = userkey::parse(Ana);
    MCod = key.MCod;
    MOpt = key.MOpt;
    MUsu = key.MUsu;
    return MOpt != 0 && userkey::keyable(MUsu);
}

void WVzel2Panel::Grant()
{
    if (!takeSelectedUser(m_denegado))
        return;
    if (UCod == SupervisorCode) {
        if (RightsPrograms *rights = context().services.rights) {
            // the procedure gets copies: whatever it does with them, the lists show this option
            int menu = MCod, opt = MOpt, user = MUsu;
            callProcedure([&] { rights->pnwright(menu, opt, user); });
        }
    }
    runSubEvent(QStringLiteral("Cargar_Analisis"));
}

void WVzel2Panel::Withdraw()
{
    if (!takeSelectedUser(m_permitido))
        return;
    RightsPrograms *rights = context().services.rights;
    if (UCod == SupervisorCode && rights) {
        // read afresh: the option may have changed or gone since the lists were shown
        MPrg = QString(menukeys::PrgWidth, u' ');
        readStatement(wvzel2sql::option(), m_hOption, {MCod, MOpt},
                      [this](const db::Row &row) { MPrg = row.text(wvzel2sql::OpMenuOptPrg); });
        {
            int menu = MCod, opt = MOpt, user = MUsu;
            callProcedure([&] { rights->pdlright(menu, opt, user); });
        }
        Letra = MPrg.isEmpty() ? QChar(u' ') : MPrg.at(0).toUpper();
        if ((Letra == u'M' || Letra == u'Z') && ask(SubMenuWithdrawnText, Zel)) {
            MHijo = int(fixedwidth::leadingNumber(fixedwidth::mid(MPrg, 2)));
            // collected first, so the withdrawals do not write under an open read
            std::vector<int> subOptions;
            readStatement(wvzel2sql::subOptions(), m_hSubOptions, {MHijo}, [&](const db::Row &row) {
                MenuCod = row.integer(wvzel2sql::SoMenuCod);
                MenuOpt = row.integer(wvzel2sql::SoMenuOpt);
                subOptions.push_back(MenuOpt);
            });
            for (int subOption : subOptions) {
                int menu = MHijo, opt = subOption, user = MUsu;
                callProcedure([&] { rights->pdlright(menu, opt, user); });
            }
        }
    }
    runSubEvent(QStringLiteral("Cargar_Analisis"));
}

void WVzel2Panel::AddUserFavourite()
{
    if (!takeSelectedUser(m_permitido))
        return;
    if (!ask(AddFavouriteText, Zel))
        return;
    if (MenuPrograms *programs = context().services.menu) {
        int menu = MCod, opt = MOpt, user = MUsu;
        callProcedure([&] { programs->paddfavo(menu, opt, user, FavouriteTagOn); });
    }
}

void WVzel2Panel::ID_ADDFAV()
{
    Ana = m_permitido->selectedKey();
    const userkey::UserItemKey key = userkey::parse(Ana);
    MCod = key.MCod;
    MOpt = key.MOpt;
    if (MOpt == 0 || !userkey::keyable(UCod))
        return;
    if (!ask(AddFavouriteText, Zel))
        return;
    if (MenuPrograms *programs = context().services.menu) {
        int menu = MCod, opt = MOpt, user = UCod;
        callProcedure([&] { programs->paddfavo(menu, opt, user, FavouriteTagOn); });
    }
}

void WVzel2Panel::ModificarMenu()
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
    if ((TipoNodo == menukeys::SubMenuType || TipoNodo == menukeys::TaskMenuType) && MHijo != 0)
        menu = MHijo;
    else if (TipoNodo == menukeys::WorkType && MCod != 0)
        menu = MCod;
    else if (TipoNodo == menukeys::RootType)
        menu = 1;
    if (menu == 0)
        return;
    if (MenuPrograms *programs = context().services.menu)
        callProgram([&] { programs->tmenus3(menu); });
}

void WVzel2Panel::ID_FAVORITOS()
{
    if (MenuPrograms *programs = context().services.menu)
        callProgram([&] { programs->wfavorit(); });
}

void WVzel2Panel::About()
{
    if (MenuPrograms *programs = context().services.menu)
        callProgram([&] { programs->about(); });
}

void WVzel2Panel::PanelIdOnOff()
{
    togglePanelId();
}

void WVzel2Panel::Exit()
{
    setMessage(QStringLiteral(" "));
}
