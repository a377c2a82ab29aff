/*
 * Follows the explorer from its first activation through loading, opening nodes, renewing and
 * closing. The arguments of the window choose one procedure for the full load; its rows become
 * nodes, and nodes of expandable types get a placeholder child with the key DUMMY. Opening such a
 * node removes the placeholder and calls the procedure for its type, so a placeholder means "not
 * loaded yet" throughout. The fakes supply the rows and record the arguments, and a hook can
 * change arguments to imitate procedures that write back. Later tests open whole branches in trees
 * that lead back to themselves, and run the entry function that blocks until its window closes.
 */
#include "tests/dossier/dossierworld.h"

#include "components/barra_de_progreso.h"
#include "dossier/wexpcarp.h"
#include "dossier/wexpcarpevents.h"
#include "framework/hiddengrid.h"
#include "services/strx.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using Tree = FakeDossierPrograms::Tree;
using Row = FakeDossierPrograms::TreeRow;

// The key of the child that stands for rows not loaded yet.
const QString DUMMY = QStringLiteral("DUMMY");

class ExplorerLoad : public ::testing::Test
{
protected:
    DossierWorld w;
};

TEST_F(ExplorerLoad, StartShowsTheCompanyAndSetsTheWindowUp)
{
    w.session.company = QStringLiteral("Panificadora del Sur S.A.");
    // With both numbers zero no tree is loaded, which leaves only the set-up of the window to look
    // at.
    WExpCarpPanel *p = w.openDossier("XXXX", 0);
    ASSERT_EQ(w.session.count("pgetnemp"), 1);
    // The recorded argument is what the panel passed in, a field of forty blanks; the name shown
    // below comes back from the call.
    EXPECT_EQ(w.session.args("pgetnemp").value(0).toString(), QString(40, ' '));
    EXPECT_EQ(p->companyField()->text(), "Panificadora del Sur S.A.");
    EXPECT_EQ(p->companyField()->toolTip(), "Nombre de la Empresa");
    EXPECT_TRUE(p->companyField()->isReadOnly());
    EXPECT_EQ(p->tree()->width(), 750);
    // the menu bar may have just changed the body's height; its layout follows when the event loop runs
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(p->tree()->height(), p->body()->height()) << "as tall as the body, no taller";
    for (QPushButton *b : {p->closeButton(), p->renewButton(), p->helpButton()})
        EXPECT_TRUE(b->isHidden());
    // The grid is kept out of sight by its position, far to the left of the window.
    EXPECT_EQ(p->grid()->x(), -2000);
    EXPECT_TRUE(p->panelIdField()->isHidden());
    EXPECT_EQ(p->windowTitle(), "Explorar");
    // These flags are passed on to the tree procedures, so their starting value shows up as "S" in
    // the arguments expected further down.
    for (const QString *flag : {&p->IncDas, &p->IncLin, &p->IncEnt, &p->IncVen})
        EXPECT_EQ(*flag, "S");
    EXPECT_EQ(w.menuBars.count("bexpcarp"), 1);
}

// Checks by position what part of the text is visible. The character at the left edge must be the
// first, so the field is not scrolled, and the position at the right edge must be at or past the
// last letter.
TEST_F(ExplorerLoad, TheCompanyNameIsShownWholeFromItsStart)
{
    // as the session gives it: wide letters, padded with blanks to the field's 40 characters
    const QString name = QStringLiteral("COMPAÑÍA AUDITORÍA WWMM CONSULTORES S.A.");
    ASSERT_EQ(name.size(), 40);
    // The second name is the first 30 characters, ending in CONSUL, padded to 40 again. Its blanks
    // must not push the start out of view, and its end is measured at 30.
    for (const QString &company : {name, name.left(30).leftJustified(40)}) {
        w.session.company = company;
        WExpCarpPanel *p = w.openDossier("XXXX", 0);
        QLineEdit *field = p->companyField();
        field->repaint();
        const int y = field->height() / 2;
        // A few pixels inside the edge, so that the point falls on the text and not on the border.
        EXPECT_EQ(field->cursorPositionAt(QPoint(field->contentsRect().left() + 4, y)), 0)
            << "the start is cut: " << company.toStdString();
        EXPECT_GE(field->cursorPositionAt(QPoint(field->contentsRect().right() - 2, y)), company.trimmed().size())
            << "the end is cut: " << company.toStdString();
        // Each name gets a new window, so the old one is closed and deleted here; the world's
        // pointer to it becomes null.
        p->closePanel();
        delete p;
    }
}

// Opens a dossier and asks the panel for each event by its constant, so one that is declared but
// not registered is reported by name.
TEST_F(ExplorerLoad, EveryNamedEventIsTheScreens)
{
    namespace e = wexpcarpevents;
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    for (const char *name : {e::Start, e::Refresh, e::Visual, e::CargarPanelI, e::CargarNodosI, e::open,
                             e::PanelIdOnOff, e::ID_RENOVAR, e::ID_CABEZAL, e::ID_LINEAS, e::ID_VENCIMIENTOS,
                             e::ID_ENTREGAS, e::ID_DOCUMENTOS, e::ID_VER_DOCUMENTO, e::ID_MAS_INFO})
        EXPECT_TRUE(p->hasEvent(QString::fromLatin1(name))) << name;
}

// Which procedure a voucher's system code leads to, and what it receives.
struct ModeCase
{
    // Used as the end of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char *name;
    QString sis;
    QString tip;
    // Set in some cases together with a voucher number, to show that the dossier is then ignored.
    double carpNro;
    QString procedure; // empty: none
    QVariantList args;
};

class ExplorerVoucherMode : public ::testing::TestWithParam<ModeCase>
{
protected:
    DossierWorld w;
};

// Number 4501 and account 801 are the same for all cases, so differences in the arguments come
// from the system code and type alone. The caption changes even for a code that leads to no
// procedure, because it depends on the voucher number.
TEST_P(ExplorerVoucherMode, CallsTheProcedureOfTheSystemCode)
{
    const ModeCase &c = GetParam();
    WExpCarpPanel *p = w.open(c.sis, c.tip, 4501, 801, "IMPO", c.carpNro);
    EXPECT_EQ(p->windowTitle(), "Explorar comprobante");
    if (c.procedure.isEmpty()) {
        EXPECT_TRUE(w.programs.procedureCalls().isEmpty());
        EXPECT_EQ(p->tree()->count(), 0);
        return;
    }
    ASSERT_EQ(w.programs.procedureCalls(), QStringList{c.procedure});
    EXPECT_EQ(w.programs.args(c.procedure), c.args);
}

// Codes starting with ST lead to the same procedure whatever follows, trailing blanks do not
// matter, and case does. Stock and payment types are cut to four characters, so TRANSF1 arrives as
// TRAN. Only the purchase procedure receives the account 801. Codes without a procedure leave the
// tree empty, even when a dossier number is given.
const ModeCase ModeCases[] = {
    {"purchase", "COM", "ORDC   ", 0, "ptreeac", {"ORDC   ", 4501.0, 801.0, "S", "S", "S", "S", "S"}},
    {"sales", "VEN", "FACTA  ", 0, "ptreeav", {"FACTA  ", 4501.0, "S", "S", "S", "S", "S"}},
    // A voucher number wins over a dossier number.
    {"sales_over_dossier", "VEN", "FACTA  ", 1001, "ptreeav", {"FACTA  ", 4501.0, "S", "S", "S", "S", "S"}},
    {"stock_three_letters", "STK", "TRANSF1", 0, "ptreeat", {"TRAN", 4501.0, "N", "S", "S", "S"}},
    {"stock_two_letters", "ST", "AJUS", 0, "ptreeat", {"AJUS", 4501.0, "N", "S", "S", "S"}},
    {"stock_other_suffix", "STX", "EGRESOS", 1001, "ptreeat", {"EGRE", 4501.0, "N", "S", "S", "S"}},
    {"payment", "CYF", "RECIBOS", 0, "ptreeap", {"RECI", 4501.0, "S", "S"}},
    {"payment_trailing_blanks", "CYF  ", "OPAG", 0, "ptreeap", {"OPAG", 4501.0, "S", "S"}},
    {"unknown_system", "CON", "DIAR", 1001, {}, {}},
    {"lower_case_is_another_code", "ven", "FACTA", 0, {}, {}},
    {"empty_system", "", "FACTA", 0, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Systems, ExplorerVoucherMode, ::testing::ValuesIn(ModeCases),
                         [](const ::testing::TestParamInfo<ModeCase> &i) { return std::string(i.param.name); });

// The description is stored with two blanks on each side, which are trimmed. The caption then adds
// two blanks and the number in nine characters, so 1001 has seven blanks before it.
TEST_F(ExplorerLoad, DossierModeCaptionUsesTheTrimmedDescriptionAndStrx)
{
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    EXPECT_EQ(p->windowTitle(), "Explorar carpeta Importación  " + strx(1001, 9));
    EXPECT_EQ(p->windowTitle(), "Explorar carpeta Importación       1001");
    ASSERT_EQ(w.programs.procedureCalls(), QStringList{"ptreecar"});
    EXPECT_EQ(w.programs.args("ptreecar"), (QVariantList{"IMPO", 1001.0, "S"}));
    EXPECT_TRUE(w.dialogs.entries().isEmpty());
}

// PROV has no row in CARPTI. That costs only the description in the caption; the dossier is still
// loaded by its type and number.
TEST_F(ExplorerLoad, UnknownDossierTypeKeepsTheCaptionAndStillLoads)
{
    w.programs.setTree("ptreecar", "S", Tree{{{"Carpeta", "carpeta", 1, keyFO("PROV", 7), 0}}});
    WExpCarpPanel *p = w.openDossier("PROV", 7);
    EXPECT_EQ(p->windowTitle(), "Explorar");
    EXPECT_EQ(w.programs.procedureCalls(), QStringList{"ptreecar"});
    EXPECT_EQ(DossierWorld::childKeys(p->tree(), 0), QStringList{keyFO("PROV", 7)});
}

// A system code and a type are not enough: the numbers decide the mode, and both are zero here.
TEST_F(ExplorerLoad, NeitherModeLeavesTheTreeEmptyAndCallsNothing)
{
    WExpCarpPanel *p = w.open("VEN", "FACTA", 0, 0, "IMPO", 0);
    EXPECT_EQ(p->windowTitle(), "Explorar");
    EXPECT_TRUE(w.programs.procedureCalls().isEmpty());
    EXPECT_EQ(p->tree()->count(), 0);
    EXPECT_EQ(p->rowCount, 0);
}

// The window is built by hand because the cancel flag has to be set before it is shown; open()
// would already have loaded it.
TEST_F(ExplorerLoad, TheCancelCheckRunsAfterTheDossierTypeRowAndTheLoadGoesOn)
{
    w.programs.setTree("ptreecar", "S", Tree{{{"Carpeta", "carpeta", 1, keyFO("IMPO", 1001), 0}}});
    auto *p = new WExpCarpPanel(w.context, "", "", 0, 0, "IMPO", 1001);
    // Registered by hand as well, so that the world closes it at the end.
    w.panels.emplace_back(p);
    p->setUserCancel(true);
    // Even a yes does not stop the load: the message is set, and the procedure is called
    // afterwards all the same.
    w.dialogs.answer(true);
    p->show();
    p->activateWindow();
    ASSERT_TRUE(waitUntil([p] { return !p->firstActivation(); }));
    EXPECT_EQ(w.dialogs.questions(), QStringList{"¿Cancela el programa? (S/N)"});
    EXPECT_EQ(p->message(), "Programa cancelado por el usuario");
    EXPECT_EQ(w.programs.procedureCalls(), QStringList{"ptreecar"});
    EXPECT_EQ(p->tree()->count(), 1);
}

// A dossier with three vouchers below it, each voucher loaded when it is opened.
class ExplorerTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Rows are text, image, bold, key and parent row. Parents count from 1 within the same
        // table, and 0 means the node the load hangs from.
        w.programs.setTree("ptreecar", "S",
                           Tree{{{"Carpeta 1001", "carpeta", 1, keyFO("IMPO", 1001), 0},
                                 {"Factura", "factura", 0, keyCV("FACTA", 15830), 1},
                                 {"Orden", "factura", 0, keyCC("ORDC", 560, 801), 1},
                                 {"Transferencia", "remito", 0, keyCT("TRAN", 4501), 1}}});
        // Used when a voucher is opened. The lot names row 1 as its parent, so it goes under the
        // line, while the line and the cheque go directly under the voucher.
        w.programs.setTree("ptreeav", "N",
                           Tree{{{"Línea 1", "doc", 0, keyLV("FACTA", 15830, 1), 0},
                                 {"Lote", "lote", 0, keyLO(1002, "L2403-1002"), 1},
                                 {"Cheque", "pago", 0, keyDP("CHEQ", "ITAU-0045521", 45521), 0}}});
    }

    DossierWorld w;
};

// Only the dossier's procedure has been called. The vouchers show that they can be opened through
// their placeholders, without being read.
TEST_F(ExplorerTree, FullLoadExpandsTheRootAndGivesEachVoucherAPlaceholder)
{
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    treeview *t = p->tree();
    EXPECT_EQ(DossierWorld::shape(t),
              (QStringList{keyFO("IMPO", 1001), "  " + keyCV("FACTA", 15830), "    DUMMY",
                           "  " + keyCC("ORDC", 560, 801), "    DUMMY", "  " + keyCT("TRAN", 4501), "    DUMMY"}));
    EXPECT_TRUE(t->tree->isExpanded(t->node(1)));
    EXPECT_EQ(w.programs.procedureCalls(), QStringList{"ptreecar"});
    // Column 6 holds the node made for each row.
    for (int i = 1; i <= p->rowCount; ++i)
        EXPECT_EQ(t->extra(int(p->Arbol.get(i, 6).toInt())), p->Arbol.get(i, 4).toText()) << i;
    const int dummy = t->firstchild(DossierWorld::find(t, keyCV("FACTA", 15830)));
    // A blank text and no image, so the placeholder does not look like a real row.
    EXPECT_EQ(t->getnodetext(dummy), " ");
    EXPECT_EQ(t->getnodeimage(dummy), "none");
    EXPECT_FALSE(t->model()->isBold(dummy));
    EXPECT_TRUE(t->model()->isBold(1));
}

TEST_F(ExplorerTree, RowsTheProcedureCountsButNeverWroteAreToldOnceAndTheRestLoads)
{
    Tree tree{{{"Carpeta 1001", "carpeta", 1, keyFO("IMPO", 1001), 0},
               {"Factura", "factura", 0, keyCV("FACTA", 15830), 1}}};
    // Two rows are written but four are announced, so rows 3 and 4 are empty. One box covers both
    // of them.
    tree.count = 4;
    w.programs.setTree("ptreecar", "S", tree);
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    EXPECT_NE(DossierWorld::find(p->tree(), keyCV("FACTA", 15830)), 0);
    EXPECT_EQ(w.dialogs.errors().size(), 1) << w.dialogs.errors().join('\n').toStdString();
}

// Once loaded, the node has no placeholder left, and that is what keeps later openings from
// calling the procedure again.
TEST_F(ExplorerTree, OpeningAVoucherCallsItsProcedureOnceHoweverOftenItIsOpened)
{
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    treeview *t = p->tree();
    const int cv = DossierWorld::find(t, keyCV("FACTA", 15830));
    ASSERT_GT(cv, 0);
    t->expand(cv);
    ASSERT_EQ(w.programs.procedureCalls(), (QStringList{"ptreecar", "ptreeav"}));
    EXPECT_EQ(w.programs.args("ptreeav"), (QVariantList{"FACTA  ", 15830.0, "N", "S", "S", "S", "S"}));
    // The placeholder is gone; the document of the partial load has its own placeholder, the
    // line's lot hangs under the line.
    EXPECT_EQ(DossierWorld::shape(t).mid(1, 6),
              (QStringList{"  " + keyCV("FACTA", 15830), "    " + keyLV("FACTA", 15830, 1),
                           "      " + keyLO(1002, "L2403-1002"), "    " + keyDP("CHEQ", "ITAU-0045521", 45521),
                           "      DUMMY", "  " + keyCC("ORDC", 560, 801)}));
    t->collapse(cv);
    t->expand(cv);
    t->collapse(cv);
    t->expand(cv);
    EXPECT_EQ(w.programs.count("ptreeav"), 1);
}

TEST_F(ExplorerTree, AnOpenedVouchersRowsReachTheViewWithTheExpansion)
{
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    treeview *t = p->tree();
    const int cv = DossierWorld::find(t, keyCV("FACTA", 15830));
    ASSERT_GT(cv, 0);
    t->expand(cv);
    // No event loop in between: the view already knows the loaded rows, so it lays the node out
    // once, with them, instead of waiting for a queued announcement and laying it out again.
    const QModelIndex index = t->model()->indexOf(cv);
    // Two, not three, because the lot counts as a child of the line.
    ASSERT_EQ(t->model()->childCount(cv), 2);
    EXPECT_EQ(t->model()->rowCount(index), 2);
    EXPECT_TRUE(t->tree->isExpanded(index));
    // A valid rectangle for the second child means that the view has already given it a place.
    EXPECT_TRUE(t->tree->visualRect(t->model()->index(1, 0, index)).isValid());
}

// The prefix of a key picks the procedure, and the rest supplies its arguments. Where the window's
// own voucher is loaded with "S" for a full load, an opened node passes "N".
TEST_F(ExplorerTree, EachTypeOpensWithItsOwnProcedureAndArguments)
{
    struct Case
    {
        QString key;
        QString procedure;
        QVariantList args;
    };
    // The date is read from the last eight characters of a CA key, so 15032024 arrives as 15 March
    // 2024. An opened FO node passes its own type and number, EXPO 2001, and not those of the
    // window.
    const Case cases[] = {
        {keyCC("ORDC", 560, 801), "ptreeac", {"ORDC   ", 560.0, 801.0, "N", "S", "S", "S", "S"}},
        {keyCT("TRAN", 4501), "ptreeat", {"TRAN", 4501.0, "N", "N", "S", "S"}},
        {keyCJ("OPAG", 1702), "ptreeap", {"OPAG", 1702.0, "N", "S"}},
        {keyCA("DIAR", 2024311, "15032024"), "ptreeaa", {"DIAR", 2024311.0, QDate(2024, 3, 15), "N", "S"}},
        {keyDP("CHEQ", "SANT-0012870", 12870), "ptreeofmov", {"CHEQ", "SANT-0012870", 12870.0}},
        {keyFO("EXPO", 2001), "ptreecar", {"EXPO", 2001.0, "N"}},
    };
    QList<Row> rows{{"Carpeta", "carpeta", 1, keyFO("IMPO", 1001), 0}};
    for (const Case &c : cases)
        rows.append({c.key, "doc", 0, c.key, 1});
    w.programs.setTree("ptreecar", "S", Tree{rows});
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    treeview *t = p->tree();
    for (const Case &c : cases) {
        // Each case starts from an empty record, so the single call found below belongs to the
        // node just opened.
        w.programs.clearCalls();
        const int n = DossierWorld::find(t, c.key);
        ASSERT_GT(n, 0) << c.key.toStdString();
        t->expand(n);
        EXPECT_EQ(w.programs.procedureCalls(), QStringList{c.procedure}) << c.key.toStdString();
        EXPECT_EQ(w.programs.args(c.procedure), c.args) << c.key.toStdString();
        // Nothing came back: the node is left without children.
        EXPECT_EQ(t->children(n), 0) << c.key.toStdString();
    }
    // The dossier under the dossier was not reloaded with the fields of the window.
    EXPECT_EQ(p->CarpTip, "IMPO");
    // The dossier opened below used its own copies; the fields of the window, which a later
    // refresh reads, stay as they were.
    EXPECT_EQ(p->CarpNro, 1001);
}

// These types get no placeholder, so opening them shows the children they have and calls nothing.
TEST_F(ExplorerTree, RowsOfTypesWithoutPlaceholderNeverLoad)
{
    const QStringList keys{keyCG("VTO", 15830, 1), keyCR(30412), keyLV("FACTA", 15830, 1),
                           keyLC("FACTC", 88123, 801, 2), keyLO(3005, "L2402-3005")};
    QList<Row> rows{{"Carpeta", "carpeta", 1, keyFO("IMPO", 1001), 0}};
    for (const QString &k : keys)
        rows.append({k, "doc", 0, k, 1});
    // Each has a child of its own, so it can be opened.
    for (int i = 0; i < keys.size(); ++i)
        rows.append({"hijo", "lote", 0, keyLO(1001, QString("HIJO%1").arg(i)), i + 2});
    w.programs.setTree("ptreecar", "S", Tree{rows});
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    treeview *t = p->tree();
    for (int i = 0; i < keys.size(); ++i) {
        const int n = DossierWorld::find(t, keys[i]);
        ASSERT_GT(n, 0);
        EXPECT_EQ(DossierWorld::childKeys(t, n), QStringList{keyLO(1001, QString("HIJO%1").arg(i))});
        t->expand(n);
        EXPECT_EQ(DossierWorld::childKeys(t, n), QStringList{keyLO(1001, QString("HIJO%1").arg(i))});
    }
    EXPECT_EQ(w.programs.procedureCalls(), QStringList{"ptreecar"});
    EXPECT_TRUE(w.dialogs.entries().isEmpty());
}

// The second value of the tree is the count the procedure reports. The loop over rows follows it,
// so the row present in the table is not read, and there is no root to expand.
TEST_F(ExplorerTree, ACountOfZeroCreatesNothingWhateverTheTableHolds)
{
    w.programs.setTree("ptreecar", "S", Tree{{{"Carpeta", "carpeta", 1, keyFO("IMPO", 1001), 0}}, 0});
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    EXPECT_EQ(p->tree()->count(), 0);
    EXPECT_EQ(p->tree()->expanded(), 0);
}

// Parent 7 lies beyond the table's five rows and parent 5 is the row itself, so both rows go to
// the top level. The line under the voucher is accepted and stands after the placeholder, which
// was made together with the voucher.
TEST_F(ExplorerTree, RowsBelowAnExpandableRowStillGiveAConsistentTree)
{
    // The procedure breaks its promise: a line under a voucher in the same table.
    w.programs.setTree("ptreecar", "S",
                       Tree{{{"Carpeta", "carpeta", 1, keyFO("IMPO", 1001), 0},
                             {"Factura", "factura", 0, keyCV("FACTA", 15830), 1},
                             {"Línea 9", "doc", 0, keyLV("FACTA", 15830, 9), 2},
                             // Parent rows that are not earlier rows hang from the anchor.
                             {"Suelto", "doc", 0, keyCR(1), 7},
                             {"Propio", "doc", 0, keyCR(2), 5}}});
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    treeview *t = p->tree();
    const int cv = DossierWorld::find(t, keyCV("FACTA", 15830));
    EXPECT_EQ(DossierWorld::childKeys(t, cv), (QStringList{DUMMY, keyLV("FACTA", 15830, 9)}));
    EXPECT_EQ(DossierWorld::childKeys(t, 0), (QStringList{keyFO("IMPO", 1001), keyCR(1), keyCR(2)}));
    t->expand(cv);
    EXPECT_EQ(w.programs.count("ptreeav"), 1);
    EXPECT_EQ(DossierWorld::childKeys(t, cv),
              (QStringList{keyLV("FACTA", 15830, 9), keyLV("FACTA", 15830, 1), keyDP("CHEQ", "ITAU-0045521", 45521)}));
    // The only placeholder left is the new document's.
    const int dp = DossierWorld::find(t, keyDP("CHEQ", "ITAU-0045521", 45521));
    EXPECT_EQ(DossierWorld::childKeys(t, dp), QStringList{DUMMY});
    EXPECT_EQ(DossierWorld::shape(t).filter(DUMMY).size(), 1);
    t->collapse(cv);
    t->expand(cv);
    EXPECT_EQ(w.programs.count("ptreeav"), 1);
}

// Arguments are pointers to the panel's own values, so what a procedure writes stays there. Index
// 4 is IncLin, and the next call for the opened voucher passes the changed value at that place.
TEST_F(ExplorerTree, FlagsLeftByAProcedureReachTheNextCalls)
{
    w.programs.during = [](const QString &name, QList<QVariant *> &args) {
        if (name == "ptreeav")
            *args[4] = QStringLiteral("N"); // IncLin
    };
    w.programs.setTree("ptreeav", "S",
                       Tree{{{"Factura", "factura", 1, keyCV("FACTA", 15830), 0},
                             {"Remito", "remito", 0, keyCV("REMITO", 30412), 1}}});
    // The window's own voucher is the root here, and the second voucher below it has a placeholder
    // to open.
    WExpCarpPanel *p = w.open("VEN", "FACTA", 15830, 0, "", 0);
    EXPECT_EQ(p->IncLin, "N");
    p->tree()->expand(DossierWorld::find(p->tree(), keyCV("REMITO", 30412)));
    ASSERT_EQ(w.programs.count("ptreeav"), 2);
    EXPECT_EQ(w.programs.args("ptreeav", 1), (QVariantList{"REMITO ", 30412.0, "N", "S", "N", "S", "S"}));
}

// Opened nodes and the selection are dropped, since the nodes are all made anew. The voucher is
// back to its placeholder and would be loaded again when opened.
TEST_F(ExplorerTree, RenewRebuildsTheTreeWithOnlyTheRootOpenAndNoSelection)
{
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    treeview *t = p->tree();
    t->expand(DossierWorld::find(t, keyCV("FACTA", 15830)));
    t->setSelected(DossierWorld::find(t, keyCV("FACTA", 15830)));
    const int gridRowsBefore = p->grid()->rowCount();
    w.programs.clearCalls();
    p->runCommand(DossierCommand::Renew);
    EXPECT_EQ(w.programs.procedureCalls(), QStringList{"ptreecar"});
    EXPECT_EQ(t->selected(), 0);
    // Loading again must not leave more rows in the hidden grid than it had before.
    EXPECT_EQ(p->grid()->rowCount(), gridRowsBefore);
    const int cv = DossierWorld::find(t, keyCV("FACTA", 15830));
    EXPECT_EQ(DossierWorld::childKeys(t, cv), QStringList{DUMMY});
    EXPECT_FALSE(t->tree->isExpanded(t->node(cv)));
    EXPECT_TRUE(t->tree->isExpanded(t->node(1)));
    // With nothing selected the viewer commands do nothing and say nothing.
    for (DossierCommand c :
         {DossierCommand::Header, DossierCommand::Lines, DossierCommand::DueDates, DossierCommand::Deliveries,
          DossierCommand::Documents, DossierCommand::ViewDocument, DossierCommand::MoreInfo})
        p->runCommand(c);
    // The one call is the reload itself, so the seven commands added none.
    EXPECT_EQ(w.programs.calls().size(), 1);
    EXPECT_TRUE(w.dialogs.entries().isEmpty());
}

// The hook replaces type and number during the full load, as a procedure may. Renewing then asks
// for EXPO 2001 and builds the caption from that type's description.
TEST_F(ExplorerTree, DossierFieldsChangedByAFullLoadAreUsedByTheNextRefresh)
{
    w.programs.during = [](const QString &name, QList<QVariant *> &args) {
        if (name == "ptreecar" && args[2]->toString() == "S") {
            *args[0] = QStringLiteral("EXPO");
            *args[1] = 2001.0;
        }
    };
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    EXPECT_EQ(p->CarpTip, "EXPO");
    EXPECT_EQ(p->CarpNro, 2001);
    p->runCommand(DossierCommand::Renew);
    EXPECT_EQ(w.programs.args("ptreecar", 1), (QVariantList{"EXPO", 2001.0, "S"}));
    EXPECT_EQ(p->windowTitle(), "Explorar carpeta Exportación       2001");
}

// The first command shows the field and the second, in small letters, hides it, so both spellings
// reach the same switch.
TEST_F(ExplorerTree, PanelIdCommandTogglesWhateverTheCase)
{
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    EXPECT_TRUE(p->dispatchCommand("PANEL ID ON/OFF"));
    EXPECT_FALSE(p->panelIdField()->isHidden());
    EXPECT_EQ(p->panelIdField()->text(), "WExpCarp");
    EXPECT_TRUE(p->dispatchCommand("panel id on/off"));
    EXPECT_TRUE(p->panelIdField()->isHidden());
}

} // namespace

namespace {

// A dossier whose two vouchers lead back to it and, through one cheque, to each other.
class ExplorerExpandAll : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dossier leads to A and B, each voucher leads to the dossier and the cheque, and the
        // cheque leads to A and B. Without a check on repeats, opening everything would go round
        // without end.
        const QString dossier = keyFO("IMPO", 1001), a = keyCV("FACTA", 1), b = keyCV("FACTA", 2),
                      cheque = keyDP("CHEQ", "ITAU-1", 7);
        w.programs.setTree("ptreecar", "S",
                           Tree{{{"Carpeta", "carpeta", 1, dossier, 0}, {"A", "factura", 0, a, 1},
                                 {"B", "factura", 0, b, 1}}});
        w.programs.setTree("ptreecar", "N", Tree{{{"A", "factura", 0, a, 0}, {"B", "factura", 0, b, 0}}});
        // The last argument ties a tree to one voucher, as type in seven characters, a bar and the
        // number; other vouchers would get nothing.
        for (const char *voucher : {"FACTA  |1", "FACTA  |2"})
            w.programs.setTree("ptreeav", "N",
                               Tree{{{"Carpeta", "carpeta", 0, dossier, 0}, {"Cheque", "pago", 0, cheque, 0}}},
                               voucher);
        w.programs.setTree("ptreeofmov", "N", Tree{{{"A", "factura", 0, a, 0}, {"B", "factura", 0, b, 0}}});
    }

    // Makes the node current and presses the asterisk, which opens everything below the current
    // node.
    void star(treeview *t, int node)
    {
        t->tree->setFocus();
        t->tree->setCurrentIndex(t->node(node));
        QTest::keyClick(t->tree, Qt::Key_Asterisk);
    }

    DossierWorld w;
};

TEST_F(ExplorerExpandAll, EndsOpeningEachDocumentOnceAndNeverOneAlreadyAboveIt)
{
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    treeview *t = p->tree();
    star(t, 1);
    // After the window's own load the walk opens A, then the cheque under it, then B under the
    // cheque. A under the cheque stands above itself and is skipped; so are the dossier and the
    // cheque under B, and then B at the outer level, which was already opened once.
    EXPECT_EQ(w.programs.procedureCalls(), (QStringList{"ptreecar", "ptreeav", "ptreeofmov", "ptreeav"}));
    EXPECT_EQ(DossierWorld::shape(t),
              (QStringList{keyFO("IMPO", 1001), "  " + keyCV("FACTA", 1), "    " + keyFO("IMPO", 1001),
                           "    " + keyDP("CHEQ", "ITAU-1", 7), "      " + keyCV("FACTA", 1),
                           "      " + keyCV("FACTA", 2), "        " + keyFO("IMPO", 1001),
                           "        " + keyDP("CHEQ", "ITAU-1", 7), "  " + keyCV("FACTA", 2), "    DUMMY"}));
    // what stands above itself is marked and has nothing to open; B, opened once below the cheque, waits
    const int again = t->model()->childAt(DossierWorld::find(t, keyCV("FACTA", 1)), 0);
    EXPECT_TRUE(t->getnodetext(again).endsWith(" (ya mostrado)"));
    // Taken by position, since searching by key would find the B under the cheque first.
    const int second = t->model()->childAt(1, 1);
    EXPECT_FALSE(t->tree->isExpanded(t->node(second)));
    EXPECT_TRUE(w.dialogs.entries().isEmpty());
    // opened by hand it loads as any node does
    t->expand(second);
    // Two calls came from the walk and this is the third, so the limit of one opening per document
    // applies only to the walk.
    EXPECT_EQ(w.programs.count("ptreeav"), 3);
}

TEST_F(ExplorerExpandAll, EscOnTheProgressWindowStopsItAndLeavesTheTreeUsable)
{
    // a chain of vouchers that has no end the test would wait for
    const int chain = 5000;
    // Voucher k leads only to voucher k + 1. Each is new, so the check on repeats cannot end the
    // walk and only Esc can.
    for (int k = 1; k <= chain; ++k)
        w.programs.setTree("ptreeav", "N", Tree{{{"siguiente", "factura", 0, keyCV("FACTA", k + 1), 0}}},
                           QStringLiteral("FACTA  |%1").arg(k));
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    treeview *t = p->tree();
    QString title;
    // The key press below returns only when the walk has ended, so Esc has to come from a timer
    // that runs during it. It looks for the progress window every 20 milliseconds until it is
    // visible.
    std::function<void()> pressEsc = [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *progress = qobject_cast<barra_de_progreso *>(top); progress && progress->isVisible()) {
                title = progress->windowTitle();
                QTest::keyClick(progress, Qt::Key_Escape);
                return;
            }
        }
        QTimer::singleShot(20, pressEsc);
    };
    QTimer::singleShot(20, pressEsc);
    star(t, 1);

    // Each load opens one voucher of the chain, so a count between 1 and 5000 means the walk had
    // started and was cut short.
    const int loads = w.programs.count("ptreeav");
    EXPECT_GT(loads, 1);
    EXPECT_LT(loads, chain) << "Esc did not stop the walk";
    EXPECT_FALSE(title.isEmpty()) << "no progress window was shown";
    EXPECT_FALSE(p->released()) << "Esc on the progress window closed the explorer";
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<barra_de_progreso *>(top) && top->isVisible());
    // the deepest voucher reached waits with its placeholder and opens by hand
    const int last = DossierWorld::find(t, keyCV("FACTA", loads + 1));
    ASSERT_GT(last, 0);
    EXPECT_EQ(t->extra(t->firstchild(last)), "DUMMY");
    t->expand(last);
    EXPECT_EQ(w.programs.count("ptreeav"), loads + 1);
    EXPECT_EQ(t->extra(t->firstchild(last)), keyCV("FACTA", loads + 2));
}

// Calls the entry function as a program would and checks that its arguments are updated by
// reference when the window closes.
TEST(ExplorerEntry, TheCallerGetsTheWindowsFinalValuesWhenItCloses)
{
    DossierWorld w;
    w.programs.during = [](const QString &name, QList<QVariant *> &args) {
        // Stands for a procedure that changes the dossier number, which must then travel from the
        // window back to the caller.
        if (name == "ptreecar")
            *args[1] = 2001.0;
    };
    QString sis = "VEN", tip = "FACTA", carpTip = "IMPO";
    double nr = 0, cu = 0, carpNro = 1001;
    int openedWindows = 0;
    // The entry function does not return while its window is open, so the closing is scheduled
    // beforehand. It tries again every 5 milliseconds until the window exists and its first load
    // is over; closing earlier would miss the changed number.
    std::function<void()> closeWhenShown = [&] {
        if (gWExpCarp && !gWExpCarp->firstActivation()) {
            ++openedWindows;
            gWExpCarp->closePanel();
        } else {
            QTimer::singleShot(5, closeWhenShown);
        }
    };
    QTimer::singleShot(5, closeWhenShown);
    WExpCarp(w.context, sis, tip, nr, cu, carpTip, carpNro);
    EXPECT_EQ(openedWindows, 1);
    EXPECT_EQ(gWExpCarp, nullptr);
    // The number was written during the load; the type and the system code, which nothing changed,
    // come back as they went in.
    EXPECT_EQ(carpNro, 2001);
    EXPECT_EQ(carpTip, "IMPO");
    EXPECT_EQ(sis, "VEN");
    EXPECT_EQ(w.programs.procedureCalls(), QStringList{"ptreecar"});
}

} // namespace
