#pragma once

#include "components/value.h"

#include <array>
#include <vector>

// Ordered list of key/value pairs with a linear search by key; keys need not be unique.
// Rows count from 1: row r is vector[r - 1], column 1 (index 0) the key, column 2 the value.
class collection
{
public:
    collection();

    int tope = 0;
    int paso = 10;
    int capacidad = 10;
    std::vector<std::array<Value, 2>> vector;

    void add(const Value &clave, const Value &dato);
    // Row of the first pair whose key matches (texts under the comparison mode in force), or 0.
    int find(const Value &clave) const;
    // Outside rows 1 to `tope` gives a null value.
    Value item(int indice) const;
    void empty();
};
