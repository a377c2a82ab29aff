#include "programs/session/preparedcommand.h"

#include "db/command.h"

PreparedCommand::PreparedCommand(db::Connection &connection, QString sql) : m_db(connection), m_sql(std::move(sql)) {}

PreparedCommand::~PreparedCommand() = default;

db::Command &PreparedCommand::get()
{
    // a prepare that failed leaves nothing behind, so the next run tries again
    if (!m_command)
        m_command = std::make_unique<db::Command>(m_db, m_sql);
    return *m_command;
}
