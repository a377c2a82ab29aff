#pragma once

// Inside the database layer only: ODBC handles and the layer's per-connection state.

#include "db/connection.h"
#include "db/diagnostic.h"
#include "db/statementdef.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <deque>
#include <memory>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace db {

Diagnostics readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

class ConnectionImpl;
// Reads the rest of every open result of the read layer into memory and closes it on the server,
// so that no result is pending when a transaction begins: SQL Server with MARS refuses to begin
// one then, and a rollback on psqlODBC's declared cursors throws the open result away.
void drainOpenResults(ConnectionImpl &d);
inline bool succeeded(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// UTF-8 bytes of a text for the narrow ODBC calls (the SQLite driver and FreeTDS take UTF-8).
QByteArray toDriverText(const QString &text);

// Dates of the SQLite dialect are read as text of at most this many bytes (narrow: the driver copies
// them as they are stored) and parsed here: the SQLite driver's own conversion to a timestamp cannot
// be trusted with what a typeless column holds.
constexpr int DateTextBytes = 32;

struct ColumnBuffer
{
    ColumnDef def;
    bool dateAsText = false;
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
    char dateText[24] = {}; // SQLite: the date as the text it is stored as
    std::vector<SQLWCHAR> text;
};

// A block read ahead from the driver, kept until the screen's loop reaches it.
struct SavedBlock
{
    std::vector<std::vector<unsigned char>> data; // per column
    std::vector<std::vector<SQLLEN>> indicators;  // per column
    std::vector<SQLUSMALLINT> rowStatus;
    SQLULEN fetched = 0;
    Diagnostics diagnostics; // of a block holding a row error, or of a fetch that failed
    bool failed = false;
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
    Diagnostics blockDiagnostics; // of a block holding a row that could not be read
    int delivered = 0;            // rows handed out since the statement was executed
    bool restart = false;         // the next FetchNext runs the statement again from its first row
    // The rest of the result was read ahead and the statement closed on the server (a transaction
    // began while it was open); fetches are served from the saved blocks.
    bool drained = false;
    std::deque<SavedBlock> saved;
};

// What the last operation left for HandleReturnCode.
struct LastCall
{
    Declaration *decl = nullptr;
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
    void begin(const QString &operation, Declaration *decl);
    SQLRETURN fail(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE h);
    SQLRETURN failWith(const QString &message);
    void setWaiting(bool on);
};

} // namespace db
