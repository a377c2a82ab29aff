/*
 * Looks up formulas of type 'X' with prepared statements and turns their rows into Qt values.
 * formulaAt() finds the day on which the formula in force starts, and components(),
 * materialFormulas() and hours() take such a start day, not just a date on which the formula
 * applies. The statements number their placeholders by position, so each argument list must follow
 * the order of the question marks in its SQL. Rows are read by position too, through the column
 * enums.
 */
#include "programs/formula/formuladbsource.h"

#include "db/command.h"
#include "programs/formula/formulahours.h"

#include <QDateTime>

namespace {

// Start dates are compared on the day: a start stored with a time of day (08:00) is still the
// formula of that day, on every engine. `< ?` takes the day after.
const char LatestSql[] =
    "SELECT [PrPrInicio] FROM [PRPROM] WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' "
    "UNION SELECT [PrPrInicio] FROM [PRMP] WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' ORDER BY 1 DESC";
// Each half of the UNION has its own product and limit, so both are bound twice. The newest start
// comes first, and the caller reads a single value.
const char LatestAtSql[] =
    "SELECT [PrPrInicio] FROM [PRPROM] WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' AND [PrPrInicio] < ? "
    "UNION SELECT [PrPrInicio] FROM [PRMP] WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' AND [PrPrInicio] < ? "
    "ORDER BY 1 DESC";
// Follows the select list of ComponentsSql; the two must change together.
enum ComponentColumn { ComponentProduct, ComponentName, ComponentQuantity, ComponentUnit, ComponentSurcharge };
// The LEFT JOIN keeps a raw material whose code is not in PRODUC: its name comes back null and
// components() marks it as not known.
const char ComponentsSql[] =
    "SELECT T1.[PrPrMatP], T2.[Des_prod], T1.[PrPrMPCant], T1.[PrPrMPCrit], T1.[PrPrMPReca] FROM [PRMP] T1 LEFT JOIN "
    "[PRODUC] T2 ON T2.[Cod_prod] = T1.[PrPrMatP] "
    "WHERE T1.[PrPrProd] = ? AND T1.[PrPrTipo] = 'X' AND T1.[PrPrInicio] >= ? AND T1.[PrPrInicio] < ? "
    "ORDER BY T1.[PrPrProd], T1.[PrPrTipo], T1.[PrPrInicio], T1.[PrPrMatP]";
// Every raw material of one formula with the latest start of its own formula, in process data and
// in materials, up to a day (the latest of all when the limits are left out).
enum MaterialFormulaColumn { MaterialProduct, MaterialLatestProcess, MaterialLatestParts };
// The limits in the two subselects stand before the outer WHERE, so the arguments are limit,
// limit, product, start, day after.
const char MaterialFormulasAtSql[] =
    "SELECT M.[PrPrMatP], "
    "(SELECT MAX(P.[PrPrInicio]) FROM [PRPROM] P WHERE P.[PrPrProd] = M.[PrPrMatP] AND P.[PrPrTipo] = 'X' "
    "AND P.[PrPrInicio] < ?), "
    "(SELECT MAX(Q.[PrPrInicio]) FROM [PRMP] Q WHERE Q.[PrPrProd] = M.[PrPrMatP] AND Q.[PrPrTipo] = 'X' "
    "AND Q.[PrPrInicio] < ?) "
    "FROM [PRMP] M WHERE M.[PrPrProd] = ? AND M.[PrPrTipo] = 'X' AND M.[PrPrInicio] >= ? AND M.[PrPrInicio] < ?";
const char MaterialFormulasLatestSql[] =
    "SELECT M.[PrPrMatP], "
    "(SELECT MAX(P.[PrPrInicio]) FROM [PRPROM] P WHERE P.[PrPrProd] = M.[PrPrMatP] AND P.[PrPrTipo] = 'X'), "
    "(SELECT MAX(Q.[PrPrInicio]) FROM [PRMP] Q WHERE Q.[PrPrProd] = M.[PrPrMatP] AND Q.[PrPrTipo] = 'X') "
    "FROM [PRMP] M WHERE M.[PrPrProd] = ? AND M.[PrPrTipo] = 'X' AND M.[PrPrInicio] >= ? AND M.[PrPrInicio] < ?";
const char NameSql[] = "SELECT [Des_prod] FROM [PRODUC] WHERE [Cod_prod] = ?";

// Takes the day from whichever form the value arrives in: "2024-03-05 08:00:00.000" is cut to
// "2024-03-05". Text in another form, or none, gives an invalid date.
QDate toDate(const QVariant &value)
{
    if (value.userType() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.userType() == QMetaType::QDate)
        return value.toDate();
    // a text timestamp "YYYY-MM-DD HH:MM:SS.000"
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// The exclusive upper limit of a day: for 5 March it is 6 March, so a start at 23:59 on the 5th is
// still included.
QDate dayAfter(const QDate &day)
{
    return day.addDays(1);
}

} // namespace

FormulaDbSource::FormulaDbSource(db::Connection &connection)
    : m_latest(connection, QString::fromLatin1(LatestSql)), m_latestAt(connection, QString::fromLatin1(LatestAtSql)),
      m_components(connection, QString::fromLatin1(ComponentsSql)), m_name(connection, QString::fromLatin1(NameSql)),
      m_materialFormulasAt(connection, QString::fromLatin1(MaterialFormulasAtSql)),
      m_materialFormulasLatest(connection, QString::fromLatin1(MaterialFormulasLatestSql)),
      m_hours(connection, formulahours::sqlOnTheDay())
{
}

FormulaDbSource::~FormulaDbSource() = default;

// With starts on 1 and 10 March, 9 March gives the 1st and 10 March gives the 10th. An invalid
// date sets no limit and gives the newest start, even one in the future.
std::optional<QDate> FormulaDbSource::formulaAt(double product, const QDate &date)
{
    const QVariant start = date.isValid() ? m_latestAt->scalar({product, dayAfter(date), product, dayAfter(date)})
                                          : m_latest->scalar({product, product});
    if (!start.isValid() || start.isNull())
        return std::nullopt;
    const QDate day = toDate(start);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

// A day on which no formula starts gives an empty list, even when an earlier formula is in force
// then.
QList<FormulaSource::Component> FormulaDbSource::components(double product, const QDate &start)
{
    QList<Component> parts;
    for (const QVariantList &row : m_components->rows({product, start, dayAfter(start)})) {
        Component part;
        part.product = row.value(ComponentProduct).toDouble();
        part.known = !row.value(ComponentName).isNull();
        part.name = row.value(ComponentName).toString();
        part.quantity = row.value(ComponentQuantity).toDouble();
        part.unit = row.value(ComponentUnit).toString().trimmed();
        part.surcharge = row.value(ComponentSurcharge).toDouble();
        parts.append(part);
    }
    return parts;
}

// A missing product and a null description both give an empty name; `known` may be left null by a
// caller that does not need to tell.
QString FormulaDbSource::productName(double product, bool *known)
{
    const QVariant name = m_name->scalar({product});
    if (known)
        *known = name.isValid() && !name.isNull();
    return name.toString();
}

QHash<double, QDate> FormulaDbSource::materialFormulas(double product, const QDate &start, const QDate &date)
{
    const QList<QVariantList> rows = date.isValid() ? m_materialFormulasAt->rows({dayAfter(date), dayAfter(date),
                                                                                  product, start, dayAfter(start)})
                                                    : m_materialFormulasLatest->rows({product, start, dayAfter(start)});
    QHash<double, QDate> starts;
    for (const QVariantList &row : rows) {
        // An invalid QDate sorts before every valid one, so qMax() picks the table that has a
        // start, or the later of two. With neither, the date stays invalid.
        const QDate process = row.value(MaterialLatestProcess).isNull() ? QDate()
                                                                        : toDate(row.value(MaterialLatestProcess));
        const QDate parts = row.value(MaterialLatestParts).isNull() ? QDate() : toDate(row.value(MaterialLatestParts));
        // A material listed twice overwrites its own entry with the same date, because the
        // subselects depend only on the material and the limit.
        starts.insert(row.value(MaterialProduct).toDouble(), qMax(process, parts));
    }
    return starts;
}

QList<QVariantList> FormulaDbSource::hours(double product, const QDate &start)
{
    return m_hours->rows({product, start, dayAfter(start)});
}
