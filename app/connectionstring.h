#pragma once

#include <QString>

// Small helpers over ODBC connection strings ("Key=Value;..." with {braced} values).
namespace ConnectionString {

// The value of a key (case-insensitive), braces removed; empty when absent.
QString value(const QString &connection, const QString &key);

// True when the string names a SQL Server driver (Microsoft's or FreeTDS).
bool isSqlServer(const QString &connection);

// The string with MARS_Connection=yes added, unless it already sets MARS_Connection.
QString withMars(const QString &connection);

// True when the string names the PostgreSQL driver (psqlODBC, "PostgreSQL Unicode" or "PostgreSQL ANSI").
bool isPostgreSql(const QString &connection);

// The string with the psqlODBC options the screens rely on, each one only where the string does not
// set it already: results read whole on execute (UseDeclareFetch=0: several open results on one
// connection, and a write may commit while a read is open, since no server cursor is left to close),
// booleans as bits and TEXT as a plain wide text, no driver log files (CommLog=0, Debug=0).
QString withPostgresOptions(const QString &connection);

// What a data source name sets for its driver and its database file, as a connection string
// ("Driver={...};Database={...};"), read from the user's and the system's ODBC data sources; empty
// when no such data source is defined.
QString ofDsn(const QString &dsn);

// For messages and logs: every secret value (PWD, Password) replaced by "****".
QString redacted(const QString &connection);

} // namespace ConnectionString
