/*
 * Opens the dossier explorer panel on demo data, finds tree nodes by the key stored with them,
 * runs menu commands on them and checks what comes up. The installed programs hand their viewers
 * to a presenter that notes title and row count, so a test compares the shown and rows lists
 * instead of looking at windows. A search sees just the nodes already in the model, so a test must
 * expand a node before it can choose something inside it. Errors and messages end up in the
 * scripted dialogs, which the tests expect to be empty or to hold one known text.
 */
#include "tests/support/dossier/dossier_fixture.h"

#include "programs/dossier/dossierarea.h"
#include "programs/dossier/dossierkeys.h"
#include "services/menubarcatalog.h"
#include "components/imagelist.h"
#include "components/treemodel.h"
#include "components/treeview.h"
#include "dossier/wexpcarppanel.h"
#include "framework/sessionvalues.h"
#include "services/services.h"
#include "tests/support/screen/eventwait.h"
#include "tests/support/screen/fakeservices.h"
#include "tests/report/csvreader.h"

#include <QAction>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

namespace k = dossierkeys;

// The explorer on the dossier demo data with the real procedures, viewers and menu bar.
class DossierExplorer : public ::testing::Test
{
protected:
    DossierExplorer()
    {
        services.session = &session;
        services.menuBars = &menuBars;
        services.timers = &timers;
        installed = installDossierPrograms(
            {.connection = d.fx.connection(), .dialogs = d.dialogs, .services = services, .menuBars = menuBars});
        installed->service().setPresenter([this](DossierViewer &v) {
            shown << v.windowTitle();
            rows << v.rowCount();
        });
    }
    // The panel goes first, while the context, services and icon list it was built on still exist
    // as members. A test that has already deleted its panel leaves the QPointer null, and then
    // there is nothing to close.
    ~DossierExplorer() override
    {
        if (panel) {
            panel->closePanel();
            delete panel.data();
        }
        processFor(1);
    }

    // With sis and tip empty, ct and cn name a dossier, such as "EXPO" 2001. With ct empty and cn
    // 0, the other four name a voucher, such as "COM" "ORDC" 560 801.
    WExpCarpPanel *open(const QString &sis, const QString &tip, double nr, double cu, const QString &ct, double cn)
    {
        panel = new WExpCarpPanel(context, sis, tip, nr, cu, ct, cn);
        panel->show();
        panel->activateWindow();
        waitUntil([this] { return !panel->firstActivation(); });
        return panel;
    }
    // Depth-first search below from, parents before their children. It returns the first match, so
    // a key that occurs twice on one branch gives the upper node. 0 means not found, since 0 is
    // the root that holds the top nodes.
    int find(const QString &key, int from = 0)
    {
        TreeModel *m = panel->tree()->model();
        for (int i = 0; i < m->childCount(from); ++i) {
            const int c = m->childAt(from, i);
            if (m->extra(c) == key)
                return c;
            if (const int deeper = find(key, c))
                return deeper;
        }
        return 0;
    }
    // Selects a node and chooses a command of the menu bar by its name.
    void choose(const QString &key, const QString &command)
    {
        const int n = find(key);
        ASSERT_GT(n, 0) << key.toStdString();
        panel->tree()->setSelected(n);
        // The menu bar arrives some time after the selection, so the action is null at first and
        // has to be waited for.
        ASSERT_TRUE(waitUntil([&] { return panel->commandAction(command) != nullptr; })) << command.toStdString();
        panel->commandAction(command)->trigger();
    }

    DossierDemo d;
    FakeSession session;
    MenuBarCatalog menuBars;
    FakeZeltimerFactory timers;
    Services services;
    std::unique_ptr<DossierArea> installed;
    imagelist icons;
    SessionValues values;
    // Members are initialised in order of declaration, so the context must stay below the fixture
    // data, services, icons and values it is built from.
    PanelContext context{d.fx.connection(), services, d.dialogs, icons, values};
    QPointer<WExpCarpPanel> panel;
    // shown and rows grow together: the same position in both belongs to the same viewer.
    QStringList shown;
    QList<int> rows;
};

TEST_F(DossierExplorer, AUserOpensADossierExpandsVouchersAndViewsHeaderLinesAndADocument)
{
    WExpCarpPanel *p = open("", "", 0, 0, "EXPO", 2001);
    EXPECT_EQ(p->windowTitle(), "Explorar carpeta Exportación       2001");
    treeview *t = p->tree();
    ASSERT_EQ(t->model()->childCount(1), 10);

    const QString factura = k::salesVoucher("FACTA", 15830);
    // Expanding loads the voucher's contents; before that, find() would return 0 for its lines and
    // lots.
    t->expand(find(factura));
    EXPECT_GT(find(k::salesLine("FACTA", 15830, 1)), 0);
    EXPECT_GT(find(k::lot(1002, "L2403-1002")), 0);

    choose(factura, "Id_cabezal");
    choose(factura, "Id_lineas");
    choose(k::salesLine("FACTA", 15830, 2), "Id_mas_info");

    const QString pago = k::salesVoucher("PAGO", 9120);
    t->expand(find(pago));
    const QString cheque = k::document("CHEQ", "ITAU-0045521", 45521);
    choose(cheque, "Id_ver_documento");
    choose(pago, "Id_documentos");
    // What the cheque went through opens below it.
    t->expand(find(cheque));
    EXPECT_GT(find(k::paymentVoucher("DEPO", 1911)), 0);

    EXPECT_EQ(shown, (QStringList{"Comprobante de venta FACTA 15830", "Líneas del comprobante de venta FACTA 15830",
                                  "Información de la línea de venta FACTA 15830", "Documento CHEQ ITAU-0045521",
                                  "Documentos del comprobante PAGO 9120"}));
    EXPECT_EQ(rows, (QList<int>{0, 3, 1, 2, 1}));
    EXPECT_TRUE(d.dialogs.entries().isEmpty()) << d.dialogs.errors().join("\n").toStdString();
}

TEST_F(DossierExplorer, AVoucherOpensInVoucherModeWithItsContents)
{
    WExpCarpPanel *p = open("COM", "ORDC", 560, 801, "", 0);
    EXPECT_EQ(p->windowTitle(), "Explorar comprobante");
    EXPECT_EQ(p->tree()->extra(1), k::purchaseVoucher("ORDC", 560, 801));
    choose(k::purchaseVoucher("ORDC", 560, 801), "Id_entregas");
    EXPECT_EQ(shown, QStringList{"Entregas de la orden de compra ORDC 560"});
    // The sales debtor's documents need a DOCUME row: a return that owes nothing shows nothing.
    p->StkMNr = 0;
    // The open panel changes from voucher to dossier: its fields are set first, then Renew
    // rebuilds the tree from them.
    p->CarpTip = "LICI";
    p->CarpNro = 4001;
    p->runCommand(DossierCommand::Renew);
    choose(k::salesVoucher("DEVO", 212), "Id_documentos");
    // The one entry is still the deliveries viewer from before.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(d.dialogs.entries().isEmpty());
}

// The purchase order leads to its dossier, which leads back to the same order: shown there once more,
// marked and closed, from either end.
TEST_F(DossierExplorer, ADocumentAlreadyAboveIsShownMarkedAndNotOpenedAgain)
{
    const QString order = k::purchaseVoucher("ORDC", 560, 801);
    const QString dossier = k::dossier("IMPO", 1001);
    const struct
    {
        const char *sis;
        const char *tip;
        double nr, cu;
        const char *ct;
        double cn;
        QString top, middle;
    } cases[] = {{"COM", "ORDC", 560, 801, "", 0, order, dossier}, {"", "", 0, 0, "IMPO", 1001, dossier, order}};
    for (const auto &c : cases) {
        WExpCarpPanel *p = open(c.sis, c.tip, c.nr, c.cu, c.ct, c.cn);
        treeview *t = p->tree();
        TreeModel *m = t->model();
        ASSERT_EQ(t->extra(1), c.top);
        const int middle = find(c.middle);
        ASSERT_GT(middle, 0) << c.middle.toStdString();
        EXPECT_FALSE(t->getnodetext(middle).endsWith(" (ya mostrado)"));
        t->expand(middle);
        int again = 0;
        // Looks through the direct children, because find() would stop at the top node, which has
        // the same key.
        for (int i = 0; i < m->childCount(middle); ++i)
            if (m->extra(m->childAt(middle, i)) == c.top)
                again = m->childAt(middle, i);
        ASSERT_GT(again, 0) << c.top.toStdString();
        EXPECT_TRUE(t->getnodetext(again).endsWith(" (ya mostrado)")) << t->getnodetext(again).toStdString();
        EXPECT_EQ(m->childCount(again), 0); // no placeholder: nothing to open
        t->expand(again);
        EXPECT_EQ(m->childCount(again), 0);

        // the command goes to where it was shown first; elsewhere it says there is nothing above
        choose(c.middle, "Id_primera_aparicion");
        EXPECT_EQ(d.dialogs.errors(), QStringList{"El documento de este nodo no aparece más arriba en el árbol"});
        d.dialogs.clear();
        // Selected by node number: choose() searches by key and would land on the top node instead
        // of the repeated one.
        t->setSelected(again);
        p->dispatchCommand("Id_primera_aparicion");
        EXPECT_EQ(t->selected(), 1);
        EXPECT_TRUE(d.dialogs.errors().isEmpty());

        // the export lists what is loaded, each node at its depth, the placeholders left out
        const std::vector<QStringList> csv = readCsv(p->treeExport().csv());
        // Title and column names take up rows 0 to 4 and the nodes start at row 5, so more than 6
        // rows means at least two nodes.
        ASSERT_GT(csv.size(), 6u);
        EXPECT_EQ(csv[0].value(0), p->windowTitle());
        EXPECT_EQ(csv[4], (QStringList{"Nivel", "Nodo", "Tipo"}));
        EXPECT_EQ(csv[5], (QStringList{"0", t->getnodetext(1).trimmed(), c.top.left(2)}));
        int marked = 0;
        for (size_t i = 5; i < csv.size(); ++i) {
            EXPECT_NE(csv[i].value(1), "") << i;
            if (csv[i].value(1).endsWith(" (ya mostrado)")) {
                ++marked;
                // The top is at level 0, the middle document at 1, so the repeated one is at 2.
                EXPECT_EQ(csv[i].value(0), "2");
            }
        }
        EXPECT_EQ(marked, 1);
        p->closePanel();
        // Deleting the panel clears the QPointer, so the next case starts without one and the
        // destructor does not delete it again.
        delete p;
        processFor(1);
    }
}

TEST_F(DossierExplorer, ADossierOfThousandsOfVouchersOpensWithEachStillClosed)
{
    QString sql = "INSERT INTO [CARPET] VALUES ('IMPO', 7777, 'Importación grande', '2024-01-01 00:00:00.000', '', 'A');";
    const int vouchers = 3000;
    // The rows differ in their number alone and name the same order, so 3000 siblings share one
    // key.
    for (int i = 1; i <= vouchers; ++i)
        sql += QString("INSERT INTO [CARCOM] VALUES ('IMPO', 7777, %1, 'COM', 'ORDC', 560, 801, NULL);").arg(i);
    d.fx.exec(sql);
    WExpCarpPanel *p = open("", "", 0, 0, "IMPO", 7777);
    TreeModel *m = p->tree()->model();
    ASSERT_EQ(m->childCount(1), vouchers);
    // siblings are not above one another: none is marked, each waits with its placeholder
    for (int i = 0; i < vouchers; ++i) {
        const int n = m->childAt(1, i);
        ASSERT_EQ(m->childCount(n), 1) << i;
        ASSERT_EQ(m->extra(m->childAt(n, 0)), "DUMMY") << i;
        ASSERT_FALSE(p->tree()->getnodetext(n).endsWith(" (ya mostrado)")) << i;
    }
}

} // namespace
