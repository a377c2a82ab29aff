/*
 * Expands a product's formula into a flat list of rows that point to their parent by row number.
 * Each public entry resets the counters and caches, settles the root's start date and hands over
 * to run(), which takes formulas from a queue, turns their components into rows and queues those
 * that have a formula themselves. Formula dates and component lists go through two caches that
 * last for one explosion. Since the rows come out level by level, treeOrder() is what turns them
 * into reading order.
 */
#include "programs/formula/formulaexplosion.h"

#include "services/formulakey.h"

#include <QSet>

#include <deque>

namespace {

const QString IconFormula = QStringLiteral("proceso");
const QString IconMaterial = QStringLiteral("materia");
const QString IconRepeated = QStringLiteral("proceso.no");

// Fixed notation without decimals keeps long codes whole: 1234567 gives "1234567", where the
// default format would give "1.23457e+06".
QString numberText(double product)
{
    return QString::number(product, 'f', 0);
}

// A formula to expand: the row that shows it (0 for the anchor) and the products above it.
struct Pending
{
    int row = 0;
    double product = 0;
    QDate start;
    QList<double> path; // the product itself and its ancestors in this tree
    int level = 0;      // of its components
    double accumulated = 1;
};

} // namespace

// Two rows is the least that can hold one real row and the truncation notice. The source is kept
// by reference, so it must outlive this object.
FormulaExplosion::FormulaExplosion(FormulaSource &source, int maxRows)
    : m_source(source), m_maxRows(maxRows < 2 ? 2 : maxRows)
{
}

QString FormulaExplosion::missingProductText(double product)
{
    return QStringLiteral("Producto %1 inexistente").arg(numberText(product));
}

QString FormulaExplosion::repeatedSuffix()
{
    return QStringLiteral(" (se repite: no se expande)");
}

QString FormulaExplosion::truncatedText()
{
    return QStringLiteral("... árbol demasiado grande: se muestra incompleto");
}

std::optional<QDate> FormulaExplosion::formulaOf(double product, const QDate &date)
{
    // "No formula" is cached too, so a raw material used in many places is asked for once. The key
    // leaves out the date, which is why the caches must be emptied before an explosion at another
    // date.
    const auto found = m_formulaCache.constFind(product);
    if (found != m_formulaCache.constEnd())
        return *found;
    ++m_lookups;
    const std::optional<QDate> start = m_source.formulaAt(product, date);
    m_formulaCache.insert(product, start);
    return start;
}

const QList<FormulaSource::Component> &FormulaExplosion::componentsOf(double product, const QDate &start)
{
    // Product and start together identify a formula, as in "1234/2024-03-01", because one product
    // may have several starts.
    const QString id = numberText(product) + QLatin1Char('/') + start.toString(Qt::ISODate);
    auto found = m_componentCache.find(id);
    if (found == m_componentCache.end()) {
        ++m_componentReads;
        found = m_componentCache.insert(id, m_source.components(product, start));
    }
    // The reference points into the hash and holds only until the next insertion there. run()
    // relies on this: while it walks the list it calls formulaOf(), which fills the other cache.
    return *found;
}

std::vector<FormulaTreeRow> FormulaExplosion::explode(double product, const QDate &date, bool withRoot)
{
    m_lookups = 0;
    m_componentReads = 0;
    m_formulaCache.clear();
    m_componentCache.clear();
    return run(product, formulaOf(product, date), date, withRoot);
}

// An invalid start means no formula: the result is then the root row alone, shown as a material,
// or nothing without the root.
std::vector<FormulaTreeRow> FormulaExplosion::explodeFormula(double product, const QDate &start, const QDate &date,
                                                             bool withRoot)
{
    m_lookups = 0;
    m_componentReads = 0;
    m_formulaCache.clear();
    m_componentCache.clear();
    // below itself the product is cut as a repeat, so its own lookup is never asked for
    m_formulaCache.insert(product, start);
    return run(product, start.isValid() ? std::optional<QDate>(start) : std::nullopt, date, withRoot);
}

std::vector<size_t> FormulaExplosion::treeOrder(const std::vector<FormulaTreeRow> &rows)
{
    // children of row r (1-based; 0 is the anchor), kept in their table order
    std::vector<std::vector<size_t>> children(rows.size() + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int parent = rows[i].parentRow;
        // Index i is row i + 1, so this accepts only parents placed earlier. Any other parent
        // number hangs the row from the anchor, which rules out loops and lets every row come out
        // exactly once.
        children[parent > 0 && size_t(parent) <= i ? size_t(parent) : 0].push_back(i);
    }
    std::vector<size_t> order;
    order.reserve(rows.size());
    // An explicit stack walks depth first. With parent rows 0, 1, 1, 2 the result is 0, 1, 3, 2:
    // the fourth row follows its parent, the second, before the third is reached.
    std::vector<std::pair<size_t, size_t>> stack{{0, 0}}; // row (1-based), next child
    while (!stack.empty()) {
        auto &[row, next] = stack.back();
        if (next == children[row].size()) {
            stack.pop_back();
            continue;
        }
        // The counter must advance before the push below, which may move the stack's storage and
        // leave row and next dangling.
        const size_t child = children[row][next++];
        order.push_back(child);
        stack.push_back({child + 1, 0});
    }
    return order;
}

std::vector<FormulaTreeRow> FormulaExplosion::run(double product, const std::optional<QDate> &rootStart,
                                                  const QDate &date, bool withRoot)
{
    m_cancelled = false;
    std::vector<FormulaTreeRow> rows;
    if (withRoot) {
        bool known = true;
        const QString name = m_source.productName(product, &known).trimmed();
        FormulaTreeRow root;
        root.text = known ? name : missingProductText(product);
        root.bold = true;
        root.icon = rootStart ? IconFormula : IconMaterial;
        root.key = rootStart ? formulakey::make(formulakey::Formula, product, *rootStart)
                             : formulakey::make(formulakey::Material, product);
        root.product = product;
        root.start = rootStart.value_or(QDate());
        root.quantity = 1;
        rows.push_back(root);
    }
    if (!rootStart)
        return rows;

    // Breadth first: a whole level is placed before the next, and a parent row always comes before
    // its children, which stay together in the order of their formula.
    std::deque<Pending> queue;
    // With the root shown, its components hang from row 1 at level 1; without it, from the anchor
    // 0 at level 0.
    queue.push_back({withRoot ? 1 : 0, product, *rootStart, {product}, withRoot ? 1 : 0, 1.0});
    while (!queue.empty()) {
        const Pending current = queue.front();
        queue.pop_front();
        if (m_step && !m_step(int(rows.size()))) {
            m_cancelled = true;
            return rows;
        }
        for (const FormulaSource::Component &part : componentsOf(current.product, current.start)) {
            // The last place is kept for the notice: with a limit of 5, a fifth component row is
            // replaced by it. The notice has no key and parent row 0.
            if (static_cast<int>(rows.size()) >= m_maxRows - 1) {
                FormulaTreeRow last;
                last.text = truncatedText();
                last.icon = QStringLiteral("no");
                rows.push_back(last);
                return rows;
            }
            FormulaTreeRow row;
            row.parentRow = current.row;
            row.text = part.known ? part.name.trimmed() : missingProductText(part.product);
            row.product = part.product;
            row.level = current.level;
            row.quantity = part.quantity;
            row.unit = part.unit.trimmed();
            row.surcharge = part.surcharge;
            // Factors multiply down the branch: 2 units above, 0.5 here and a 10 percent surcharge
            // give 2 * 0.5 * 1.1 = 1.1.
            row.accumulated = current.accumulated * part.quantity * (1.0 + part.surcharge / 100.0);
            // Only ancestors count as a repeat. A product used in two separate branches is
            // expanded in both, the second time from the caches.
            if (current.path.contains(part.product)) {
                row.text += repeatedSuffix();
                row.icon = IconRepeated;
                row.key = formulakey::make(formulakey::Repeated, part.product);
                rows.push_back(row);
                continue;
            }
            const std::optional<QDate> start = formulaOf(part.product, date);
            if (start) {
                row.icon = IconFormula;
                row.bold = true;
                row.key = formulakey::make(formulakey::Formula, part.product, *start);
                row.start = *start;
                rows.push_back(row);
                QList<double> path = current.path;
                path.append(part.product);
                // The row has just been added, so the size of the list is its 1-based number,
                // which its components will take as their parent.
                queue.push_back(
                    {static_cast<int>(rows.size()), part.product, *start, path, current.level + 1, row.accumulated});
            } else {
                row.icon = IconMaterial;
                row.key = formulakey::make(formulakey::Material, part.product);
                rows.push_back(row);
            }
        }
    }
    return rows;
}
