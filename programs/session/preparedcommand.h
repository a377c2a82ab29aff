#pragma once

#include <QString>
#include <memory>

namespace db {
class Command;
class Connection;
} // namespace db

// A program statement prepared the first time it runs and executed again from then on, for as long
// as its owner keeps the connection: on a server every prepare is one more round trip.
class PreparedCommand
{
public:
    PreparedCommand(db::Connection &connection, QString sql);
    ~PreparedCommand();

    PreparedCommand(const PreparedCommand &) = delete;
    PreparedCommand &operator=(const PreparedCommand &) = delete;

    db::Command &get();
    db::Command *operator->() { return &get(); }

private:
    db::Connection &m_db;
    QString m_sql;
    std::unique_ptr<db::Command> m_command;
};
