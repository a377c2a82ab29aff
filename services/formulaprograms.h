#pragma once

#include <QDate>
#include <QString>

#include <optional>

class array;

// The programs and procedures the formula explorer calls. Every argument is passed by reference; a
// callee may change it and the explorer copies it back. A formula is known by its product, its type
// (always "X" here) and its start date.
class FormulaPrograms
{
public:
    virtual ~FormulaPrograms() = default;

    // Fills `Arbol` with the tree row table (text, icon key, bold flag, node key, parent row, node
    // number) of the product's formula tree in force at `Fecha`, and `Tope` with its row count.
    // `Raiz` "S": row 1 is the product itself; "N": only what lies below it, rows with parent row 0
    // being its direct components.
    virtual void parbolproceso(double &Prod, QDate &Fecha, QString &Raiz, array &Arbol, int &Tope) = 0;

    // `Resultado` (passed empty) becomes the start date of the product's formula in force at `Fecha`,
    // and stays empty when there is none.
    virtual void pgetproceso(double &Prod, QDate &Fecha, QDate &Resultado) = 0;

    // The formula editor for the product's formula starting at `Fecha`; a new formula when there is
    // none. `Fecha` comes back as the start date the user settled on. Returns when the user closes it.
    virtual void tzproce(double &Prod, QDate &Fecha) = 0;

    // The labour hours of a formula.
    virtual void tzhoras(double &Prod, QDate &Fecha) = 0;

    // Copies the formula of type `Tipo` starting at `Fecha` to a new start date.
    virtual void wzcopy(double &Prod, QString &Tipo, QDate &Fecha) = 0;

    // Prints the formula (preview, printer or PDF).
    virtual void wproceso(double &Prod, QDate &Fecha) = 0;

    // The TS command of a formula; `Opcion` is one blank.
    virtual void wnewts(double &Prod, QDate &Fecha, QString &Opcion) = 0;

    // The date of the tree the next commands come from (an empty date: the latest formulas), so
    // the print and the totals take their sub-formulas as the tree shows them; nothing: the
    // formula's own start date.
    virtual void setExplorerDate(const std::optional<QDate> &) {}

    // The explorer is about to list the raw materials of the formula of `product` starting at `start`
    // and to ask pgetproceso for each of them at `date`; until materialsListed() a program may answer
    // those look-ups from one read made here.
    virtual void listingMaterials(double, const QDate &, const QDate &) {}
    virtual void materialsListed() {}

    // Where the product is used, through every level, by the formulas in force at `Fecha`; a product
    // of 0 asks for one first.
    virtual void whereUsed(double &, QDate &) {}
    // The product's formula in force at `Fecha` against the one in force at another date the user
    // gives, through its sub-formulas.
    virtual void compareDates(double &, QDate &) {}
};
