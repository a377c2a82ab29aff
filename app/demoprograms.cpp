/*
 * Fills the program registry with handlers that open the demo menu's screens. Each handler runs
 * when its program is called, not at registration; two of them first ask for their arguments in a
 * prompt and do nothing if it is cancelled.
 */
#include "app/demoprograms.h"

#include "dossier/wexpcarp.h"
#include "formula/wexpproc.h"
#include "framework/panelcontext.h"
#include "permissions/wvzel2.h"
#include "programs/audit/auditviewer.h"
#include "programs/dossier/dossierprompt.h"
#include "programs/formula/productdateprompt.h"
#include "services/menuprograms.h"
#include "services/programregistry.h"
#include "services/services.h"
#include "services/session.h"

#include <QApplication>

void registerDemoPrograms(PanelContext &context)
{
    ProgramRegistry *programs = context.services.programs;
    if (!programs)
        return;
    // The handlers keep this pointer, so the context must stay alive for as long as the registry
    // may call them.
    PanelContext *ctx = &context;
    programs->add(QString::fromLatin1(WVzel2ProgramName), [ctx](ProgramRegistry::Arguments &) { WVzel2(*ctx); });
    programs->add(QStringLiteral("WEXPPROC"), [ctx](ProgramRegistry::Arguments &) {
        // The prompt is made anew for each call, over whichever window is active then.
        ProductDatePrompt prompt(ctx->db, QApplication::activeWindow());
        if (prompt.exec() != QDialog::Accepted)
            return;
        double product = prompt.product();
        QDate date = prompt.date();
        WExpProc(*ctx, product, date);
    });
    programs->add(QStringLiteral("WEXPCARP"), [ctx](ProgramRegistry::Arguments &) {
        DossierPrompt prompt(QApplication::activeWindow());
        if (prompt.exec() != QDialog::Accepted)
            return;
        WExpCarp(*ctx, prompt.SisCod, prompt.StkMTi, prompt.StkMNr, prompt.StkMCu, prompt.CarpTip, prompt.CarpNro);
    });
    programs->add(QStringLiteral("WAUDITOR"), [ctx](ProgramRegistry::Arguments &) {
        // the viewer checks the user itself, whoever opened it
        int user = 0, branch = 0;
        QString name, workstation, branchName, company;
        // puspusu fills six values but the viewer needs just the user, which stays 0 when there is
        // no session.
        if (ctx->services.session)
            ctx->services.session->puspusu(user, name, workstation, branch, branchName, company);
        AuditViewer::run(ctx->db, ctx->dialogs, user, QApplication::activeWindow());
    });
}
