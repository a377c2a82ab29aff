#pragma once

namespace db {

// The engine behind a connection, picked once from SQL_DBMS_NAME.
enum class Dialect {
    SqlServer,  // texts run unchanged
    Sqlite,     // texts run without the WITH (NOLOCK) hints
    PostgreSql, // bracketed names become quoted identifiers, no WITH (NOLOCK) hints
    Other,      // texts run unchanged
};

} // namespace db
