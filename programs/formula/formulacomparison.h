#pragma once

#include <QDate>
#include <QString>

#include <vector>

class FormulaDbSource;

// One line of a formula tree (a component, or the labour hours of an activity) as it stands at two
// dates. A line is the same line at both dates when it is reached through the same products.
struct ComparisonRow
{
    enum class Change { Same, Added, Removed, Changed };
    struct Side
    {
        bool present = false;
        QDate start; // the formula the line belongs to
        double quantity = 0;
        double percent = 0; // surcharge of a component, increment of hours
        QString unit;
    };

    Change change = Change::Same;
    QString path; // product names from the top, " > " between them
    QString item; // the line's own name (a product or an activity)
    bool hours = false;
    int level = 0; // 1: a line of the product's own formula
    Side first;
    Side second;

    static QString changeText(Change change);
};

// The formula of a product in force at two dates, compared line by line through its sub-formulas
// (each the one in force at its own date): the lines added, removed and changed, in quantity,
// unit, percentage or hours.
class FormulaComparison
{
public:
    explicit FormulaComparison(FormulaDbSource &source);

    // Every line, unchanged ones included, ordered by path.
    std::vector<ComparisonRow> compare(double product, const QDate &first, const QDate &second);
    static std::vector<ComparisonRow> changesOnly(const std::vector<ComparisonRow> &rows);

private:
    FormulaDbSource &m_source;
};
