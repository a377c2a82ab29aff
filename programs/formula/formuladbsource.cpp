#include "programs/formula/formuladbsource.h"

#include "db/command.h"

#include <QDateTime>

namespace {

const char LatestSql[] =
    "SELECT [PrPrInicio] FROM [PRPROM] WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' "
    "UNION SELECT [PrPrInicio] FROM [PRMP] WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' ORDER BY 1 DESC";
const char LatestAtSql[] =
    "SELECT [PrPrInicio] FROM [PRPROM] WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' AND [PrPrInicio] <= ? "
    "UNION SELECT [PrPrInicio] FROM [PRMP] WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' AND [PrPrInicio] <= ? "
    "ORDER BY 1 DESC";
enum ComponentColumn { ComponentProduct, ComponentName, ComponentQuantity, ComponentUnit, ComponentSurcharge };
const char ComponentsSql[] =
    "SELECT T1.[PrPrMatP], T2.[Des_prod], T1.[PrPrMPCant], T1.[PrPrMPCrit], T1.[PrPrMPReca] FROM [PRMP] T1 LEFT JOIN [PRODUC] T2 ON T2.[Cod_prod] = T1.[PrPrMatP] "
    "WHERE T1.[PrPrProd] = ? AND T1.[PrPrTipo] = 'X' AND T1.[PrPrInicio] = ? "
    "ORDER BY T1.[PrPrProd], T1.[PrPrTipo], T1.[PrPrInicio], T1.[PrPrMatP]";
const char NameSql[] = "SELECT [Des_prod] FROM [PRODUC] WHERE [Cod_prod] = ?";

QDate toDate(const QVariant &value)
{
    if (value.userType() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.userType() == QMetaType::QDate)
        return value.toDate();
    // a text timestamp "YYYY-MM-DD HH:MM:SS.000"
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

db::Command &prepared(std::unique_ptr<db::Command> &command, db::Connection &connection, const char *sql)
{
    if (!command)
        command = std::make_unique<db::Command>(connection, QString::fromLatin1(sql));
    return *command;
}

} // namespace

FormulaDbSource::FormulaDbSource(db::Connection &connection) : m_db(connection) {}

FormulaDbSource::~FormulaDbSource() = default;

std::optional<QDate> FormulaDbSource::formulaAt(double product, const QDate &date)
{
    const QVariant start = date.isValid()
                               ? prepared(m_latestAt, m_db, LatestAtSql).scalar({product, date, product, date})
                               : prepared(m_latest, m_db, LatestSql).scalar({product, product});
    if (!start.isValid() || start.isNull())
        return std::nullopt;
    const QDate day = toDate(start);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QList<FormulaSource::Component> FormulaDbSource::components(double product, const QDate &start)
{
    QList<Component> parts;
    for (const QVariantList &row : prepared(m_components, m_db, ComponentsSql).rows({product, start})) {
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

QString FormulaDbSource::productName(double product, bool *known)
{
    const QVariant name = prepared(m_name, m_db, NameSql).scalar({product});
    if (known)
        *known = name.isValid() && !name.isNull();
    return name.toString();
}
