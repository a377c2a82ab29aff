/*
 * Opens the explorer through the shared window pointer and copies the panel's product and date
 * back to the caller on unloading.
 */
#include "formula/wexpproc.h"

#include "formula/wexpprocpanel.h"
#include "framework/panelentry.h"

WExpProcPanel *gWExpProc = nullptr;

void WExpProc(PanelContext &context, double &prod, QDate &fecha)
{
    enterPanel<WExpProcPanel>(
        gWExpProc, [&] { return new WExpProcPanel(context, prod, fecha); },
        [&](WExpProcPanel &panel) {
            prod = panel.Prod;
            fecha = panel.Fecha;
        });
}
