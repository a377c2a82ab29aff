#pragma once

class MenuBarBuilder;

// The dossier explorer's bar (bexpcarp): Spanish captions over the screen's command names.
void dossierMenuBar(int mode, MenuBarBuilder &window);
