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
    ~DossierExplorer() override
    {
        if (panel) {
            panel->closePanel();
            delete panel.data();
        }
        processFor(1);
    }

    WExpCarpPanel *open(const QString &sis, const QString &tip, double nr, double cu, const QString &ct, double cn)
    {
        panel = new WExpCarpPanel(context, sis, tip, nr, cu, ct, cn);
        panel->show();
        panel->activateWindow();
        waitUntil([this] { return !panel->firstActivation(); });
        return panel;
    }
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
    PanelContext context{d.fx.connection(), services, d.dialogs, icons, values};
    QPointer<WExpCarpPanel> panel;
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
    p->CarpTip = "LICI";
    p->CarpNro = 4001;
    p->runCommand(DossierCommand::Renew);
    choose(k::salesVoucher("DEVO", 212), "Id_documentos");
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(d.dialogs.entries().isEmpty());
}

} // namespace
