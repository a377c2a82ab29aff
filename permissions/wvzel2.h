#pragma once

class WVzel2Panel;
struct PanelContext;

// The permissions screen's window while it is open (null otherwise): calling WVzel2 again shows it.
extern WVzel2Panel *gWVzel2;

// Entry point of the permissions screen. Modal: returns when the window has closed.
void WVzel2(PanelContext &context);
