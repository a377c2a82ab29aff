#pragma once

#include <QDate>
#include <QString>

namespace db {

class Connection;

// The current row of a read, as db::read hands it to the per-row work. Positions are 1-based, in
// select-list order. Values are already in the screen's form: texts of exactly the column's
// length, blank padded; 0 for a NULL number; the empty date for NULL or 1753-01-01.
class Row
{
public:
    Row(const Connection &connection, int handle) : m_connection(connection), m_handle(handle) {}

    QString text(int position) const;
    double number(int position) const;
    int integer(int position) const; // number() of a short or long column
    QDate date(int position) const;

private:
    const Connection &m_connection;
    int m_handle;
};

} // namespace db
