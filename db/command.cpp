/*
 * Prepares one SQL statement over ODBC, runs it with positional parameters and reads its result
 * into Qt values. The constructor adapts and prepares the text; execute(), scalar() and rows()
 * then go through CommandImpl::run(), which closes an earlier cursor, binds the parameters and
 * executes. rows() fetches blocks into bound column buffers and turns to one row at a time when a
 * column has no usable bound or a long value cannot be had again. The driver keeps the addresses
 * of parameter and column buffers, so these must not move between binding and use. raise() turns
 * the driver's diagnostics into the thrown Error.
 */
#include "db/command.h"

#include "db/datetext.h"
#include "db/error.h"
#include "db/odbc_p.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>

namespace db {

namespace {

// Blocks of whole results: at most this many rows, and about this many bytes of buffers.
constexpr SQLLEN BlockRows = 64;
constexpr SQLLEN BlockBytes = 256 * 1024;
// Characters of room a text column gets in a block when it declares more or no length and the
// driver can give a long value again on its row; where it cannot, a declared length up to
// MaxBoundTextChars gets all its room and a longer one is read a row at a time.
constexpr SQLULEN LongTextChars = 255;
constexpr SQLULEN MaxBoundTextChars = 4000;

// Storage for one bound parameter. The driver keeps its address and reads it at SQLExecute, not at
// bind time; the parameter's type decides which member is used, and the indicator holds a byte
// length or SQL_NULL_DATA.
struct ParamSlot
{
    SQLLEN indicator = 0;
    SQLBIGINT i = 0;
    SQLDOUBLE d = 0;
    SQL_TIMESTAMP_STRUCT ts{};
    char dateText[24] = {};
    QString text;
};

} // namespace

// State behind a Command. The connection is held by reference and must outlive it; the statement
// handle is freed by Command, not here.
class CommandImpl
{
public:
    Connection &connection;
    QString sql;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    std::vector<ParamSlot> values;

    CommandImpl(Connection &c, const QString &s) : connection(c), sql(s) {}

    [[noreturn]] void raise(const QString &what, SQLSMALLINT type, SQLHANDLE h) const
    {
        // Diagnostics are read before anything else, because the next ODBC call on the same handle
        // would discard them. The message has the hint first, if there is one, then the failed
        // action with at most 200 characters of SQL, then the driver's own text. State and native
        // code come from the first record.
        const Diagnostics diags = readDiagnostics(type, h);
        const Diagnostic first = diags.isEmpty() ? Diagnostic{} : diags.first();
        QString message = QStringLiteral("%1: %2").arg(what, sql.simplified().left(200));
        const QString hint = writeFailureHint(diags, connection.dialect());
        if (!hint.isEmpty())
            message = hint + QLatin1Char('\n') + message;
        if (!diags.isEmpty())
            message += QLatin1Char('\n') + describe(diags);
        throw Error(message, first.sqlState, first.nativeCode, transience(diags, connection.dialect()));
    }

    void bind(const QVariantList &params)
    {
        // A cursor left open, for example by a read that threw, would make the next execution
        // fail, so it is closed here. The old parameter addresses are dropped before the slots
        // they point to can move.
        SQLFreeStmt(stmt, SQL_CLOSE);
        SQLFreeStmt(stmt, SQL_RESET_PARAMS);
        // Sized once before the loop: growing the vector later could move slots whose addresses
        // are already bound.
        values.resize(size_t(params.size()));
        for (qsizetype k = 0; k < params.size(); ++k) {
            const QVariant &v = params.at(k);
            ParamSlot &p = values[size_t(k)];
            // ODBC numbers parameters from 1, so the first value, k = 0, is bound at position 1.
            const auto pos = SQLUSMALLINT(k + 1);
            SQLRETURN rc = SQL_SUCCESS;
            const int type = v.metaType().id();
            if (!v.isValid() || v.isNull()) {
                // A NULL still needs a declared type, hence the one-character VARCHAR; with
                // SQL_NULL_DATA in the indicator no data is read, so the buffer may be null.
                p.indicator = SQL_NULL_DATA;
                rc = SQLBindParameter(stmt, pos, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0,
                                      &p.indicator);
            } else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
                       type == QMetaType::Short || type == QMetaType::UShort || type == QMetaType::Bool ||
                       type == QMetaType::Long || type == QMetaType::ULong || type == QMetaType::ULongLong) {
                // Integer types and booleans share one 64-bit slot; true is sent as 1 and false as
                // 0.
                p.i = v.toLongLong();
                p.indicator = 0;
                rc = SQLBindParameter(stmt, pos, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &p.i, 0,
                                      &p.indicator);
            } else if (type == QMetaType::Double || type == QMetaType::Float) {
                p.d = v.toDouble();
                p.indicator = 0;
                rc = SQLBindParameter(stmt, pos, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &p.d, 0,
                                      &p.indicator);
            } else if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
                // A plain date is sent as the start of that day, so dates and date-times share the
                // code below.
                const QDateTime dt = type == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                p.ts = {};
                if (dt.isValid()) {
                    p.ts.year = SQLSMALLINT(dt.date().year());
                    p.ts.month = SQLUSMALLINT(dt.date().month());
                    p.ts.day = SQLUSMALLINT(dt.date().day());
                    p.ts.hour = SQLUSMALLINT(dt.time().hour());
                    p.ts.minute = SQLUSMALLINT(dt.time().minute());
                    p.ts.second = SQLUSMALLINT(dt.time().second());
                    // ODBC counts the fraction in nanoseconds: 250 ms becomes 250000000.
                    p.ts.fraction = SQLUINTEGER(dt.time().msec()) * 1000000u;
                    p.indicator = 0;
                } else {
                    // An invalid date or date-time is sent as NULL, not as a zeroed timestamp.
                    p.indicator = SQL_NULL_DATA;
                }
                // SQLite compares dates as texts: written and sought in the one form it stores.
                if (connection.dialect() == Dialect::Sqlite && writeDateText(dt.date(), dt.time(), p.dateText)) {
                    // Replaces the indicator set above: for a text it is the length in bytes.
                    p.indicator = DateTextLength;
                    rc = SQLBindParameter(stmt, pos, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, DateTextLength, 0,
                                          p.dateText, sizeof p.dateText, &p.indicator);
                } else {
                    // Also taken on SQLite when writeDateText() returns false, with the indicator
                    // chosen above. Size 23 and scale 3 fit a timestamp written with milliseconds.
                    rc = SQLBindParameter(stmt, pos, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3,
                                          &p.ts, 0, &p.indicator);
                }
            } else {
                // The text is kept in the slot because utf16() points into it and the driver reads
                // it only at SQLExecute.
                p.text = v.toString();
                // The length is in bytes, not characters: with a two-byte SQLWCHAR, a text of 3
                // units gives 6.
                p.indicator = SQLLEN(p.text.size()) * SQLLEN(sizeof(SQLWCHAR));
                // An empty text declares size 1, since a size of 0 is not accepted for a
                // variable-length type; its indicator stays 0, so it still arrives empty and not
                // as NULL.
                const SQLULEN size = SQLULEN(std::max<qsizetype>(p.text.size(), 1));
                rc = SQLBindParameter(stmt, pos, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, size, 0,
                                      const_cast<ushort *>(p.text.utf16()), p.indicator, &p.indicator);
            }
            if (!succeeded(rc))
                raise(QStringLiteral("No se pudo pasar el parámetro %1").arg(k + 1), SQL_HANDLE_STMT, stmt);
        }
    }

    void run(const QVariantList &params)
    {
        bind(params);
        ++connection.impl().executeCount;
        const SQLRETURN rc = SQLExecute(stmt);
        // SQL_NO_DATA is how ODBC 3 reports an UPDATE or DELETE that matched no row, which is not
        // a failure.
        if (!succeeded(rc) && rc != SQL_NO_DATA)
            raise(QStringLiteral("No se pudo ejecutar la sentencia"), SQL_HANDLE_STMT, stmt);
    }

    // Reads one column of the row the cursor stands on through SQLGetData. It serves scalar(), the
    // row-at-a-time loop of rows() and, after SQLSetPos, the long texts of a block. SQL NULL comes
    // back as an invalid QVariant.
    QVariant columnValue(SQLUSMALLINT col)
    {
        SQLCHAR name[128];
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(stmt, col, name, sizeof name, &nameLen, &type, &size, &digits, &nullable);
        SQLLEN ind = 0;
        switch (type) {
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
        case SQL_BIT: {
            SQLBIGINT v = 0;
            SQLGetData(stmt, col, SQL_C_SBIGINT, &v, 0, &ind);
            return ind == SQL_NULL_DATA ? QVariant() : QVariant(qlonglong(v));
        }
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_DECIMAL:
        case SQL_NUMERIC: {
            SQLDOUBLE v = 0;
            SQLGetData(stmt, col, SQL_C_DOUBLE, &v, 0, &ind);
            return ind == SQL_NULL_DATA ? QVariant() : QVariant(v);
        }
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_DATE:
        case SQL_TIMESTAMP: {
            if (connection.dialect() == Dialect::Sqlite) {
                // As text, parsed here: the driver's own conversion is not safe with every value a
                // typeless column may hold. What is not a date reads as NULL.
                char text[DateTextBytes + 1] = {};
                // The buffer has one byte more than DateTextBytes for the terminator. A longer
                // value was cut, so it is given as NULL instead of being parsed from a fragment.
                SQLGetData(stmt, col, SQL_C_CHAR, text, sizeof text, &ind);
                if (ind == SQL_NULL_DATA || ind == SQL_NO_TOTAL || ind > SQLLEN(DateTextBytes))
                    return QVariant();
                QDate date;
                QTime time;
                if (!parseDateText(text, qsizetype(ind), date, &time))
                    return QVariant();
                return QDateTime(date, time);
            }
            SQL_TIMESTAMP_STRUCT ts{};
            SQLGetData(stmt, col, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind);
            if (ind == SQL_NULL_DATA)
                return QVariant();
            // Nanoseconds back to milliseconds: 250000000 / 1000000 is 250.
            return QDateTime(QDate(ts.year, ts.month, ts.day),
                             QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000u)));
        }
        default: {
            QString out;
            SQLWCHAR buffer[512];
            for (;;) {
                // Successive calls on the same column give successive pieces of the text. Until
                // the last one the driver answers SQL_SUCCESS_WITH_INFO, and SQL_SUCCESS ends the
                // loop.
                const SQLRETURN rc = SQLGetData(stmt, col, SQL_C_WCHAR, buffer, sizeof buffer, &ind);
                if (rc == SQL_NO_DATA || !succeeded(rc))
                    break;
                if (ind == SQL_NULL_DATA)
                    return QVariant();
                // One unit of each piece is the terminator, so 511 of the 512 are text. The
                // indicator tells what was left before the call, not what was copied, so it is
                // capped: 1200 units arrive as 511, 511 and 178.
                const qsizetype max = qsizetype(sizeof buffer / sizeof buffer[0]) - 1;
                const qsizetype got = (ind == SQL_NO_TOTAL || ind / SQLLEN(sizeof(SQLWCHAR)) > max)
                                          ? max
                                          : qsizetype(ind / SQLLEN(sizeof(SQLWCHAR)));
                out += QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), got);
                if (rc == SQL_SUCCESS)
                    break;
            }
            return out;
        }
        }
    }

    // ---- reading a whole result in blocks of rows

    enum class ValueKind { Integer, Double, Timestamp, DateText, Text };

    // Buffers of one column for a whole block: the values lie end to end, each taking elementSize
    // bytes, so row r starts at elementSize * r and has its length or NULL mark in indicator[r].
    // Neither vector may be resized once bound.
    struct BlockColumn
    {
        ValueKind kind = ValueKind::Text;
        SQLSMALLINT cType = SQL_C_WCHAR;
        SQLLEN elementSize = 0;
        std::vector<unsigned char> data;
        std::vector<SQLLEN> indicator;
    };

    // Complete: `out` holds the result. RowByRow: nothing was fetched yet, the result is to be read a
    // row at a time. ReadAgain: a long value could not be had where it stood, the result must be run
    // again.
    enum class Blocks { Complete, RowByRow, ReadAgain };

    // A size of 0 means the driver declares no length. A column of 4000 characters still gets full
    // room; one of 4001 does not.
    static bool unbounded(SQLULEN size) { return size == 0 || size > MaxBoundTextChars; }

    // Chooses the C type and the bytes per row for one column. Dates are fetched as text on
    // SQLite, so that parseDateText() handles them exactly as in columnValue().
    static BlockColumn describedColumn(SQLSMALLINT type, SQLULEN size, bool sqlite, bool repositions)
    {
        BlockColumn col;
        switch (type) {
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
        case SQL_BIT:
            col.kind = ValueKind::Integer;
            col.cType = SQL_C_SBIGINT;
            col.elementSize = sizeof(SQLBIGINT);
            break;
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            col.kind = ValueKind::Double;
            col.cType = SQL_C_DOUBLE;
            col.elementSize = sizeof(SQLDOUBLE);
            break;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_DATE:
        case SQL_TIMESTAMP:
            col.kind = sqlite ? ValueKind::DateText : ValueKind::Timestamp;
            col.cType = sqlite ? SQL_C_CHAR : SQL_C_TYPE_TIMESTAMP;
            col.elementSize = sqlite ? SQLLEN(DateTextBytes + 1) : SQLLEN(sizeof(SQL_TIMESTAMP_STRUCT));
            break;
        default: {
            // Room for the declared length, each character possibly outside the basic plane. Where
            // the driver gives a value again on its row, longer texts get a short room and what
            // does not fit is read whole on its own.
            SQLULEN chars = size;
            if (size == 0 || size > LongTextChars)
                chars = repositions ? LongTextChars : size;
            // Two units per character plus the terminator. With a two-byte SQLWCHAR, 50 declared
            // characters take 101 units, or 202 bytes; an undeclared length with repositioning
            // takes room for 255, or 1022 bytes. Without repositioning the size may still be 0 or
            // huge here, but readBlocks() leaves before allocating anything from it.
            col.elementSize = SQLLEN(2 * chars + 1) * SQLLEN(sizeof(SQLWCHAR));
            break;
        }
        }
        return col;
    }

    // Reads what is left of the result into `out`; ReadAgain when a long value could not be had.
    Blocks readBlocks(QList<QVariantList> &out)
    {
        SQLSMALLINT columns = 0;
        SQLNumResultCols(stmt, &columns);
        const bool sqlite = connection.dialect() == Dialect::Sqlite;
        // SQLite's driver cannot stand on a row inside a block to give a long value again; it reads
        // in process, so a row at a time costs it no round trip.
        const bool repositions = !sqlite;
        std::vector<BlockColumn> cols;
        cols.reserve(size_t(columns));
        SQLLEN rowBytes = 0;
        for (SQLSMALLINT c = 1; c <= columns; ++c) {
            SQLCHAR name[128];
            SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            SQLDescribeCol(stmt, SQLUSMALLINT(c), name, sizeof name, &nameLen, &type, &size, &digits, &nullable);
            cols.push_back(describedColumn(type, size, sqlite, repositions));
            // Left before any fetch, binding or attribute change, so the caller can go on with the
            // same open result from its first row.
            if (!repositions && cols.back().kind == ValueKind::Text && unbounded(size))
                return Blocks::RowByRow;
            rowBytes += cols.back().elementSize + SQLLEN(sizeof(SQLLEN));
        }
        // As many rows as fit in BlockBytes, but at least 1 and at most 64. Ten columns of 1022
        // bytes with 8-byte indicators make 10300 bytes a row, so 262144 / 10300 gives 25 rows; a
        // single such column would allow 254 and is held to 64.
        const SQLULEN blockRows = SQLULEN(std::clamp<SQLLEN>(BlockBytes / std::max<SQLLEN>(rowBytes, 1), 1, BlockRows));
        std::vector<SQLUSMALLINT> status(blockRows, SQL_ROW_NOROW);
        SQLULEN fetched = 0;

        // The buffers live only here: the statement lets go of them however this ends.
        struct Unbind
        {
            // The guard is declared after the column buffers, the status array and the fetched
            // counter, so it is destroyed before them and the driver never keeps a pointer to
            // freed memory, even when raise() throws.
            SQLHSTMT s;
            ~Unbind()
            {
                SQLFreeStmt(s, SQL_UNBIND);
                // Back to one row per fetch: the prepared statement is reused, and the reads
                // through columnValue() in scalar() and rows() expect a single-row cursor.
                SQLSetStmtAttr(s, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
                SQLSetStmtAttr(s, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
                SQLSetStmtAttr(s, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
            }
        } unbind{stmt};
        SQLRETURN rc = SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN),
                                      0);
        if (succeeded(rc))
            rc = SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows), 0);
        if (succeeded(rc))
            rc = SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
        if (succeeded(rc))
            rc = SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0);
        if (!succeeded(rc))
            raise(QStringLiteral("No se pudo preparar la lectura"), SQL_HANDLE_STMT, stmt);
        for (size_t c = 0; c < cols.size(); ++c) {
            BlockColumn &col = cols[c];
            // Allocated at full size before SQLBindCol, which keeps the addresses for all the
            // fetches that follow.
            col.data.assign(size_t(col.elementSize) * blockRows, 0);
            col.indicator.assign(blockRows, SQL_NULL_DATA);
            if (!succeeded(SQLBindCol(stmt, SQLUSMALLINT(c + 1), col.cType, col.data.data(), col.elementSize,
                                      col.indicator.data())))
                raise(QStringLiteral("No se pudo preparar la lectura"), SQL_HANDLE_STMT, stmt);
        }

        // One round per block. With blocks of 64, a result of 200 rows takes four fetches, the
        // last bringing 8; one of 192 also takes four, the last answering SQL_NO_DATA.
        for (;;) {
            // Cleared before each fetch so that counts and states of the previous block cannot be
            // taken for new ones.
            fetched = 0;
            std::fill(status.begin(), status.end(), SQLUSMALLINT(SQL_ROW_NOROW));
            ++connection.impl().fetchCount;
            rc = SQLFetch(stmt);
            if (rc == SQL_NO_DATA)
                return Blocks::Complete;
            if (!succeeded(rc))
                raise(QStringLiteral("No se pudo leer el resultado"), SQL_HANDLE_STMT, stmt);
            for (SQLULEN r = 0; r < fetched; ++r) {
                // The fetch as a whole can succeed while one row failed; the buffers of that row
                // must not be read.
                if (status[r] == SQL_ROW_ERROR)
                    raise(QStringLiteral("No se pudo leer el resultado"), SQL_HANDLE_STMT, stmt);
                QVariantList row;
                row.reserve(columns);
                for (size_t c = 0; c < cols.size(); ++c) {
                    bool whole = true;
                    // For a text that did not fit this appends a null placeholder, which the step
                    // below replaces with the value read on its own.
                    row.append(blockValue(cols[c], r, whole));
                    if (!whole) {
                        // the driver gives a value again from its start once the cursor stands on its row
                        if (!succeeded(SQLSetPos(stmt, SQLSETPOSIROW(r + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
                            return Blocks::ReadAgain;
                        // Works on the row just positioned and reads the text piece by piece, with
                        // no limit from the block buffer.
                        row.last() = columnValue(SQLUSMALLINT(c + 1));
                    }
                }
                out.append(row);
            }
            // A short block was the last one: asking again would cost a round trip.
            if (fetched < blockRows)
                return Blocks::Complete;
        }
    }

    // The value of row `r` of a block; `whole` false for a text longer than its buffer.
    static QVariant blockValue(const BlockColumn &col, SQLULEN r, bool &whole)
    {
        const SQLLEN ind = col.indicator[r];
        if (ind == SQL_NULL_DATA)
            return QVariant();
        // Elements have a fixed size, so the row number alone gives the address; the indicator
        // only says how much of the element is used.
        const unsigned char *at = col.data.data() + size_t(col.elementSize) * r;
        switch (col.kind) {
        case ValueKind::Integer: {
            SQLBIGINT v = 0;
            // Copied out because the buffer is plain bytes: reading it through a cast pointer
            // would break the aliasing rules.
            std::memcpy(&v, at, sizeof v);
            return QVariant(qlonglong(v));
        }
        case ValueKind::Double: {
            SQLDOUBLE v = 0;
            std::memcpy(&v, at, sizeof v);
            return QVariant(v);
        }
        case ValueKind::Timestamp: {
            SQL_TIMESTAMP_STRUCT ts{};
            std::memcpy(&ts, at, sizeof ts);
            return QDateTime(QDate(ts.year, ts.month, ts.day),
                             QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000u)));
        }
        case ValueKind::DateText: {
            // The same rule as in columnValue(): a text too long for the buffer is not a date and
            // reads as NULL.
            if (ind == SQL_NO_TOTAL || ind > SQLLEN(DateTextBytes))
                return QVariant();
            QDate date;
            QTime time;
            if (!parseDateText(reinterpret_cast<const char *>(at), qsizetype(ind), date, &time))
                return QVariant();
            return QDateTime(date, time);
        }
        case ValueKind::Text: {
            // The indicator gives the full length in bytes even when the text was cut, and the
            // terminator's place does not count as room. An element of 1022 bytes has room for
            // 1020, so a text of 600 units, 1200 bytes, is reported as not whole.
            const SQLLEN room = col.elementSize - SQLLEN(sizeof(SQLWCHAR));
            if (ind == SQL_NO_TOTAL || ind > room) {
                whole = false;
                return QVariant();
            }
            return QString::fromUtf16(reinterpret_cast<const char16_t *>(at),
                                      qsizetype(ind / SQLLEN(sizeof(SQLWCHAR))));
        }
        }
        return QVariant();
    }
};

Command::Command(Connection &connection, const QString &sql) : m_impl(std::make_unique<CommandImpl>(connection, sql))
{
    ConnectionImpl &d = connection.impl();
    // There is no statement handle to ask when its allocation fails, so the diagnostics are taken
    // from the connection.
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, d.dbc, &m_impl->stmt)))
        m_impl->raise(QStringLiteral("No se pudo preparar la sentencia"), SQL_HANDLE_DBC, d.dbc);
    QByteArray text = toDriverText(connection.adaptSql(sql));
    if (!succeeded(SQLPrepare(m_impl->stmt, reinterpret_cast<SQLCHAR *>(text.data()), SQLINTEGER(text.size())))) {
        // The destructor of Command does not run when its constructor throws, so this guard frees
        // the handle. It acts during unwinding, after raise() has read the diagnostics from that
        // handle.
        struct Free
        {
            SQLHSTMT s;
            ~Free() { SQLFreeHandle(SQL_HANDLE_STMT, s); }
        } free{m_impl->stmt};
        m_impl->raise(QStringLiteral("No se pudo preparar la sentencia"), SQL_HANDLE_STMT, m_impl->stmt);
    }
    ++d.prepareCount;
}

Command::~Command()
{
    if (m_impl->stmt != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, m_impl->stmt);
}

qint64 Command::execute(const QVariantList &params)
{
    m_impl->run(params);
    // Stays -1 if the driver sets no count. The count is asked for before the cursor is closed.
    SQLLEN count = -1;
    SQLRowCount(m_impl->stmt, &count);
    SQLFreeStmt(m_impl->stmt, SQL_CLOSE);
    return qint64(count);
}

QVariant Command::scalar(const QVariantList &params)
{
    m_impl->run(params);
    QVariant out;
    ++m_impl->connection.impl().fetchCount;
    const SQLRETURN rc = SQLFetch(m_impl->stmt);
    // Only the first column of the first row is read. An empty result and a NULL both give an
    // invalid QVariant, so the caller cannot tell them apart.
    if (succeeded(rc))
        out = m_impl->columnValue(1);
    else if (rc != SQL_NO_DATA)
        m_impl->raise(QStringLiteral("No se pudo leer el resultado"), SQL_HANDLE_STMT, m_impl->stmt);
    // Drops unread rows and leaves the statement prepared for another run.
    SQLFreeStmt(m_impl->stmt, SQL_CLOSE);
    return out;
}

QList<QVariantList> Command::rows(const QVariantList &params)
{
    m_impl->run(params);
    QList<QVariantList> out;
    switch (m_impl->readBlocks(out)) {
    case CommandImpl::Blocks::Complete: SQLFreeStmt(m_impl->stmt, SQL_CLOSE); return out;
    // Nothing was fetched, so the loop below continues on the result already open.
    case CommandImpl::Blocks::RowByRow: break;
    case CommandImpl::Blocks::ReadAgain:
        // a value too long for its block buffer that the driver would not give again where it
        // stood: the whole result once more, a row at a time
        out.clear();
        // Blocks already appended were discarded above, or their rows would appear twice. The
        // statement really executes again, with the same parameters, and run() closes the
        // half-read cursor first.
        m_impl->run(params);
        break;
    }
    SQLSMALLINT columns = 0;
    SQLNumResultCols(m_impl->stmt, &columns);
    for (;;) {
        // Each row is a fetch of its own here, and fetchCount grows by one more for the final
        // SQL_NO_DATA.
        ++m_impl->connection.impl().fetchCount;
        const SQLRETURN rc = SQLFetch(m_impl->stmt);
        if (rc == SQL_NO_DATA)
            break;
        if (!succeeded(rc))
            m_impl->raise(QStringLiteral("No se pudo leer el resultado"), SQL_HANDLE_STMT, m_impl->stmt);
        QVariantList row;
        row.reserve(columns);
        for (SQLSMALLINT c = 1; c <= columns; ++c)
            row.append(m_impl->columnValue(SQLUSMALLINT(c)));
        out.append(row);
    }
    SQLFreeStmt(m_impl->stmt, SQL_CLOSE);
    return out;
}

qint64 Command::exec(Connection &connection, const QString &sql, const QVariantList &params)
{
    // Prepared, run once and freed on return. To repeat a statement, keep a Command and call
    // execute() on it, which prepares only once.
    Command command(connection, sql);
    return command.execute(params);
}

QVariant Command::value(Connection &connection, const QString &sql, const QVariantList &params)
{
    // The value is already copied into a QVariant when the temporary statement is freed.
    Command command(connection, sql);
    return command.scalar(params);
}

} // namespace db
