#pragma once

#include "db/command.h"
#include "db/connection.h"
#include "db/transaction.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {

// Many rows into one table, fast: one prepared INSERT reused for every row, all inside one
// transaction that commit() ends. Without commit() nothing is kept. Table and column names come
// from the program, never from outside input; they are bracketed.
class BulkInsert
{
public:
    BulkInsert(Connection &connection, const QString &table, const QStringList &columns);

    void add(const QVariantList &values); // throws db::Error; the whole insert is then rolled back
    void commit();
    qint64 rows() const { return m_rows; }

    static QString bracketed(const QString &name);

private:
    Transaction m_transaction;
    Command m_insert;
    int m_columns;
    qint64 m_rows = 0;
};

} // namespace db
