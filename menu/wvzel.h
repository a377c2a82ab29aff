#pragma once

class WVzelPanel;
struct PanelContext;

// The main menu's window while it is open (null otherwise): calling WVzel again shows it.
extern WVzelPanel *gWVzel;

// Entry point of the main menu. Modal: returns when the window has closed.
void WVzel(PanelContext &context);
