/*
 * Runs the dossier service on demo data and checks what its viewers, trees and menu bar give back.
 * The tests are mostly tables of cases whose lambdas call one service procedure; DossierDemo keeps
 * the titles, header values, rows, note and dialogs that result, and the test bodies compare them
 * with the case. Two suites join trees to viewers: one decodes a tree node's key and opens the
 * viewer with its fields, the other runs a tree, a viewer and the tree again on one connection.
 * The last tests cover the menu bar's commands and the installation of the programs.
 */
#include "tests/support/dossier/dossier_fixture.h"

#include "programs/dossier/dossierarea.h"
#include "programs/dossier/dossiermenubar.h"
#include "services/dossiernodefields.h"
#include "services/menubarcatalog.h"
#include "services/services.h"
#include "tests/support/screen/recordingmenubar.h"


#include <gtest/gtest.h>

namespace {

// Every viewer with demo arguments: its title, a header value and what its table holds.
struct ViewerCase
{
    // Ends up in the generated test's name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char *name;
    std::function<void(DossierService &)> call;
    // Compared as a prefix, because a window's title can go on with the voucher's type and number,
    // as in "Comprobante de venta FACTA 12345678".
    QString title;
    QString label;
    QString value;
    // Zero is a real expectation, not a skip: documents_of_payment_voucher asks for a table
    // without rows.
    int rows;          // -1: the viewer has no table
    // Left empty, the row's content is not compared and only the count is, as in purchase_lines
    // with its 2 rows.
    QStringList first; // first row of the table, when given
};

// The framework builds a new fixture object for each case, so the windows and dialogs counted in a
// test come from that case's call alone.
class DossierViewers : public ::testing::TestWithParam<ViewerCase>
{
protected:
    DossierDemo d;
};

// Makes one call and then compares from the outside in: one window, its title, one header value,
// the number of rows and the first row. The optional parts are skipped by the case's own markers,
// -1 rows or an empty first row.
TEST_P(DossierViewers, ShowWhatTheDatabaseHolds)
{
    const ViewerCase &c = GetParam();
    c.call(d.service);
    // Has to stop the test, since the next line reads shown[0]. If the viewer opened nothing, the
    // errors it reported are printed as the likely reason.
    ASSERT_EQ(d.shown.size(), 1) << d.dialogs.errors().join(",").toStdString();
    EXPECT_TRUE(d.shown[0].startsWith(c.title)) << d.shown[0].toStdString();
    EXPECT_EQ(d.lastHeader.value(c.label), c.value);
    if (c.rows >= 0) {
        EXPECT_EQ(d.lastRows.size(), c.rows);
    }
    if (!c.first.isEmpty()) {
        // Guards the index below; a case may give a first row that the viewer then fails to load.
        ASSERT_FALSE(d.lastRows.isEmpty());
        EXPECT_EQ(d.lastRows[0], c.first);
    }
    // Showing the right window is not enough: the call must not have left a dialog behind either.
    EXPECT_TRUE(d.dialogs.entries().isEmpty());
}

// Decodes the literal as UTF-8, so that accented letters such as those in "SEÑA" compare
// correctly. Blanks are kept: "FACTA  " stays seven characters long, which lets some cases pass
// padded values and others bare ones to the same service.
QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// One case a line or two: easier to read than one field a line.
// clang-format off
const ViewerCase Viewers[] = {
    {"sales_header", [](DossierService &p) { QString t = s("FACTA  "); double n = 15830; p.wvvercab(t, n); },
     "Comprobante de venta", "Nombre", "Distribuidora Brasilera Ltda.", -1, {}},
    {"purchase_header",
     [](DossierService &p) { QString t = s("FACTC"); double n = 88123, c = 801; p.wcvercab(t, n, c); },
     "Comprobante de compra", "Total", "1,655,000.00", -1, {}},
    {"stock_header", [](DossierService &p) { QString t = s("TRAN"); double n = 4501; p.wrvercab(t, n); },
     "Comprobante de stock", "Destino", "Planta Central", -1, {}},
    {"payment_header", [](DossierService &p) { QString t = s("RECI"); double n = 1880; p.wverjpag(t, n); },
     "Comprobante de pago", "Concepto", "Depósito seña pedido 1201", 1,
     {"1", "CHEQ", "SANT-0012870", "12870", "100,000.00"}},
    {"sales_lines", [](DossierService &p) { QString t = s("FACTA"); double n = 15830; p.wvverlin(t, n); },
     "Líneas del comprobante de venta", "Fecha", "20/03/24", 3,
     {"1", "1002", "Alfajor de maicena x 12", "1,200", "320.00", "384,000.00", "L2403-1002"}},
    {"purchase_lines",
     [](DossierService &p) { QString t = s("FACTC"); double n = 7713, c = 815; p.wcverlin(t, n, c); },
     "Líneas del comprobante de compra", "Proveedor", "Molino San José", 2, {}},
    {"stock_lines", [](DossierService &p) { QString t = s("AJUS"); double n = 4533; p.wverlitr(t, n); },
     "Líneas del comprobante de stock", "Observaciones", "Ajuste por rotura", 1,
     {"1", "1004", "Budín de limón", "-6", "L2403-1004"}},
    {"sales_due_applied", [](DossierService &p) { QString t = s("NCRED"); double n = 610; p.wvervafc(t, n); },
     "Vencimientos y aplicaciones de venta", "Cliente", "5077", 1, {}},
    {"sales_due", [](DossierService &p) { QString t = s("FACTA"); double n = 15830; p.wvervenc(t, n); },
     "Vencimientos del comprobante de venta", "Moneda", "USD", 2,
     {"1", "20/04/24", "253,000.00", "253,000.00"}},
    {"purchase_due_applied",
     [](DossierService &p) { QString t = s("FACTC"); double n = 45120, c = 830; p.wcvervaf(t, n, c); },
     "Vencimientos y aplicaciones de compra", "Cuenta", "830", 1, {}},
    {"purchase_due",
     [](DossierService &p) { QString t = s("FACTC"); double n = 2024117, c = 822; p.wcvervenc(t, n, c); },
     "Vencimientos del comprobante de compra", "Proveedor", "Stampi Milano S.r.l.", 2, {}},
    {"order_deliveries", [](DossierService &p) { QString t = s("PEDIDO"); double n = 1201, m = 1; p.wpdentr(t, n, m); },
     "Entregas del pedido", "Observaciones", "Pedido para contenedor 1", 4,
     {"1", "18/03/24", "1", "800", "30412"}},
    {"purchase_order_deliveries",
     [](DossierService &p) { QString t = s("ORDC"); double n = 560, c = 801, m = 1; p.wocentr(t, n, c, m); },
     "Entregas de la orden de compra", "Número", "560", 2, {}},
    {"documents_of_voucher",
     [](DossierService &p) { QString t = s("SEÑA   "), n = s("          9088"); double dd = 5040; p.pverdoc2015(t, n, dd); },
     "Documentos del comprobante", "Número", "9088", 1,
     {"CHEQ", "SANT-0012870", "12870", "05/03/24", "20/03/24", "Santander", "100,000.00", "Depositado"}},
    {"documents_of_payment_voucher",
     [](DossierService &p) { QString t = s("OPAG   "), n = s("          1702"); double dd = 0; p.pverdoc2015(t, n, dd); },
     "Documentos del comprobante", "Cuenta o deudor", "0", 0, {}},
    {"document", [](DossierService &p) { QString c = s("CHEQ"), r = s("ITAU-0045521"); double n = 45521; p.wverdocu(c, r, n); },
     "Documento", "Estado", "En cartera", 2, {"1", "10/04/24", "Recibido en pago", "VEN", "PAGO", "9120"}},
    {"sales_line_info",
     [](DossierService &p) { QString t = s("FACTA"); double n = 15830, l = 2; p.pvmasinf(t, n, l); },
     "Información de la línea de venta", "Información", "Temperatura de conservación 4 °C", 1, {}},
    {"purchase_line_info",
     [](DossierService &p) { QString t = s("FACTC"); double n = 88123, c = 801, l = 1; p.pcmasinf(t, n, c, l); },
     "Información de la línea de compra", "Información", "Certificado de origen adjunto", 1,
     {"L2403-3005", "02/03/24", "02/03/26", "Lote de proveedor"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Programs, DossierViewers, ::testing::ValuesIn(Viewers),
                         [](const ::testing::TestParamInfo<ViewerCase> &i) { return std::string(i.param.name); });

// Covers a missing voucher, a missing document and a missing line of an existing voucher, each
// with its own message.
TEST(DossierViewerMissing, AnObjectThatDoesNotExistIsReportedAndNoWindowOpens)
{
    // One demo serves all the cases. The dialogs are therefore cleared before each call, while the
    // list of shown windows keeps growing and is checked once at the end.
    DossierDemo d;
    // clang-format off
    struct Case { std::function<void()> call; QString message; };
    const Case cases[] = {
        {[&] { QString t = "FACTA"; double n = 1; d.service.wvvercab(t, n); }, "No se encontró el comprobante de venta."},
        {[&] { QString t = "FACTC"; double n = 88123, c = 999; d.service.wcverlin(t, n, c); },
         "No se encontró el comprobante de compra."},
        {[&] { QString c = "CHEQ", r = "NADA"; double n = 1; d.service.wverdocu(c, r, n); }, "No se encontró el documento."},
        {[&] { QString t = "FACTA"; double n = 15830, l = 99; d.service.pvmasinf(t, n, l); },
         "No se encontró la línea del comprobante."},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Without this the second case would find the first one's message still in the list.
        d.dialogs.clear();
        c.call();
        // Comparing the whole list demands exactly one error, so a second message for the same
        // failure would also fail.
        EXPECT_EQ(d.dialogs.errors(), QStringList{c.message});
    }
    // Checked after the loop because a window opened by any of the four calls would still be
    // listed here.
    EXPECT_TRUE(d.shown.isEmpty());
}

// SEÑA 9088 with debtor 5040 has one document in the viewers' table above. Here the digits are
// followed by other text, and the number must be refused as a whole instead of being read as 9088.
TEST(DossierViewerMissing, ABadNumberTextFindsNoDocuments)
{
    DossierDemo d;
    QString t = "SEÑA   ", n = "  9088; DROP ";
    double deudor = 5040;
    d.service.pverdoc2015(t, n, deudor);
    // Unlike the missing objects above, this opens the window: having no documents is shown as an
    // empty table with a note, not as an error.
    ASSERT_EQ(d.shown.size(), 1);
    EXPECT_TRUE(d.lastRows.isEmpty());
    EXPECT_EQ(d.lastNote, "El comprobante no tiene documentos.");
}

// Numbers wider than their key's field: the node a procedure writes for them leads its viewer to
// the object itself, as the explorer reads the key.
const char *WideNumbersData = R"(
INSERT INTO [CARPET] VALUES ('IMPO', 9001, 'Números largos', '2024-01-01 00:00:00.000', '', 'A');
INSERT INTO [CARCOM] VALUES ('IMPO', 9001, 1, 'VEN', 'FACTA', 12345678, 0, NULL);
INSERT INTO [CARCOM] VALUES ('IMPO', 9001, 2, 'COM', 'FACTC', 5, 1234567, NULL);
INSERT INTO [CARCOM] VALUES ('IMPO', 9001, 3, 'STK', 'AJUS', 1234567, 0, NULL);
INSERT INTO [CARCOM] VALUES ('IMPO', 9001, 4, 'CYF', 'RECI', 1234567, 0, NULL);
INSERT INTO [VENCAB] VALUES ('FACTA', 12345678, '2024-03-20 00:00:00.000', 5040, 'Cliente largo', 'UYU', 10.00, '');
INSERT INTO [VENLIN] VALUES ('FACTA', 12345678, 1000, 1002, 'Alfajor', 1.000, 10.00, 'L1', 'Línea mil');
INSERT INTO [COMCAB] VALUES ('FACTC', 5, 1234567, '2024-03-02 00:00:00.000', 'Proveedor largo', 'UYU', 20.00, '');
INSERT INTO [STKCAB] VALUES ('AJUS', 1234567, 'STK', '2024-03-21 00:00:00.000', 'Planta', '', 'Ajuste largo');
INSERT INTO [CYFCAB] VALUES ('RECI', 1234567, '2024-03-20 00:00:00.000', 'Recibo largo', 30.00, 'Caja');
INSERT INTO [CYFLIN] VALUES ('RECI', 1234567, 1, 'PAGA', 'REF-LARGA', 1234567, 30.00);
INSERT INTO [DOCVAL] VALUES ('PAGA', 'REF-LARGA', 1234567, '2024-03-20 00:00:00.000', NULL, '', 30.00, 0, 'En cartera', 'CYF', 'RECI', 1234567, 0);
)";

// A round trip in two halves: load fills a tree that contains the object, and view opens the
// viewer with nothing but the fields decoded from the node's key. A digit lost in the key would
// therefore lead to another object or to none.
struct WideNumberCase
{
    const char *name;
    QString key; // the start of the node's key, in the table of the load below
    // The array and the count are outputs: the procedure fills the rows and says how many there
    // are.
    std::function<void(DossierService &, array &, int &)> load;
    std::function<void(DossierService &, NodeFields &)> view;
    // The full title, compared exactly, so a shortened number such as 1234567 for 12345678 fails.
    // The purchase title does not show the account; a wrong one has to come out as a reported
    // error.
    QString title;
};

// clang-format off
const WideNumberCase WideNumberCases[] = {
    {"sales_voucher_of_eight_digits", "CVFACTA",
     [](DossierService &p, array &a, int &n) { QString t = "IMPO", r = "S"; double nr = 9001; p.ptreecar(t, nr, r, a, n); },
     [](DossierService &p, NodeFields &f) { p.wvvercab(f.voucherType, f.voucherNumber); },
     "Comprobante de venta FACTA 12345678"},
    {"purchase_account_of_seven_digits", "CCFACTC",
     [](DossierService &p, array &a, int &n) { QString t = "IMPO", r = "S"; double nr = 9001; p.ptreecar(t, nr, r, a, n); },
     [](DossierService &p, NodeFields &f) { p.wcvercab(f.voucherType, f.voucherNumber, f.account); },
     "Comprobante de compra FACTC 5"},
    {"stock_voucher_of_seven_digits", "CTAJUS",
     [](DossierService &p, array &a, int &n) { QString t = "IMPO", r = "S"; double nr = 9001; p.ptreecar(t, nr, r, a, n); },
     [](DossierService &p, NodeFields &f) { p.wrvercab(f.voucherType, f.voucherNumber); },
     "Comprobante de stock AJUS 1234567"},
    {"payment_voucher_of_seven_digits", "CJRECI",
     [](DossierService &p, array &a, int &n) { QString t = "IMPO", r = "S"; double nr = 9001; p.ptreecar(t, nr, r, a, n); },
     [](DossierService &p, NodeFields &f) { p.wverjpag(f.voucherType, f.voucherNumber); },
     "Comprobante de pago RECI 1234567"},
    {"document_of_seven_digits", "DPPAGA",
     [](DossierService &p, array &a, int &n) { QString t = "RECI", r = "N", l = "S"; double nr = 1234567; p.ptreeap(t, nr, r, l, a, n); },
     [](DossierService &p, NodeFields &f) { p.wverdocu(f.documentCode, f.documentReference, f.documentNumber); },
     "Documento PAGA REF-LARGA"},
    {"line_one_thousand", "LVFACTA",
     [](DossierService &p, array &a, int &n) {
         // Everything but r is switched on. The inserted data gives this voucher a single line,
         // number 1000, so the LVFACTA key that is found belongs to it.
         QString t = "FACTA", r = "N", s = "S", l = "S", e = "S", v = "S"; double nr = 12345678;
         p.ptreeav(t, nr, r, s, l, e, v, a, n); },
     [](DossierService &p, NodeFields &f) { p.pvmasinf(f.voucherType, f.voucherNumber, f.line); },
     "Información de la línea de venta FACTA 12345678"},
};
// clang-format on

class WideNumbers : public ::testing::TestWithParam<WideNumberCase>
{
};

// Takes the key from the loaded rows instead of writing it out in the case, so the writing and the
// reading of keys are tested against each other.
TEST_P(WideNumbers, TheNodesKeyLeadsItsViewerToTheObject)
{
    const WideNumberCase &c = GetParam();
    DossierDemo d;
    // The wide rows are added to the demo data, and must be there before the tree is loaded.
    d.fx.exec(QString::fromUtf8(WideNumbersData));
    array table;
    int count = 0;
    c.load(d.service, table, count);
    QString key;
    // The search does not stop at a match, so the last row with the prefix wins; the prefix should
    // fit one object only. A key still empty afterwards means that no row matched.
    for (const ReadRow &row : readRows(table, count))
        if (row.key.startsWith(c.key))
            key = row.key;
    // Lists all the loaded keys on failure, which tells a changed prefix from a tree that loaded
    // nothing.
    ASSERT_FALSE(key.isEmpty()) << keysOf(readRows(table, count)).join(" / ").toStdString();
    NodeFields f;
    // Splits the key into the typed fields that view hands to the service; the viewer gets no
    // value straight from the case.
    Clave(key, f);
    EXPECT_FALSE(f.numberDoesNotFit);
    c.view(d.service, f);
    EXPECT_EQ(d.dialogs.errors(), QStringList());
    EXPECT_EQ(d.shown, QStringList{c.title});
}

INSTANTIATE_TEST_SUITE_P(Keys, WideNumbers, ::testing::ValuesIn(WideNumberCases),
                         [](const ::testing::TestParamInfo<WideNumberCase> &i) { return std::string(i.param.name); });

// Some reads are run by a tree and by a viewer alike. On one connection, whichever runs second
// goes on with what the first declared: the tree loads the same rows again and the viewer shows one
// row per row of the tree, with nothing reported.
struct SharedReadCase
{
    const char *name;
    // Has the flags of the other parts set to "N". An extra kind of row would break the comparison
    // with the viewer's row count.
    std::function<void(DossierService &, array &, int &)> tree; // only the part the viewer shows
    std::function<void(DossierService &)> viewer;
    QString firstText; // the tree's first row
};

class SharedReads : public ::testing::TestWithParam<SharedReadCase>
{
protected:
    // Collects what the connection itself reports, besides what reaches the dialogs. The sink
    // captures this and writes to errors, so that list must exist for as long as the connection
    // may report.
    SharedReads()
    {
        d.fx.connection().setErrorSink([this](const QString &m) { errors << m; });
    }

    // Members are destroyed in reverse order, so this must stay declared before d.
    QStringList errors; // outlives the connection that reports into it
    DossierDemo d;
};

// The order tree, viewer, tree puts each of the two behind the other once on the same connection,
// so state left by either would show up in the next read.
TEST_P(SharedReads, TreeAndViewerReadTheSameRowsOnOneConnection)
{
    const SharedReadCase &c = GetParam();
    // Starts from a new array and a zero count each time, so the second load cannot pass on rows
    // left over from the first.
    auto load = [&] {
        array a;
        int rows = 0;
        c.tree(d.service, a, rows);
        return readRows(a, rows);
    };
    const QList<ReadRow> before = load();
    // Two empty results would agree with each other and prove nothing; it also guards before[0].
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(before[0].text, c.firstText);
    c.viewer(d.service);
    ASSERT_EQ(d.shown.size(), 1);
    // Only the counts can be compared here, because the tree holds keys and texts while the viewer
    // holds columns.
    EXPECT_EQ(d.lastRows.size(), before.size());
    const QList<ReadRow> after = load();
    // Stops on a different size, since the loop below indexes both lists with the same position.
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].key, before[i].key) << i;
    EXPECT_EQ(errors, QStringList{});
}

// Each entry names the same voucher twice, once for the tree and once for the viewer; the two must
// stay equal when a case is changed.
const SharedReadCase SharedReadCases[] = {
    {"sales_due_dates",
     [](DossierService &p, array &a, int &rows) {
         QString t = "FACTA", r = "N", das = "N", lin = "N", ent = "N", ven = "S";
         double n = 15830;
         p.ptreeav(t, n, r, das, lin, ent, ven, a, rows);
     },
     [](DossierService &p) {
         QString t = "FACTA";
         double n = 15830;
         p.wvervenc(t, n);
     },
     s("Vencimiento 1: 20/04/24 - 253,000.00 (saldo 253,000.00)")},
    {"purchase_due_dates",
     [](DossierService &p, array &a, int &rows) {
         QString t = "FACTC", r = "N", das = "N", lin = "N", ent = "N", ven = "S";
         double n = 2024117, c = 822;
         p.ptreeac(t, n, c, r, das, lin, ent, ven, a, rows);
     },
     [](DossierService &p) {
         QString t = "FACTC";
         double n = 2024117, c = 822;
         // This one pairs the tree with the viewer of due dates and applications, while the sales
         // case above uses the viewer of due dates alone.
         p.wcvervaf(t, n, c);
     },
     s("Vencimiento 1: 05/06/24 - 87,000.00 (saldo 87,000.00)")},
    {"stock_lines",
     [](DossierService &p, array &a, int &rows) {
         // This tree takes one more flag, o, ahead of r; it is off like the rest, leaving only the
         // lines.
         QString t = "AJUS", o = "N", r = "N", das = "N", lin = "S";
         double n = 4533;
         p.ptreeat(t, n, o, r, das, lin, a, rows);
     },
     [](DossierService &p) {
         QString t = "AJUS";
         double n = 4533;
         p.wverlitr(t, n);
     },
     s("Línea 1: Budín de limón x -6 - lote L2403-1004")},
    {"payment_lines",
     [](DossierService &p, array &a, int &rows) {
         QString t = "RECI", r = "N", lin = "S";
         double n = 1880;
         p.ptreeap(t, n, r, lin, a, rows);
     },
     [](DossierService &p) {
         QString t = "RECI";
         double n = 1880;
         p.wverjpag(t, n);
     },
     s("Cheque SANT-0012870 - 100,000.00")},
};

INSTANTIATE_TEST_SUITE_P(Reads, SharedReads, ::testing::ValuesIn(SharedReadCases),
                         [](const ::testing::TestParamInfo<SharedReadCase> &i) { return std::string(i.param.name); });

// The explorer's menu bar names exactly the screen's commands.
TEST(DossierMenuBar, OffersEveryCommandOfTheExplorer)
{
    RecordingMenuBar bar(QStringLiteral("WExpCarp"));
    dossierMenuBar(1, bar);
    for (const char *c : {"Id_renovar", "Id_cabezal", "Id_lineas", "Id_vencimientos", "Id_entregas", "Id_documentos",
                          "Id_ver_documento", "Id_mas_info", "Panel Id On/Off", "Close", "Help", "Id_primera_aparicion",
                          "Id_exportar_csv", "Id_exportar_pdf"})
        EXPECT_TRUE(bar.commands.contains(c)) << c;
    // With the 14 different names all found above, a count of 14 leaves no room for an extra
    // command.
    EXPECT_EQ(bar.commands.size(), 14);
}

TEST(DossierMenuBar, MnemonicsAndShortcutsAreUnique)
{
    RecordingMenuBar bar(QStringLiteral("WExpCarp"));
    dossierMenuBar(1, bar);
    expectOwnMnemonicsAndShortcuts(bar);
}

// The installation lasts as long as the returned object, so the inner block is its lifetime:
// inside it the service and the bar are available, after it both must be withdrawn.
TEST(DossierArea, ServesTheExplorerAndItsBarWhileInstalled)
{
    DossierDemo d;
    // The services and the catalog are declared outside the block because they have to outlive the
    // installation that registers with them.
    Services services;
    MenuBarCatalog catalog;
    RecordingMenuBar bar(QStringLiteral("WExpCarp"));
    {
        const auto installed = installDossierPrograms(
            {.connection = d.fx.connection(), .dialogs = d.dialogs, .services = services, .menuBars = catalog});
        // Compares addresses: the published service must be the very one the installed object
        // owns.
        EXPECT_EQ(services.dossier, &installed->service());
        catalog.bexpcarp(1, bar);
        EXPECT_EQ(bar.commands.size(), 14);
    }
    EXPECT_EQ(services.dossier, nullptr);
    // Calling the catalog after the programs are gone must be harmless and leave the bar as it
    // was.
    catalog.bexpcarp(1, bar);
    EXPECT_EQ(bar.commands.size(), 14); // nothing cleared it, nothing added
}

} // namespace
