#include "db/command.h"

#include "db/datetext.h"
#include "db/error.h"
#include "db/odbc_p.h"

#include <QDateTime>
#include <cstring>

namespace db {

namespace {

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
        SQLFreeStmt(stmt, SQL_CLOSE);
        SQLFreeStmt(stmt, SQL_RESET_PARAMS);
        values.resize(size_t(params.size()));
        for (qsizetype k = 0; k < params.size(); ++k) {
            const QVariant &v = params.at(k);
            ParamSlot &p = values[size_t(k)];
            const auto pos = SQLUSMALLINT(k + 1);
            SQLRETURN rc = SQL_SUCCESS;
            const int type = v.metaType().id();
            if (!v.isValid() || v.isNull()) {
                p.indicator = SQL_NULL_DATA;
                rc = SQLBindParameter(stmt, pos, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0,
                                      &p.indicator);
            } else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
                       type == QMetaType::Short || type == QMetaType::UShort || type == QMetaType::Bool ||
                       type == QMetaType::Long || type == QMetaType::ULong || type == QMetaType::ULongLong) {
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
                const QDateTime dt = type == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                p.ts = {};
                if (dt.isValid()) {
                    p.ts.year = SQLSMALLINT(dt.date().year());
                    p.ts.month = SQLUSMALLINT(dt.date().month());
                    p.ts.day = SQLUSMALLINT(dt.date().day());
                    p.ts.hour = SQLUSMALLINT(dt.time().hour());
                    p.ts.minute = SQLUSMALLINT(dt.time().minute());
                    p.ts.second = SQLUSMALLINT(dt.time().second());
                    p.ts.fraction = SQLUINTEGER(dt.time().msec()) * 1000000u;
                    p.indicator = 0;
                } else {
                    p.indicator = SQL_NULL_DATA;
                }
                // SQLite compares dates as texts: written and sought in the one form it stores.
                if (connection.dialect() == Dialect::Sqlite && writeDateText(dt.date(), dt.time(), p.dateText)) {
                    p.indicator = DateTextLength;
                    rc = SQLBindParameter(stmt, pos, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, DateTextLength, 0,
                                          p.dateText, sizeof p.dateText, &p.indicator);
                } else {
                    rc = SQLBindParameter(stmt, pos, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3,
                                          &p.ts, 0, &p.indicator);
                }
            } else {
                p.text = v.toString();
                p.indicator = SQLLEN(p.text.size()) * SQLLEN(sizeof(SQLWCHAR));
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
        if (!succeeded(rc) && rc != SQL_NO_DATA)
            raise(QStringLiteral("No se pudo ejecutar la sentencia"), SQL_HANDLE_STMT, stmt);
    }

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
            return QDateTime(QDate(ts.year, ts.month, ts.day),
                             QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000u)));
        }
        default: {
            QString out;
            SQLWCHAR buffer[512];
            for (;;) {
                const SQLRETURN rc = SQLGetData(stmt, col, SQL_C_WCHAR, buffer, sizeof buffer, &ind);
                if (rc == SQL_NO_DATA || !succeeded(rc))
                    break;
                if (ind == SQL_NULL_DATA)
                    return QVariant();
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
};

Command::Command(Connection &connection, const QString &sql) : m_impl(std::make_unique<CommandImpl>(connection, sql))
{
    ConnectionImpl &d = connection.impl();
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, d.dbc, &m_impl->stmt)))
        m_impl->raise(QStringLiteral("No se pudo preparar la sentencia"), SQL_HANDLE_DBC, d.dbc);
    QByteArray text = toDriverText(connection.adaptSql(sql));
    if (!succeeded(SQLPrepare(m_impl->stmt, reinterpret_cast<SQLCHAR *>(text.data()), SQLINTEGER(text.size())))) {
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
    if (succeeded(rc))
        out = m_impl->columnValue(1);
    else if (rc != SQL_NO_DATA)
        m_impl->raise(QStringLiteral("No se pudo leer el resultado"), SQL_HANDLE_STMT, m_impl->stmt);
    SQLFreeStmt(m_impl->stmt, SQL_CLOSE);
    return out;
}

QList<QVariantList> Command::rows(const QVariantList &params)
{
    m_impl->run(params);
    SQLSMALLINT columns = 0;
    SQLNumResultCols(m_impl->stmt, &columns);
    QList<QVariantList> out;
    for (;;) {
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
    Command command(connection, sql);
    return command.execute(params);
}

QVariant Command::value(Connection &connection, const QString &sql, const QVariantList &params)
{
    Command command(connection, sql);
    return command.scalar(params);
}

} // namespace db
