#pragma once

#include "db/connection.h"

namespace db {

// The application's programs write inside a transaction: begun here, committed by commit(),
// rolled back when the object goes away without a commit (an exception on the way out).
// A transaction begun while another is open on the same connection joins it: only the outer
// one commits, and an inner one that ends without commit makes the outer commit fail.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Throws db::Error (after rolling back) when the commit fails.
    void commit();
    void rollback();

    bool isActive() const { return m_active; }

private:
    Connection &m_connection;
    bool m_active = false;
    bool m_outer = false;
};

} // namespace db
