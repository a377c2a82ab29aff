/*
 * Hands enterPanel the main menu's pointer and a way to build it.
 */
#include "menu/wvzel.h"

#include "framework/panelentry.h"
#include "menu/wvzelpanel.h"

WVzelPanel *gWVzel = nullptr;

void WVzel(PanelContext &context)
{
    enterPanel<WVzelPanel>(gWVzel, [&context] { return new WVzelPanel(context); });
}
