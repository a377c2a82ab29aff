/*
 * Talks to the ODBC driver directly to run SQL texts and read results as text. The constructor
 * opens the connection that exec and query share; each of them builds a Statement, which executes
 * its text at once and frees its handle when it goes out of scope. query then fetches row by row,
 * choosing a conversion by column type so that the text matches what SQLite would show. Errors
 * that are thrown carry the driver's messages, collected by diagnostics.
 */
#include "tests/support/db/rawodbc.h"

#include <QDateTime>
#include <cmath>
#include <cstdio>
#include <sql.h>
#include <sqlext.h>
#include <stdexcept>
#include <vector>

namespace {

// Joins the diagnostic records of a handle, one line each, as state, blank and message. Records
// are numbered from 1 and the loop ends at the first number that has none. It must run before the
// handle is freed or used for another call, since either discards the records.
std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    std::string out;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[1024] = {};
        SQLSMALLINT len = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &len)))
            break;
        out += std::string(reinterpret_cast<const char *>(state)) + ' ' + reinterpret_cast<const char *>(text) + '\n';
    }
    return out;
}

// SQLite writes a float with 15 significant digits and keeps ".0" on a whole number.
QString sqliteReal(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    QString s = QString::fromLatin1(buf);
    // %.15g drops the fraction of a whole number, so 2.0 prints as "2" and gets its ".0" back. An
    // exponent such as "1e+20", and "nan" or "inf", must stay as they are.
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')) && !s.contains(QLatin1Char('n')) &&
        !s.contains(QLatin1Char('i')))
        s += QStringLiteral(".0");
    return s;
}

// A decimal column has numeric affinity in SQLite: a whole value is an integer, any other a float.
QString sqliteNumeric(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        return text;
    // "3015.00" becomes "3015", while "12.50" goes on to sqliteReal and becomes "12.5". The limit
    // keeps the value well inside the range of qint64 before the cast; larger whole values are
    // written as floats.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return sqliteReal(v);
}

// Owns one statement handle for the length of a call. Copying is forbidden because two owners
// would free the same handle.
class Statement
{
public:
    Statement(SQLHDBC dbc, const QString &sql)
    {
        // With no statement handle to ask, the reason has to be read from the connection.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_stmt)))
            throw std::runtime_error("no se pudo crear la sentencia: " + diagnostics(SQL_HANDLE_DBC, dbc));
        const std::u16string text = sql.toStdU16String();
        const SQLRETURN rc = SQLExecDirectW(m_stmt, reinterpret_cast<SQLWCHAR *>(const_cast<char16_t *>(text.c_str())),
                                            SQLINTEGER(text.size()));
        // SQL_NO_DATA is no error here: an UPDATE or DELETE that touches no row returns it.
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
            throw std::runtime_error("error en el SQL de la base de prueba: " + diagnostics(SQL_HANDLE_STMT, m_stmt) +
                                     sql.left(300).toStdString());
    }
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    SQLHSTMT handle() const { return m_stmt; }

private:
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
};

// Reads a column of any length in pieces, since each SQLGetData call on the same column continues
// where the last one stopped. isNull tells a NULL from an empty text, as both return an empty
// string.
QString textColumn(SQLHSTMT stmt, SQLUSMALLINT col, bool &isNull)
{
    QString out;
    std::vector<char16_t> buf(512);
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN rc = SQLGetData(stmt, col, SQL_C_WCHAR, buf.data(), SQLLEN(buf.size() * sizeof(char16_t)),
                                        &ind);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            throw std::runtime_error("no se pudo leer una columna: " + diagnostics(SQL_HANDLE_STMT, stmt));
        if (ind == SQL_NULL_DATA) {
            isNull = true;
            return {};
        }
        // The driver reports the bytes that were left before this call, or SQL_NO_TOTAL, not the
        // bytes it stored. The buffer of 512 units holds 511 and a terminator, so from 1022 bytes
        // upwards the piece is 511 units; below that, 20 bytes mean 10 units.
        const qsizetype chars = (ind == SQL_NO_TOTAL || ind >= SQLLEN((buf.size() - 1) * sizeof(char16_t)))
                                    ? qsizetype(buf.size() - 1)
                                    : qsizetype(ind / SQLLEN(sizeof(char16_t)));
        out += QString::fromUtf16(buf.data(), chars);
        if (rc == SQL_SUCCESS)
            break;
    }
    isNull = false;
    return out;
}

} // namespace

RawOdbc::RawOdbc(const QString &connectionString)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // The ODBC version must be set before a connection handle can be allocated from the
    // environment.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    QByteArray cs = connectionString.toUtf8();
    const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR *>(cs.data()), SQL_NTS, nullptr, 0,
                                          nullptr, SQL_DRIVER_NOPROMPT);
    // Clears this copy of the connection string as soon as the driver has used it, on success and
    // failure alike.
    cs.fill('\0');
    if (!SQL_SUCCEEDED(rc)) {
        // The message is taken before the handles go. They are freed by hand because the
        // destructor does not run when a constructor throws.
        const std::string why = diagnostics(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        throw std::runtime_error("no se pudo conectar con el servidor de prueba: " + why);
    }
    m_env = env;
    m_dbc = dbc;
}

RawOdbc::~RawOdbc()
{
    // The order is fixed: disconnect, then free the connection, then the environment it belongs
    // to.
    SQLDisconnect(SQLHDBC(m_dbc));
    SQLFreeHandle(SQL_HANDLE_DBC, SQLHDBC(m_dbc));
    SQLFreeHandle(SQL_HANDLE_ENV, SQLHENV(m_env));
}

void RawOdbc::exec(const QString &sql) const
{
    Statement stmt(SQLHDBC(m_dbc), sql);
    // Every result of a text of several statements, so that a failing later one is seen.
    for (;;) {
        const SQLRETURN rc = SQLMoreResults(stmt.handle());
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            throw std::runtime_error("error en el SQL de la base de prueba: " +
                                     diagnostics(SQL_HANDLE_STMT, stmt.handle()) + sql.left(300).toStdString());
    }
}

QList<QStringList> RawOdbc::query(const QString &sql) const
{
    Statement stmt(SQLHDBC(m_dbc), sql);
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt.handle(), &columns);
    // ODBC counts columns from 1 and the vector from 0, hence the c - 1 here and in the row loop.
    std::vector<SQLSMALLINT> types(size_t(columns), SQL_VARCHAR);
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
        SQLLEN type = 0;
        SQLColAttribute(stmt.handle(), SQLUSMALLINT(c), SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type);
        types[size_t(c - 1)] = SQLSMALLINT(type);
    }
    QList<QStringList> rows;
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt.handle());
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            throw std::runtime_error("no se pudo leer una fila: " + diagnostics(SQL_HANDLE_STMT, stmt.handle()));
        QStringList row;
        for (SQLSMALLINT c = 1; c <= columns; ++c) {
            const SQLSMALLINT type = types[size_t(c - 1)];
            bool isNull = false;
            QString value;
            // A plain date is read as a timestamp too, which gives it a time of midnight. The
            // fraction counts billionths of a second, so 250000000 / 1000000 prints as 250.
            if (type == SQL_TYPE_TIMESTAMP || type == SQL_TYPE_DATE) {
                SQL_TIMESTAMP_STRUCT ts = {};
                SQLLEN ind = 0;
                SQLGetData(stmt.handle(), SQLUSMALLINT(c), SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind);
                isNull = ind == SQL_NULL_DATA;
                value = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03u", ts.year, ts.month, ts.day, ts.hour,
                                          ts.minute, ts.second, ts.fraction / 1000000u);
            } else {
                value = textColumn(stmt.handle(), SQLUSMALLINT(c), isNull);
                if (!isNull && (type == SQL_DOUBLE || type == SQL_FLOAT || type == SQL_REAL))
                    value = sqliteReal(value.toDouble());
                else if (!isNull && (type == SQL_NUMERIC || type == SQL_DECIMAL))
                    value = sqliteNumeric(value);
            }
            row << (isNull ? QStringLiteral("<null>") : value);
        }
        rows << row;
    }
    return rows;
}
