/*
 * Stores pairs in a vector kept larger than its contents: tope counts the pairs in use and
 * capacidad the slots, so searches and reads stop at tope.
 */
#include "components/collection.h"

collection::collection() : vector(static_cast<std::size_t>(capacidad)) {}

void collection::add(const Value &clave, const Value &dato)
{
    // Grows only when full: the eleventh pair takes the initial 10 slots to 20.
    if (capacidad == tope) {
        capacidad += paso;
        vector.resize(static_cast<std::size_t>(capacidad));
    }
    ++tope;
    vector[static_cast<std::size_t>(tope - 1)] = {clave, dato};
}

int collection::find(const Value &clave) const
{
    // Keys of another kind never match; the collection has no error to raise.
    for (int row = 1; row <= tope; ++row) {
        if (vector[static_cast<std::size_t>(row - 1)][0] == clave)
            return row;
    }
    return 0;
}

Value collection::item(int indice) const
{
    if (indice < 1 || indice > tope)
        return Value::null();
    return vector[static_cast<std::size_t>(indice - 1)][1];
}

void collection::empty()
{
    tope = 0;
    capacidad = paso;
    // Overwrites the slots, so the old keys and values are released too.
    vector.assign(static_cast<std::size_t>(capacidad), {});
}
