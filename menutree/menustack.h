#pragma once

#include "components/stack.h"

// The stack functions the menu tree loaders use on `Pila`: node numbers waiting for their
// children's children to be read.
inline void xpush(stack &pila, int nodo)
{
    pila.push(Value(nodo));
}

// Only called on a stack that is not empty.
inline int xpop(stack &pila)
{
    return int(pila.pop().toInt());
}

inline bool xisempty(const stack &pila)
{
    return pila.isempty();
}
