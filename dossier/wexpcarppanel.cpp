/*
 * Shows a dossier or a voucher as a tree whose deeper branches are fetched when they are opened.
 * Refresh runs CargarPanelI, which picks the procedure that fills Arbol and rowCount; CargarNodosI
 * then turns those rows into nodes below m_anchor and gives openable ones a placeholder child.
 * Opening such a node replaces the placeholder with rows by the same route. Commands parse the
 * selected node's key into m_fields and choose a viewer from it. Arbol, rowCount, m_anchor,
 * m_fullLoad and m_fields are shared state, so each must be set before the step that reads it.
 */
#include "dossier/wexpcarppanel.h"

#include "components/imagelist.h"
#include "components/textcompare.h"
#include "components/treemodel.h"
#include "components/treecontrol.h"
#include "components/treerowtable.h"
#include "components/treeview.h"
#include "db/reader.h"
#include "dossier/dossierstatements.h"
#include "dossier/dossiertexts.h"
#include "dossier/wexpcarpevents.h"
#include "framework/longwork.h"
#include "services/dossierprograms.h"
#include "services/services.h"
#include "services/session.h"
#include "services/strx.h"

#include "report/exportbuttons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <utility>

namespace events = wexpcarpevents;
namespace texts = dossiertexts;

namespace {

QPushButton *pictureButton(QWidget *parent, imagelist &icons, const QString &picture, const QString &tip)
{
    auto *button = new QPushButton(parent);
    button->setIcon(icons.getimage(picture));
    button->setToolTip(tip);
    // A click must not take the keyboard focus away from the tree.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

PanelSpec WExpCarpPanel::panelSpec()
{
    PanelSpec spec;
    spec.programName = texts::ProgramName;
    spec.helpTopic = texts::HelpTopic;
    spec.caption = texts::ClassCaption;
    spec.modal = true;
    spec.menuBarLoader = &MenuBarLoaders::bexpcarp;
    spec.border = PanelSpec::Border::None;
    spec.exitOnDestroy = false;
    spec.gridLeft = -2000;
    spec.setsApplicationIcon = false;
    spec.usesMenuIcon = false;
    return spec;
}

// Builds the widgets and registers events and commands, but loads no data: that waits for the
// Start and Refresh events.
WExpCarpPanel::WExpCarpPanel(PanelContext &context, const QString &sisCod, const QString &stkMTi, double stkMNr,
                             double stkMCu, const QString &carpTip, double carpNro, QWidget *parent)
    : Panel(context, panelSpec(), parent), SisCod(sisCod), StkMTi(stkMTi), StkMNr(stkMNr), StkMCu(stkMCu),
      CarpTip(carpTip), CarpNro(carpNro)
{
    setObjectName(texts::ProgramName);

    auto *headerLayout = new QHBoxLayout(header());
    headerLayout->setContentsMargins(0, 0, 0, 0);
    m_company = new QLineEdit(header());
    m_company->setObjectName(QStringLiteral("company"));
    m_company->setMaxLength(40);
    m_company->setToolTip(QStringLiteral("Nombre de la Empresa"));
    m_company->setReadOnly(true);
    // Room for the whole company name (40 characters), not the line edit's default width.
    m_company->setMinimumWidth(m_company->fontMetrics().averageCharWidth() * 40 + 12);
    // The minimum above is an estimate from the average character width (7 pixels gives 7 * 40 +
    // 12 = 292), so each new text is measured again and may widen the field.
    connect(m_company, &QLineEdit::textChanged, this, &WExpCarpPanel::fitCompany);
    headerLayout->addWidget(m_company);
    headerLayout->addStretch(1);
    // The name without the blanks that pad it to 40: a line edit scrolls to the end of its text.
    addHeaderField(m_company, [this] { return Tit.trimmed(); });

    auto *bodyLayout = new QVBoxLayout(body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new treeview(&context.dialogs, &context.icons, body());
    m_tree->setObjectName(QStringLiteral("tree"));
    m_tree->tree->setAccessibleName(QStringLiteral("Carpeta y comprobantes"));
    // Keys pressed in the tree are offered to the window's own handler, whose result goes back to
    // the tree.
    m_tree->setKeyHandler([this](QKeyEvent *event) { return windowKey(event); });
    bodyLayout->addWidget(m_tree);

    auto *buttons = new QHBoxLayout;
    m_close = pictureButton(body(), context.icons, QStringLiteral("Cerrar.bmp"), QStringLiteral("Salir "));
    m_renew = pictureButton(body(), context.icons, QStringLiteral("Renovar.BMP"), QStringLiteral("Renovar "));
    m_help = pictureButton(body(), context.icons, QStringLiteral("Ayuda.bmp"), QStringLiteral("Ayuda"));
    buttons->addWidget(m_close);
    buttons->addWidget(m_renew);
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    bodyLayout->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, [this] { closePanel(); });
    // Goes through runCommand, so the button takes the same path as the registered command.
    connect(m_renew, &QPushButton::clicked, this, [this] { runCommand(DossierCommand::Renew); });
    connect(m_help, &QPushButton::clicked, this, [this] { showHelp(); });

    registerEvent(events::Start, &WExpCarpPanel::Start);
    registerEvent(events::Refresh, &WExpCarpPanel::Refresh);
    registerEvent(events::Visual, &WExpCarpPanel::Visual);
    registerEvent(events::CargarPanelI, &WExpCarpPanel::CargarPanelI);
    registerEvent(events::CargarNodosI, &WExpCarpPanel::CargarNodosI);
    registerEvent(events::open, &WExpCarpPanel::openNode);
    for (const CommandName &c : dossierCommandNames()) {
        if (c.command == DossierCommand::PanelId)
            continue; // the framework's own event
        // The handler outlives the loop, so it captures this copy of the command and not the
        // loop's reference.
        const DossierCommand command = c.command;
        registerEvent(c.event, [this, command] { runViewerCommand(command); });
        // Ties the command's name to the event just registered; runCommand dispatches by that name
        // and so ends in runViewerCommand.
        registerCommand(c.name, c.event);
    }

    // The event carries no node, so openNode asks the tree which one was expanded.
    connect(m_tree, &treeview::open, this, [this] { runEvent(events::open); });
    registerEvent(events::ExpandAll, &WExpCarpPanel::expandAll);
    m_tree->setExpandAllHandler([this](int node) {
        // Must be set before the event runs, because expandAll takes its starting node from here.
        m_expandFrom = node;
        runEvent(events::ExpandAll);
    });

    registerEvent(events::FirstOccurrence, &WExpCarpPanel::goToFirstOccurrence);
    registerEvent(events::ExportCsv, [this] { exportTree(false); });
    registerEvent(events::ExportPdf, [this] { exportTree(true); });
    registerCommand(QStringLiteral("Id_primera_aparicion"), events::FirstOccurrence);
    registerCommand(QStringLiteral("Id_exportar_csv"), events::ExportCsv);
    registerCommand(QStringLiteral("Id_exportar_pdf"), events::ExportPdf);
}

WExpCarpPanel::~WExpCarpPanel() = default;

// Looks up the command's registered name and dispatches it; a command that is not in the table
// does nothing.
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
    // Filled with blanks first, so that without a session the name is still defined and trims to
    // an empty field.
    Tit = QString(40, QLatin1Char(' '));
    if (Session *session = context().services.session)
        callProcedure([&] { session->pgetnemp(Tit); });
    m_company->setText(Tit.trimmed());
    panelIdField()->hide();
    setWindowTitle(texts::StartCaption);
    // Set before the first load, since these flags go to the procedures. They are not set again
    // for a branch or a renewal, so a value changed by one procedure carries over to the next.
    IncDas = IncLin = IncEnt = IncVen = QStringLiteral("S");
    runSubEvent(events::Visual);
}

void WExpCarpPanel::fitCompany()
{
    // Setting a text leaves the cursor at its end, which would scroll a long name's beginning out
    // of view.
    m_company->setCursorPosition(0);
    const QString name = m_company->text().trimmed();
    // The frame width depends on the style, so the option is filled from the field and the style
    // itself turns the text's width into the full width.
    QStyleOptionFrame option;
    option.initFrom(m_company);
    option.lineWidth = m_company->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_company);
    const QMargins text = m_company->textMargins();
    const QMargins own = m_company->contentsMargins();
    // the line edit's own margin of 2 on each side, as its size hint counts it
    const int inner = m_company->fontMetrics().horizontalAdvance(name) + 4 + text.left() + text.right() +
                      own.left() + own.right();
    const int wanted =
        m_company->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, m_company->height()), m_company)
            .width();
    // The width only grows: with a minimum of 292, a wanted 310 raises it to 310, and a later 250
    // leaves it there.
    if (wanted > m_company->minimumWidth())
        m_company->setMinimumWidth(wanted);
}

void WExpCarpPanel::Visual()
{
    m_tree->setWidth(750);
    m_tree->setHeight(450);
    m_tree->setFixedWidth(750);
    // The buttons stay connected but out of sight; renewing is still available as a registered
    // command.
    m_close->hide();
    m_renew->hide();
    m_help->hide();
    moveGridOff();
}

void WExpCarpPanel::Refresh()
{
    // Paints before the load, which has to finish before control returns here.
    paintNow();
    runSubEvent(events::CargarPanelI);
}

// ---------------------------------------------------------------- loading

void WExpCarpPanel::CargarPanelI()
{
    // Lives until the method returns, so it covers both the procedure call and the building of the
    // nodes.
    InputHold hold(*this);
    // The voucher wins when both numbers are given: StkMNr 15 with CarpNro 8 loads the voucher.
    // With neither above 0 the tree is left empty.
    const bool voucherMode = StkMNr > 0;
    const bool dossierMode = !voucherMode && CarpNro > 0;
    // The dossier type is read before the tree is emptied: the cancel check after its row lets
    // pending paints through, and an emptied tree would flash blank while it runs.
    if (dossierMode) {
        // The caption is set only from a row that was read, so an unknown dossier type leaves the
        // previous title in place.
        db::read(context().db, m_dossierTypeRead, dossierstatements::dossierType(), {CarpTip},
                 [this](const db::Row &row) {
                     CarpTipo = row.text(dossierstatements::DtCarpTipo);
                     CarpTipoDe = row.text(dossierstatements::DtCarpTipoDe);
                     setWindowTitle(texts::dossierCaption(CarpTipoDe, strx(CarpNro, 9)));
                     cancelCheck(texts::CancelQuestion, texts::CancelNotice);
                 });
    }
    m_tree->clear();
    DossierPrograms *programs = context().services.dossier;
    if (voucherMode) {
        setWindowTitle(texts::VoucherCaption);
        // Working copies: what the procedure leaves in them must not reach StkMTi, StkMNr and
        // StkMCu, which a renewal reads again and the caller gets back.
        QString type = StkMTi;
        double number = StkMNr;
        double account = StkMCu;
        // "S" marks a load from the root; openNode passes "N" for a branch.
        QString root = QStringLiteral("S");
        if (!programs) {
            // Without this the count of an earlier load would remain, and the rows still in Arbol
            // would be turned into nodes again.
            rowCount = 0;
        } else if (textEquals(SisCod, QStringLiteral("COM"))) {
            callProcedure([&] {
                programs->ptreeac(type, number, account, root, IncDas, IncLin, IncEnt, IncVen, Arbol, rowCount);
            });
        } else if (textEquals(SisCod, QStringLiteral("VEN"))) {
            callProcedure(
                [&] { programs->ptreeav(type, number, root, IncDas, IncLin, IncEnt, IncVen, Arbol, rowCount); });
        } else if (SisCod.left(2) == QLatin1String("ST")) {
            // Every system code beginning with "ST" comes here, and only the first four characters
            // of the type are passed: "ABCDEF" goes as "ABCD".
            type = StkMTi.left(4);
            QString option = QStringLiteral("N");
            callProcedure([&] { programs->ptreeat(type, number, option, root, IncDas, IncLin, Arbol, rowCount); });
        } else if (textEquals(SisCod, QStringLiteral("CYF"))) {
            type = StkMTi.left(4);
            callProcedure([&] { programs->ptreeap(type, number, root, IncLin, Arbol, rowCount); });
        } else {
            // An unknown system code ends as an empty tree, without an error message.
            rowCount = 0;
        }
    } else if (dossierMode) {
        QString root = QStringLiteral("S");
        if (programs)
            callProcedure([&] { programs->ptreecar(CarpTip, CarpNro, root, Arbol, rowCount); });
        else
            rowCount = 0;
    } else {
        rowCount = 0;
    }
    // CargarNodosI reads both values: anchor 0 puts the rows at the top level, and the flag
    // exempts row 1 from getting a placeholder.
    m_fullLoad = true;
    m_anchor = 0;
    runSubEvent(events::CargarNodosI);
    m_fullLoad = false;
    // Opens the root so that its children show at once; without rows there is no node to open.
    if (rowCount > 0)
        m_tree->expand(1);
}

// rowsToNodes makes the nodes through Creator and reports each row with its node to the callback,
// which decides whether that node can be opened later.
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
        void rowsSkipped(const QString &text) override { panel.m_tree->rowsSkipped(text); }
    } creator(*this);
    // The key is read back from the node just made: the same text as column 4, without a copy.
    TreeModel *model = m_tree->model();
    rowsToNodes(Arbol, rowCount, creator, m_anchor, [this, model](int row, int node) {
        // The first two characters of the key decide whether a node can have a branch. Row 1 of a
        // full load is the root, whose children come in the same table, so it gets no placeholder;
        // row 1 of a branch is an ordinary child and may need one. isNode is tested before the key
        // is read.
        if ((row != 1 || !m_fullLoad) && model->isNode(node) && hasPlaceholder(QStringView(model->extra(node)).left(2))) {
            // a document that leads back to one above it would open the same branch without end
            if (firstOccurrence(node))
                m_tree->setnodetext(node, m_tree->getnodetext(node) + texts::AlreadyShownSuffix);
            else
                NodoDummy(node);
        }
    });
}

int WExpCarpPanel::CrearNodoI(int parent, const QString &clave, const QString &text, const QString &icon,
                              const QString &extra, bool bold)
{
    return m_tree->add(parent, clave, text, icon, extra, bold);
}

void WExpCarpPanel::NodoDummy(int node)
{
    // The child gives the node something to expand, and its key is how openNode tells a branch not
    // yet loaded from a loaded one.
    CrearNodoI(node, QString(), texts::PlaceholderText, texts::PlaceholderIcon, texts::PlaceholderKey, false);
}

// Loads a node's branch the first time it is opened. It returns early when there is no node, when
// the type has no branch, or when the placeholder is gone.
void WExpCarpPanel::openNode()
{
    const int node = m_tree->expanded();
    if (node == 0)
        return;
    // This overwrites the fields of the last command, which is why runViewerCommand parses the
    // selected node again each time.
    Clave(m_tree->extra(node), m_fields);
    if (!isOpenable(m_fields.type))
        return;
    if (m_tree->children(node) == 0)
        return;
    const int first = m_tree->firstchild(node);
    // A first child with another key is real content, so the branch was loaded before and is not
    // fetched twice.
    if (!textEquals(m_tree->extra(first), texts::PlaceholderKey))
        return;
    // Removed before anything else is tried: a node that ends in the error below, or gets no rows,
    // is left childless and later openings return early until the tree is reloaded.
    m_tree->remove(first);
    if (m_fields.numberDoesNotFit) {
        showError(NumberDoesNotFitText);
        return;
    }

    InputHold hold(*this);
    DossierPrograms *programs = context().services.dossier;
    const QString &t = m_fields.type;
    QString root = QStringLiteral("N");
    QString option = QStringLiteral("N");
    // The procedures get copies: what they leave in them must not change the node's fields.
    QString type = m_fields.voucherType;
    double number = m_fields.voucherNumber;
    double account = m_fields.account;
    // Stays 0 when no procedure is called, so CargarNodosI adds nothing and does not reuse the
    // rows of the last load.
    rowCount = 0;
    if (programs) {
        // The two-letter type from the key selects the procedure. Each branch passes only local
        // variables for the node's values, so m_fields stays as parsed.
        if (t == QLatin1String("FO")) {
            QString dossierType = m_fields.dossierType;
            double dossierNumber = m_fields.dossierNumber;
            callProcedure([&] { programs->ptreecar(dossierType, dossierNumber, root, Arbol, rowCount); });
        } else if (t == QLatin1String("CV")) {
            callProcedure(
                [&] { programs->ptreeav(type, number, root, IncDas, IncLin, IncEnt, IncVen, Arbol, rowCount); });
        } else if (t == QLatin1String("CC")) {
            callProcedure([&] {
                programs->ptreeac(type, number, account, root, IncDas, IncLin, IncEnt, IncVen, Arbol, rowCount);
            });
        } else if (t == QLatin1String("CT")) {
            callProcedure([&] { programs->ptreeat(type, number, option, root, IncDas, IncLin, Arbol, rowCount); });
        } else if (t == QLatin1String("DP")) {
            QString code = m_fields.documentCode;
            QString reference = m_fields.documentReference;
            double documentNumber = m_fields.documentNumber;
            callProcedure([&] { programs->ptreeofmov(code, reference, documentNumber, Arbol, rowCount); });
        } else if (t == QLatin1String("CJ")) {
            callProcedure([&] { programs->ptreeap(type, number, root, IncLin, Arbol, rowCount); });
        } else if (t == QLatin1String("CA")) {
            QDate date = m_fields.date;
            callProcedure([&] { programs->ptreeaa(type, number, date, option, IncLin, Arbol, rowCount); });
        }
    }
    // Has to be set before CargarNodosI runs, or the new rows would hang where the previous load
    // put its own.
    m_anchor = node;
    m_fullLoad = false;
    runSubEvent(events::CargarNodosI);
}

// Every voucher holds its dossier and every dossier its vouchers: a walk that opened whatever it met
// would go round for ever. It opens each document once, never one already above itself, and Esc on
// the progress window stops it with the tree as far as it got.
void WExpCarpPanel::expandAll()
{
    // Takes the node and resets it in one step, so running the event again without a new key press
    // does nothing.
    const int from = std::exchange(m_expandFrom, 0);
    if (from == 0)
        return;
    LongWork work(this, texts::ExpandAllTitle, true);
    QSet<QString> opened;
    // A local set of fields, because opening nodes during the walk overwrites m_fields.
    NodeFields fields;
    m_tree->expandAll(from, [&](int node) {
        if (!work.step())
            return treeview::WalkStep::Stop;
        // Trimmed as in firstOccurrence, so both tests below agree on what counts as the same
        // document.
        const QString key = m_tree->extra(node).trimmed();
        Clave(key, fields);
        // one that cannot be read says so when opened, only where the user asked for it
        if (fields.numberDoesNotFit)
            return node == from ? treeview::WalkStep::Expand : treeview::WalkStep::Skip;
        // The first test catches a document above itself, even above the starting node; the second
        // catches one already opened in another branch. If dossier A holds voucher B, which lists
        // A again, the walk opens A and B and skips the second A.
        if (firstOccurrence(node) || opened.contains(key))
            return treeview::WalkStep::Skip;
        opened.insert(key);
        return treeview::WalkStep::Expand;
    });
}

// ---------------------------------------------------------------- commands

void WExpCarpPanel::runViewerCommand(DossierCommand command)
{
    // Handled before the selection is looked at, because renewing needs no node. It only requests
    // a refresh, and the load follows from that.
    if (command == DossierCommand::Renew) {
        setPendingRefresh(1);
        return;
    }
    const int node = m_tree->selected();
    if (node == 0)
        return;
    Clave(m_tree->extra(node), m_fields);
    // Chosen before the number is checked, since a row that merely shows a message uses no number
    // and must still appear.
    const CommandRow &row = chooseRow(command, m_fields);
    // a viewer would look the node up by a number that is not its own
    if (row.action != CommandAction::Message && m_fields.numberDoesNotFit) {
        showError(NumberDoesNotFitText);
        return;
    }
    // The three document actions differ in where the debtor comes from: a database lookup, the
    // node's account, or a fixed 0.
    switch (row.action) {
    case CommandAction::Message: showError(row.message); break;
    case CommandAction::Run: runViewer(row.program); break;
    case CommandAction::DocumentsLookup: salesDocuments(); break;
    case CommandAction::DocumentsAccount:
        docType = texts::documentType(m_fields.voucherType);
        docNumber = texts::documentNumber(m_fields.voucherNumber);
        docDebtor = m_fields.account;
        callDocuments();
        break;
    case CommandAction::DocumentsZero:
        docType = texts::documentType(m_fields.voucherType);
        docNumber = texts::documentNumber(m_fields.voucherNumber);
        docDebtor = 0;
        callDocuments();
        break;
    }
}

void WExpCarpPanel::runViewer(DossierProgram program)
{
    DossierPrograms *p = context().services.dossier;
    if (!p)
        return;
    // The viewers work on m_fields itself, not on copies as in openNode; the next command or
    // opening parses the fields anew.
    NodeFields &f = m_fields;
    double mode = 1;
    QString &type = f.voucherType;
    double &number = f.voucherNumber;
    callProgram([&] {
        switch (program) {
        case DossierProgram::wvvercab: p->wvvercab(type, number); break;
        case DossierProgram::wcvercab: p->wcvercab(type, number, f.account); break;
        case DossierProgram::wrvercab: p->wrvercab(type, number); break;
        case DossierProgram::wverjpag: p->wverjpag(type, number); break;
        case DossierProgram::wvverlin: p->wvverlin(type, number); break;
        case DossierProgram::wcverlin: p->wcverlin(type, number, f.account); break;
        case DossierProgram::wverlitr: p->wverlitr(type, number); break;
        case DossierProgram::wvervafc: p->wvervafc(type, number); break;
        case DossierProgram::wvervenc: p->wvervenc(type, number); break;
        case DossierProgram::wcvervaf: p->wcvervaf(type, number, f.account); break;
        case DossierProgram::wcvervenc: p->wcvervenc(type, number, f.account); break;
        case DossierProgram::wpdentr: p->wpdentr(type, number, mode); break;
        case DossierProgram::wocentr: p->wocentr(type, number, f.account, mode); break;
        case DossierProgram::wverdocu: p->wverdocu(f.documentCode, f.documentReference, f.documentNumber); break;
        case DossierProgram::pvmasinf: p->pvmasinf(type, number, f.line); break;
        case DossierProgram::pcmasinf: p->pcmasinf(type, number, f.account, f.line); break;
        // This program takes its arguments from docType, docNumber and docDebtor and is started by
        // callDocuments, so nothing runs for it here.
        case DossierProgram::pverdoc2015:
        case DossierProgram::None: break;
        }
    });
}

void WExpCarpPanel::salesDocuments()
{
    // The row callback does not run when nothing matches, so this flag is what tells a missing
    // document from one that was read.
    bool found = false;
    db::read(context().db, m_documentRead, dossierstatements::document(),
             {m_fields.voucherType, int(m_fields.voucherNumber)}, [this, &found](const db::Row &row) {
                 found = true;
                 DocuNro = row.number(dossierstatements::DcDocuNro);
                 DocuTip = row.text(dossierstatements::DcDocuTip);
                 Nro_deudor = row.number(dossierstatements::DcNro_deudor);
                 docType = texts::documentType(m_fields.voucherType);
                 docNumber = texts::documentNumber(m_fields.voucherNumber);
                 docDebtor = Nro_deudor;
                 cancelCheck(texts::CancelQuestion, texts::CancelNotice);
             });
    if (!found) {
        // Drops the values of an earlier command, which would otherwise pass the test below and
        // show another voucher's documents.
        docType.clear();
        docNumber.clear();
        docDebtor = 0;
    }
    // A debtor of 0 or less opens nothing here, whereas the action with a fixed 0 calls
    // callDocuments without this test.
    if (docDebtor > 0)
        callDocuments();
}

// The caller must have set docType, docNumber and docDebtor, as they are passed on unchanged.
void WExpCarpPanel::callDocuments()
{
    DossierPrograms *p = context().services.dossier;
    if (!p)
        return;
    callProgram([&] { p->pverdoc2015(docType, docNumber, docDebtor); });
}

// ---------------------------------------------------------------- repeated documents and export

int WExpCarpPanel::firstOccurrence(int node)
{
    TreeModel *model = m_tree->model();
    const QString key = model->extra(node).trimmed();
    int first = 0;
    // Climbs all the way to the top and lets each match replace the one before, so the highest
    // wins: if nodes 2 and 5 lie above node 9, 2 being the higher, and all share a key, the result
    // is 2. The node itself is not compared.
    for (int above = model->parentOf(node); above != 0; above = model->parentOf(above))
        if (model->extra(above).trimmed() == key)
            first = above;
    return first;
}

void WExpCarpPanel::goToFirstOccurrence()
{
    const int node = m_tree->selected();
    // No selection and a document that is not repeated both give 0 and share one message.
    const int first = node ? firstOccurrence(node) : 0;
    if (first == 0) {
        showError(texts::NotRepeatedText);
        return;
    }
    m_tree->gotoNode(first);
    m_tree->setSelected(first);
}

TableExport WExpCarpPanel::treeExport()
{
    TableExport out;
    out.title = windowTitle();
    out.company = Tit.trimmed();
    // Without a session the export is still made, with the name of the person printing left empty.
    if (Session *session = context().services.session) {
        int user = 0, branch = 0;
        QString name, workstation, branchName, title;
        callProcedure([&] { session->puspusu(user, name, workstation, branch, branchName, title); });
        out.printedBy = name.trimmed();
    }
    out.tree = true;
    out.columns = {QStringLiteral("Nodo"), QStringLiteral("Tipo")};
    TreeModel *model = m_tree->model();
    // depth first from the top, as the tree reads; the stack holds (node, next child)
    std::vector<std::pair<int, int>> stack{{0, 0}};
    // Each turn either visits one child or drops a finished node. For A with children B and C, A
    // is written when the stack holds one entry, so at depth 0, then B and C when it holds two, at
    // depth 1. Node 0 is not a row, hence the minus 1 below.
    while (!stack.empty()) {
        // These are references into the last stack entry, so next++ advances it in place. They
        // must not be used after push_back, which may move the entries.
        auto &[node, next] = stack.back();
        if (next == model->childCount(node)) {
            stack.pop_back();
            continue;
        }
        const int child = model->childAt(node, next++);
        // next has already moved on, so skipping the placeholder cannot visit it again.
        if (textEquals(model->extra(child), texts::PlaceholderKey))
            continue;
        // The type column is the start of the key, the same two characters that decide on a
        // placeholder.
        out.addRow({m_tree->getnodetext(child).trimmed(), model->extra(child).left(2)}, int(stack.size()) - 1);
        stack.push_back({child, 0});
    }
    return out;
}

void WExpCarpPanel::exportTree(bool pdf)
{
    QString error;
    // A failure is shown only when it comes with a text; a false result with an empty text ends
    // quietly.
    if (!exportTable(this, treeExport(), QStringLiteral("carpeta"), pdf, &error) && !error.isEmpty())
        showError(error);
}
