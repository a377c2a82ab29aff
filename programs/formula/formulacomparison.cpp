/*
 * Compares a product's formula at two dates by flattening each exploded tree into a map of lines
 * and matching the two maps by key. linesAt builds a map from the explosion and the labour hours,
 * and compare joins both maps, classifies each line and sorts the result for display. Matching
 * uses product and activity codes, while names serve only for the text and the order of the rows.
 */
#include "programs/formula/formulacomparison.h"

#include "programs/formula/formuladbsource.h"
#include "programs/formula/formulaexplosion.h"
#include "programs/formula/formulahours.h"
#include "services/formulakey.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <map>

namespace {

const QString PathSeparator = QStringLiteral(" > ");

struct Line
{
    QString path;
    QString item;
    bool hours = false;
    int level = 0;
    ComparisonRow::Side side;
};

// Fixed notation with no decimals keeps long codes whole: 1234567 gives "1234567", where the
// default format would give "1.23457e+06" and let different codes share a key.
QString code(double number)
{
    return QString::number(number, 'f', 0);
}

// Lines keyed by the product codes that lead to them, so that a renamed product stays the same line.
std::map<QString, Line> linesAt(FormulaDbSource &source, double product, const QDate &date)
{
    FormulaExplosion explosion(source);
    const std::vector<FormulaTreeRow> rows = explosion.explode(product, date, true);
    std::vector<QString> keys(rows.size());
    std::vector<QString> paths(rows.size());
    std::map<QString, Line> lines;
    for (size_t i = 0; i < rows.size(); ++i) {
        const FormulaTreeRow &r = rows[i];
        // parentRow counts from 1 and 0 means no parent, hence the parent - 1 below. A parent must
        // come before its children, as its key and path are read here. Product 100 with component
        // 20, which contains 5, gives the keys "100", "100/20" and "100/20/5".
        const size_t parent = size_t(r.parentRow);
        // The repeated mark is dropped from the name used in paths but stays in the line's own
        // item.
        const QString itemName = r.text.endsWith(FormulaExplosion::repeatedSuffix())
                                     ? r.text.chopped(FormulaExplosion::repeatedSuffix().size())
                                     : r.text;
        keys[i] = parent ? keys[parent - 1] + QLatin1Char('/') + code(r.product) : code(r.product);
        paths[i] = parent ? paths[parent - 1] + PathSeparator + itemName : itemName;
        if (parent) {
            Line line;
            line.path = paths[parent - 1];
            line.item = r.text;
            line.level = r.level + 1;
            // A component belongs to its parent's formula, so the start comes from the parent row,
            // not from the component's own formula.
            line.side = {true, rows[parent - 1].start, r.quantity, r.surcharge, r.unit};
            lines.emplace(keys[i], line);
        }
        if (r.type() != formulakey::Formula)
            continue;
        for (const QVariantList &h : source.hours(r.product, r.start)) {
            Line line;
            line.path = paths[i];
            line.item = h.value(formulahours::Name).isNull()
                            ? QStringLiteral("Actividad %1").arg(h.value(formulahours::Activity).toInt())
                            : h.value(formulahours::Name).toString().trimmed();
            line.hours = true;
            line.level = r.level + 1;
            line.side = {true, r.start, h.value(formulahours::Quantity).toDouble(),
                         h.value(formulahours::Increment).toDouble(), QStringLiteral("h")};
            // The "h" keeps activities apart from components: under "100/20", activity 3 is
            // "100/20/h3" and product 3 is "100/20/3".
            lines.emplace(keys[i] + QStringLiteral("/h") + h.value(formulahours::Activity).toString(), line);
        }
    }
    return lines;
}

// The start date is left out on purpose of the comparison: a line whose formula began on another
// day but has equal values counts as the same.
bool sameValues(const ComparisonRow::Side &a, const ComparisonRow::Side &b)
{
    // the stored values are compared as stored: a change of a millionth is a change
    return a.quantity == b.quantity && a.percent == b.percent && a.unit == b.unit;
}

} // namespace

QString ComparisonRow::changeText(Change change)
{
    switch (change) {
    case Change::Added: return QStringLiteral("Agregado");
    case Change::Removed: return QStringLiteral("Quitado");
    case Change::Changed: return QStringLiteral("Cambiado");
    case Change::Same: break;
    }
    return QStringLiteral("Igual");
}

FormulaComparison::FormulaComparison(FormulaDbSource &source) : m_source(source) {}

std::vector<ComparisonRow> FormulaComparison::compare(double product, const QDate &first, const QDate &second)
{
    const std::map<QString, Line> a = linesAt(m_source, product, first);
    const std::map<QString, Line> b = linesAt(m_source, product, second);
    std::vector<ComparisonRow> out;
    auto add = [&out](const Line &line, const ComparisonRow::Side *one, const ComparisonRow::Side *two) {
        ComparisonRow row;
        row.path = line.path;
        row.item = line.item;
        row.hours = line.hours;
        row.level = line.level;
        if (one)
            row.first = *one;
        if (two)
            row.second = *two;
        row.change = !one                     ? ComparisonRow::Change::Added
                     : !two                   ? ComparisonRow::Change::Removed
                     : sameValues(*one, *two) ? ComparisonRow::Change::Same
                                              : ComparisonRow::Change::Changed;
        out.push_back(row);
    };
    // This pass yields the removed, changed and equal lines, and the next one those found only at
    // the second date, so each key gives one row. A line found at both dates takes its path and
    // item from the first.
    for (const auto &[key, line] : a) {
        const auto other = b.find(key);
        add(line, &line.side, other == b.end() ? nullptr : &other->second.side);
    }
    for (const auto &[key, line] : b)
        if (!a.count(key))
            add(line, nullptr, &line.side);
    // A path sorts before the longer paths that extend it, and within one path components come
    // before hours. Rows that tie keep the order in which they were added.
    std::stable_sort(out.begin(), out.end(), [](const ComparisonRow &x, const ComparisonRow &y) {
        if (x.path != y.path)
            return x.path < y.path;
        if (x.hours != y.hours)
            return !x.hours;
        return x.item < y.item;
    });
    return out;
}

std::vector<ComparisonRow> FormulaComparison::changesOnly(const std::vector<ComparisonRow> &rows)
{
    std::vector<ComparisonRow> out;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out),
                 [](const ComparisonRow &r) { return r.change != ComparisonRow::Change::Same; });
    return out;
}
