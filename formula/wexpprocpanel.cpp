#include "formula/wexpprocpanel.h"

#include "components/fixedwidth.h"
#include "components/treerowtable.h"
#include "components/treeview.h"
#include "services/formulaformats.h"
#include "services/formulakey.h"
#include "formula/formulastatements.h"
#include "services/processtext.h"
#include "framework/listbox.h"
#include "services/formulaprograms.h"
#include "services/services.h"
#include "services/session.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString NoFormulaText = QStringLiteral("No hay fórmula seleccionada");
const QString NotProducibleText = QStringLiteral("Debe seleccionar un producto que se produzca");
const QString NoProcessText = QStringLiteral("Debe seleccionar un producto que tiene proceso");
const QString FormulaType = QStringLiteral("P");

} // namespace

PanelSpec WExpProcPanel::panelSpec()
{
    PanelSpec spec;
    spec.programName = QStringLiteral("WExpProc");
    spec.helpTopic = 263633;
    spec.caption = QStringLiteral("Explorador de Fórmulas");
    spec.modal = false;
    spec.menuBarLoader = &MenuBarLoaders::bexpproc;
    spec.border = PanelSpec::Border::FixedNoMaximise;
    spec.exitOnDestroy = true;
    spec.gridLeft = 2000;
    spec.setsApplicationIcon = true;
    spec.usesMenuIcon = true;
    spec.publishesOwnContext = true;
    return spec;
}

WExpProcPanel::WExpProcPanel(PanelContext &context, double prod, const QDate &fecha, QWidget *parent)
    : Panel(context, panelSpec(), parent), Prod(prod), Fecha(fecha)
{
    m_tit = new QLineEdit(header());
    m_tit->setMaxLength(40);
    auto *headerLayout = new QHBoxLayout(header());
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(m_tit);
    addHeaderField(m_tit, [this] { return Tit; });

    m_tree = new treeview(&context.dialogs, &context.icons, body());
    m_tree->setKeyHandler([this](QKeyEvent *event) { return windowKey(event); });
    m_lista = new ListBox(&context.icons, body());
    m_horas = new ListBox(&context.icons, body());
    m_lista->bindValue(&Lista);
    m_horas->bindValue(&Horas);

    auto *lists = new QVBoxLayout;
    lists->addWidget(m_lista);
    lists->addWidget(m_horas);
    auto *bodyLayout = new QHBoxLayout(body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_tree, 0, Qt::AlignTop);
    bodyLayout->addLayout(lists, 1);

    connect(m_tree, &treeview::nodeclick, this, [this] { runEvent(QStringLiteral("nodeclick")); });

    registerEvent(QStringLiteral("Start"), &WExpProcPanel::Start);
    registerEvent(QStringLiteral("PrepararVisual"), &WExpProcPanel::PrepararVisual);
    registerEvent(QStringLiteral("Refresh"), &WExpProcPanel::Refresh);
    registerEvent(QStringLiteral("nodeclick"), &WExpProcPanel::nodeclick);
    registerEvent(QStringLiteral("Exit"), &WExpProcPanel::Exit);
    registerEvent(QStringLiteral("CargarArbol"), &WExpProcPanel::CargarArbol);
    registerEvent(QStringLiteral("CargarNodos"), &WExpProcPanel::CargarNodos);
    registerEvent(QStringLiteral("CargarNodo"), &WExpProcPanel::CargarNodo);
    registerEvent(QStringLiteral("Clave"), &WExpProcPanel::Clave);
    registerEvent(QStringLiteral("CargarProceso"), &WExpProcPanel::CargarProceso);
    registerEvent(QStringLiteral("CargarMaterias"), &WExpProcPanel::CargarMaterias);
    registerEvent(QStringLiteral("CargarHoras"), &WExpProcPanel::CargarHoras);
    registerEvent(QStringLiteral("ID_AGREGAR"), &WExpProcPanel::ID_AGREGAR);
    registerEvent(QStringLiteral("RecargarNodo"), &WExpProcPanel::RecargarNodo);
    registerEvent(QStringLiteral("ID_MODIFICAR"), &WExpProcPanel::ID_MODIFICAR);
    registerEvent(QStringLiteral("ID_COPIAR"), &WExpProcPanel::ID_COPIAR);
    registerEvent(QStringLiteral("ID_IMPRIMIR"), &WExpProcPanel::ID_IMPRIMIR);
    registerEvent(QStringLiteral("ID_HORAS"), &WExpProcPanel::ID_HORAS);
    registerEvent(QStringLiteral("ID_TS"), &WExpProcPanel::ID_TS);
    registerEvent(QStringLiteral("Salir"), &WExpProcPanel::Salir);

    // "Panel Id On/Off" is the framework's; the exit command replaces the standard one of that name.
    registerCommand(QStringLiteral("Id_agregar"), QStringLiteral("ID_AGREGAR"));
    registerCommand(QStringLiteral("Id_modificar"), QStringLiteral("ID_MODIFICAR"));
    registerCommand(QStringLiteral("Id_copiar"), QStringLiteral("ID_COPIAR"));
    registerCommand(QStringLiteral("Id_imprimir"), QStringLiteral("ID_IMPRIMIR"));
    registerCommand(QStringLiteral("Id_horas"), QStringLiteral("ID_HORAS"));
    registerCommand(QStringLiteral("Id_ts"), QStringLiteral("ID_TS"));
    registerCommand(QStringLiteral("Exit"), QStringLiteral("Salir"));
}

WExpProcPanel::~WExpProcPanel() = default;

bool WExpProcPanel::havePrograms()
{
    if (context().services.formula)
        return true;
    showError(QStringLiteral("Los programas de fórmulas no están disponibles"));
    return false;
}

// ---------------------------------------------------------------- screen

void WExpProcPanel::Start()
{
    QString name(40, QLatin1Char(' '));
    if (Session *session = context().services.session)
        callProcedure([&] { session->pgetnemp(name); });
    Tit = name;
    m_tit->setText(Tit);
    m_tit->setToolTip(QStringLiteral("Nombre de la Empresa"));
    panelIdField()->setText(Pgmname);
    panelIdField()->hide();
    E = QStringLiteral(" - ");
    RProd = Prod;
    RFech = Fecha;
    runSubEvent(QStringLiteral("PrepararVisual"));
}

void WExpProcPanel::PrepararVisual()
{
    m_tree->setWidth(388);
    m_tree->setHeight(388);
    m_tree->setFixedSize(388, 388);

    m_lista->setSingleSelection();
    m_lista->setShowIcons(true);
    m_lista->clearItems();
    m_lista->defineColumn(1, QStringLiteral("Producto"), 140);
    m_lista->defineColumn(2, QStringLiteral("Ref."), 40, 1);
    m_lista->defineColumn(3, QStringLiteral("Cant."), 40, 1);
    m_lista->defineColumn(4, QStringLiteral("Criterio"), 45);
    m_lista->defineColumn(5, QStringLiteral("Recargo"), 53, 1);

    m_horas->setSingleSelection();
    m_horas->setShowIcons(true);
    m_horas->clearItems();
    m_horas->defineColumn(1, QStringLiteral("Actividad"), 185);
    m_horas->defineColumn(2, QStringLiteral("Ref."), 40, 1);
    m_horas->defineColumn(3, QStringLiteral("Cant."), 40, 1);
    m_horas->defineColumn(4, QStringLiteral("Increm."), 53, 1);

    moveGridOff();
}

void WExpProcPanel::Refresh()
{
    paintNow();
    holdInput(true);
    runSubEvent(QStringLiteral("CargarArbol"));
    holdInput(false);
    PProd = Prod;
    PFech = Fecha;
    runSubEvent(QStringLiteral("CargarProceso"));
}

void WExpProcPanel::nodeclick()
{
    takeSelectedNode();
    if (C == FormulaType) {
        runSubEvent(QStringLiteral("CargarProceso"));
    } else {
        setMessage(NoFormulaText);
        m_lista->clearItems();
        m_horas->clearItems();
    }
}

void WExpProcPanel::Exit()
{
    setMessage(QStringLiteral(" "));
}

void WExpProcPanel::takeSelectedNode()
{
    Nodo = m_tree->selected();
    Extra = Nodo > 0 ? m_tree->extra(Nodo) : QString();
    runSubEvent(QStringLiteral("Clave"));
}

// ---------------------------------------------------------------- tree

void WExpProcPanel::callParbolproceso(double &prod, QDate &fecha, const QString &raiz)
{
    FormulaPrograms *programs = context().services.formula;
    if (!programs) {
        Tope = 0;
        return;
    }
    double p = prod;
    QDate f = fecha;
    QString r = raiz;
    // the table goes by reference as it is: a copy of the last tree would only be thrown away
    callProcedure([&] { programs->parbolproceso(p, f, r, Arbol, Tope); });
    prod = p;
    fecha = f;
}

void WExpProcPanel::CargarArbol()
{
    m_tree->clear();
    ParBo = 0;
    callParbolproceso(RProd, RFech, QStringLiteral("S"));
    runSubEvent(QStringLiteral("CargarNodos"));
    if (Tope != 0)
        m_tree->expand(int(xget(Arbol, 1, treerow::Node).toInt()));
}

void WExpProcPanel::CargarNodos()
{
    rowsToNodes(Arbol, Tope, *m_tree, ParBo);
}

void WExpProcPanel::CargarNodo()
{
    const int children = m_tree->children(Nodo);
    for (int i = 0; i < children; ++i)
        m_tree->remove(m_tree->firstchild(Nodo));
    ParBo = Nodo;
    callParbolproceso(PProd, PFech, QStringLiteral("N"));
    runSubEvent(QStringLiteral("CargarNodos"));
    m_tree->expand(Nodo);
    runSubEvent(QStringLiteral("CargarProceso"));
}

void WExpProcPanel::Clave()
{
    formulakey::Clave(Extra, C, PProd, PFech);
}

// ---------------------------------------------------------------- details

void WExpProcPanel::CargarProceso()
{
    Info.clear();
    const bool any = db::read(context().db, m_processRead, formulastatements::processData(), {PProd, PFech},
                              [this](const db::Row &row) {
                                  PrPrInicio = row.date(1);
                                  PrPrTipo = row.text(2);
                                  PrPrProd = row.number(3);
                                  PrPrPrev = row.integer(4);
                                  PrPrDias = row.integer(5);
                                  PrPrHoras = row.integer(6);
                                  PrPrMinuto = row.integer(7);
                                  PrPrObs = row.text(8);
                                  Info = processText({PrPrPrev, PrPrDias, PrPrHoras, PrPrMinuto, PrPrObs}, E);
                              });
    if (any)
        setMessage(Info);
    runSubEvent(QStringLiteral("CargarMaterias"));
    runSubEvent(QStringLiteral("CargarHoras"));
}

void WExpProcPanel::CargarMaterias()
{
    m_lista->clearItems();
    FormulaPrograms *programs = context().services.formula;
    db::read(context().db, m_materialsRead, formulastatements::rawMaterials(), {PProd, PFech},
             [&](const db::Row &row) {
                 PrPrInicio = row.date(1);
                 PrPrTipo = row.text(2);
                 PrPrProd = row.number(3);
                 PrPrMatP = row.number(4);
                 PrPrMPNom = row.text(5);
                 PrPrMPRef = row.number(6);
                 PrPrMPCant = row.number(7);
                 PrPrMPCrit = row.text(8);
                 PrPrMPReca = row.number(9);

                 QDate result;
                 if (programs)
                     callProcedure([&] { programs->pgetproceso(PrPrMatP, RFech, result); });
                 const QString icon = result.isValid() ? QStringLiteral("proceso") : QStringLiteral("materia");
                 const int item = m_lista->addItem(fixedwidth::number(std::llround(PrPrMatP), 15),
                                                   PrPrMPNom.trimmed(), icon);
                 m_lista->setColumnText(item, 1, formulaformat::ninePlaces(PrPrMPRef));
                 m_lista->setColumnText(item, 2, formulaformat::ninePlaces(PrPrMPCant));
                 m_lista->setColumnText(item, 3, PrPrMPCrit);
                 m_lista->setColumnText(item, 4, formulaformat::percent(PrPrMPReca));
             });
}

void WExpProcPanel::CargarHoras()
{
    m_horas->clearItems();
    db::read(context().db, m_hoursRead, formulastatements::labourHours(), {PProd, PFech}, [&](const db::Row &row) {
        PrPrInicio = row.date(1);
        PrPrTipo = row.text(2);
        PrPrProd = row.number(3);
        ActiDes = row.text(4);
        ActiCod = row.integer(5);
        PrPrHabRef = row.number(6);
        PrPrHabCan = row.number(7);
        PrPrHabPct = row.number(8);

        const int item = m_horas->addItem(fixedwidth::number(ActiCod, 3), ActiDes.trimmed(), QStringLiteral("reloj"));
        m_horas->setColumnText(item, 1, formulaformat::ninePlaces(PrPrHabRef));
        m_horas->setColumnText(item, 2, formulaformat::ninePlaces(PrPrHabCan));
        m_horas->setColumnText(item, 3, formulaformat::percent(PrPrHabPct));
    });
}

// ---------------------------------------------------------------- commands

void WExpProcPanel::ID_AGREGAR()
{
    takeSelectedNode();
    if (C == FormulaType) {
        Vale = QStringLiteral("S");
    } else {
        found = 0;
        db::read(context().db, m_producibleRead, formulastatements::producible(), {PProd}, [this](const db::Row &row) {
            Cod_famili = row.integer(1);
            SFamCod = row.integer(2);
            PdxActua = row.text(3);
            Cod_prod = row.number(4);
            found = 1;
            Vale = QStringLiteral("S");
        });
        if (found == 0)
            Vale = QStringLiteral("N");
    }
    if (Vale != QStringLiteral("S")) {
        showError(NotProducibleText);
        return;
    }
    if (!havePrograms())
        return;
    double prod = PProd;
    QDate date = gridDate();
    callProgram([&] { context().services.formula->tzproce(prod, date); });
    PProd = prod;
    setGridDate(date);
    if (C != FormulaType)
        runSubEvent(QStringLiteral("RecargarNodo"));
}

void WExpProcPanel::RecargarNodo()
{
    if (!RFech.isValid() && context().services.formula) {
        double prod = RProd;
        QDate date = gridDate();
        QDate result;
        callProcedure([&] { context().services.formula->pgetproceso(prod, date, result); });
        RProd = prod;
        setGridDate(date);
        RFech = result;
    }
    setPendingRefresh(1);
}

bool WExpProcPanel::runOnSelectedProcess(const std::function<void(FormulaPrograms &, double &, QDate &)> &program)
{
    takeSelectedNode();
    if (C != FormulaType) {
        showError(NoProcessText);
        return false;
    }
    if (!havePrograms())
        return false;
    double prod = PProd;
    QDate date = PFech;
    callProgram([&] { program(*context().services.formula, prod, date); });
    PProd = prod;
    PFech = date;
    return true;
}

void WExpProcPanel::ID_MODIFICAR()
{
    if (runOnSelectedProcess([](FormulaPrograms &f, double &prod, QDate &date) { f.tzproce(prod, date); }))
        runSubEvent(QStringLiteral("CargarNodo"));
}

void WExpProcPanel::ID_COPIAR()
{
    runOnSelectedProcess([](FormulaPrograms &f, double &prod, QDate &date) {
        QString type = QStringLiteral("X");
        f.wzcopy(prod, type, date);
    });
}

void WExpProcPanel::ID_IMPRIMIR()
{
    runOnSelectedProcess([](FormulaPrograms &f, double &prod, QDate &date) { f.wproceso(prod, date); });
}

void WExpProcPanel::ID_HORAS()
{
    if (runOnSelectedProcess([](FormulaPrograms &f, double &prod, QDate &date) { f.tzhoras(prod, date); }))
        runSubEvent(QStringLiteral("CargarProceso"));
}

void WExpProcPanel::ID_TS()
{
    runOnSelectedProcess([](FormulaPrograms &f, double &prod, QDate &date) {
        QString option = QStringLiteral(" ");
        f.wnewts(prod, date, option);
    });
}

void WExpProcPanel::Salir()
{
    closePanel();
}
