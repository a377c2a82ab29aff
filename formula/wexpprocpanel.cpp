/*
 * Shows a product's formula as a tree beside lists of the selected formula's materials and hours,
 * and starts the programs that edit, copy, print or total it. Start copies the caller's product
 * and date into RProd and RFech, from which Refresh has the tree built. Clave splits a node's key
 * into C, PProd and PFech, and the detail reads run from the last two. The handlers take no
 * arguments and call one another by event name, so data passes through the members and the order
 * in which these are set matters.
 */
#include "formula/wexpprocpanel.h"

#include "components/fixedwidth.h"
#include "components/treecontrol.h"
#include "components/treerowtable.h"
#include "components/treeview.h"
#include "formula/formulastatements.h"
#include "formula/wexpprocevents.h"
#include "framework/listbox.h"
#include "framework/longwork.h"
#include "services/formulaformats.h"
#include "services/formulakey.h"
#include "services/formulaprograms.h"
#include "services/processtext.h"
#include "services/services.h"
#include "services/session.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <string_view>

namespace events = wexpprocevents;
namespace statements = formulastatements;

namespace {

const QString ProgramName = QStringLiteral("WExpProc");
const QString NoFormulaText = QStringLiteral("No hay fórmula seleccionada");
const QString NotProducibleText = QStringLiteral("Debe seleccionar un producto que se produzca");
const QString NoProcessText = QStringLiteral("Debe seleccionar un producto que tiene proceso");
// The mark of a formula node in the tree's keys, compared with C. It is not PrPrTipo, which the
// statements compare with 'X'.
const QString FormulaType = QStringLiteral("P");

// The panel's own menu-bar commands, in the order the dispatcher compares them; "Panel Id On/Off"
// is the framework's.
struct CommandName
{
    const char *name;
    const char *event;
};
// The menu's "Exit" maps to ExitCommand, not to the Exit event, which belongs to the window's
// destruction.
const CommandName Commands[] = {
    {"Id_agregar", events::ID_AGREGAR},   {"Id_modificar", events::ID_MODIFICAR}, {"Id_copiar", events::ID_COPIAR},
    {"Id_imprimir", events::ID_IMPRIMIR}, {"Id_horas", events::ID_HORAS},         {"Id_ts", events::ID_TS},
    {"Exit", events::ExitCommand},        {"Id_dondeusa", events::WhereUsed},     {"Id_comparar", events::CompareDates},
};

// The commands on a formula: the program opened with copies of its product and date, and the
// sub-event that brings the explorer up to date afterwards (none: it shows what it showed).
struct FormulaCommand
{
    const char *event;
    void (*program)(FormulaPrograms &, double &prod, QDate &date);
    const char *afterwards;
};
// Modifying can change what lies under the node, so it reloads the branch through CargarNodo;
// editing the hours reloads only the details. The lambdas capture nothing, which lets them convert
// to the plain function pointers of the table.
const FormulaCommand FormulaCommands[] = {
    {events::ID_MODIFICAR, [](FormulaPrograms &f, double &prod, QDate &date) { f.tzproce(prod, date); },
     events::CargarNodo},
    {events::ID_COPIAR,
     [](FormulaPrograms &f, double &prod, QDate &date) {
         QString type = QStringLiteral("X");
         f.wzcopy(prod, type, date);
     },
     nullptr},
    {events::ID_IMPRIMIR, [](FormulaPrograms &f, double &prod, QDate &date) { f.wproceso(prod, date); }, nullptr},
    {events::ID_HORAS, [](FormulaPrograms &f, double &prod, QDate &date) { f.tzhoras(prod, date); },
     events::CargarProceso},
    {events::ID_TS,
     [](FormulaPrograms &f, double &prod, QDate &date) {
         QString option = QStringLiteral(" ");
         f.wnewts(prod, date, option);
     },
     nullptr},
};

struct ListColumn
{
    const char *heading;
    int width;
    int alignment; // 1: right-aligned
};
const ListColumn MaterialColumns[] = {
    {"Producto", 140, 0}, {"Ref.", 40, 1}, {"Cant.", 40, 1}, {"Criterio", 45, 0}, {"Recargo", 53, 1}};
const ListColumn HourColumns[] = {{"Actividad", 185, 0}, {"Ref.", 40, 1}, {"Cant.", 40, 1}, {"Increm.", 53, 1}};

// The lists' two decimals, except where they would hide most of a small figure: 0.0005 kg of a
// spice is not "0.00", nor 0.012 "0.01".
QString listNumber(double number)
{
    // The size is judged without its sign: -0.05 is written exactly and -2.5 in the usual format.
    // Zero is tested apart, as it would otherwise count as a small figure.
    return std::fabs(number) >= 0.1 || number == 0 ? formulaformat::ninePlaces(number) : formulaformat::exact(number);
}

// N is deduced from the table, so a column added there is defined here without further change.
// Columns are numbered from 1.
template<std::size_t N>
void prepareList(ListBox &list, const ListColumn (&columns)[N])
{
    list.setSingleSelection();
    list.setShowIcons(true);
    list.clearItems();
    for (std::size_t i = 0; i < N; ++i) {
        const ListColumn &c = columns[i];
        list.defineColumn(int(i) + 1, QString::fromUtf8(c.heading), c.width, c.alignment);
    }
}

} // namespace

// Static, because the constructor calls it to feed the base class before the panel itself exists.
PanelSpec WExpProcPanel::panelSpec()
{
    PanelSpec spec;
    spec.programName = ProgramName;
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
    : Panel(context, panelSpec(), parent), Prod(prod), Fecha(fecha), Pgmname(ProgramName)
{
    m_tit = new QLineEdit(header());
    m_tit->setMaxLength(40);
    auto *headerLayout = new QHBoxLayout(header());
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(m_tit);
    addHeaderField(m_tit, [this] { return Tit; });

    m_tree = new treeview(&context.dialogs, &context.icons, body());
    // Keys pressed while the tree has the focus are passed to the window's own key handling.
    m_tree->setKeyHandler([this](QKeyEvent *event) { return windowKey(event); });
    m_tree->tree->setAccessibleName(QStringLiteral("Fórmula"));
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

    // The click goes through the event name, so it takes the same path as a test that runs the
    // event directly.
    connect(m_tree, &treeview::nodeclick, this, [this] { runEvent(events::nodeclick); });

    registerEvent(events::Start, &WExpProcPanel::Start);
    registerEvent(events::PrepararVisual, &WExpProcPanel::PrepararVisual);
    registerEvent(events::Refresh, &WExpProcPanel::Refresh);
    registerEvent(events::nodeclick, &WExpProcPanel::nodeclick);
    registerEvent(events::Exit, &WExpProcPanel::Exit);
    registerEvent(events::CargarArbol, &WExpProcPanel::CargarArbol);
    registerEvent(events::CargarNodos, &WExpProcPanel::CargarNodos);
    registerEvent(events::CargarNodo, &WExpProcPanel::CargarNodo);
    registerEvent(events::Clave, &WExpProcPanel::Clave);
    registerEvent(events::CargarProceso, &WExpProcPanel::CargarProceso);
    registerEvent(events::CargarMaterias, &WExpProcPanel::CargarMaterias);
    registerEvent(events::CargarHoras, &WExpProcPanel::CargarHoras);
    registerEvent(events::ID_AGREGAR, &WExpProcPanel::ID_AGREGAR);
    registerEvent(events::RecargarNodo, &WExpProcPanel::RecargarNodo);
    for (const FormulaCommand &c : FormulaCommands) {
        // The reference to the table entry stays valid for as long as the handler, since the table
        // has static storage.
        registerEvent(c.event, [this, &c] {
            if (!runOnSelectedProcess(c.program))
                return;
            // an edit that moved the formula's start: the node is that formula now, not one at the old
            // date, or the next click would show nothing and Modificar would offer a new formula there
            if (c.event == std::string_view(events::ID_MODIFICAR))
                keepNodeOnFormula();
            // The node's key is corrected before this step because CargarNodo hands PFech to the
            // tree builder, which may put another date in it.
            if (c.afterwards)
                runSubEvent(c.afterwards);
        });
    }
    registerEvent(events::ExitCommand, &WExpProcPanel::exitCommand);
    registerEvent(events::WhereUsed, &WExpProcPanel::whereUsed);
    registerEvent(events::CompareDates, [this] {
        // the tree's date, not the formula's start: the comparison starts from what the tree shows
        runOnSelectedProcess([this](FormulaPrograms &f, double &prod, QDate &) {
            // A copy, so a date changed by the comparison does not move the tree. PFech stays as
            // it was too, since the date parameter is left unused.
            QDate at = RFech;
            f.compareDates(prod, at);
        });
    });
    for (const CommandName &c : Commands)
        registerCommand(c.name, c.event);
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
    // Forty blanks, the field's maximum length, remain as the title when there is no session to
    // give a name.
    QString name(40, QLatin1Char(' '));
    if (Session *session = context().services.session)
        callProcedure([&] { session->pgetnemp(name); });
    Tit = name;
    m_tit->setText(Tit);
    m_tit->setToolTip(QStringLiteral("Nombre de la Empresa"));
    panelIdField()->hide();
    E = QStringLiteral(" - ");
    // The tree builder may replace RProd and RFech, while Prod and Fecha keep the opening values
    // for Refresh and for the caller.
    RProd = Prod;
    RFech = Fecha;
    runSubEvent(events::PrepararVisual);
}

void WExpProcPanel::PrepararVisual()
{
    m_tree->setWidth(388);
    m_tree->setHeight(388);
    m_tree->setFixedSize(388, 388);

    prepareList(*m_lista, MaterialColumns);
    prepareList(*m_horas, HourColumns);

    moveGridOff();
}

void WExpProcPanel::Refresh()
{
    // Painting comes first so that the window is visible during a long load. The inner block
    // limits the hold on input to the tree; it ends before the details are read.
    paintNow();
    {
        InputHold hold(*this);
        runSubEvent(events::CargarArbol);
    }
    // The details first shown are those of the opening product and date, set here directly instead
    // of being taken from a node's key.
    PProd = Prod;
    PFech = Fecha;
    runSubEvent(events::CargarProceso);
}

void WExpProcPanel::nodeclick()
{
    // The key must be split before C is tested. On a node that is not a formula both lists are
    // emptied, so that the previous formula's rows do not stand beside it.
    takeSelectedNode();
    if (C == FormulaType) {
        runSubEvent(events::CargarProceso);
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
    // A node number of 0 or less means no selection, and Clave then works on an empty key. The
    // commands call this themselves and do not rely on an earlier click having set the members.
    Nodo = m_tree->selected();
    Extra = Nodo > 0 ? m_tree->extra(Nodo) : QString();
    runSubEvent(events::Clave);
}

// ---------------------------------------------------------------- tree

void WExpProcPanel::callParbolproceso(double &product, QDate &date, const QString &root)
{
    // Without the programs a row count of 0 makes the tree empty, whatever Arbol still holds, and
    // product and date keep their values.
    FormulaPrograms *programs = context().services.formula;
    if (!programs) {
        Tope = 0;
        return;
    }
    // The program works on local copies, and product and date are written back once it has
    // returned. Changes to the root flag are dropped.
    double p = product;
    QDate d = date;
    QString r = root;
    // the table goes by reference as it is: a copy of the last tree would only be thrown away
    callProcedure([&] { programs->parbolproceso(p, d, r, Arbol, Tope); });
    product = p;
    date = d;
}

void WExpProcPanel::CargarArbol()
{
    // ParBo must return to 0, the parent for a full load, because CargarNodo leaves it at the node
    // it last reloaded. The "S" asks for the tree from its root, where CargarNodo passes "N".
    m_tree->clear();
    ParBo = 0;
    callParbolproceso(RProd, RFech, QStringLiteral("S"));
    {
        // a tree of tens of thousands of rows takes a while to build
        LongWork work(this, QStringLiteral("Cargando el árbol de la fórmula…"), false);
        work.setMaximum(Tope);
        m_loading = &work;
        // Clears m_loading when the block is left, also by an exception. Being declared after the
        // progress object it is destroyed before it, so the pointer does not outlive what it
        // points to.
        const struct Done
        {
            LongWork *&loading;
            ~Done() { loading = nullptr; }
        } done{m_loading};
        runSubEvent(events::CargarNodos);
    }
    // Row 1 exists only when the builder returned rows, hence the test before its node number is
    // read and expanded.
    if (Tope != 0)
        m_tree->expand(int(xget(Arbol, 1, treerow::Node).toInt()));
}

void WExpProcPanel::CargarNodos()
{
    // No progress object means the call came from CargarNodo, which loads a single branch without
    // a bar.
    if (!m_loading) {
        rowsToNodes(Arbol, Tope, *m_tree, ParBo);
        return;
    }
    LongWork *work = m_loading;
    // every few hundred rows: often enough for the bar, and nothing measurable per row
    rowsToNodes(Arbol, Tope, *m_tree, ParBo, [work](int row, int) {
        // True at multiples of 256, so a tree of 1000 rows moves the bar at rows 256, 512 and 768.
        if ((row & 255) == 0)
            work->step(row);
    });
}

void WExpProcPanel::CargarNodo()
{
    // The count is taken once, before the removals alter it. Each pass removes whichever child is
    // then first, so no sibling has to be tracked across a removal.
    const int children = m_tree->children(Nodo);
    for (int i = 0; i < children; ++i)
        m_tree->remove(m_tree->firstchild(Nodo));
    // The new rows are hung under the node that was just emptied. ParBo has to be set before
    // CargarNodos runs, since that is where it is read.
    ParBo = Nodo;
    callParbolproceso(PProd, PFech, QStringLiteral("N"));
    runSubEvent(events::CargarNodos);
    m_tree->expand(Nodo);
    runSubEvent(events::CargarProceso);
}

void WExpProcPanel::Clave()
{
    formulakey::Clave(Extra, C, PProd, PFech);
}

// ---------------------------------------------------------------- details

void WExpProcPanel::CargarProceso()
{
    // Cleared first, so that Info does not keep the text of another formula when the read finds no
    // row.
    Info.clear();
    const bool any = db::read(context().db, m_processRead, statements::processData(), {PProd, PFech, PFech.addDays(1)},
                              [this](const db::Row &row) {
                                  PrPrInicio = row.date(statements::PdPrPrInicio);
                                  PrPrTipo = row.text(statements::PdPrPrTipo);
                                  PrPrProd = row.number(statements::PdPrPrProd);
                                  PrPrPrev = row.integer(statements::PdPrPrPrev);
                                  PrPrDias = row.integer(statements::PdPrPrDias);
                                  PrPrHoras = row.integer(statements::PdPrPrHoras);
                                  PrPrMinuto = row.integer(statements::PdPrPrMinuto);
                                  PrPrObs = row.text(statements::PdPrPrObs);
                                  Info = processText({PrPrPrev, PrPrDias, PrPrHoras, PrPrMinuto, PrPrObs}, E);
                              });
    // Without a process row the message already showing stays. The two lists are reloaded either
    // way, which also empties them when there is nothing to list.
    if (any)
        setMessage(Info);
    runSubEvent(events::CargarMaterias);
    runSubEvent(events::CargarHoras);
}

void WExpProcPanel::CargarMaterias()
{
    m_lista->clearItems();
    FormulaPrograms *programs = context().services.formula;
    // the look-ups below are answered from one read of the program's, taken afresh for every list
    struct Listing
    {
        FormulaPrograms *programs;
        // Ends the listing on every way out, including an exception from the read or from
        // listingMaterials, because the guard is set up before either runs.
        ~Listing()
        {
            if (programs)
                programs->materialsListed();
        }
    } listing{programs};
    // PProd and PFech identify the formula being listed, while RFech is the tree's date, at which
    // the materials' own formulas are looked up below.
    if (programs)
        callProcedure([&] { programs->listingMaterials(PProd, PFech, RFech); });
    db::read(context().db, m_materialsRead, statements::rawMaterials(), {PProd, PFech, PFech.addDays(1)},
             [&](const db::Row &row) {
                 PrPrInicio = row.date(statements::RmPrPrInicio);
                 PrPrTipo = row.text(statements::RmPrPrTipo);
                 PrPrProd = row.number(statements::RmPrPrProd);
                 PrPrMatP = row.number(statements::RmPrPrMatP);
                 PrPrMPNom = row.text(statements::RmPrPrMPNom);
                 PrPrMPRef = row.number(statements::RmPrPrMPRef);
                 PrPrMPCant = row.number(statements::RmPrPrMPCant);
                 PrPrMPCrit = row.text(statements::RmPrPrMPCrit);
                 PrPrMPReca = row.number(statements::RmPrPrMPReca);

                 // Declared anew for each row, so a material without a formula does not inherit
                 // the date found for the one before it.
                 QDate result;
                 if (programs)
                     callProcedure([&] { programs->pgetproceso(PrPrMatP, RFech, result); });
                 // A valid date means the material has a formula of its own and gets the process
                 // icon; otherwise it is shown as plain material.
                 const QString icon = result.isValid() ? QStringLiteral("proceso") : QStringLiteral("materia");
                 // The code is held as a double and rounded, not cut, to a whole number:
                 // 1233.9999999 becomes 1234.
                 const int item = m_lista->addItem(fixedwidth::number(std::llround(PrPrMatP), 15), PrPrMPNom.trimmed(),
                                                   icon);
                 // These numbers start after the item's own text: 1 is "Ref.", which prepareList
                 // defined as column 2.
                 m_lista->setColumnText(item, 1, listNumber(PrPrMPRef));
                 m_lista->setColumnText(item, 2, listNumber(PrPrMPCant));
                 m_lista->setColumnText(item, 3, PrPrMPCrit);
                 m_lista->setColumnText(item, 4, formulaformat::percent(PrPrMPReca));
             });
}

void WExpProcPanel::CargarHoras()
{
    // Emptied before the read, so a formula without hours leaves a blank list.
    m_horas->clearItems();
    db::read(context().db, m_hoursRead, statements::labourHours(), {PProd, PFech, PFech.addDays(1)},
             [&](const db::Row &row) {
                 PrPrInicio = row.date(statements::LhPrPrInicio);
                 PrPrTipo = row.text(statements::LhPrPrTipo);
                 PrPrProd = row.number(statements::LhPrPrProd);
                 ActiDes = row.text(statements::LhActiDes);
                 ActiCod = row.integer(statements::LhActiCod);
                 PrPrHabRef = row.number(statements::LhPrPrHabRef);
                 PrPrHabCan = row.number(statements::LhPrPrHabCan);
                 PrPrHabPct = row.number(statements::LhPrPrHabPct);

                 // Activities need no look-up per row, so they share one icon. The reference falls
                 // in text column 1, as in the materials list.
                 const int item = m_horas->addItem(fixedwidth::number(ActiCod, 3), ActiDes.trimmed(),
                                                   QStringLiteral("reloj"));
                 m_horas->setColumnText(item, 1, listNumber(PrPrHabRef));
                 m_horas->setColumnText(item, 2, listNumber(PrPrHabCan));
                 m_horas->setColumnText(item, 3, formulaformat::percent(PrPrHabPct));
             });
}

// ---------------------------------------------------------------- commands

void WExpProcPanel::ID_AGREGAR()
{
    takeSelectedNode();
    // A formula node is accepted without a query. For other nodes the product must be found with a
    // subfamily that is produced.
    if (C == FormulaType) {
        Vale = QStringLiteral("S");
    } else {
        // found is a member and still holds the last answer, so it is reset before the read; it
        // stays 0 when no row comes.
        found = 0;
        db::read(context().db, m_producibleRead, statements::producible(), {PProd}, [this](const db::Row &row) {
            Cod_famili = row.integer(statements::PpCod_famili);
            SFamCod = row.integer(statements::PpSFamCod);
            PdxActua = row.text(statements::PpPdxActua);
            Cod_prod = row.number(statements::PpCod_prod);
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
    // The program gets the grid's date, not PFech, and both values it returns are kept.
    double prod = PProd;
    QDate date = gridDate();
    callProgram([&] { context().services.formula->tzproce(prod, date); });
    PProd = prod;
    setGridDate(date);
    // C still describes the node as it was before the program ran. One that was not a formula may
    // have become one, so the tree is loaded again.
    if (C != FormulaType)
        runSubEvent(events::RecargarNodo);
}

void WExpProcPanel::RecargarNodo()
{
    // With no tree date yet, the formula found for the root product as of the grid's date supplies
    // one. A valid RFech is left alone, so the tree stays at the date it was showing.
    if (!RFech.isValid() && context().services.formula) {
        double prod = RProd;
        QDate date = gridDate();
        QDate result;
        callProcedure([&] { context().services.formula->pgetproceso(prod, date, result); });
        RProd = prod;
        setGridDate(date);
        RFech = result;
    }
    // The reload is left pending for the Refresh event instead of being run inside this command.
    setPendingRefresh(1);
}

bool WExpProcPanel::runOnSelectedProcess(const std::function<void(FormulaPrograms &, double &, QDate &)> &program)
{
    // The selection is read first, then its kind is checked and then the programs, so a wrong node
    // is reported ahead of missing programs.
    takeSelectedNode();
    if (C != FormulaType) {
        showError(NoProcessText);
        return false;
    }
    if (!havePrograms())
        return false;
    // Copies, so the members stay unchanged while the program is running and receive the outcome
    // only once it has returned.
    double prod = PProd;
    QDate date = PFech;
    FormulaPrograms &programs = *context().services.formula;
    // the print and the totals explode the formula as the tree shows it
    programs.setExplorerDate(RFech);
    callProgram([&] { program(programs, prod, date); });
    // The date applies to this one call and is withdrawn afterwards, so that later calls do not
    // work from it.
    programs.setExplorerDate(std::nullopt);
    PProd = prod;
    PFech = date;
    // True says that the program was run, not that it changed anything.
    return true;
}

void WExpProcPanel::keepNodeOnFormula()
{
    // Without a node or a valid date the key is left as it is, since an invalid date would put no
    // digits in its place.
    if (Nodo <= 0 || !PFech.isValid())
        return;
    // Positions count from 1: the kind is at 2 and the start date at 18 to 25. A start moved from
    // 5 to 12 March 2024 changes 20240305 to 20240312 there, and the lengths 17 and 8 put the rest
    // at 26.
    const QString key = m_tree->extra(Nodo);
    if (fixedwidth::mid(key, 2, 1) != FormulaType)
        return;
    // only the date's positions: whatever the tree builder wrote after them stays
    const QString moved = fixedwidth::mid(key, 1, 17) + PFech.toString(QStringLiteral("yyyyMMdd")) +
                          fixedwidth::mid(key, 26);
    if (moved != key)
        m_tree->setextra(Nodo, moved);
}

void WExpProcPanel::exitCommand()
{
    closePanel();
}

void WExpProcPanel::whereUsed()
{
    // Unlike the formula commands this accepts a node of any kind, so a raw material can be looked
    // up as well.
    takeSelectedNode();
    if (!havePrograms())
        return;
    // with nothing selected the program asks for the product
    double prod = Nodo > 0 ? PProd : 0;
    // The program gets copies, and what it does to them is dropped: the selection and the tree's
    // date stay as they were.
    QDate date = RFech;
    callProgram([&] { context().services.formula->whereUsed(prod, date); });
}
