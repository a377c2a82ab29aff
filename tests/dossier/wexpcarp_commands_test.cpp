/*
 * Runs the explorer's commands on nodes of many kinds and checks which program is called, with
 * which arguments, or which message appears instead. The fixture puts one node per key under a
 * single dossier and opens the window. A test then selects a node, runs a command and compares the
 * calls recorded by the fakes and the errors recorded by the dialogs. The node's key is the only
 * source of most arguments, so keys with overflowing, cut or unreadable numbers are tried as well.
 * Calls made while loading or expanding must be cleared before the calls of a command are counted.
 */
#include "tests/dossier/dossierworld.h"

#include "components/treecontrol.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Tree = FakeDossierPrograms::Tree;
using C = DossierCommand;

const QString NoVoucher = "Debe seleccionar un comprobante.";
const QString NoPayment = "Debe seleccionar un PAGO, SEÑA, CCDO o DEVO.";
// Shown for a key whose number field holds asterisks with no number carried behind it.
const QString NoFit = "Un número de este nodo no cabe en su clave: no se puede abrir ni consultar.";

// Numbers wider than their fields, carried after the fixed fields or (a key from elsewhere) not.
const QString WideVoucher = "CVFACTA  *******|12345678";
// The voucher number still fits and is read from its field, 15830. Only the line field is filled
// with asterisks, and its value 1000 follows the bar.
const QString WideLine = "LVFACTA    15830***|1000";
const QString WideAccount = "CCFACTC        5******|1234567";
const QString WideStock = "CTAJUS******|1234567";
const QString WidePayment = "CJRECI******|1234567";
const QString WideDocument = "DPPAGAREF-1       ******|1234567";
// The wide voucher key without its carried part. Nodes are looked up by the whole key, so both can
// stand in the same tree.
const QString CutVoucher = "CVFACTA  *******";
const QString CutLine = "LVFACTA    15830***";

// One node of every kind the commands tell apart, all below the dossier.
const QStringList NodeKeys{
    keyCV("FACTA", 15830),
    keyCV("RECIBO", 7721),
    keyCV("PEDIDO", 1201),
    keyCV("PAGO", 9120),
    keyCV("SEÑA", 9088),
    keyCV("DEVO", 212),
    keyCV("CCDO", 4410),
    keyCC("FACTC", 88123, 801),
    keyCC("ORDC", 560, 801),
    keyCC("RECIBO", 12, 815),
    keyCC("OPAGO", 912, 830),
    keyCC("SEÑA", 3301, 801),
    keyCT("TRAN", 4501),
    keyCJ("RECI", 42),
    keyDP("CHEQ", "ITAU-0045521", 45521),
    keyLV("FACTA", 15830, 3),
    keyLC("FACTC", 88123, 801, 2),
    keyCA("DIAR", 2024311, "15032024"),
    keyLO(1002, "L2403-1002"),
    WideVoucher,
    WideLine,
    WideAccount,
    WideStock,
    WidePayment,
    WideDocument,
    CutVoucher,
    CutLine,
};

// One row of the table: a command run on the node with this key, and either the expected call or
// the expected message. Just one of the two outcomes is checked, chosen by whether the program is
// empty.
struct CommandCase
{
    C command;
    QString key;
    QString program; // empty: the message
    // Compared in order and by value. Text keeps the full width of its key field and numbers are
    // doubles.
    QVariantList args;
    QString message;
};

// Lets a failed case name its command and key; it has to stay in the namespace of CommandCase to
// be found by gtest.
void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << int(c.command) << " " << c.key.toStdString();
}

class ExplorerCommand : public ::testing::TestWithParam<CommandCase>
{
protected:
    void SetUp() override
    {
        // The dossier is row 1. Every further row names 1 as its parent row, so all the nodes
        // become its direct children.
        QList<FakeDossierPrograms::TreeRow> rows{{"Carpeta", "carpeta", 1, keyFO("IMPO", 1001), 0}};
        for (const QString &k : NodeKeys)
            rows.append({k, "doc", 0, k, 1});
        // Must come before the window is opened, which is when the full load asks for this table.
        w.programs.setTree("ptreecar", "S", Tree{rows});
        p = w.openDossier("IMPO", 1001);
    }

    DossierWorld w;
    WExpCarpPanel *p = nullptr;
};

// Each case is checked from two sides: the expected call or message is there, and nothing of the
// other kind is. The tree, the selection and the expansion are compared as well, because a command
// must only read them.
TEST_P(ExplorerCommand, RunsTheViewerOfTheNodeOrSaysWhyNot)
{
    const CommandCase &c = GetParam();
    treeview *t = p->tree();
    // An opened node must stay open and the selection must stay where it was.
    const int cv = DossierWorld::find(t, keyCV("FACTA", 15830));
    t->expand(cv);
    // Taken after the expansion, which itself changes the tree by removing the placeholder.
    const QStringList before = DossierWorld::shape(t);
    const int n = DossierWorld::find(t, c.key);
    ASSERT_GT(n, 0);
    t->setSelected(n);
    // Opening the window and expanding the voucher have called procedures already; without this
    // they would count as calls of the command.
    w.programs.clearCalls();

    p->runCommand(c.command);

    if (c.program.isEmpty()) {
        EXPECT_TRUE(w.programs.calls().isEmpty()) << w.programs.callNames().join(",").toStdString();
        // The whole list is compared, so a second box would fail the case too.
        EXPECT_EQ(w.dialogs.errors(), QStringList{c.message});
    } else {
        EXPECT_EQ(w.programs.callNames(), QStringList{c.program});
        EXPECT_EQ(w.programs.args(c.program), c.args);
        EXPECT_TRUE(w.dialogs.entries().isEmpty());
    }
    EXPECT_EQ(DossierWorld::shape(t), before);
    EXPECT_EQ(t->selected(), n);
    EXPECT_TRUE(t->tree->isExpanded(t->node(cv)));
}

// Arguments are cut from the key by position: "CVFACTA    15830" gives seven characters of type,
// "FACTA  ", and the number 15830. pverdoc2015 gets its number as text of 14 characters, and as
// last argument the debtor found in DOCUME for a sales voucher (5040 for PAGO 9120), the account
// from a CC key, or 0 for a CJ key. The last rows fix the order of the checks: a node of the wrong
// kind is told so before an unreadable number is, so CutVoucher gives NoFit for the header but
// NoPayment for the documents.
const CommandCase CommandCases[] = {
    {C::Header, keyCV("FACTA", 15830), "wvvercab", {"FACTA  ", 15830.0}, {}},
    {C::Header, keyCC("FACTC", 88123, 801), "wcvercab", {"FACTC  ", 88123.0, 801.0}, {}},
    {C::Header, keyCT("TRAN", 4501), "wrvercab", {"TRAN", 4501.0}, {}},
    {C::Header, keyCJ("RECI", 42), "wverjpag", {"RECI", 42.0}, {}},
    {C::Header, keyLV("FACTA", 15830, 3), {}, {}, NoVoucher},
    {C::Header, keyDP("CHEQ", "ITAU-0045521", 45521), {}, {}, NoVoucher},

    {C::Lines, keyCV("FACTA", 15830), "wvverlin", {"FACTA  ", 15830.0}, {}},
    {C::Lines, keyCC("FACTC", 88123, 801), "wcverlin", {"FACTC  ", 88123.0, 801.0}, {}},
    {C::Lines, keyCT("TRAN", 4501), "wverlitr", {"TRAN", 4501.0}, {}},
    {C::Lines, keyCJ("RECI", 42), {}, {}, NoVoucher},

    {C::DueDates, keyCV("RECIBO", 7721), "wvervafc", {"RECIBO ", 7721.0}, {}},
    {C::DueDates, keyCV("FACTA", 15830), "wvervenc", {"FACTA  ", 15830.0}, {}},
    {C::DueDates, keyCC("OPAGO", 912, 830), "wcvervaf", {"OPAGO  ", 912.0, 830.0}, {}},
    {C::DueDates, keyCC("RECIBO", 12, 815), "wcvervenc", {"RECIBO ", 12.0, 815.0}, {}},
    {C::DueDates, keyCT("TRAN", 4501), {}, {}, NoVoucher},

    {C::Deliveries, keyCV("PEDIDO", 1201), "wpdentr", {"PEDIDO ", 1201.0, 1.0}, {}},
    {C::Deliveries, keyCV("FACTA", 15830), {}, {}, "Debe seleccionar un pedido."},
    {C::Deliveries, keyCC("ORDC", 560, 801), "wocentr", {"ORDC   ", 560.0, 801.0, 1.0}, {}},
    {C::Deliveries, keyCC("FACTC", 88123, 801), {}, {}, "Debe seleccionar una orden."},
    {C::Deliveries, keyCT("TRAN", 4501), {}, {}, NoVoucher},

    {C::Documents, keyCV("PAGO", 9120), "pverdoc2015", {"PAGO   ", "          9120", 5040.0}, {}},
    {C::Documents, keyCV("SEÑA", 9088), "pverdoc2015", {"SEÑA   ", "          9088", 5041.0}, {}},
    {C::Documents, keyCV("FACTA", 15830), {}, {}, NoPayment},
    {C::Documents, keyCC("SEÑA", 3301, 801), "pverdoc2015", {"SEÑA   ", "          3301", 801.0}, {}},
    {C::Documents, keyCC("FACTC", 88123, 801), {}, {}, NoPayment},
    {C::Documents, keyCJ("RECI", 42), "pverdoc2015", {"RECI   ", "            42", 0.0}, {}},
    {C::Documents, keyCT("TRAN", 4501), {}, {}, NoPayment},

    {C::ViewDocument, keyDP("CHEQ", "ITAU-0045521", 45521), "wverdocu", {"CHEQ", "ITAU-0045521", 45521.0}, {}},
    {C::ViewDocument, keyCV("FACTA", 15830), {}, {}, "Debe seleccionar un documento."},

    {C::MoreInfo, keyLV("FACTA", 15830, 3), "pvmasinf", {"FACTA  ", 15830.0, 3.0}, {}},
    {C::MoreInfo, keyLC("FACTC", 88123, 801, 2), "pcmasinf", {"FACTC  ", 88123.0, 801.0, 2.0}, {}},
    {C::MoreInfo, keyCV("FACTA", 15830), {}, {}, "Debe seleccionar una línea de un comprobante."},
    {C::MoreInfo, keyLO(1002, "L2403-1002"), {}, {}, "Debe seleccionar una línea de un comprobante."},
    {C::MoreInfo, keyCA("DIAR", 2024311, "15032024"), {}, {}, "Debe seleccionar una línea de un comprobante."},

    {C::Header, WideVoucher, "wvvercab", {"FACTA  ", 12345678.0}, {}},
    {C::MoreInfo, WideLine, "pvmasinf", {"FACTA  ", 15830.0, 1000.0}, {}},
    {C::Header, WideAccount, "wcvercab", {"FACTC  ", 5.0, 1234567.0}, {}},
    {C::Header, WideStock, "wrvercab", {"AJUS", 1234567.0}, {}},
    {C::Documents, WidePayment, "pverdoc2015", {"RECI   ", "       1234567", 0.0}, {}},
    {C::ViewDocument, WideDocument, "wverdocu", {"PAGA", "REF-1       ", 1234567.0}, {}},
    {C::Header, CutVoucher, {}, {}, NoFit},
    {C::Documents, CutVoucher, {}, {}, NoPayment},
    {C::MoreInfo, CutLine, {}, {}, NoFit},
    {C::Header, CutLine, {}, {}, NoVoucher},
};

// No name generator is given, so the cases are numbered; the printed command and key tell which
// one failed.
INSTANTIATE_TEST_SUITE_P(Commands, ExplorerCommand, ::testing::ValuesIn(CommandCases));

// Reuses the tree and window of the command fixture for tests without a parameter. GetParam() must
// not be called from these, as there is none.
class ExplorerDocuments : public ExplorerCommand
{
};

// Both types are accepted as payments, so no message appears. DEVO 212 has a row whose debtor is
// 0, and CCDO 4410 has no row at all; either way the debtor ends as 0 and no program is called.
TEST_F(ExplorerDocuments, SalesVoucherThatDocumeDoesNotHoldOrOwesNothingDoesNothing)
{
    for (const QString &key : {keyCV("DEVO", 212), keyCV("CCDO", 4410)}) {
        w.programs.clearCalls();
        p->tree()->setSelected(DossierWorld::find(p->tree(), key));
        p->runCommand(C::Documents);
        EXPECT_TRUE(w.programs.calls().isEmpty()) << key.toStdString();
        EXPECT_TRUE(w.dialogs.entries().isEmpty()) << key.toStdString();
        EXPECT_EQ(p->docDebtor, 0) << key.toStdString();
    }
    // Not found: the arguments are emptied, not left from an earlier voucher.
    p->tree()->setSelected(DossierWorld::find(p->tree(), keyCV("PAGO", 9120)));
    // Fills the document fields with the values of PAGO 9120, so the next command has something to
    // clear.
    p->runCommand(C::Documents);
    p->tree()->setSelected(DossierWorld::find(p->tree(), keyCV("CCDO", 4410)));
    p->runCommand(C::Documents);
    EXPECT_EQ(p->docType, "");
    EXPECT_EQ(p->docNumber, "");
}

// The flag is set before the command, and the question comes up once, when the statement reads its
// row from DOCUME.
TEST_F(ExplorerDocuments, TheDocumentStatementAsksTheCancelQuestionAfterItsRow)
{
    p->tree()->setSelected(DossierWorld::find(p->tree(), keyCV("PAGO", 9120)));
    p->setUserCancel(true);
    w.dialogs.answer(false);
    p->runCommand(C::Documents);
    EXPECT_EQ(w.dialogs.questions(), QStringList{"¿Cancela el programa? (S/N)"});
    // Whatever the answer, the row was read and the documents are shown.
    EXPECT_EQ(w.programs.count("pverdoc2015"), 1);
}

// Three spellings of one menu name must all be accepted, giving three calls for the same selected
// node.
TEST_F(ExplorerDocuments, CommandsReachTheScreenByTheirMenuNamesIgnoringCase)
{
    p->tree()->setSelected(DossierWorld::find(p->tree(), keyCJ("RECI", 42)));
    for (const char *name : {"Id_cabezal", "ID_CABEZAL", "id_cabezal"}) {
        EXPECT_TRUE(p->dispatchCommand(name));
    }
    EXPECT_EQ(w.programs.count("wverjpag"), 3);
}

// The node starts with its placeholder as only child. Opening it removes the placeholder and shows
// the message, but no procedure is called, since there is no number to pass.
TEST_F(ExplorerDocuments, ANodeWhoseNumberDoesNotFitSaysSoWhenOpenedAndLoadsNothing)
{
    treeview *t = p->tree();
    const int cut = DossierWorld::find(t, CutVoucher);
    ASSERT_EQ(t->children(cut), 1);
    w.programs.clearCalls();
    t->expand(cut);
    EXPECT_TRUE(w.programs.calls().isEmpty()) << w.programs.callNames().join(",").toStdString();
    EXPECT_EQ(w.dialogs.errors(), QStringList{NoFit});
    EXPECT_EQ(t->children(cut), 0);
    // the same voucher with its number carried opens as any other
    t->expand(DossierWorld::find(t, WideVoucher));
    EXPECT_EQ(w.programs.args("ptreeav"), (QVariantList{"FACTA  ", 12345678.0, "N", "S", "S", "S", "S"}));
}

// Pressing the asterisk on a node opens everything below it. Started on the dossier, the walk
// leaves the cut voucher with its placeholder and stays silent, so one bad key does not interrupt
// it; started on that voucher itself, it reports the problem.
TEST_F(ExplorerDocuments, ExpandAllPassesOverANodeWhoseNumberDoesNotFitAndSaysSoOnlyWhenAskedOnIt)
{
    treeview *t = p->tree();
    auto star = [t](int node) {
        t->tree->setFocus();
        t->tree->setCurrentIndex(t->node(node));
        QTest::keyClick(t->tree, Qt::Key_Asterisk);
    };
    const int cut = DossierWorld::find(t, CutVoucher);
    star(1);
    EXPECT_TRUE(w.dialogs.entries().isEmpty()) << w.dialogs.errors().join('\n').toStdString();
    // The placeholder is still there, so the node was passed over and not opened and emptied.
    EXPECT_EQ(t->extra(t->firstchild(cut)), "DUMMY");
    EXPECT_GT(w.programs.count("ptreeav"), 0) << "the others were opened";
    star(cut);
    EXPECT_EQ(w.dialogs.errors(), QStringList{NoFit});
}

// Fields that are missing from a key read as blanks and zeros. In the long key the text after the
// type splits by width into "XX123YY", "YY801" and nothing, none of which is a number, so all
// three arguments are 0.
TEST_F(ExplorerDocuments, BadKeysGiveEmptyFieldsWithoutACrash)
{
    QList<FakeDossierPrograms::TreeRow> rows{{"Carpeta", "carpeta", 1, keyFO("IMPO", 1001), 0},
                                             {"corta", "doc", 0, "CV", 1},
                                             {"basura", "doc", 0, "LCFACTC  XX123YYYY801", 1},
                                             {"vacia", "doc", 0, "", 1}};
    w.programs.setTree("ptreecar", "S", Tree{rows});
    // The window loaded the fixture's table when it opened; renewing makes it read the new one.
    p->runCommand(C::Renew);
    treeview *t = p->tree();
    t->setSelected(DossierWorld::find(t, "CV"));
    p->runCommand(C::Header);
    EXPECT_EQ(w.programs.args("wvvercab"), (QVariantList{"       ", 0.0}));
    t->setSelected(DossierWorld::find(t, "LCFACTC  XX123YYYY801"));
    p->runCommand(C::MoreInfo);
    EXPECT_EQ(w.programs.args("pcmasinf"), (QVariantList{"FACTC  ", 0.0, 0.0, 0.0}));
    // The short "CV" key is expandable and opens like any voucher.
    t->expand(DossierWorld::find(t, "CV"));
    EXPECT_EQ(w.programs.args("ptreeav"), (QVariantList{"       ", 0.0, "N", "S", "S", "S", "S"}));
    t->setSelected(DossierWorld::find(t, ""));
    p->runCommand(C::Lines);
    // One error in total also shows that the commands on the two damaged keys above raised none.
    EXPECT_EQ(w.dialogs.errors(), QStringList{NoVoucher});
}

} // namespace
