#pragma once

#include <QDate>

namespace db {
class Connection;
}

// A generated formula tree for measurements: product 1 at the top, every product of a level made of
// `fanOut` products of the next, each a product of its own with a formula (the last level are raw
// materials), until `nodes` products exist in `depth` levels. The tables must exist already.
struct FormulaTreeSize
{
    int nodes = 20000;
    int depth = 6;
};

struct GeneratedFormulaTree
{
    int nodes = 0;    // products in the tree, the top one included
    int formulas = 0; // products that have a formula
    int fanOut = 0;
    QDate start; // start date of every formula
};

GeneratedFormulaTree generateFormulaTree(db::Connection &connection, const FormulaTreeSize &size = {});
