#pragma once

#include "db/connection.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace db {

class CommandImpl;

// A parameterised statement of the application's own programs (not of the screens): INSERT,
// UPDATE, DELETE, or a SELECT read by value. Prepared once in the constructor and executed as
// often as needed, which is also the fast path for bulk inserts (inside one Transaction).
// Every failure throws db::Error with a Spanish message; run it inside a db::Transaction so that
// the error rolls the work back.
//
// Parameter values by QVariant type: integers and bool as integers, double, QString, QDate and
// QDateTime as timestamps (a null date is NULL), an invalid QVariant as NULL (an empty QString is an empty text).
class Command
{
public:
    Command(Connection &connection, const QString &sql);
    ~Command();

    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

    // Runs the statement; gives the number of rows changed (-1 when the driver does not say).
    qint64 execute(const QVariantList &params = {});

    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QVariantList &params = {});

    // Every row, each as its column values (qlonglong, double, QString, QDateTime or null).
    QList<QVariantList> rows(const QVariantList &params = {});

    // One-off helpers.
    static qint64 exec(Connection &connection, const QString &sql, const QVariantList &params = {});
    static QVariant value(Connection &connection, const QString &sql, const QVariantList &params = {});

private:
    std::unique_ptr<CommandImpl> m_impl;
};

} // namespace db
