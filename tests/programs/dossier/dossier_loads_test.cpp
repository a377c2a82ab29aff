/*
 * Measures what a dossier load costs in database statements and fetches, how a cancelled load
 * ends, and how dates appear in row texts. BigDossier generates the large dossier and wraps
 * ptreecar in load(), which leaves the table in arbol and its row count in filas for readRows() to
 * turn into rows. CancelledLoad builds on it, and its Esc must be scheduled before the load
 * starts, because the load itself runs the event that cancels it. The date test stands apart, with
 * its own demo data extended by inserted SQL.
 */
#include "tests/support/dossier/dossier_fixture.h"

#include "demo/dossiergenerator.h"
#include "programs/dossier/dossierkeys.h"
#include "components/barra_de_progreso.h"
#include "framework/longwork.h"
#include "services/dossiernodefields.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
namespace k = dossierkeys;

// Sets both the generated size and the expected counts. The last row's text further down is
// written out for 6000, so it has to change along with this number.
constexpr int Vouchers = 6000;

// The demo's dossiers and one generated of thousands of sales vouchers.
class BigDossier : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shape has to be filled before generateDossier() reads it, and the rows go through
        // the same connection whose counters the first test compares.
        shape.vouchers = Vouchers;
        shape.lines = 0;
        generateDossier(d.fx.connection(), shape);
    }

    // Copies type and root into named strings and takes number by value, so the caller's arguments
    // stay as they were whatever the call does to its own. The table stays in arbol, so a later
    // load() replaces what readRows() would see.
    int load(const QString &type, double number, const char *root)
    {
        QString t = type, r = root;
        d.service.ptreecar(t, number, r, arbol, filas);
        return filas;
    }

    DossierDemo d;
    DossierShape shape;
    array arbol;
    // Starts at a count that no expectation here accepts, so a load that failed to set it would
    // show up.
    int filas = -1;
};

TEST_F(BigDossier, ALoadIsAHandfulOfStatementsWhateverItsSizeAndARenewPreparesNothing)
{
    struct Case
    {
        const char *type;
        int number;
        const char *root;
        int rows;
        // The three kinds are not needed in each load: root "N" drops the dossier's own row, and a
        // dossier without journal entries needs no statement for them.
        int statements; // the dossier's row, its vouchers with their headers, its journal entries
    };
    // Rows are the vouchers plus one for the dossier when root is "S": GENE gives 6000 + 1 = 6001
    // rows with "S" and 6000 with "N". The same difference takes its statements from 2 to 1,
    // whatever the number of vouchers.
    const Case cases[] = {
        {"GENE", 9001, "S", Vouchers + 1, 2},
        {"GENE", 9001, "N", Vouchers, 1},
        {"IMPO", 1001, "S", 9, 3},
        {"EXPO", 2001, "N", 10, 1},
    };
    db::Connection &conn = d.fx.connection();
    for (const Case &c : cases) {
        // Runs the same load twice in a row, so that the second pass can show that the statements
        // prepared by the first are used again.
        for (const char *pass : {"first", "renew"}) {
            // The connection's counters keep growing, through the fixture's setup as well, so the
            // load's own cost is the difference from these starting values.
            const int prepares = conn.prepareCount(), executes = conn.executeCount(), fetches = conn.fetchCount();
            EXPECT_EQ(load(c.type, c.number, c.root), c.rows) << c.type << c.root << pass;
            EXPECT_EQ(conn.executeCount() - executes, c.statements) << c.type << c.root << pass;
            // Wrapping one side in std::string compares the characters; two const char pointers
            // would be compared by address.
            if (pass == std::string("renew")) {
                EXPECT_EQ(conn.prepareCount() - prepares, 0) << c.type << c.root;
            }
            // Rows come in blocks: thousands of vouchers are a few hundred fetches at most.
            EXPECT_LE(conn.fetchCount() - fetches, c.rows / 50 + 2 * c.statements) << c.type << c.root << pass;
        }
    }
    // arbol still holds the last load of the loop, EXPO 2001 with root "N". Index 0 is therefore
    // already a voucher, not the dossier.
    const QList<ReadRow> rows = readRows(arbol, filas);
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0].text, "PEDIDO 1201 del 04/03/24 - Distribuidora Brasilera Ltda. - USD 506,000.00");
    EXPECT_EQ(rows[4].text, "EGRE 4530 del 18/03/24 - Salida exportación");
    EXPECT_EQ(rows[2].text, "RECI 1880 del 20/03/24 - Depósito seña pedido 1201 - 100,000.00");

    // With root "S" the dossier takes index 0, so voucher 1 is at index 1 and voucher 6000 is
    // last. Checking both ends shows that fetching in blocks neither drops nor reorders them.
    load("GENE", 9001, "S");
    const QList<ReadRow> big = readRows(arbol, filas);
    EXPECT_EQ(big.last().key, k::salesVoucher("FACGEN", Vouchers));
    EXPECT_EQ(big.last().text, "FACGEN 6000 del 03/06/24 - Cliente generado 83 - UYU 0.00");
    EXPECT_EQ(big[1].text, "FACGEN 1 del 03/06/24 - Cliente generado 1 - UYU 0.00");
    EXPECT_TRUE(d.dialogs.entries().isEmpty()) << d.dialogs.errors().join("\n").toStdString();
}

// Returns the first visible progress window among the application's top-level widgets, or nullptr
// when there is none. The pointer is borrowed: the caller must not delete it or keep it beyond the
// load that shows the window.
barra_de_progreso *shownProgress()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<barra_de_progreso *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

class CancelledLoad : public BigDossier
{
protected:
    void SetUp() override
    {
        // The data is generated before the delay changes, so the zero delay applies to the loads
        // under test and not to the setup.
        BigDossier::SetUp();
        // Without a delay the window is up as soon as the load lets events through, which is when
        // the timer looks for it.
        LongWork::setShowDelay(0ms);
    }
    // The delay is set outside the fixture object and would outlive it, so it is put back for the
    // tests that run afterwards.
    void TearDown() override { LongWork::setShowDelay(500ms); }

    // Esc on the progress window as soon as the load lets events through.
    void escOnProgress()
    {
        // A zero timer fires when events are next processed, which here happens inside the load.
        // It fires once, so a second load in the same test runs to its end.
        QTimer::singleShot(0, [this] {
            barra_de_progreso *p = shownProgress();
            progressShown = p != nullptr;
            if (p) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // sendEvent() delivers at once and does not take ownership, which is why the event
                // can live on the stack.
                QApplication::sendEvent(p, &esc);
            }
        });
    }

    // Tells a load cancelled through its window from one where no window was found and no key was
    // sent.
    bool progressShown = false;
};

TEST_F(CancelledLoad, AFullLoadLeavesAnEmptyTreeAndSaysSo)
{
    escOnProgress();
    // Zero rows means that even the dossier's own row is withheld, although root "S" asked for it.
    EXPECT_EQ(load("GENE", 9001, "S"), 0);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(shownProgress(), nullptr);
    EXPECT_EQ(d.dialogs.messages(),
              QStringList{"Carga cancelada: la carpeta GENE 9001 no se cargó. Renovar (F5) la carga de nuevo."});
    // Nothing is left half done: the next load is whole.
    EXPECT_EQ(load("GENE", 9001, "S"), Vouchers + 1);
}

TEST_F(CancelledLoad, AnOpenedDossierKeepsAPlaceholderSoThatOpeningItAgainLoadsIt)
{
    escOnProgress();
    // With root "N" the cancelled load gives one row instead of none, and the message is that
    // row's text rather than a dialog. An empty result would look like a dossier without vouchers.
    ASSERT_EQ(load("GENE", 9001, "N"), 1);
    const ReadRow row = readRows(arbol, filas).first();
    EXPECT_EQ(row.key, "DUMMY");
    EXPECT_EQ(row.parent, 0);
    EXPECT_EQ(row.text, "Carga cancelada: cierre y vuelva a abrir la carpeta para cargarla");
    EXPECT_TRUE(d.dialogs.entries().isEmpty());
    EXPECT_EQ(load("GENE", 9001, "N"), Vouchers);
}

// Journal entries and headers dated with the legacy "no date" (1753-01-01), or at a time of day.
const char *const DatedVouchers = R"(
INSERT INTO [CARPTI] VALUES ('FECH', 'Fechas');
INSERT INTO [CARPET] ([CarpTip], [CarpNro], [CarpDes], [CarpFec], [CarpRes])
  VALUES ('FECH', 1, 'Fechas raras', '2024-01-01 00:00:00.000', 'x');
INSERT INTO [ASIENT] VALUES ('APER', 1, '1753-01-01 00:00:00.000', 'Apertura');
INSERT INTO [ASILIN] VALUES ('APER', 1, '1753-01-01 00:00:00.000', 1, 1111, 'Caja', 10, 0);
INSERT INTO [ASILIN] VALUES ('APER', 1, '1753-01-01 00:00:00.000', 2, 3111, 'Capital', 0, 10);
INSERT INTO [ASIENT] VALUES ('APER', 2, '1753-01-01 00:00:00.000', 'Apertura sin fecha en la carpeta');
INSERT INTO [ASILIN] VALUES ('APER', 2, '1753-01-01 00:00:00.000', 1, 1111, 'Caja', 5, 0);
INSERT INTO [ASIENT] VALUES ('DIAR', 7, '2022-02-02 08:00:00.000', 'Venta de la mañana');
INSERT INTO [ASILIN] VALUES ('DIAR', 7, '2022-02-02 08:00:00.000', 1, 1111, 'Caja', 20, 0);
INSERT INTO [ASILIN] VALUES ('DIAR', 7, '2022-02-02 08:00:00.000', 2, 4111, 'Ventas', 0, 20);
INSERT INTO [ASILIN] VALUES ('DIAR', 7, '2022-02-02 08:00:00.000', 3, 2111, 'IVA', 0, 0);
INSERT INTO [VENCAB] ([VeCaTip], [VeCaNro], [VeCaFec], [VeCaCli], [VeCaNom], [VeCaMon], [VeCaTot])
  VALUES ('FACTA', 77, '1753-01-01 00:00:00.000', 1, 'Cliente antiguo', 'UYU', 10);
INSERT INTO [CARCOM] VALUES ('FECH', 1, 1, 'CON', 'APER', 1, 0, '1753-01-01 00:00:00.000');
INSERT INTO [CARCOM] VALUES ('FECH', 1, 2, 'CON', 'APER', 2, 0, NULL);
INSERT INTO [CARCOM] VALUES ('FECH', 1, 3, 'CON', 'DIAR', 7, 0, '2022-02-02 00:00:00.000');
INSERT INTO [CARCOM] VALUES ('FECH', 1, 4, 'CON', 'DIAR', 7, 0, '2022-02-02 17:30:00.000');
INSERT INTO [CARCOM] VALUES ('FECH', 1, 5, 'VEN', 'FACTA', 77, 0, NULL);
)";

// The five links pair a "no date" with the same value, a NULL link date with a "no date" entry, an
// entry at 08:00 with links at 00:00 and 17:30, and a NULL link date with a "no date" header. All
// five must find their voucher.
TEST(DossierDates, EntriesAndHeadersAreFoundOnTheirDayAndNoDateShowsNone)
{
    DossierDemo d;
    d.fx.exec(DatedVouchers);
    QString tip = "FECH", raiz = "N";
    double nro = 1;
    array arbol;
    int filas = 0;
    d.service.ptreecar(tip, nro, raiz, arbol, filas);
    const QList<ReadRow> rows = readRows(arbol, filas);

    struct Case
    {
        const char *text;
        // A count of -1 marks a row that is not a journal entry and is not opened.
        int lines; // opened as the explorer opens it, from its key
    };
    // In link order. DIAR 7 is linked twice and must give two rows, since links are not merged
    // even when they lead to the same entry.
    const Case cases[] = {
        {"Asiento APER 1 - Apertura", 2},
        {"Asiento APER 2 - Apertura sin fecha en la carpeta", 1},
        {"Asiento DIAR 7 del 02/02/22 - Venta de la mañana", 3},
        {"Asiento DIAR 7 del 02/02/22 - Venta de la mañana", 3},
        {"FACTA 77 - Cliente antiguo - UYU 10.00", -1},
    };
    // Stops the test on a mismatch, because the loop below indexes rows by the size of cases.
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(rows[qsizetype(i)].text, cases[i].text) << i;
        if (cases[i].lines < 0)
            continue;
        NodeFields f;
        // The date comes from the row's key and not from the inserted data, so this also checks
        // that the key carries enough to find the entry again. For DIAR 7 it must lead to the
        // entry stored at 08:00 and its 3 lines.
        Clave(rows[qsizetype(i)].key, f);
        ASSERT_EQ(f.type, "CA") << i;
        QString o = "N", lin = "S";
        array lines;
        int count = -1;
        d.service.ptreeaa(f.voucherType, f.voucherNumber, f.date, o, lin, lines, count);
        EXPECT_EQ(count, cases[i].lines) << i;
    }
    // The voucher's own tree says the same as its row in the dossier.
    QString t = "FACTA", r = "S", das = "N", lin = "N", ent = "N", ven = "N";
    double n = 77;
    // Root "S" with the other flags at "N" asks for the voucher's own row, so the first row is the
    // one to compare.
    d.service.ptreeav(t, n, r, das, lin, ent, ven, arbol, filas);
    EXPECT_EQ(readRows(arbol, filas).first().text, "FACTA 77 - Cliente antiguo - UYU 10.00");
    EXPECT_TRUE(d.dialogs.entries().isEmpty()) << d.dialogs.errors().join("\n").toStdString();
}

} // namespace
