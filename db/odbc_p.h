#pragma once

// Inside the database layer only: ODBC handles and the layer's per-connection state.

#include "db/connection.h"
#include "db/diagnostic.h"
#include "db/statementdef.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace db {

Diagnostics readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);
inline bool succeeded(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// UTF-8 bytes of a text for the narrow ODBC calls (the SQLite driver and FreeTDS take UTF-8).
QByteArray toDriverText(const QString &text);

struct ColumnBuffer
{
    ColumnDef def;
    std::vector<unsigned char> data; // rowsPerFetch elements, column-wise
    std::vector<SQLLEN> indicator;
    SQLLEN elementSize = 0;
    // The value of the current row after ReadColumn.
    QString text;
    double number = 0;
    QDate date;
};

struct ParamBuffer
{
    ParamDef def;
    SQLLEN indicator = 0;
    SQLDOUBLE d = 0;
    SQLBIGINT i = 0;
    SQL_TIMESTAMP_STRUCT ts{};
    std::vector<SQLWCHAR> text;
};

struct Declaration
{
    QString module;
    QString id;
    ReadMode mode = ReadMode::AllRows;
    int rowsPerFetch = 1;
    QString sql;
    std::vector<ColumnBuffer> columns;
    std::vector<ParamBuffer> params;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    bool prepared = false;
    bool bound = false;
    bool columnsChecked = false;
    bool open = false;
    bool exhausted = false; // the last block came back short: the result has no more rows
    bool reading = false; // inside a read() loop, to refuse re-entry
    SQLULEN fetched = 0;
    SQLULEN current = 0;
    std::vector<SQLUSMALLINT> rowStatus;
};

// What the last operation left for HandleReturnCode.
struct LastCall
{
    QString operation;
    QString statementId;
    QString module;
    Diagnostics diagnostics;
};

class ConnectionImpl
{
public:
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    Dialect dialect = Dialect::Other;
    QString dbmsName;
    ErrorSink sink;
    WaitObserver waitObserver;
    bool waiting = false;
    QSet<QString> reported; // keys reported since the user last did something
    int maxRepeats = 20;
    int pauseMs = 50;
    int repeats = 0;
    int prepareCount = 0;
    int executeCount = 0;
    int fetchCount = 0;
    bool inTransaction = false;
    int transactionDepth = 0;
    bool rollbackOnly = false;
    int repeatedCalls = 0;

    QHash<QString, int> handles;
    std::vector<std::unique_ptr<Declaration>> declarations;
    LastCall last;

    Declaration *declaration(int handle);
    void begin(const QString &operation, const Declaration *decl);
    SQLRETURN fail(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE h);
    SQLRETURN failWith(const QString &message);
    void setWaiting(bool on);
};

} // namespace db
