#pragma once

class MenuBarBuilder;

// The bar of the main menu and the permissions screen (bzel): Spanish captions over the screens'
// command names; only the main menu gets the commands that run options.
void mainMenuBar(int mode, MenuBarBuilder &window);
