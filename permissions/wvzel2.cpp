/*
 * Opens the permissions screen through enterPanel(), handing it gWVzel2 and a factory for the
 * panel.
 */
#include "permissions/wvzel2.h"

#include "framework/panelentry.h"
#include "permissions/wvzel2panel.h"

WVzel2Panel *gWVzel2 = nullptr;

void WVzel2(PanelContext &context)
{
    enterPanel<WVzel2Panel>(gWVzel2, [&context] { return new WVzel2Panel(context); });
}
