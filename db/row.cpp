/*
 * Hands out the current row's values by asking the statement layer for what ReadColumn last stored
 * in the column buffers of this handle.
 */
#include "db/row.h"

#include "db/statementlayer.h"

namespace db {

QString Row::text(int position) const
{
    return ColumnText(m_connection, m_handle, position);
}

double Row::number(int position) const
{
    return ColumnNumber(m_connection, m_handle, position);
}

int Row::integer(int position) const
{
    return int(ColumnNumber(m_connection, m_handle, position));
}

QDate Row::date(int position) const
{
    return ColumnDate(m_connection, m_handle, position);
}

} // namespace db
