/*
 * Finds the formulas that use a product, then the formulas that use those, one level at a time.
 * For each level, find() gathers the products not yet looked up, reads their users in batches with
 * the prepared statement, and then turns what was read into rows. Lookups are kept by used product
 * for the whole search, so a product reached on two paths has its users copied under both rows
 * from one read. Rows are only ever appended and refer to their parent by number, so a parent
 * always stands before its children.
 */
#include "programs/formula/formulawhereused.h"

#include "programs/formula/formulaexplosion.h"

#include <QHash>
#include <QSet>

namespace {

// Positions counted from 1 in the SELECT list of usersSql(); the list, this enum and the column
// types in usersStatement() must change together. UsKnown is the code from the joined product
// table, which has no value when the LEFT JOIN finds no product.
enum UserColumn { UsProduct = 1, UsStart, UsPart, UsQuantity, UsUnit, UsSurcharge, UsName, UsKnown };

// the latest of all, where no date is given
const QDate NoDateLimit(9999, 12, 31);

// One formula line that takes a product; the product it takes is the key under which find() stores
// it.
struct Use
{
    double product;
    QDate start;
    double quantity;
    QString unit;
    double surcharge;
    QString name;
};

// The IN list has a fixed number of markers, so the text is the same however many products are
// asked. With starts on 1 January and 1 March, a limit of 15 February keeps the January lines, and
// a limit of 15 March drops them.
QString usersSql()
{
    QString markers;
    for (int i = 0; i < FormulaWhereUsed::Chunk; ++i)
        markers += i ? QStringLiteral(", ?") : QStringLiteral("?");
    // a line counts only when its formula is the one in force: no later start of the same product,
    // in either table, up to the date
    return QStringLiteral(
               "SELECT T1.[PrPrProd], T1.[PrPrInicio], T1.[PrPrMatP], T1.[PrPrMPCant], T1.[PrPrMPCrit], "
               "T1.[PrPrMPReca], T2.[Des_prod], T2.[Cod_prod] "
               "FROM ([PRMP] T1 WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = T1.[PrPrProd]) "
               "WHERE T1.[PrPrMatP] IN (%1) AND T1.[PrPrTipo] = 'X' AND T1.[PrPrInicio] <= ? "
               "AND NOT EXISTS (SELECT 1 FROM [PRMP] T3 WITH (NOLOCK) WHERE T3.[PrPrProd] = T1.[PrPrProd] "
               "AND T3.[PrPrTipo] = 'X' AND T3.[PrPrInicio] > T1.[PrPrInicio] AND T3.[PrPrInicio] <= ?) "
               "AND NOT EXISTS (SELECT 1 FROM [PRPROM] T4 WITH (NOLOCK) WHERE T4.[PrPrProd] = T1.[PrPrProd] "
               "AND T4.[PrPrTipo] = 'X' AND T4.[PrPrInicio] > T1.[PrPrInicio] AND T4.[PrPrInicio] <= ?) "
               "ORDER BY T1.[PrPrMatP], T1.[PrPrProd]")
        .arg(markers);
}

} // namespace

const db::StatementDef &FormulaWhereUsed::usersStatement()
{
    static const db::StatementDef def = [] {
        db::StatementDef d;
        d.id = QStringLiteral("FORMULA_DONDE_SE_USA");
        d.module = QStringLiteral("FORMULA");
        d.mode = db::ReadMode::AllRows;
        d.rowsPerFetch = 64;
        d.sql = usersSql();
        // Parameters are bound by position: the products of the IN list first, then the limit once
        // for the line itself and once for each NOT EXISTS.
        for (int i = 0; i < Chunk; ++i)
            d.params.push_back(db::ParamDef::doubleNum());
        for (int i = 0; i < 3; ++i)
            d.params.push_back(db::ParamDef::date());
        d.columns = {db::ColumnDef::doubleNum(), db::ColumnDef::date(),     db::ColumnDef::doubleNum(),
                     db::ColumnDef::doubleNum(), db::ColumnDef::text(4),    db::ColumnDef::doubleNum(),
                     db::ColumnDef::text(40),    db::ColumnDef::doubleNum()};
        return d;
    }();
    return def;
}

// Two rows is the least that can hold the product asked about and the note that the tree was cut.
FormulaWhereUsed::FormulaWhereUsed(db::Connection &connection, int maxRows)
    : m_db(connection), m_maxRows(maxRows < 2 ? 2 : maxRows)
{
}

std::vector<WhereUsedRow> FormulaWhereUsed::find(double product, const QDate &date)
{
    m_lookups = 0;
    const QDate limit = date.isValid() ? date : NoDateLimit;
    QHash<double, QList<Use>> users; // by the product used
    // Remembers products without users too, which never get an entry in `users`.
    QSet<double> asked;

    std::vector<WhereUsedRow> rows;
    {
        WhereUsedRow first;
        first.product = product;
        rows.push_back(first);
    }
    // rows 1-based; each row's path is read back through parentRow
    const auto onPath = [&rows](int row, double candidate) {
        // Starts at the row itself, so a formula that lists its own product is caught, and stops
        // after row 1, whose parentRow is 0.
        for (int r = row; r > 0; r = rows[size_t(r - 1)].parentRow)
            if (rows[size_t(r - 1)].product == candidate)
                return true;
        return false;
    };

    std::vector<int> level{1};
    while (!level.empty()) {
        QList<double> wanted;
        for (int row : level) {
            const double p = rows[size_t(row - 1)].product;
            if (!asked.contains(p)) {
                asked.insert(p);
                wanted.append(p);
            }
        }
        for (qsizetype from = 0; from < wanted.size(); from += Chunk) {
            QVariantList params;
            // The last product fills the markers left over: 40 products take two executions, the
            // second with 8 products and 24 repeats of the last one.
            for (int i = 0; i < Chunk; ++i)
                params.append(wanted.at(qMin(from + i, wanted.size() - 1))); // repeats match nothing more
            params << limit << limit << limit;
            ++m_lookups;
            db::read(m_db, m_read, usersStatement(), params, [&](const db::Row &r) {
                const double known = r.number(UsKnown);
                const double user = r.number(UsProduct);
                users[r.number(UsPart)].append({user, r.date(UsStart), r.number(UsQuantity), r.text(UsUnit).trimmed(),
                                                r.number(UsSurcharge),
                                                known != 0 ? r.text(UsName).trimmed()
                                                           : FormulaExplosion::missingProductText(user)});
            });
        }

        std::vector<int> next;
        for (int row : level) {
            // A copy, because the push_back below may move the rows and leave a reference
            // dangling.
            const WhereUsedRow above = rows[size_t(row - 1)];
            const QList<Use> found = users.value(above.product);
            // Set only for rows that are followed; a repeated row, or one not reached before the
            // tree was cut, stays false.
            rows[size_t(row - 1)].finished = found.isEmpty();
            for (const Use &use : found) {
                // Keeps the last place for the note, which has no parent, product or start date;
                // the dialog knows it by the last two.
                if (int(rows.size()) >= m_maxRows - 1) {
                    WhereUsedRow last;
                    last.text = FormulaExplosion::truncatedText();
                    rows.push_back(last);
                    return rows;
                }
                WhereUsedRow r;
                r.text = use.name;
                r.product = use.product;
                r.start = use.start;
                r.parentRow = row;
                r.level = above.level + 1;
                r.quantity = use.quantity;
                r.unit = use.unit;
                r.surcharge = use.surcharge;
                // If a user takes 2 with a 10% surcharge, its row gets 1 x 2 x 1.1 = 2.2; a
                // formula taking 0.5 of that user without surcharge gets 2.2 x 0.5 = 1.1.
                r.accumulated = above.accumulated * use.quantity * (1.0 + use.surcharge / 100.0);
                r.repeated = onPath(row, use.product);
                if (r.repeated)
                    r.text += FormulaExplosion::repeatedSuffix();
                rows.push_back(r);
                // The size after the push is the new row's number, counted from 1. Leaving
                // repeated rows out is what ends the loop when formulas contain each other.
                if (!r.repeated)
                    next.push_back(int(rows.size()));
            }
        }
        level = std::move(next);
    }
    return rows;
}
