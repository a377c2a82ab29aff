/*
 * Runs declared statements over ODBC: binds buffers, fetches in blocks, hands out one row at a
 * time and repeats transient failures. Operations note themselves with begin; HandleReturnCode
 * reads that note and the diagnostics to choose between repeating and reporting, so it must
 * directly follow the call it judges. The driver keeps buffer addresses, so changes to the
 * bindings clear bound and FetchFirst binds again. Rows pass from fetchBlock through handOut to
 * ReadColumn, whose typed values the getters return. drainOpenResults moves open results into
 * memory, from where fetchBlock goes on serving them.
 */
#include "db/statementlayer.h"

#include "db/characters.h"
#include "db/datetext.h"
#include "db/odbc_p.h"

#include <QThread>
#include <algorithm>
#include <cstring>
#include <limits>

namespace db {

namespace {

ConnectionImpl &state(Connection &c)
{
    return c.impl();
}

// Gives null for an unknown handle or a position outside 1 to columns.size(), which the getters at
// the end turn into an empty value. The const_cast serves the lookup only; nothing is changed
// through it.
const ColumnBuffer *column(const Connection &c, int handle, int position)
{
    auto *decl = const_cast<ConnectionImpl &>(c.impl()).declaration(handle);
    if (!decl || position < 1 || position > int(decl->columns.size()))
        return nullptr;
    return &decl->columns[size_t(position - 1)];
}

// Bytes of one cell, which is also the distance between two rows of the column. A text of length
// 70 takes 2 * 70 + 1 = 141 units, the last one for the terminator. For dates the answer depends
// on dateAsText, which must be set before.
SQLLEN elementSizeOf(const ColumnBuffer &col)
{
    switch (col.def.kind) {
    // room for as many characters outside the basic plane, two units each
    case ColumnKind::Text: return SQLLEN(2 * std::max(col.def.length, 1) + 1) * SQLLEN(sizeof(SQLWCHAR));
    case ColumnKind::Short:
    case ColumnKind::Long: return sizeof(SQLBIGINT);
    case ColumnKind::Double: return sizeof(SQLDOUBLE);
    case ColumnKind::Date:
        return col.dateAsText ? SQLLEN(DateTextBytes + 1) : SQLLEN(sizeof(SQL_TIMESTAMP_STRUCT));
    }
    return 0;
}

// Has to agree with elementSizeOf: the driver writes this C type into cells of that size, so a
// change to one kind must be made in both.
SQLSMALLINT cTypeOf(const ColumnBuffer &col)
{
    switch (col.def.kind) {
    case ColumnKind::Text: return SQL_C_WCHAR;
    // Integers come through a 64-bit buffer so that a value outside the kind's range is noticed
    // instead of wrapping around.
    case ColumnKind::Short:
    case ColumnKind::Long: return SQL_C_SBIGINT;
    case ColumnKind::Double: return SQL_C_DOUBLE;
    case ColumnKind::Date: return col.dateAsText ? SQL_C_CHAR : SQL_C_TYPE_TIMESTAMP;
    }
    return SQL_C_DEFAULT;
}

// Binds all columns and parameters afresh. The old bindings are dropped first because the
// assignments below may move memory that the driver would otherwise still point to. FetchFirst
// closes an open result before it gets here.
SQLRETURN bindAll(ConnectionImpl &d, Declaration &decl)
{
    SQLFreeStmt(decl.stmt, SQL_UNBIND);
    SQLFreeStmt(decl.stmt, SQL_RESET_PARAMS);
    // AllRows with rowsPerFetch 50 gets 50 cells per column and 50 row states; FirstRowOnly gets
    // one of each.
    const SQLULEN rows = SQLULEN(decl.mode == ReadMode::AllRows ? std::max(decl.rowsPerFetch, 1) : 1);
    decl.rowStatus.assign(rows, SQL_ROW_NOROW);
    // Binding by column lays the cells of one column side by side, so row r starts at r *
    // elementSize, as ReadColumn computes it.
    SQLRETURN rc = SQLSetStmtAttr(decl.stmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN),
                                  0);
    if (succeeded(rc))
        rc = SQLSetStmtAttr(decl.stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0);
    if (succeeded(rc))
        rc = SQLSetStmtAttr(decl.stmt, SQL_ATTR_ROWS_FETCHED_PTR, &decl.fetched, 0);
    if (succeeded(rc))
        rc = SQLSetStmtAttr(decl.stmt, SQL_ATTR_ROW_STATUS_PTR, decl.rowStatus.data(), 0);
    if (!succeeded(rc))
        return d.fail(rc, SQL_HANDLE_STMT, decl.stmt);

    for (size_t i = 0; i < decl.columns.size(); ++i) {
        ColumnBuffer &col = decl.columns[i];
        // Must come before elementSizeOf and cTypeOf, which both look at it.
        col.dateAsText = col.def.kind == ColumnKind::Date && d.dialect == Dialect::Sqlite;
        col.elementSize = elementSizeOf(col);
        col.data.assign(size_t(col.elementSize) * rows, 0);
        col.indicator.assign(rows, SQL_NULL_DATA);
        rc = SQLBindCol(decl.stmt, SQLUSMALLINT(i + 1), cTypeOf(col), col.data.data(), col.elementSize,
                        col.indicator.data());
        if (!succeeded(rc))
            return d.fail(rc, SQL_HANDLE_STMT, decl.stmt);
    }
    // The driver reads these addresses when the statement is executed, not now; that is why
    // SetParameterValue can store new values without binding again.
    for (size_t i = 0; i < decl.params.size(); ++i) {
        ParamBuffer &p = decl.params[i];
        const auto pos = SQLUSMALLINT(i + 1);
        switch (p.def.kind) {
        case ParamKind::Double:
            rc = SQLBindParameter(decl.stmt, pos, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DECIMAL, 15, 0, &p.d, 0,
                                  &p.indicator);
            break;
        case ParamKind::Date:
            // SQLite compares dates as texts: sent in the very form they are stored in.
            if (d.dialect == Dialect::Sqlite)
                rc = SQLBindParameter(decl.stmt, pos, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, DateTextLength, 0,
                                      p.dateText, sizeof p.dateText, &p.indicator);
            else
                rc = SQLBindParameter(decl.stmt, pos, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23,
                                      3, &p.ts, 0, &p.indicator);
            break;
        case ParamKind::Short:
            rc = SQLBindParameter(decl.stmt, pos, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_SMALLINT,
                                  SQLULEN(std::max(p.def.size, 1)), 0, &p.i, 0, &p.indicator);
            break;
        case ParamKind::Long:
            rc = SQLBindParameter(decl.stmt, pos, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_INTEGER,
                                  SQLULEN(std::max(p.def.size, 1)), 0, &p.i, 0, &p.indicator);
            break;
        case ParamKind::Text:
            // p.text got its size in BindParameter. It must not be resized while bound, so
            // SetParameterValue only writes inside it.
            rc = SQLBindParameter(decl.stmt, pos, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_CHAR,
                                  SQLULEN(std::max(p.def.size, 1)), 0, p.text.data(),
                                  SQLLEN(p.text.size() * sizeof(SQLWCHAR)), &p.indicator);
            break;
        }
        if (!succeeded(rc))
            return d.fail(rc, SQL_HANDLE_STMT, decl.stmt);
    }
    // Set only when everything is bound; after a failure half way, the next FetchFirst starts the
    // binding over.
    decl.bound = true;
    return SQL_SUCCESS;
}

// Copies whole buffers, not just the fetched rows, so that restoreBlock can write them back one to
// one.
SavedBlock saveBlock(const Declaration &decl)
{
    SavedBlock b;
    b.data.reserve(decl.columns.size());
    b.indicators.reserve(decl.columns.size());
    for (const ColumnBuffer &col : decl.columns) {
        b.data.push_back(col.data);
        b.indicators.push_back(col.indicator);
    }
    b.rowStatus = decl.rowStatus;
    b.fetched = decl.fetched;
    b.diagnostics = decl.blockDiagnostics;
    return b;
}

// The sizes match because bindAll, which alone resizes the buffers, runs only from FetchFirst, and
// that empties saved first.
void restoreBlock(Declaration &decl, const SavedBlock &b)
{
    // Into the bound buffers themselves: the driver keeps their addresses.
    for (size_t i = 0; i < decl.columns.size(); ++i) {
        std::copy(b.data[i].begin(), b.data[i].end(), decl.columns[i].data.begin());
        std::copy(b.indicators[i].begin(), b.indicators[i].end(), decl.columns[i].indicator.begin());
    }
    std::copy(b.rowStatus.begin(), b.rowStatus.end(), decl.rowStatus.begin());
    decl.fetched = b.fetched;
    decl.blockDiagnostics = b.diagnostics;
}

// Plays back what drainOpenResults kept, oldest block first. A failed entry puts its diagnostics
// where HandleReturnCode looks for them and empties the queue, so the call after it finds
// SQL_NO_DATA.
SQLRETURN fetchSaved(ConnectionImpl &d, Declaration &decl)
{
    if (decl.saved.empty())
        return SQL_NO_DATA;
    const SavedBlock b = std::move(decl.saved.front());
    decl.saved.pop_front();
    if (b.failed) {
        decl.saved.clear();
        d.last.diagnostics = b.diagnostics;
        return SQL_ERROR;
    }
    restoreBlock(decl, b);
    return SQL_SUCCESS;
}

// Brings the next block, from memory or from the driver, and leaves current on its first row. When
// there is none, fetched stays 0, and ReadColumn then refuses to read stale cells.
SQLRETURN fetchBlock(ConnectionImpl &d, Declaration &decl)
{
    decl.fetched = 0;
    decl.current = 0;
    if (decl.drained)
        return fetchSaved(d, decl);
    // A block shorter than asked for was the last one; asking again would cost a round trip.
    if (decl.exhausted)
        return SQL_NO_DATA;
    std::fill(decl.rowStatus.begin(), decl.rowStatus.end(), SQLUSMALLINT(SQL_ROW_NOROW));
    ++d.fetchCount;
    const SQLRETURN rc = SQLFetch(decl.stmt);
    if (rc == SQL_NO_DATA)
        return SQL_NO_DATA;
    if (!succeeded(rc))
        return d.fail(rc, SQL_HANDLE_STMT, decl.stmt);
    // Success without a row counts as the end, so that handOut is not given an empty block.
    if (decl.fetched == 0)
        return SQL_NO_DATA;
    // With blocks of 50, a block of 49 ends the read without another call. A result of exactly 100
    // rows needs a third fetch to find its end.
    decl.exhausted = decl.fetched < decl.rowStatus.size();
    if (rc == SQL_SUCCESS_WITH_INFO) {
        // Cut texts come back with information too; only a row that failed needs the records.
        const auto end = decl.rowStatus.begin() + qsizetype(decl.fetched);
        if (std::find(decl.rowStatus.begin(), end, SQLUSMALLINT(SQL_ROW_ERROR)) != end)
            decl.blockDiagnostics = readDiagnostics(SQL_HANDLE_STMT, decl.stmt);
    }
    return rc;
}

// The row the statement now stands on is handed out, unless the driver could not read it: then
// the read ends here with the driver's report, and no later row of the block is handed out either.
SQLRETURN handOut(ConnectionImpl &d, Declaration &decl, SQLRETURN rc)
{
    if (!succeeded(rc))
        return rc;
    // The driver can deliver a block in which single rows failed, so the state is checked row by
    // row: good rows before the bad one still reach the screen.
    if (decl.rowStatus[decl.current] == SQL_ROW_ERROR) {
        d.last.diagnostics = decl.blockDiagnostics;
        if (d.last.diagnostics.isEmpty())
            d.last.diagnostics.append({QStringLiteral("HY000"), 0,
                                       QStringLiteral("el controlador no pudo leer la fila %1 del resultado")
                                           .arg(decl.delivered + 1)});
        decl.blockDiagnostics.clear();
        // With fetched at 0 and exhausted set, a further FetchNext on a live cursor finds no row
        // instead of stepping past the bad one.
        decl.fetched = 0;
        decl.current = 0;
        decl.exhausted = true;
        return SQL_ERROR;
    }
    // HandleReturnCode relies on this count to decide whether running the statement again would
    // show rows twice.
    ++decl.delivered;
    return rc;
}

} // namespace

// Reads the rest of each open result into memory and closes its cursor, while the loops reading
// those results go on as if nothing had happened: the block and row they stand on are put back at
// the end, and later blocks come from saved.
void drainOpenResults(ConnectionImpl &d)
{
    for (const auto &owned : d.declarations) {
        Declaration &decl = *owned;
        if (!decl.open || decl.drained)
            continue;
        // fetchBlock writes into the same bound buffers the interrupted loop is using, so the
        // present block is set aside first.
        const SavedBlock current = saveBlock(decl);
        const SQLULEN position = decl.current;
        while (!decl.exhausted) {
            // Called without handOut, so delivered does not count rows the screen has not seen. A
            // bad row inside a block is saved with its state and diagnostics and is met only on
            // playback.
            const SQLRETURN rc = fetchBlock(d, decl);
            if (rc == SQL_NO_DATA)
                break;
            if (!succeeded(rc)) {
                // Replayed when the loop gets there; not as busy, as there is nothing left to repeat.
                SavedBlock failed;
                failed.failed = true;
                failed.diagnostics = {{QStringLiteral("HY000"), 0,
                                       QStringLiteral("la lectura abierta no pudo completarse antes de escribir: %1")
                                           .arg(describe(d.last.diagnostics))}};
                decl.saved.push_back(std::move(failed));
                d.last.diagnostics.clear();
                break;
            }
            decl.saved.push_back(saveBlock(decl));
        }
        SQLFreeStmt(decl.stmt, SQL_CLOSE);
        // From here on fetchBlock reads from saved, and ReleaseResult knows that there is no
        // cursor left to close.
        decl.drained = true;
        restoreBlock(decl, current);
        decl.current = position;
    }
}

// Leaves handle untouched when the id is unknown. It makes no note with begin, so DeclareStatement
// can call it without losing its own.
bool FindStatement(Connection &connection, const QString &statementId, int &handle)
{
    const auto it = state(connection).handles.constFind(statementId);
    if (it == state(connection).handles.constEnd())
        return false;
    handle = it.value();
    return true;
}

// An id declared before gives its existing handle, and that declaration stays as it is, mode
// included. For a new one the ODBC statement is allocated first, so a failure leaves no half-made
// entry behind.
int DeclareStatement(Connection &connection, const QString &moduleName, const QString &statementId, ReadMode mode,
                     int &handle)
{
    ConnectionImpl &d = state(connection);
    d.begin(QStringLiteral("DeclareStatement"), nullptr);
    // begin was given no declaration, as there may be none yet; id and module are filled in here
    // so that an error report can name the statement.
    d.last.statementId = statementId;
    d.last.module = moduleName;
    if (FindStatement(connection, statementId, handle))
        return SQL_SUCCESS;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, d.dbc, &stmt);
    if (!succeeded(rc)) {
        handle = -1;
        return d.fail(rc, SQL_HANDLE_DBC, d.dbc);
    }
    auto decl = std::make_unique<Declaration>();
    decl->module = moduleName;
    decl->id = statementId;
    decl->mode = mode;
    decl->stmt = stmt;
    // The handle is the index the entry is about to get: with three declarations present, the new
    // one is 3. Entries must therefore keep their places in the list.
    handle = int(d.declarations.size());
    d.declarations.push_back(std::move(decl));
    d.handles.insert(statementId, handle);
    return SQL_SUCCESS;
}

int SetSqlText(Connection &connection, int handle, const QString &sql)
{
    ConnectionImpl &d = state(connection);
    Declaration *decl = d.declaration(handle);
    d.begin(QStringLiteral("SetSqlText"), decl);
    if (!decl)
        return d.failWith(QStringLiteral("identificador de sentencia inválido (%1)").arg(handle));
    // Setting the same text again keeps the prepared statement. A different text makes the next
    // FetchFirst prepare it anew and compare the number of columns again.
    if (decl->sql != sql) {
        decl->sql = sql;
        decl->prepared = false;
        decl->columnsChecked = false;
    }
    return SQL_SUCCESS;
}

// Takes effect at the next FetchFirst, which sees bound cleared and sizes the buffers anew; a
// result already open goes on with its old block size. Values below 1 count as 1.
int SetRowsPerFetch(Connection &connection, int handle, int rows)
{
    ConnectionImpl &d = state(connection);
    Declaration *decl = d.declaration(handle);
    d.begin(QStringLiteral("SetRowsPerFetch"), decl);
    if (!decl)
        return d.failWith(QStringLiteral("identificador de sentencia inválido (%1)").arg(handle));
    if (decl->mode != ReadMode::AllRows)
        return SQL_SUCCESS;
    decl->rowsPerFetch = std::max(rows, 1);
    decl->bound = false;
    return SQL_SUCCESS;
}

// Positions may come in any order: binding column 3 first makes room for three, and the other two
// keep their default definition until they are set. Refused while a result is open, because the
// driver holds the addresses of these buffers.
int BindColumn(Connection &connection, int handle, int position, const ColumnDef &column)
{
    ConnectionImpl &d = state(connection);
    Declaration *decl = d.declaration(handle);
    d.begin(QStringLiteral("BindColumn"), decl);
    if (!decl || position < 1)
        return d.failWith(QStringLiteral("columna %1 inválida").arg(position));
    if (decl->open)
        return d.failWith(QStringLiteral("no se puede cambiar una columna con el resultado abierto"));
    if (int(decl->columns.size()) < position)
        decl->columns.resize(size_t(position));
    ColumnBuffer &col = decl->columns[size_t(position - 1)];
    col.def = column;
    col.def.length = column.kind == ColumnKind::Text ? std::max(column.length, 1) : 0;
    // Starts as blanks of the full length, so the getter gives a text of the right width even
    // before a row has been read.
    col.text = column.kind == ColumnKind::Text ? QString(col.def.length, QLatin1Char(' ')) : QString();
    col.number = 0;
    col.date = QDate();
    decl->bound = false;
    decl->columnsChecked = false;
    return SQL_SUCCESS;
}

int BindParameter(Connection &connection, int handle, int position, const ParamDef &param)
{
    ConnectionImpl &d = state(connection);
    Declaration *decl = d.declaration(handle);
    d.begin(QStringLiteral("BindParameter"), decl);
    if (!decl || position < 1)
        return d.failWith(QStringLiteral("parámetro %1 inválido").arg(position));
    if (decl->open)
        return d.failWith(QStringLiteral("no se puede cambiar un parámetro con el resultado abierto"));
    if (int(decl->params.size()) < position)
        decl->params.resize(size_t(position));
    ParamBuffer &p = decl->params[size_t(position - 1)];
    p.def = param;
    // The parameter is sent as NULL until SetParameterValue gives it a value.
    p.indicator = SQL_NULL_DATA;
    // Room for size characters of two units each and a terminator: a text of 7 gets 15 units.
    if (param.kind == ParamKind::Text)
        p.text.assign(2 * size_t(std::max(param.size, 1)) + 1, 0);
    decl->bound = false;
    return SQL_SUCCESS;
}

// Writes into the memory that bindAll gave to the driver, so the value counts from the next
// execution. The indicator decides between NULL and a value, and for texts it also carries the
// length in bytes.
int SetParameterValue(Connection &connection, int handle, int position, const QVariant &value)
{
    ConnectionImpl &d = state(connection);
    Declaration *decl = d.declaration(handle);
    d.begin(QStringLiteral("SetParameterValue"), decl);
    if (!decl || position < 1 || position > int(decl->params.size()))
        return d.failWith(QStringLiteral("parámetro %1 inválido").arg(position));
    ParamBuffer &p = decl->params[size_t(position - 1)];
    const bool missing = !value.isValid() || value.isNull();
    switch (p.def.kind) {
    case ParamKind::Double:
        p.d = value.toDouble();
        p.indicator = missing ? SQL_NULL_DATA : 0;
        break;
    case ParamKind::Short:
    case ParamKind::Long:
        // Screens pass plain ints; they need no trip through the general conversion.
        p.i = value.typeId() == QMetaType::Int ? *static_cast<const int *>(value.constData()) : value.toLongLong();
        p.indicator = missing ? SQL_NULL_DATA : 0;
        break;
    case ParamKind::Date: {
        const QDate date = value.toDate();
        // An absent value and the empty date both end up here, as neither converts to a valid
        // QDate.
        if (!date.isValid()) {
            p.indicator = SQL_NULL_DATA;
        } else {
            p.ts = {};
            p.ts.year = SQLSMALLINT(date.year());
            p.ts.month = SQLUSMALLINT(date.month());
            p.ts.day = SQLUSMALLINT(date.day());
            p.indicator = 0;
            // A year no engine keeps finds nothing, as on SQL Server.
            if (d.dialect == Dialect::Sqlite)
                p.indicator = writeDateText(date, QTime(), p.dateText) ? SQLLEN(DateTextLength) : SQL_NULL_DATA;
        }
        break;
    }
    case ParamKind::Text: {
        if (missing) {
            p.indicator = SQL_NULL_DATA;
            break;
        }
        // Fixed-length texts arrive blank padded; SQL Server ignores trailing blanks when it
        // compares, SQLite does not, so they are not sent.
        const QString text = value.toString();
        qsizetype characters = 0;
        bool lone = false;
        // Cuts the text to at most size characters; n counts their UTF-16 units. At two units per
        // character at most, the result fits the room made in BindParameter.
        qsizetype n = unitsOfCharacters(reinterpret_cast<const char16_t *>(text.utf16()), text.size(),
                                        std::max(p.def.size, 1), characters, lone);
        while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
            --n;
        std::memcpy(p.text.data(), text.utf16(), size_t(n) * sizeof(SQLWCHAR));
        p.text[size_t(n)] = 0;
        // "AB" padded with two blanks leaves n = 2 and is sent as 4 bytes. A text of blanks only
        // is sent as an empty text, not as NULL.
        p.indicator = SQLLEN(n) * SQLLEN(sizeof(SQLWCHAR));
        break;
    }
    }
    return SQL_SUCCESS;
}

// Runs the statement from the start and hands out its first row. The flags prepared, bound and
// columnsChecked let a repeated run skip work already done, so a second read with other values
// only executes and fetches.
int FetchFirst(Connection &connection, int handle)
{
    ConnectionImpl &d = state(connection);
    Declaration *decl = d.declaration(handle);
    d.begin(QStringLiteral("FetchFirst"), decl);
    if (!decl)
        return d.failWith(QStringLiteral("identificador de sentencia inválido (%1)").arg(handle));
    // ODBC does not execute a statement whose cursor is still open, and bindAll below may replace
    // the buffers that cursor fills.
    if (decl->open) {
        SQLFreeStmt(decl->stmt, SQL_CLOSE);
        decl->open = false;
    }
    // Blocks kept from an earlier run belong to the old result; with drained still set, fetchBlock
    // would serve them instead of the new rows.
    decl->drained = false;
    decl->saved.clear();
    if (decl->sql.isEmpty())
        return d.failWith(QStringLiteral("la sentencia no tiene texto SQL"));
    SQLRETURN rc = SQL_SUCCESS;
    if (!decl->prepared) {
        QByteArray text = toDriverText(connection.adaptSql(decl->sql));
        rc = SQLPrepare(decl->stmt, reinterpret_cast<SQLCHAR *>(text.data()), SQLINTEGER(text.size()));
        if (!succeeded(rc))
            return d.fail(rc, SQL_HANDLE_STMT, decl->stmt);
        decl->prepared = true;
        ++d.prepareCount;
    }
    if (!decl->bound) {
        rc = bindAll(d, *decl);
        if (!succeeded(rc))
            return rc;
    }
    ++d.executeCount;
    rc = SQLExecute(decl->stmt);
    // SQL_NO_DATA is how ODBC reports an update or delete that touched no row, so it is not
    // treated as a failure.
    if (!succeeded(rc) && rc != SQL_NO_DATA)
        return d.fail(rc, SQL_HANDLE_STMT, decl->stmt);
    decl->open = true;
    if (!decl->columnsChecked) {
        // A column bound past the end of the select list would silently read as empty.
        SQLSMALLINT count = 0;
        // Only too few columns are refused; a select list longer than the bound columns is
        // accepted and its surplus is not read.
        if (succeeded(SQLNumResultCols(decl->stmt, &count)) && count < SQLSMALLINT(decl->columns.size())) {
            SQLFreeStmt(decl->stmt, SQL_CLOSE);
            decl->open = false;
            return d.failWith(
                QStringLiteral("la sentencia devuelve %1 columnas y se leen %2").arg(count).arg(decl->columns.size()));
        }
        decl->columnsChecked = true;
    }
    decl->exhausted = false;
    // Cleared only now that the statement has run again: if execution fails, the mark stays and a
    // repeated FetchNext still starts over.
    decl->restart = false;
    decl->delivered = 0;
    return handOut(d, *decl, fetchBlock(d, *decl));
}

// Steps through the block in memory and asks for another only at its end: with 50 rows fetched,
// the 49 calls after the first row need no driver call.
int FetchNext(Connection &connection, int handle)
{
    ConnectionImpl &d = state(connection);
    Declaration *decl = d.declaration(handle);
    d.begin(QStringLiteral("FetchNext"), decl);
    if (!decl)
        return d.failWith(QStringLiteral("identificador de sentencia inválido (%1)").arg(handle));
    if (decl->restart) {
        // The server threw the result away before any row was handed out: start it again.
        const int rc = FetchFirst(connection, handle);
        // FetchFirst noted its own name. The note is put back so that HandleReturnCode judges this
        // failure by the rules for FetchNext and can mark another restart.
        d.last.operation = QStringLiteral("FetchNext");
        return rc;
    }
    if (!decl->open)
        return d.failWith(QStringLiteral("la sentencia no tiene un resultado abierto"));
    // Written as current + 1 because the counters are unsigned: with fetched at 0, fetched - 1
    // would wrap around to a huge number.
    if (decl->current + 1 < decl->fetched) {
        ++decl->current;
        return handOut(d, *decl, SQL_SUCCESS);
    }
    // A failed block fetch can be repeated: it asks the driver for the same block again.
    return handOut(d, *decl, fetchBlock(d, *decl));
}

// Turns one cell of the current row into text, number or date and keeps it in the column, where
// the getters find it until the next call for that column. A value that cannot be used is reported
// and replaced by 0 or the empty date; the call still succeeds, so the read goes on.
int ReadColumn(Connection &connection, int handle, int position)
{
    ConnectionImpl &d = state(connection);
    Declaration *decl = d.declaration(handle);
    if (!decl || position < 1 || position > int(decl->columns.size()) || !decl->open ||
        decl->current >= decl->fetched) {
        // Only the failing path makes a note; a good read leaves the note of the fetch in place.
        d.begin(QStringLiteral("ReadColumn"), decl);
        return d.failWith(QStringLiteral("columna %1 sin fila actual").arg(position));
    }
    ColumnBuffer &col = decl->columns[size_t(position - 1)];
    const size_t row = size_t(decl->current);
    const SQLLEN ind = col.indicator[row];
    // In a text column of length 4 a cell has 9 units, 18 bytes, so the row at index 2 starts at
    // byte 36.
    const unsigned char *cell = col.data.data() + row * size_t(col.elementSize);
    const bool isNull = ind == SQL_NULL_DATA;

    switch (col.def.kind) {
    case ColumnKind::Text: {
        const qsizetype length = col.def.length;
        qsizetype n = 0;
        qsizetype characters = 0;
        bool lone = false;
        if (!isNull) {
            const auto *w = reinterpret_cast<const char16_t *>(cell);
            const qsizetype room = qsizetype(col.elementSize / SQLLEN(sizeof(SQLWCHAR))) - 1;
            // ind gives the length in bytes of the whole value, which may exceed the cell when the
            // driver cut the text, so it is capped at the room without the terminator. A negative
            // ind means that the length is unknown, and the whole room is considered.
            const qsizetype byInd = ind >= 0 ? std::min(qsizetype(ind / SQLLEN(sizeof(SQLWCHAR))), room) : room;
            n = unitsOfCharacters(w, byInd, length, characters, lone);
        }
        // Written into the column's own text, so that a row costs no allocation unless the
        // screen still holds the previous value (then data() detaches).
        const qsizetype size = n + (length - characters);
        // size counts units while the column's length counts characters. Three characters, one of
        // them taking two units, in a column of length 5 give n = 4 and two blanks, so size is 6.
        if (col.text.size() != size)
            col.text.resize(size);
        QChar *out = col.text.data();
        if (n > 0)
            std::memcpy(out, cell, size_t(n) * sizeof(char16_t));
        // Half a surrogate pair standing alone is replaced unit for unit, so size stays right;
        // complete pairs are stepped over.
        if (lone)
            for (qsizetype i = 0; i < n; ++i) {
                if (out[i].isHighSurrogate() && i + 1 < n && out[i + 1].isLowSurrogate())
                    ++i;
                else if (out[i].isSurrogate())
                    out[i] = QChar::ReplacementCharacter;
            }
        std::fill(out + n, out + size, QLatin1Char(' '));
        break;
    }
    case ColumnKind::Short:
    case ColumnKind::Long: {
        SQLBIGINT v = 0;
        if (!isNull)
            std::memcpy(&v, cell, sizeof v);
        const bool isShort = col.def.kind == ColumnKind::Short;
        const SQLBIGINT lo = isShort ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
        const SQLBIGINT hi = isShort ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
        // 40000 in a Short column is above 32767 and reads as 0. The key holds id and position but
        // not the value, so further bad rows of the same column fall under the same report.
        if (v < lo || v > hi) {
            connection.reportOnce(
                QStringLiteral("range\x1f%1\x1f%2").arg(decl->id).arg(position),
                QStringLiteral("Valor fuera de rango en la columna %1 de la sentencia «%2» (%3): %4; se lee como 0.")
                    .arg(position)
                    .arg(decl->id, decl->module)
                    .arg(qlonglong(v)));
            v = 0;
        }
        // A double holds each 32-bit integer exactly, so Row::integer gets the same number back.
        col.number = double(v);
        break;
    }
    case ColumnKind::Double: {
        SQLDOUBLE v = 0;
        if (!isNull)
            std::memcpy(&v, cell, sizeof v);
        col.number = v;
        break;
    }
    case ColumnKind::Date: {
        // Cleared first, so that each early exit below leaves the empty date and not the one of
        // the previous row.
        col.date = QDate();
        if (isNull)
            break;
        QDate date;
        if (col.dateAsText) {
            const auto *text = reinterpret_cast<const char *>(cell);
            // An unknown length is taken as one byte too many, which sends the cell to the report
            // below instead of to the parser.
            const qsizetype length = ind >= 0 ? qsizetype(ind) : DateTextBytes + 1;
            if (length > DateTextBytes || !parseDateText(text, length, date)) {
                // No more than DateTextBytes bytes are quoted, as the cell holds no more than that
                // and a terminator; the ellipsis marks a longer value.
                const qsizetype shown = std::min<qsizetype>(length, DateTextBytes);
                QString value = QString::fromUtf8(text, shown);
                for (QChar &c : value)
                    if (!c.isPrint())
                        c = QChar(0xFFFD);
                if (length > shown)
                    value += QStringLiteral("…");
                connection.reportOnce(
                    QStringLiteral("date\x1f%1\x1f%2").arg(decl->id).arg(position),
                    QStringLiteral("Fecha inválida en la columna %1 de la sentencia «%2» (%3): «%4»; se lee como "
                                   "sin fecha.")
                        .arg(position)
                        .arg(decl->id, decl->module, value));
                break;
            }
        } else {
            SQL_TIMESTAMP_STRUCT ts;
            std::memcpy(&ts, cell, sizeof ts);
            date = QDate(ts.year, ts.month, ts.day);
        }
        // 1753-01-01 is how the legacy data writes "no date".
        static const QDate NoDate(1753, 1, 1);
        // Fields that form no real date give an invalid QDate, so the column stays empty in that
        // case too.
        if (date.isValid() && date != NoDate)
            col.date = date;
        break;
    }
    }
    return SQL_SUCCESS;
}

// Ends the read but keeps the statement prepared and bound for the next one. A second call finds
// open cleared and succeeds. The state is reset before the driver is asked to close, so the
// declaration counts as closed even if that fails.
int ReleaseResult(Connection &connection, int handle)
{
    ConnectionImpl &d = state(connection);
    Declaration *decl = d.declaration(handle);
    d.begin(QStringLiteral("ReleaseResult"), decl);
    if (!decl)
        return d.failWith(QStringLiteral("identificador de sentencia inválido (%1)").arg(handle));
    if (!decl->open)
        return SQL_SUCCESS;
    decl->open = false;
    decl->fetched = 0;
    decl->current = 0;
    decl->saved.clear();
    // drainOpenResults has already closed this cursor.
    if (decl->drained) {
        decl->drained = false;
        return SQL_SUCCESS;
    }
    const SQLRETURN rc = SQLFreeStmt(decl->stmt, SQL_CLOSE);
    if (!succeeded(rc))
        return d.fail(rc, SQL_HANDLE_STMT, decl->stmt);
    return rc;
}

// Tells the read loop what the last call's code means. Success and end of data stop the repeating;
// a transient failure of a fetch leaves RepeatCall nonzero, so the caller's loop calls again;
// other failures are reported and end the read. A returned EndOfData therefore means the end only
// when RepeatCall is 0.
int HandleReturnCode(Connection &connection, int returnCode)
{
    ConnectionImpl &d = state(connection);
    if (returnCode == SQL_NO_DATA || returnCode == EndOfData) {
        connection.RepeatCall = 0;
        d.repeats = 0;
        d.setWaiting(false);
        return EndOfData;
    }
    if (returnCode == SQL_SUCCESS || returnCode == SQL_SUCCESS_WITH_INFO) {
        connection.RepeatCall = 0;
        d.repeats = 0;
        d.setWaiting(false);
        return returnCode;
    }
    // Only the two fetches are ever repeated; a failure of any other operation is reported at
    // once.
    const bool isFetch = d.last.operation == QLatin1String("FetchFirst") ||
                         d.last.operation == QLatin1String("FetchNext");
    const Transience kind = isFetch ? transience(d.last.diagnostics, d.dialect) : Transience::None;
    Declaration *decl = d.last.decl;
    // After a deadlock or a serialisation failure the result is gone: repeating FetchFirst runs the
    // statement again, and so does a FetchNext while no row has been handed out. Once rows have
    // reached the screen, starting again would show them twice; the read ends with a report.
    const bool interrupted = kind == Transience::RolledBack && d.last.operation == QLatin1String("FetchNext") &&
                             decl && decl->delivered > 0;
    // With maxRepeats at 3 the call runs four times at most: repeats goes 1, 2, 3, and the fourth
    // failure is reported as 3 + 1 attempts. A caller that did not set RepeatCall has no loop to
    // call again, so it gets the report directly.
    if (kind != Transience::None && !interrupted && connection.RepeatCall != 0 && d.repeats < d.maxRepeats) {
        ++d.repeats;
        ++d.repeatedCalls;
        // FetchFirst runs the statement again by itself, but FetchNext would go on with a cursor
        // that no longer exists. A busy database needs no mark: the same block is simply asked for
        // again.
        if (kind == Transience::RolledBack && decl && d.last.operation == QLatin1String("FetchNext"))
            decl->restart = true;
        // Stays on through the repeated calls until one of them succeeds, finds the end or is
        // reported.
        d.setWaiting(true);
        if (d.pauseMs > 0)
            QThread::msleep(unsigned(d.pauseMs));
        return EndOfData;
    }
    QString where =
        d.last.statementId.isEmpty()
            ? QStringLiteral("(%1)").arg(d.last.operation)
            : QStringLiteral("«%1» del módulo %2 (%3)").arg(d.last.statementId, d.last.module, d.last.operation);
    QString message;
    if (interrupted)
        message = QStringLiteral("La lectura de la sentencia %1 se interrumpió: la base de datos la canceló por un "
                                 "conflicto con otro usuario después de entregar %2 filas. Lo que se muestra puede "
                                 "estar incompleto; vuelva a intentarlo.")
                      .arg(where)
                      .arg(decl->delivered);
    else if (kind == Transience::Busy)
        message = QStringLiteral(
                      "La base de datos está ocupada: la sentencia %1 no pudo leerse después de %2 intentos.")
                      .arg(where)
                      .arg(d.repeats + 1);
    else if (kind == Transience::RolledBack)
        message = QStringLiteral("La sentencia %1 no pudo leerse después de %2 intentos: la base de datos la "
                                 "cancelaba cada vez por un conflicto con otro usuario.")
                      .arg(where)
                      .arg(d.repeats + 1);
    else
        message = QStringLiteral("Error de la base de datos en la sentencia %1.").arg(where);
    const QString details = describe(d.last.diagnostics);
    if (!details.isEmpty())
        message += QLatin1Char('\n') + details;
    connection.RepeatCall = 0;
    // Reset only after the message has used the count; the next read starts again from 0.
    d.repeats = 0;
    d.last.diagnostics.clear();
    if (decl)
        decl->restart = false;
    d.setWaiting(false);
    connection.reportOnce(message, message);
    return EndOfData;
}

// Returns the value ReadColumn stored, not the driver's cell, so it stays valid when work done
// inside perRow drains the open results.
QString ColumnText(const Connection &connection, int handle, int position)
{
    const ColumnBuffer *col = column(connection, handle, position);
    return col ? col->text : QString();
}

// Serves Short, Long and Double columns alike; for a Text or Date column the number stays at the 0
// set by BindColumn.
double ColumnNumber(const Connection &connection, int handle, int position)
{
    const ColumnBuffer *col = column(connection, handle, position);
    return col ? col->number : 0.0;
}

// A NULL cell and an invalid position look the same here: both give the empty date.
QDate ColumnDate(const Connection &connection, int handle, int position)
{
    const ColumnBuffer *col = column(connection, handle, position);
    return col ? col->date : QDate();
}

// The text as given to SetSqlText, before adaptSql changes it for the dialect.
QString DeclaredSqlText(const Connection &connection, int handle)
{
    auto *decl = const_cast<ConnectionImpl &>(connection.impl()).declaration(handle);
    return decl ? decl->sql : QString();
}

// Remains true for a drained result: its cursor is closed, but the read goes on from memory until
// ReleaseResult.
bool HasOpenResult(const Connection &connection, int handle)
{
    auto *decl = const_cast<ConnectionImpl &>(connection.impl()).declaration(handle);
    return decl && decl->open;
}

} // namespace db
