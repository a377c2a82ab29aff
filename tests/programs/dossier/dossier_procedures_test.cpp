/*
 * Calls the ptree procedures on the demo data and compares the tables they return with expected
 * rows, mostly by keys built with the dossierkeys helpers. A procedure fills an array and a row
 * count, which readRows() turns into rows. The first tests pin exact contents for chosen dossiers,
 * vouchers and flags. The last one instead walks from dossiers to the vouchers they hold, using
 * Clave() to turn a row's key into the arguments of the next call, and checks rules that hold
 * whatever the contents.
 */
#include "tests/support/dossier/dossier_fixture.h"

#include "programs/dossier/dossierkeys.h"
#include "services/dossiernodefields.h"

#include <gtest/gtest.h>

namespace {

namespace k = dossierkeys;

// Each test gets its own demo data and table, so nothing a test loads carries over to the next.
class DossierProcedures : public ::testing::Test
{
protected:
    DossierDemo d;
    array arbol;
    int filas = -1;
};

// One dossier row and eight vouchers make the 9 rows. The numbers run 560, 3301, 1650, 88123 and
// so on, with the two OPAG apart, so sorting by number or type would break the expected order.
TEST_F(DossierProcedures, FullDossierLoadIsTheDossierWithItsVouchersInLinkOrder)
{
    QString tip = "IMPO", raiz = "S";
    double nro = 1001;
    d.service.ptreecar(tip, nro, raiz, arbol, filas);
    const QList<ReadRow> rows = readRows(arbol, filas);
    ASSERT_EQ(filas, 9);
    // Purchase keys carry the account (801 here) besides type and number, payment and stock keys
    // do not, and the journal entry's key carries its date.
    EXPECT_EQ(keysOf(rows), (QStringList{k::dossier("IMPO", 1001), k::purchaseVoucher("ORDC", 560, 801),
                                         k::purchaseVoucher("SEÑA", 3301, 801), k::paymentVoucher("OPAG", 1650),
                                         k::purchaseVoucher("FACTC", 88123, 801), k::stockVoucher("TRAN", 4501),
                                         k::purchaseVoucher("PAGO", 3310, 801), k::paymentVoucher("OPAG", 1702),
                                         k::dated("DIAR", 2024311, QDate(2024, 3, 15))}));
    EXPECT_TRUE(rows[0].bold);
    EXPECT_EQ(rows[0].parent, 0);
    EXPECT_EQ(rows[0].text, "Carpeta Importación 1001 - Importación cacao Ecuador (05/02/24)");
    // Parents are row numbers counted from 1, while the list counts from 0: parent 1 is rows[0],
    // the dossier, and parent 0 means top level.
    for (int i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].parent, 1) << i;
        EXPECT_FALSE(rows[i].bold) << i;
    }
    EXPECT_EQ(rows[4].text, "FACTC 88123 del 02/03/24 - Cacaos del Pacífico S.A. - USD 1,655,000.00");
    EXPECT_EQ(rows[4].icon, "factura");
    EXPECT_EQ(rows[8].text, "Asiento DIAR 2024311 del 15/03/24 - Costo de importación cacao");
}

TEST_F(DossierProcedures, PartialDossierLoadLeavesTheDossierOut)
{
    QString tip = "OBRA", raiz = "N";
    double nro = 3001;
    d.service.ptreecar(tip, nro, raiz, arbol, filas);
    const QList<ReadRow> rows = readRows(arbol, filas);
    EXPECT_EQ(keysOf(rows), (QStringList{k::purchaseVoucher("FACTC", 45120, 830), k::purchaseVoucher("OPAGO", 912, 830),
                                         k::dated("DIAR", 2023912, QDate(2023, 12, 14))}));
    // With no dossier row to hang from, the vouchers move up to the top level.
    for (const ReadRow &r : rows)
        EXPECT_EQ(r.parent, 0);
}

TEST_F(DossierProcedures, AnUnknownDossierStillGivesItsRowAndNothingBelow)
{
    QString tip = "IMPO", raiz = "S";
    double nro = 999999;
    d.service.ptreecar(tip, nro, raiz, arbol, filas);
    // Must stop here if the table is empty, since the next line reads its first row.
    ASSERT_EQ(filas, 1);
    EXPECT_EQ(readRows(arbol, filas)[0].text, "Carpeta IMPO 999999 (no registrada)");
}

// The inclusion flags of a sales voucher: which kinds of rows come back.
struct FlagCase
{
    // As the cases below show, das brings the FO rows, lin the LV and LO rows, ent the CV rows and
    // ven the CG rows.
    const char *das, *lin, *ent, *ven;
    // The first two letters of each key, in row order, so both the kinds and their sequence are
    // compared.
    QStringList types;
};

class SalesVoucherFlags : public ::testing::TestWithParam<FlagCase>
{
protected:
    DossierDemo d;
};

TEST_P(SalesVoucherFlags, IncludeOnlyWhatTheFlagsAsk)
{
    const FlagCase &c = GetParam();
    // The type has a trailing blank on purpose: the voucher must be found with a padded type as
    // well. The flags are copied into strings of their own, so the parameter keeps the values to
    // compare with afterwards.
    QString tip = "PEDIDO ", raiz = "N", das = c.das, lin = c.lin, ent = c.ent, ven = c.ven;
    double nro = 1201;
    array arbol;
    int filas = 0;
    d.service.ptreeav(tip, nro, raiz, das, lin, ent, ven, arbol, filas);
    QStringList types;
    for (const ReadRow &r : readRows(arbol, filas))
        types << r.key.left(2);
    EXPECT_EQ(types, c.types);
    // The flags come back as they went in.
    EXPECT_EQ(lin, QString(c.lin));
}

// With all flags on, the 10 rows come as lines and lots, then ven, ent and das rows, which is not
// the order of the arguments. The single-flag cases show that each group comes back alone, without
// needing another flag. The last case gives each flag a different value other than "S": lower
// case, another letter, a blank and an empty string.
const FlagCase FlagCases[] = {
    // Three lines with their lots, one due date, two deliveries, the dossier it belongs to.
    {"S", "S", "S", "S", {"LV", "LO", "LV", "LO", "LV", "LO", "CG", "CV", "CV", "FO"}},
    {"N", "S", "N", "N", {"LV", "LO", "LV", "LO", "LV", "LO"}},
    {"N", "N", "S", "N", {"CV", "CV"}},
    {"N", "N", "N", "S", {"CG"}},
    {"S", "N", "N", "N", {"FO"}},
    {"N", "N", "N", "N", {}},
    // Only "S" includes.
    {"s", "X", " ", "", {}},
};

// Makes one test per entry, seven in all, so a failing combination is reported by its index.
INSTANTIATE_TEST_SUITE_P(Flags, SalesVoucherFlags, ::testing::ValuesIn(FlagCases));

TEST_F(DossierProcedures, EachProcedureFindsWhatTheDemoHolds)
{
    struct Case
    {
        const char *name;
        // Hides the different argument lists behind one signature, so a single loop can run them
        // all. The lambdas capture by reference and use the fixture's service, so they must run
        // while the test is still active.
        std::function<void(array &, int &)> call;
        QStringList keys;
    };
    const Case cases[] = {
        {"deliveries_of_an_order",
         [&](array &a, int &n) {
             QString t = "PEDIDO", r = "N", das = "N", lin = "N", ent = "S", ven = "N";
             double nr = 1201;
             d.service.ptreeav(t, nr, r, das, lin, ent, ven, a, n);
         },
         {k::salesVoucher("REMITO", 30412), k::salesVoucher("REMITO", 30415)}},
        {"documents_of_a_sales_payment",
         [&](array &a, int &n) {
             // All four flags are on, yet two rows are expected: a flag allows a kind of row but
             // does not create one where the voucher has none.
             QString t = "PAGO", r = "N", das = "S", lin = "S", ent = "S", ven = "S";
             double nr = 9120;
             d.service.ptreeav(t, nr, r, das, lin, ent, ven, a, n);
         },
         {k::document("CHEQ", "ITAU-0045521", 45521), k::dossier("EXPO", 2001)}},
        {"purchase_order_with_receptions",
         [&](array &a, int &n) {
             // Each lot follows directly after its own line, and the reception comes after all the
             // lines, with a key that holds just its number.
             QString t = "ORDC", r = "N", das = "N", lin = "S", ent = "S", ven = "N";
             double nr = 560, cta = 801;
             d.service.ptreeac(t, nr, cta, r, das, lin, ent, ven, a, n);
         },
         {k::purchaseLine("ORDC", 560, 801, 1), k::lot(3005, "L2402-3005"), k::purchaseLine("ORDC", 560, 801, 2),
          k::lot(3001, "L2402-3001"), k::number(88123)}},
        {"purchase_voucher_full",
         [&](array &a, int &n) {
             // Root "S" puts the voucher itself first, ahead of its document and its dossier.
             QString t = "SEÑA", r = "S", das = "S", lin = "S", ent = "S", ven = "S";
             double nr = 3301, cta = 801;
             d.service.ptreeac(t, nr, cta, r, das, lin, ent, ven, a, n);
         },
         {k::purchaseVoucher("SEÑA", 3301, 801), k::document("TRAN", "BROU-770911", 2), k::dossier("IMPO", 1001)}},
        {"stock_lines_are_lots",
         [&](array &a, int &n) {
             // The line flag gives lot rows directly here, with no line row above them as in sales
             // and purchase vouchers.
             QString t = "TRAN", o = "N", r = "N", das = "N", lin = "S";
             double nr = 4501;
             d.service.ptreeat(t, nr, o, r, das, lin, a, n);
         },
         {k::lot(3005, "L2402-3005"), k::lot(3001, "L2402-3001")}},
        {"payment_documents",
         [&](array &a, int &n) {
             QString t = "OPAG", r = "N", lin = "S";
             double nr = 1702;
             d.service.ptreeap(t, nr, r, lin, a, n);
         },
         {k::document("TRAN", "BROU-771204", 1)}},
        {"entry_lines",
         [&](array &a, int &n) {
             QString t = "DIAR", o = "N", lin = "S";
             double nr = 2024311;
             QDate f(2024, 3, 15);
             d.service.ptreeaa(t, nr, f, o, lin, a, n);
         },
         {k::twoNumbers("DIAR", 2024311, 1), k::twoNumbers("DIAR", 2024311, 2)}},
        {"entry_of_another_date_has_no_lines",
         [&](array &a, int &n) {
             // Same type and number as the case before, one day later. The date is part of what
             // identifies an entry, so the result must be empty and not the lines of the 15th.
             QString t = "DIAR", o = "N", lin = "S";
             double nr = 2024311;
             QDate f(2024, 3, 16);
             d.service.ptreeaa(t, nr, f, o, lin, a, n);
         },
         {}},
        {"document_movements",
         [&](array &a, int &n) {
             // Goes the other way round, from a document to the vouchers that moved it. A sales
             // and a payment voucher both appear in one list.
             QString c = "CHEQ", ref = "SANT-0012870";
             double nr = 12870;
             d.service.ptreeofmov(c, ref, nr, a, n);
         },
         {k::salesVoucher("SEÑA", 9088), k::paymentVoucher("RECI", 1880)}},
    };
    for (const Case &c : cases) {
        array a;
        // The count starts at -1, so it cannot pass for a valid result before the call has set it.
        int n = -1;
        c.call(a, n);
        EXPECT_EQ(keysOf(readRows(a, n)), c.keys) << c.name;
    }
}

// Every table a procedure hands back keeps the promises the explorer relies on: parents before
// children, nothing below an expandable row but below row 1 of a full load, and keys that parse
// back to the object they name.
TEST_F(DossierProcedures, EveryTableOfTheDemoKeepsTheExplorersInvariants)
{
    int tables = 0;
    // Checks one table, where full tells whether row 1 is a dossier loaded together with its
    // contents. The name in what goes into the messages, since the same checks run on many tables.
    auto check = [&](const QString &what, const array &a, int n, bool full) {
        ++tables;
        const QList<ReadRow> rows = readRows(a, n);
        for (int i = 0; i < rows.size(); ++i) {
            // Parents count from 1, so the index is shifted before comparing: a row with parent 3
            // can be row 4 at the earliest.
            const int row = i + 1;
            const int p = rows[i].parent;
            EXPECT_TRUE(p == 0 || p < row) << what.toStdString() << " row " << row;
            // An expandable row gets its children when it is opened, so a table that already holds
            // some below it breaks the rule. Row 1 of a full load is exempt because its vouchers
            // come with it.
            if (p > 0 && !(full && p == 1)) {
                EXPECT_FALSE(hasPlaceholder(rows[p - 1].key.left(2))) << what.toStdString() << " row " << row;
            }
            NodeFields f;
            Clave(rows[i].key, f);
            EXPECT_EQ(f.type, rows[i].key.left(2));
            EXPECT_FALSE(rows[i].text.trimmed().isEmpty()) << what.toStdString() << " row " << row;
        }
    };
    // Type and number joined by a bar, which section() splits again below.
    const QStringList dossiers{"IMPO|1001", "IMPO|1002", "EXPO|2001", "LICI|4001", "OBRA|3001"};
    for (const QString &dn : dossiers) {
        for (const char *raiz : {"S", "N"}) {
            QString tip = dn.section('|', 0, 0), r = raiz;
            double nro = dn.section('|', 1).toDouble();
            array a;
            int n = 0;
            d.service.ptreecar(tip, nro, r, a, n);
            check("ptreecar " + dn + raiz, a, n, r == "S");
            // Open everything the dossier holds, as the explorer would.
            for (const ReadRow &row : readRows(a, n)) {
                NodeFields f;
                Clave(row.key, f);
                array b;
                int m = 0;
                // Declared inside the loop, so every call starts with fresh values even if an
                // earlier one wrote to its arguments. Root is "N" because the opened row is
                // already in the dossier's table; the inclusion flags are all "S" to bring as many
                // kinds of rows as possible.
                QString no = "N", s = "S", das = "S", lin = "S", ent = "S", ven = "S";
                // The key's two-letter type picks the procedure and the parsed fields supply its
                // arguments. The dossier's own row in an "S" load matches no branch and is
                // skipped.
                if (f.type == "CV")
                    d.service.ptreeav(f.voucherType, f.voucherNumber, no, das, lin, ent, ven, b, m);
                else if (f.type == "CC")
                    d.service.ptreeac(f.voucherType, f.voucherNumber, f.account, no, das, lin, ent, ven, b, m);
                else if (f.type == "CT")
                    d.service.ptreeat(f.voucherType, f.voucherNumber, no, no, das, lin, b, m);
                else if (f.type == "CJ")
                    d.service.ptreeap(f.voucherType, f.voucherNumber, no, lin, b, m);
                else if (f.type == "CA")
                    d.service.ptreeaa(f.voucherType, f.voucherNumber, f.date, no, lin, b, m);
                else
                    continue;
                // These tables were loaded without their root, so their row 1 gets no exemption.
                check(row.key, b, m, false);
            }
        }
    }
    // Five dossiers with two roots give 10 tables, so more than 20 must come from opened vouchers.
    // This keeps the test from passing when the loads return next to nothing.
    EXPECT_GT(tables, 30);
    EXPECT_TRUE(d.dialogs.entries().isEmpty()) << d.dialogs.errors().join("\n").toStdString();
}

} // namespace
