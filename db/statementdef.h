#pragma once

#include <QString>
#include <vector>

namespace db {

// Status of a fetch that found no (further) row. Every other status means that a row was read.
constexpr int EndOfData = 101;

enum class ReadMode {
    FirstRowOnly, // at most the first row is read; the result is released at once
    AllRows,      // the result is read to its end, in blocks of rowsPerFetch rows
};

// Kinds of the `?` markers; all parameters are input parameters.
enum class ParamKind {
    Double, // SQL_DECIMAL, precision 15 scale 0: numeric codes of up to 15 digits
    Date,   // SQL_TIMESTAMP: sent as midnight of the day; the empty date is sent as NULL
    Short,  // SQL_SMALLINT, precision = the attribute's digits (2, 3 or 4)
    Long,   // SQL_INTEGER, precision 7
    Text,   // SQL_CHAR of the attribute's length (4 or 7)
};

// Kinds of the columns of the select list.
enum class ColumnKind {
    Date,   // read as QDate; NULL and 1753-01-01 read as the empty (null) date
    Text,   // read as exactly `length` characters, blank padded; NULL reads as blanks
    Short,  // 16-bit signed integer; NULL reads as 0
    Long,   // 32-bit signed integer; NULL reads as 0
    Double, // double-precision number; NULL reads as 0
};

struct ParamDef
{
    ParamKind kind = ParamKind::Short;
    int size = 0; // precision for numbers, length for text, 0 for dates

    static ParamDef doubleNum() { return {ParamKind::Double, 15}; }
    static ParamDef date() { return {ParamKind::Date, 0}; }
    static ParamDef shortInt(int digits) { return {ParamKind::Short, digits}; }
    static ParamDef longInt() { return {ParamKind::Long, 7}; }
    static ParamDef text(int length) { return {ParamKind::Text, length}; }

    // The SQL type declared to the server: 3, 11, 5, 4 or 1.
    int serverType() const;

    bool operator==(const ParamDef &) const = default;
};

struct ColumnDef
{
    ColumnKind kind = ColumnKind::Short;
    int length = 0; // text columns only

    static ColumnDef date() { return {ColumnKind::Date, 0}; }
    static ColumnDef text(int length) { return {ColumnKind::Text, length}; }
    static ColumnDef shortInt() { return {ColumnKind::Short, 0}; }
    static ColumnDef longInt() { return {ColumnKind::Long, 0}; }
    static ColumnDef doubleNum() { return {ColumnKind::Double, 0}; }

    bool operator==(const ColumnDef &) const = default;
};

// A statement of a screen, as data. The SQL text is kept exactly as written for SQL Server; the
// connection adapts it to its dialect when it prepares it.
struct StatementDef
{
    QString id;     // unique within the application
    QString module; // the declaring screen's program name in upper case, e.g. "WVZEL"
    ReadMode mode = ReadMode::AllRows;
    int rowsPerFetch = 1; // AllRows only
    QString sql;
    std::vector<ParamDef> params;   // in the order of the markers
    std::vector<ColumnDef> columns; // in select-list order
};

} // namespace db
