#include "programs/formula/formulaexplosion.h"

#include "services/formulakey.h"

#include <QSet>

#include <deque>

namespace {

const QString IconFormula = QStringLiteral("proceso");
const QString IconMaterial = QStringLiteral("materia");
const QString IconRepeated = QStringLiteral("proceso.no");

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
};

} // namespace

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
    const QString id = numberText(product) + QLatin1Char('/') + start.toString(Qt::ISODate);
    auto found = m_componentCache.find(id);
    if (found == m_componentCache.end()) {
        ++m_componentReads;
        found = m_componentCache.insert(id, m_source.components(product, start));
    }
    return *found;
}

std::vector<FormulaTreeRow> FormulaExplosion::explode(double product, const QDate &date, bool withRoot)
{
    m_lookups = 0;
    m_componentReads = 0;
    m_formulaCache.clear();
    m_componentCache.clear();

    std::vector<FormulaTreeRow> rows;
    const std::optional<QDate> rootStart = formulaOf(product, date);
    if (withRoot) {
        bool known = true;
        const QString name = m_source.productName(product, &known).trimmed();
        FormulaTreeRow root;
        root.text = known ? name : missingProductText(product);
        root.bold = true;
        root.icon = rootStart ? IconFormula : IconMaterial;
        root.key = rootStart ? formulakey::make(formulakey::Formula, product, *rootStart)
                             : formulakey::make(formulakey::Material, product);
        rows.push_back(root);
    }
    if (!rootStart)
        return rows;

    // Breadth first: a whole level is placed before the next, and a parent row always comes before
    // its children, which stay together in the order of their formula.
    std::deque<Pending> queue;
    queue.push_back({withRoot ? 1 : 0, product, *rootStart, {product}});
    while (!queue.empty()) {
        const Pending current = queue.front();
        queue.pop_front();
        for (const FormulaSource::Component &part : componentsOf(current.product, current.start)) {
            if (static_cast<int>(rows.size()) >= m_maxRows - 1) {
                rows.push_back({truncatedText(), QStringLiteral("no"), false, QString(), 0});
                return rows;
            }
            FormulaTreeRow row;
            row.parentRow = current.row;
            row.text = part.known ? part.name.trimmed() : missingProductText(part.product);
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
                rows.push_back(row);
                QList<double> path = current.path;
                path.append(part.product);
                queue.push_back({static_cast<int>(rows.size()), part.product, *start, path});
            } else {
                row.icon = IconMaterial;
                row.key = formulakey::make(formulakey::Material, part.product);
                rows.push_back(row);
            }
        }
    }
    return rows;
}
