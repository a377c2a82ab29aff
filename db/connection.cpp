#include "db/connection.h"

#include "db/error.h"
#include "db/odbc_p.h"
#include "db/secrets.h"

#include <QDebug>
#include <QRegularExpression>

namespace db {

namespace {

// The driver managers and drivers answer in English; the user gets the gist in Spanish first.
QString openHint(const Diagnostics &diags)
{
    for (const Diagnostic &d : diags) {
        if (d.sqlState == QLatin1String("IM002"))
            return QStringLiteral("No existe el origen de datos indicado.");
        if (d.sqlState == QLatin1String("IM003") || d.message.contains(QLatin1String("Can't open lib")))
            return QStringLiteral("El controlador ODBC indicado no está instalado.");
        if (d.message.contains(QLatin1String("[SQLite]")) && d.nativeCode == 14)
            return QStringLiteral("No se encontró o no se puede abrir el archivo de la base de datos.");
        if (d.sqlState.startsWith(QLatin1String("08")))
            return QStringLiteral("No se pudo llegar al servidor de base de datos.");
        if (d.sqlState == QLatin1String("28000"))
            return QStringLiteral("El usuario o la contraseña no son válidos.");
    }
    return {};
}

} // namespace

Diagnostics readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    Diagnostics out;
    if (handle == SQL_NULL_HANDLE)
        return out;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[1024] = {};
        SQLSMALLINT len = 0;
        const SQLRETURN rc = SQLGetDiagRec(handleType, handle, i, state, &native, text, sizeof text, &len);
        if (rc == SQL_NO_DATA || !succeeded(rc))
            break;
        out.append({QString::fromLatin1(reinterpret_cast<const char *>(state)), int(native),
                    QString::fromUtf8(reinterpret_cast<const char *>(text))});
    }
    return out;
}

QByteArray toDriverText(const QString &text)
{
    return text.toUtf8();
}

Declaration *ConnectionImpl::declaration(int handle)
{
    if (handle < 0 || handle >= int(declarations.size()))
        return nullptr;
    return declarations[size_t(handle)].get();
}

void ConnectionImpl::begin(const QString &operation, const Declaration *decl)
{
    // Called by every operation: the texts are already shared when the same statement goes on.
    last.operation = operation;
    if (decl) {
        if (!last.statementId.isSharedWith(decl->id))
            last.statementId = decl->id;
        if (!last.module.isSharedWith(decl->module))
            last.module = decl->module;
    } else {
        last.statementId.clear();
        last.module.clear();
    }
    if (!last.diagnostics.isEmpty())
        last.diagnostics.clear();
}

SQLRETURN ConnectionImpl::fail(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE h)
{
    last.diagnostics = readDiagnostics(type, h);
    if (last.diagnostics.isEmpty())
        last.diagnostics.append({QStringLiteral("HY000"), 0,
                                 QStringLiteral("el controlador devolvió el código %1 sin diagnóstico").arg(rc)});
    return rc;
}

SQLRETURN ConnectionImpl::failWith(const QString &message)
{
    last.diagnostics = {{QStringLiteral("HY000"), 0, message}};
    return SQL_ERROR;
}

Connection::Connection(const QString &connectionString) : m_impl(std::make_unique<ConnectionImpl>())
{
    ConnectionImpl &d = *m_impl;
    auto failOpen = [&](const Diagnostics &diags) {
        // the driver manager may repeat the string, or only the password, in a form of its own
        const QString text = maskSecrets(describe(diags), connectionString);
        const Diagnostic first = diags.isEmpty() ? Diagnostic{} : diags.first();
        QString message =
            QStringLiteral("No se pudo abrir la conexión con la base de datos (%1).").arg(masked(connectionString));
        const QString hint = openHint(diags);
        if (!hint.isEmpty())
            message += QLatin1Char(' ') + hint;
        if (!text.isEmpty())
            message += QLatin1Char('\n') + text;
        if (d.dbc != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, d.dbc);
        if (d.env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, d.env);
        d.dbc = SQL_NULL_HDBC;
        d.env = SQL_NULL_HENV;
        throw Error(message, first.sqlState, first.nativeCode);
    };

    if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &d.env)))
        failOpen({{QStringLiteral("HY001"), 0,
                   QStringLiteral("no se pudo iniciar el administrador de controladores ODBC")}});
    SQLSetEnvAttr(d.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_DBC, d.env, &d.dbc)))
        failOpen(readDiagnostics(SQL_HANDLE_ENV, d.env));

    QByteArray in = toDriverText(connectionString);
    SQLCHAR out[2048] = {};
    SQLSMALLINT outLen = 0;
    const SQLRETURN rc = SQLDriverConnect(d.dbc, nullptr, reinterpret_cast<SQLCHAR *>(in.data()),
                                          SQLSMALLINT(in.size()), out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
    in.fill('\0');
    if (!succeeded(rc)) {
        Diagnostics diags = readDiagnostics(SQL_HANDLE_DBC, d.dbc);
        if (diags.isEmpty())
            diags.append({QStringLiteral("08001"), 0, QStringLiteral("el controlador rechazó la conexión")});
        SQLFreeHandle(SQL_HANDLE_DBC, d.dbc);
        d.dbc = SQL_NULL_HDBC;
        failOpen(diags);
    }
    // The completed string may echo the password; it is neither kept nor logged.
    std::fill(std::begin(out), std::end(out), SQLCHAR(0));

    SQLCHAR name[256] = {};
    SQLSMALLINT nameLen = 0;
    if (succeeded(SQLGetInfo(d.dbc, SQL_DBMS_NAME, name, sizeof name, &nameLen)))
        d.dbmsName = QString::fromUtf8(reinterpret_cast<const char *>(name));
    if (d.dbmsName.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive))
        d.dialect = Dialect::SqlServer;
    else if (d.dbmsName.contains(QLatin1String("SQLite"), Qt::CaseInsensitive))
        d.dialect = Dialect::Sqlite;
}

Connection::~Connection()
{
    ConnectionImpl &d = *m_impl;
    for (auto &decl : d.declarations)
        if (decl->stmt != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, decl->stmt);
    d.declarations.clear();
    if (d.dbc != SQL_NULL_HDBC) {
        if (d.inTransaction)
            SQLEndTran(SQL_HANDLE_DBC, d.dbc, SQL_ROLLBACK);
        SQLDisconnect(d.dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, d.dbc);
    }
    if (d.env != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, d.env);
}

Dialect Connection::dialect() const
{
    return m_impl->dialect;
}

QString Connection::dbmsName() const
{
    return m_impl->dbmsName;
}

QString Connection::adaptSql(const QString &sql) const
{
    if (m_impl->dialect != Dialect::Sqlite)
        return sql;
    static const QRegularExpression hint(QStringLiteral(R"(\s+WITH\s*\(\s*NOLOCK\s*\))"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(hint, QString());
    return out;
}

void Connection::setErrorSink(ErrorSink sink)
{
    m_impl->sink = std::move(sink);
}

void Connection::reportError(const QString &message) const
{
    if (m_impl->sink)
        m_impl->sink(message);
    else
        qWarning().noquote() << message;
}

void Connection::setRetryPolicy(int maxRepeats, int pauseMs)
{
    m_impl->maxRepeats = std::max(0, maxRepeats);
    m_impl->pauseMs = std::max(0, pauseMs);
}

int Connection::maxRepeats() const
{
    return m_impl->maxRepeats;
}

int Connection::repeatPauseMs() const
{
    return m_impl->pauseMs;
}

int Connection::prepareCount() const
{
    return m_impl->prepareCount;
}

int Connection::repeatedCalls() const
{
    return m_impl->repeatedCalls;
}

QString Connection::masked(const QString &connectionString)
{
    return maskSecrets(connectionString);
}

} // namespace db
