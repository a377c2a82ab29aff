#pragma once

struct PanelContext;

// Registers the option programs of the demo menu (module names as in the menu's OPCION rows):
// WEXPPROC asks for a product and a date and opens the formula explorer, WEXPCARP asks for a
// dossier or a voucher and opens the dossier explorer, WVZEL2 opens the permissions screen.
void registerDemoPrograms(PanelContext &context);
