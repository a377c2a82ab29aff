/*
 * Builds one parameterised INSERT for a table and runs it once per add(), inside a transaction
 * that is opened before the statement is prepared.
 */
#include "db/bulkinsert.h"

#include "db/error.h"

namespace db {

namespace {

QString insertText(const QString &table, const QStringList &columns)
{
    QStringList names, markers;
    for (const QString &c : columns) {
        names << BulkInsert::bracketed(c);
        markers << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(BulkInsert::bracketed(table), names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
}

} // namespace

QString BulkInsert::bracketed(const QString &name)
{
    QString inner = name;
    // Doubling the closing bracket keeps it inside the name: a]b becomes [a]]b].
    inner.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QLatin1Char('[') + inner + QLatin1Char(']');
}

// The transaction member is declared first, so it is also destroyed last, after the statement.
BulkInsert::BulkInsert(Connection &connection, const QString &table, const QStringList &columns)
    : m_transaction(connection), m_insert(connection, insertText(table, columns)), m_columns(int(columns.size()))
{
}

void BulkInsert::add(const QVariantList &values)
{
    if (values.size() != m_columns)
        throw Error(
            QStringLiteral("Se esperaban %1 valores por fila y llegaron %2.").arg(m_columns).arg(values.size()));
    m_insert.execute(values);
    // Reached only when execute() did not throw, so rows() counts successful inserts.
    ++m_rows;
}

void BulkInsert::commit()
{
    m_transaction.commit();
}

} // namespace db
