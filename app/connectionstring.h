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

// For messages and logs: every secret value (PWD, Password) replaced by "****".
QString redacted(const QString &connection);

} // namespace ConnectionString
