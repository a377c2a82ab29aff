/*
 * Keeps the live values in the first `tope` slots and default values after them, resizing by
 * `paso` slots at a time.
 */
#include "components/stack.h"

stack::stack() : vector(static_cast<std::size_t>(capacidad)) {}

void stack::empty()
{
    tope = 0;
    capacidad = paso;
    vector.assign(static_cast<std::size_t>(capacidad), Value());
}

bool stack::isempty() const
{
    return tope == 0;
}

void stack::push(const Value &dato)
{
    if (capacidad == tope) {
        capacidad += paso;
        vector.resize(static_cast<std::size_t>(capacidad));
    }
    ++tope;
    vector[static_cast<std::size_t>(tope - 1)] = dato;
}

Value stack::pop()
{
    if (tope <= 0)
        return Value::null();
    Value dato = vector[static_cast<std::size_t>(tope - 1)];
    vector[static_cast<std::size_t>(tope - 1)] = Value();
    --tope;
    // With `paso` 10, the 11th push grows the vector to 20 slots, and the pop that brings `tope`
    // back to 10 shrinks it to 10.
    if (capacidad > paso && capacidad - tope >= paso) {
        capacidad -= paso;
        vector.resize(static_cast<std::size_t>(capacidad));
    }
    return dato;
}
