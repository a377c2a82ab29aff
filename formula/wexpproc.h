#pragma once

#include <QDate>

struct PanelContext;
class WExpProcPanel;

// The window of the formula explorer while it is open; null otherwise.
extern WExpProcPanel *gWExpProc;

// Opens the formula explorer on a product's formula in force at `fecha` (which may be empty). An open
// explorer is shown again unchanged. When it runs its own event loop it returns once the window has
// closed, with `prod` and `fecha` holding the window's values.
void WExpProc(PanelContext &context, double &prod, QDate &fecha);
