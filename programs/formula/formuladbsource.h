#pragma once

#include "programs/formula/formulaexplosion.h"

#include "programs/session/preparedcommand.h"

#include <QHash>
#include <QVariantList>

// The formulas of type "X" in the database. A formula exists when it has a process data row
// (PRPROM) or raw materials (PRMP) at its start date; names come from PRODUC.
class FormulaDbSource : public FormulaSource
{
public:
    explicit FormulaDbSource(db::Connection &connection);
    ~FormulaDbSource() override;

    std::optional<QDate> formulaAt(double product, const QDate &date) override;
    QList<Component> components(double product, const QDate &start) override;
    QString productName(double product, bool *known) override;

    // Each raw material of the formula of `product` starting at `start`, with the start date of its
    // own formula in force at `date` (empty: none), as formulaAt() gives it; one statement.
    QHash<double, QDate> materialFormulas(double product, const QDate &start, const QDate &date);
    // The labour hours of a formula, in the columns of formulahours.
    QList<QVariantList> hours(double product, const QDate &start);

private:
    // each prepared the first time it runs and kept for the connection's life
    PreparedCommand m_latest;
    PreparedCommand m_latestAt;
    PreparedCommand m_components;
    PreparedCommand m_name;
    PreparedCommand m_materialFormulasAt;
    PreparedCommand m_materialFormulasLatest;
    PreparedCommand m_hours;
};
