#pragma once

#include "db/reader.h"

#include <QDate>
#include <QString>

#include <vector>

namespace db {
class Connection;
}

// One row of the where-used tree: a formula in force at the date that uses the row above it.
struct WhereUsedRow
{
    QString text;
    double product = 0;
    QDate start;        // the formula of `product` that uses the row above; empty for row 1
    int parentRow = 0;  // rows numbered from 1; row 1 is the product asked about
    int level = 0;      // 0: that product
    double quantity = 0; // of the row above, per unit of this product, as its line says
    QString unit;
    double surcharge = 0;
    double accumulated = 1; // of the product asked about, per unit of this one, surcharges included
    bool repeated = false;  // the product is already on the way down to the one asked about: not followed
    bool finished = false;  // no formula in force uses it: a product at the top
};

// Where a product is used: the formulas in force at a date (the latest of each product when the date
// is empty) that use it, then those that use them, up to the products nobody uses. A formula met again
// on its own path is shown, marked as the explosion marks it, and not followed. All the products of
// a level are looked up with one statement (in chunks of a fixed number of markers), and a product
// reached on several paths is looked up once.
class FormulaWhereUsed
{
public:
    explicit FormulaWhereUsed(db::Connection &connection, int maxRows = 200000);

    std::vector<WhereUsedRow> find(double product, const QDate &date);

    // Executions of the statement by the last find().
    int lookups() const { return m_lookups; }

    // Products per execution: a level with more takes several.
    static constexpr int Chunk = 32;

    static const db::StatementDef &usersStatement();

private:
    db::Connection &m_db;
    int m_maxRows;
    int m_lookups = 0;
    db::StatementHandle m_read;
};
