#include "dossier/wexpcarppanel.h"

#include "components/imagelist.h"
#include "components/textcompare.h"
#include "components/treemodel.h"
#include "components/treerowtable.h"
#include "components/treeview.h"
#include "db/reader.h"
#include "dossier/dossierstatements.h"
#include "dossier/dossiertexts.h"
#include "services/dossierprograms.h"
#include "services/services.h"
#include "services/session.h"
#include "services/strx.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace dossiertexts;

namespace {

QPushButton *pictureButton(QWidget *parent, imagelist &icons, const QString &picture, const QString &tip)
{
    auto *b = new QPushButton(parent);
    b->setIcon(icons.getimage(picture));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

PanelSpec WExpCarpPanel::panelSpec()
{
    PanelSpec s;
    s.programName = kProgramName;
    s.helpTopic = kHelpTopic;
    s.caption = kCaptionBuilt;
    s.modal = true;
    s.menuBarLoader = &MenuBarLoaders::bexpcarp;
    s.border = PanelSpec::Border::None;
    s.exitOnDestroy = false;
    s.gridLeft = -2000;
    s.setsApplicationIcon = false;
    s.usesMenuIcon = false;
    return s;
}

WExpCarpPanel::WExpCarpPanel(PanelContext &context, const QString &sisCod, const QString &stkMTi, double stkMNr,
                             double stkMCu, const QString &carpTip, double carpNro, QWidget *parent)
    : Panel(context, panelSpec(), parent), SisCod(sisCod), StkMTi(stkMTi), StkMNr(stkMNr), StkMCu(stkMCu),
      CarpTip(carpTip), CarpNro(carpNro)
{
    setObjectName(kProgramName);

    auto *headerLayout = new QHBoxLayout(header());
    headerLayout->setContentsMargins(0, 0, 0, 0);
    m_empresa = new QLineEdit(header());
    m_empresa->setObjectName(QStringLiteral("empresa"));
    m_empresa->setMaxLength(40);
    m_empresa->setToolTip(QStringLiteral("Nombre de la Empresa"));
    m_empresa->setReadOnly(true);
    // Room for the whole company name (40 characters), not the line edit's default width.
    m_empresa->setMinimumWidth(m_empresa->fontMetrics().averageCharWidth() * 40 + 12);
    headerLayout->addWidget(m_empresa);
    headerLayout->addStretch(1);
    addHeaderField(m_empresa, [this] { return Tit; });

    auto *bodyLayout = new QVBoxLayout(body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new treeview(&context.dialogs, &context.icons, body());
    m_tree->setObjectName(QStringLiteral("arbol"));
    m_tree->setKeyHandler([this](QKeyEvent *e) { return windowKey(e); });
    bodyLayout->addWidget(m_tree);

    auto *buttons = new QHBoxLayout;
    m_salir = pictureButton(body(), context.icons, QStringLiteral("Cerrar.bmp"), QStringLiteral("Salir "));
    m_renovar = pictureButton(body(), context.icons, QStringLiteral("Renovar.BMP"), QStringLiteral("Renovar "));
    m_ayuda = pictureButton(body(), context.icons, QStringLiteral("Ayuda.bmp"), QStringLiteral("Ayuda"));
    buttons->addWidget(m_salir);
    buttons->addWidget(m_renovar);
    buttons->addWidget(m_ayuda);
    buttons->addStretch(1);
    bodyLayout->addLayout(buttons);
    connect(m_salir, &QPushButton::clicked, this, [this] { closePanel(); });
    connect(m_renovar, &QPushButton::clicked, this, [this] { runCommand(DossierCommand::Renovar); });
    connect(m_ayuda, &QPushButton::clicked, this, [this] { showHelp(); });

    registerEvent(QStringLiteral("Start"), &WExpCarpPanel::Start);
    registerEvent(QStringLiteral("Refresh"), &WExpCarpPanel::Refresh);
    registerEvent(QStringLiteral("Visual"), &WExpCarpPanel::Visual);
    registerEvent(QStringLiteral("CargarPanelI"), &WExpCarpPanel::CargarPanelI);
    registerEvent(QStringLiteral("CargarNodosI"), &WExpCarpPanel::CargarNodosI);
    registerEvent(QStringLiteral("open"), &WExpCarpPanel::abrirNodo);
    for (const CommandName &c : dossierCommandNames()) {
        if (c.command == DossierCommand::PanelId)
            continue; // the framework's own event
        const DossierCommand command = c.command;
        registerEvent(c.event, [this, command] {
            if (command == DossierCommand::Renovar) {
                setPendingRefresh(1);
                return;
            }
            const int n = m_tree->selected();
            if (n == 0)
                return;
            Clave(m_tree->extra(n), Campos);
            const CommandRow &row = chooseRow(command, Campos);
            switch (row.action) {
            case CommandAction::Message:
                showError(row.message);
                break;
            case CommandAction::Run:
                runViewer(row.program);
                break;
            case CommandAction::DocumentsLookup:
                documentosVenta();
                break;
            case CommandAction::DocumentsAccount:
                DocTipo = documentType(Campos.tipCom);
                DocNumero = documentNumber(Campos.nroCom);
                DocDeudor = Campos.cuenta;
                callDocuments();
                break;
            case CommandAction::DocumentsZero:
                DocTipo = documentType(Campos.tipCom);
                DocNumero = documentNumber(Campos.nroCom);
                DocDeudor = 0;
                callDocuments();
                break;
            }
        });
        registerCommand(c.name, c.event);
    }

    connect(m_tree, &treeview::open, this, [this] { runEvent(QStringLiteral("open")); });
}

WExpCarpPanel::~WExpCarpPanel() = default;

void WExpCarpPanel::runCommand(DossierCommand command)
{
    for (const CommandName &c : dossierCommandNames()) {
        if (c.command == command) {
            dispatchCommand(c.name);
            return;
        }
    }
}

// ---------------------------------------------------------------- lifecycle

void WExpCarpPanel::Start()
{
    Tit = QString(40, QLatin1Char(' '));
    if (Session *session = context().services.session)
        callProcedure([&] { session->pgetnemp(Tit); });
    m_empresa->setText(Tit);
    panelIdField()->hide();
    setWindowTitle(kCaptionStart);
    IncDas = IncLin = IncEnt = IncVen = QStringLiteral("S");
    runSubEvent(QStringLiteral("Visual"));
}

void WExpCarpPanel::Visual()
{
    m_tree->setWidth(750);
    m_tree->setHeight(450);
    m_tree->setFixedSize(750, 450);
    m_salir->hide();
    m_renovar->hide();
    m_ayuda->hide();
    moveGridOff();
}

void WExpCarpPanel::Refresh()
{
    paintNow();
    runSubEvent(QStringLiteral("CargarPanelI"));
}

// ---------------------------------------------------------------- loading

void WExpCarpPanel::CargarPanelI()
{
    holdInput(true);
    const bool voucherMode = StkMNr > 0;
    const bool dossierMode = !voucherMode && CarpNro > 0;
    // The dossier type is read before the tree is emptied: the cancel check after its row lets
    // pending paints through, and an emptied tree would flash blank while it runs.
    if (dossierMode) {
        db::read(context().db, m_carpti, dossierstatements::carpetaTipo(), {CarpTip}, [this](const db::Row &row) {
            CarpTipo = row.text(1);
            CarpTipoDe = row.text(2);
            setWindowTitle(dossierCaption(CarpTipoDe, strx(CarpNro, 9)));
            cancelCheck(kCancelQuestion, kCancelNotice);
        });
    }
    m_tree->clear();
    DossierPrograms *programs = context().services.dossier;
    if (voucherMode) {
        setWindowTitle(kCaptionVoucher);
        QString tipo = StkMTi;
        double numero = StkMNr;
        double cuenta = StkMCu;
        QString raiz = QStringLiteral("S");
        if (!programs) {
            Filas = 0;
        } else if (textEquals(SisCod, QStringLiteral("COM"))) {
            callProcedure([&] {
                programs->ptreeac(tipo, numero, cuenta, raiz, IncDas, IncLin, IncEnt, IncVen, Arbol, Filas);
            });
        } else if (textEquals(SisCod, QStringLiteral("VEN"))) {
            callProcedure([&] { programs->ptreeav(tipo, numero, raiz, IncDas, IncLin, IncEnt, IncVen, Arbol, Filas); });
        } else if (SisCod.left(2) == QLatin1String("ST")) {
            tipo = StkMTi.left(4);
            QString opcion = QStringLiteral("N");
            callProcedure([&] { programs->ptreeat(tipo, numero, opcion, raiz, IncDas, IncLin, Arbol, Filas); });
        } else if (textEquals(SisCod, QStringLiteral("CYF"))) {
            tipo = StkMTi.left(4);
            callProcedure([&] { programs->ptreeap(tipo, numero, raiz, IncLin, Arbol, Filas); });
        } else {
            Filas = 0;
        }
    } else if (dossierMode) {
        QString raiz = QStringLiteral("S");
        if (programs)
            callProcedure([&] { programs->ptreecar(CarpTip, CarpNro, raiz, Arbol, Filas); });
        else
            Filas = 0;
    } else {
        Filas = 0;
    }
    CargaTotal = true;
    Ancla = 0;
    runSubEvent(QStringLiteral("CargarNodosI"));
    CargaTotal = false;
    if (Filas > 0)
        m_tree->expand(1);
    holdInput(false);
}

void WExpCarpPanel::CargarNodosI()
{
    // The tree is reached through CrearNodoI, so every node of a load is made the same way.
    struct Creator : NodeSink
    {
        WExpCarpPanel &panel;
        explicit Creator(WExpCarpPanel &p) : panel(p) {}
        int addNode(int parent, const QString &text, const QString &icon, const QString &extra, bool bold) override
        {
            return panel.CrearNodoI(parent, QString(), text, icon, extra, bold);
        }
    } creator(*this);
    // The key is read back from the node just made: the same text as column 4, without a copy.
    TreeModel *model = m_tree->model();
    rowsToNodes(Arbol, Filas, creator, Ancla, [this, model](int row, int node) {
        if ((row != 1 || !CargaTotal) && model->isNode(node) && hasPlaceholder(QStringView(model->extra(node)).left(2)))
            NodoDummy(node);
    });
}

int WExpCarpPanel::CrearNodoI(int padre, const QString &clave, const QString &texto, const QString &icono,
                              const QString &extra, bool bold)
{
    return m_tree->add(padre, clave, texto, icono, extra, bold);
}

void WExpCarpPanel::NodoDummy(int nodo)
{
    CrearNodoI(nodo, QString(), kPlaceholderText, kPlaceholderIcon, kPlaceholderKey, false);
}

void WExpCarpPanel::abrirNodo()
{
    const int n = m_tree->expanded();
    if (n == 0)
        return;
    Clave(m_tree->extra(n), Campos);
    if (!isOpenable(Campos.tipo))
        return;
    if (m_tree->children(n) == 0)
        return;
    const int primero = m_tree->firstchild(n);
    if (!textEquals(m_tree->extra(primero), kPlaceholderKey))
        return;
    m_tree->remove(primero);

    holdInput(true);
    DossierPrograms *programs = context().services.dossier;
    const QString &t = Campos.tipo;
    QString raiz = QStringLiteral("N");
    QString opcion = QStringLiteral("N");
    // The procedures get copies: what they leave in them must not change the node's fields.
    QString tipo = Campos.tipCom;
    double numero = Campos.nroCom;
    double cuenta = Campos.cuenta;
    Filas = 0;
    if (programs) {
        if (t == QLatin1String("FO")) {
            QString carpTip = Campos.carpTip;
            double carpNro = Campos.carpNro;
            callProcedure([&] { programs->ptreecar(carpTip, carpNro, raiz, Arbol, Filas); });
        } else if (t == QLatin1String("CV")) {
            callProcedure([&] { programs->ptreeav(tipo, numero, raiz, IncDas, IncLin, IncEnt, IncVen, Arbol, Filas); });
        } else if (t == QLatin1String("CC")) {
            callProcedure([&] {
                programs->ptreeac(tipo, numero, cuenta, raiz, IncDas, IncLin, IncEnt, IncVen, Arbol, Filas);
            });
        } else if (t == QLatin1String("CT")) {
            callProcedure([&] { programs->ptreeat(tipo, numero, opcion, raiz, IncDas, IncLin, Arbol, Filas); });
        } else if (t == QLatin1String("DP")) {
            QString docCod = Campos.docCod;
            QString docRef = Campos.docRef;
            double docNro = Campos.docNro;
            callProcedure([&] { programs->ptreeofmov(docCod, docRef, docNro, Arbol, Filas); });
        } else if (t == QLatin1String("CJ")) {
            callProcedure([&] { programs->ptreeap(tipo, numero, raiz, IncLin, Arbol, Filas); });
        } else if (t == QLatin1String("CA")) {
            QDate fecha = Campos.fecha;
            callProcedure([&] { programs->ptreeaa(tipo, numero, fecha, opcion, IncLin, Arbol, Filas); });
        }
    }
    Ancla = n;
    CargaTotal = false;
    runSubEvent(QStringLiteral("CargarNodosI"));
    holdInput(false);
}

// ---------------------------------------------------------------- commands

void WExpCarpPanel::runViewer(DossierProgram program)
{
    DossierPrograms *p = context().services.dossier;
    if (!p)
        return;
    NodeFields &f = Campos;
    double modo = 1;
    callProgram([&] {
        switch (program) {
        case DossierProgram::wvvercab: p->wvvercab(f.tipCom, f.nroCom); break;
        case DossierProgram::wcvercab: p->wcvercab(f.tipCom, f.nroCom, f.cuenta); break;
        case DossierProgram::wrvercab: p->wrvercab(f.tipCom, f.nroCom); break;
        case DossierProgram::wverjpag: p->wverjpag(f.tipCom, f.nroCom); break;
        case DossierProgram::wvverlin: p->wvverlin(f.tipCom, f.nroCom); break;
        case DossierProgram::wcverlin: p->wcverlin(f.tipCom, f.nroCom, f.cuenta); break;
        case DossierProgram::wverlitr: p->wverlitr(f.tipCom, f.nroCom); break;
        case DossierProgram::wvervafc: p->wvervafc(f.tipCom, f.nroCom); break;
        case DossierProgram::wvervenc: p->wvervenc(f.tipCom, f.nroCom); break;
        case DossierProgram::wcvervaf: p->wcvervaf(f.tipCom, f.nroCom, f.cuenta); break;
        case DossierProgram::wcvervenc: p->wcvervenc(f.tipCom, f.nroCom, f.cuenta); break;
        case DossierProgram::wpdentr: p->wpdentr(f.tipCom, f.nroCom, modo); break;
        case DossierProgram::wocentr: p->wocentr(f.tipCom, f.nroCom, f.cuenta, modo); break;
        case DossierProgram::wverdocu: p->wverdocu(f.docCod, f.docRef, f.docNro); break;
        case DossierProgram::pvmasinf: p->pvmasinf(f.tipCom, f.nroCom, f.linea); break;
        case DossierProgram::pcmasinf: p->pcmasinf(f.tipCom, f.nroCom, f.cuenta, f.linea); break;
        case DossierProgram::pverdoc2015:
        case DossierProgram::None:
            break;
        }
    });
}

void WExpCarpPanel::documentosVenta()
{
    bool found = false;
    db::read(context().db, m_docume, dossierstatements::documento(), {Campos.tipCom, int(Campos.nroCom)},
             [this, &found](const db::Row &row) {
                 found = true;
                 DocuNro = row.number(1);
                 DocuTip = row.text(2);
                 Nro_deudor = row.number(3);
                 DocTipo = documentType(Campos.tipCom);
                 DocNumero = documentNumber(Campos.nroCom);
                 DocDeudor = Nro_deudor;
                 cancelCheck(kCancelQuestion, kCancelNotice);
             });
    if (!found) {
        DocTipo.clear();
        DocNumero.clear();
        DocDeudor = 0;
    }
    if (DocDeudor > 0)
        callDocuments();
}

void WExpCarpPanel::callDocuments()
{
    DossierPrograms *p = context().services.dossier;
    if (!p)
        return;
    callProgram([&] { p->pverdoc2015(DocTipo, DocNumero, DocDeudor); });
}
