#pragma once

#include "components/treeview.h"
#include "services/menukeys.h"
#include "menu/menustack.h"

#include <QString>

// The "Clave" sub-event of the menu trees: the fields of the node key in `Extra` into the screen's
// TipoNodo, MCod, MOpt, MHijo, Cargad and MHlp.
template<class Screen>
void readNodeKey(Screen &s)
{
    const menukeys::NodeKeyFields f = menukeys::Clave(s.Extra);
    s.TipoNodo = f.tipo;
    s.MCod = f.MCod;
    s.MOpt = f.MOpt;
    s.MHijo = f.MHijo;
    s.Cargad = f.Cargad;
    s.MHlp = f.MHlp;
}

// The `open` handling of the menu trees, shared by the main menu and the permissions screen: shows
// the expanded node's help and, the first time the node is opened, marks it loaded and reads the
// level below each of its children still waiting, so the tree stays one level ahead of the user.
//
// `Screen` supplies tree(), the variables Nodo, Extra, Cargad, MHlp, Hijos, Hijo and Pila, and the
// sub-events "Clave" (parses Extra) and "CargarDelStack" (reads below every node on Pila).
template<class Screen>
void openMenuNode(Screen &s)
{
    treeview &tree = *s.tree();
    s.Nodo = tree.expanded();
    s.Extra = tree.extra(s.Nodo);
    s.runSubEvent(QStringLiteral("Clave"));
    s.setMessage(s.MHlp);
    if (s.Cargad != menukeys::NotLoaded)
        return;

    tree.setextra(s.Nodo, menukeys::markLoaded(s.Extra));
    s.holdInput(true);
    s.Hijos = tree.children(s.Nodo);
    if (s.Hijos > 0) {
        // children of one node have consecutive numbers
        s.Hijo = tree.firstchild(s.Nodo);
        for (int i = 0; i < s.Hijos; ++i, ++s.Hijo) {
            s.Extra = tree.extra(s.Hijo);
            s.runSubEvent(QStringLiteral("Clave"));
            if (s.Cargad == menukeys::NotLoaded)
                xpush(s.Pila, s.Hijo);
        }
        s.runSubEvent(QStringLiteral("CargarDelStack"));
    }
    s.holdInput(false);
}
