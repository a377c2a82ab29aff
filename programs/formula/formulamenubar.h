#pragma once

class MenuBarBuilder;

// The formula explorer's bar (bexpproc): Spanish captions over the explorer's command names.
void formulaMenuBar(int mode, MenuBarBuilder &window);
