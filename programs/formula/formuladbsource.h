#pragma once

#include "programs/formula/formulaexplosion.h"

#include <memory>

namespace db {
class Command;
class Connection;
} // namespace db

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

private:
    db::Connection &m_db;
    std::unique_ptr<db::Command> m_latest;
    std::unique_ptr<db::Command> m_latestAt;
    std::unique_ptr<db::Command> m_components;
    std::unique_ptr<db::Command> m_name;
};
