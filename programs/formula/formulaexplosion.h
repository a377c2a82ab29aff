#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Where the explosion of a formula reads its data. The database source answers from PRPROM, PRMP and
// PRODUC; tests and the generator use sources of their own.
class FormulaSource
{
public:
    struct Component
    {
        double product = 0;
        QString name;         // blank when the product has no PRODUC row
        bool known = true;    // false when the product has no PRODUC row
        double quantity = 0;  // per unit of the formula's product
        QString unit = {};    // the line's criterion: "KG", "UNI", ...
        double surcharge = 0; // percent lost in the process, on top of the quantity
    };

    virtual ~FormulaSource() = default;

    // Start date of the product's formula in force at `date` (the latest not after it; the latest of
    // all when `date` is empty), or nothing when there is none.
    virtual std::optional<QDate> formulaAt(double product, const QDate &date) = 0;
    // The components of one formula, in the order the explorer lists them.
    virtual QList<Component> components(double product, const QDate &start) = 0;
    virtual QString productName(double product, bool *known) = 0;
};

// One row of a formula tree, as the tree row table holds it (the node number is the explorer's).
struct FormulaTreeRow
{
    QString text;
    QString icon;
    bool bold = false;
    QString key;
    int parentRow = 0;
    // what the totals and the printout need besides the tree
    double product = 0;
    QDate start;   // the row's own formula, empty for raw materials and cut rows
    int level = 0; // 0: the root, or the anchor's direct components without it
    double quantity = 0;
    QString unit;
    double surcharge = 0;
    double accumulated = 1; // per unit of the exploded product, surcharges included
    QChar type() const { return key.size() > 1 ? key.at(1) : QChar(); }
};

// Explodes the formula of a product in force at a date, level by level, into tree rows whose keys
// follow the formula node key. Each formula and each product's formula lookup is read once per
// explosion however often it is used; a formula that contains itself, directly or through others,
// is cut where it repeats and marked "R", so the explosion always ends. Very large trees stop at
// `maxRows`, with a last row saying so.
class FormulaExplosion
{
public:
    explicit FormulaExplosion(FormulaSource &source, int maxRows = 200000);

    // withRoot: row 1 is the product itself; otherwise the rows are what lies below it, rows with
    // parent row 0 being its direct components. Rows are numbered from 1 in the result's order.
    std::vector<FormulaTreeRow> explode(double product, const QDate &date, bool withRoot);
    // The formula that starts at `start` (not the one in force at `date`), its sub-formulas those in
    // force at `date`: what the explorer shows below a formula node of its tree.
    std::vector<FormulaTreeRow> explodeFormula(double product, const QDate &start, const QDate &date, bool withRoot);

    // Row indexes (from 0) in reading order: each row followed by its own subtree.
    static std::vector<size_t> treeOrder(const std::vector<FormulaTreeRow> &rows);

    // Told the rows made so far before each formula is read; answering false stops the explosion,
    // whose rows are then incomplete and cancelled() is true.
    void setStep(std::function<bool(int rows)> step) { m_step = std::move(step); }
    bool cancelled() const { return m_cancelled; }

    // Reads made by the last explode(), for the check that nothing is read twice.
    int formulaLookups() const { return m_lookups; }
    int componentReads() const { return m_componentReads; }

    static QString missingProductText(double product);
    static QString repeatedSuffix();
    static QString truncatedText();

private:
    std::vector<FormulaTreeRow> run(double product, const std::optional<QDate> &rootStart, const QDate &date,
                                    bool withRoot);
    std::optional<QDate> formulaOf(double product, const QDate &date);
    const QList<FormulaSource::Component> &componentsOf(double product, const QDate &start);

    FormulaSource &m_source;
    int m_maxRows;
    std::function<bool(int rows)> m_step;
    bool m_cancelled = false;
    int m_lookups = 0;
    int m_componentReads = 0;
    QHash<double, std::optional<QDate>> m_formulaCache;
    QHash<QString, QList<FormulaSource::Component>> m_componentCache;
};
