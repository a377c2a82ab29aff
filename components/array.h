#pragma once

#include "components/arrayerror.h"
#include "components/value.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

// Table of cells addressed by row and column, both from 1, that grows by `step` rows when a row
// beyond its end is written. A never-written cell is logical false. When an operation fails it
// throws ArrayError, whose message carries the failure, the dimensions, the arguments in view
// and the first rows.
class array
{
public:
    // A missing or zero size counts as 1.
    explicit array(int filas = 0, int columnas = 0);

    int rows = 1;
    int columns = 1;
    int step = 10;
    // Highest row that checksize has been asked for; never decreases.
    int tope = 0;

    void checksize(int fila);
    void set(int fila, int columna, const Value &valor);
    // A zero column counts as 1; rows beyond `rows` fail, the store never grows here.
    Value get(int fila, int columna = 0) const;
    // Writes columns 1 to min(columns, 18) of the row; values not given are written as false.
    void assign(int fila, std::initializer_list<Value> valores = {});
    void assign(int fila, const std::vector<Value> &valores);
    // Numbers add, texts join; anything else fails, a never-written cell included.
    void addto(int fila, int columna, const Value &valor);
    void cprow(int orig, int dest);
    // First row up to the limit (the `tope` argument, else the member) whose cell equals `valor`
    // in exact text comparison, or 0. A cell of another kind fails.
    int find(const Value &valor, int columna = 0, std::optional<int> limite = std::nullopt) const;
    // Reorders whole rows 1 to `filas` (-1: every row of the store) by one column; `orden` 1 is
    // descending. Rows with equal keys keep their order.
    void sort(int columna = 0, int filas = -1, int orden = 0);
    void inscol(int indcol);
    void delcol(int indcol);
    // The store becomes the table given; short rows are filled with false. `tope` is kept.
    void copy(const std::vector<std::vector<Value>> &arraynativo);
    // Same dimensions and cells, `tope` 0, `step` 10.
    array clone() const;
    // The first rows of the store, at most 10: "01: cell; cell; \n" ...
    QString dump() const;

    // The failure rule: builds the description and throws it as ArrayError.
    [[noreturn]] void Error(const QString &nerror, const char *cmethod, std::optional<int> fila = std::nullopt,
                            std::optional<int> columna = std::nullopt) const;

private:
    // The store (called `array` by the class's users, a name C++ keeps for the class itself).
    std::vector<Value> m_cells = std::vector<Value>(1);

    std::size_t at(int fila, int columna) const;
    void requireCell(int fila, int columna) const;
    void grow(int fila);
    void assignCells(int fila, const Value *valores, std::size_t count);
};
