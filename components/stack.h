#pragma once

#include "components/value.h"

#include <vector>

// Last-in first-out stack of values, kept in one vector that grows and shrinks by `paso` slots.
// Positions count from 1: slot 1 (vector[0]) is the bottom, slot `tope` the top.
class stack
{
public:
    stack();

    int tope = 0;
    int paso = 10;
    int capacidad = 10;
    std::vector<Value> vector;

    void empty();
    bool isempty() const;
    void push(const Value &dato);
    // On an empty stack gives a null value and leaves the stack as it is.
    Value pop();
};
