#pragma once

#include "framework/panel.h"

#include <functional>

// The entry point of a screen: shows the window kept in `globalRef`, building it with `build` when
// there is none (an open window is shown again unchanged, whatever the new parameters). Modal
// screens, and the modeless one while it runs its own event loop, return only when the window has
// closed: `unload` then copies the window's fields back into the caller's variables and the window
// is deleted. Returns the window while it is still open, nullptr once it has closed.
template<class P>
P *enterPanel(P *&globalRef, const std::function<P *()> &build, const std::function<void(P &)> &unload = {})
{
    if (globalRef) {
        globalRef->showAgain();
        return globalRef;
    }
    P *panel = build();
    if (!panel)
        return nullptr;
    globalRef = panel;
    P **ref = &globalRef;
    const bool waited = panel->enter([ref, panel] {
        if (*ref == panel)
            *ref = nullptr;
    });
    if (!waited)
        return panel->released() ? nullptr : panel;
    if (unload)
        unload(*panel);
    delete panel;
    return nullptr;
}
