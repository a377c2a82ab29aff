/*
 * Opens and closes an ODBC connection, finds out which engine is behind it and rewrites statement
 * texts to suit that engine. The constructor allocates the environment, then the connection
 * handle, connects and asks for the DBMS name; the dialect picked from it steers adaptSql() and
 * the rollback in the destructor. An operation starts with begin(), and fail() or failWith() then
 * leave its diagnostics in `last`. Reports to the user go through the error sink, where
 * reportOnce() holds back keys already seen since the last beginUserAction().
 */
#include "db/connection.h"

#include "db/error.h"
#include "db/odbc_p.h"
#include "db/secrets.h"

#include <QDebug>
#include <QRegularExpression>
#include <limits>
#include <mutex>

namespace db {

namespace {

// The driver manager loads a driver's library on connect and unloads it on the last disconnect,
// and does neither safely when two threads do it at once ("Can't open lib").
std::mutex &driverLoading()
{
    // One mutex for all connections of the process, created at the first call; the language makes
    // that creation thread-safe.
    static std::mutex m;
    return m;
}

// The driver managers and drivers answer in English; the user gets the gist in Spanish first.
QString openHint(const Diagnostics &diags)
{
    // Records are tried in the driver's order and the first one that fits a test decides. Native
    // code 14 counts only together with the "[SQLite]" tag, as native codes are numbered by each
    // driver on its own. The test on "08" takes the whole class, 08001 as well as 08S01.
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

// The text without WITH (NOLOCK) hints and, with quoteNames, with bracketed names as standard
// quoted identifiers; string literals and names are copied as they are.
QString withoutHints(const QString &sql, bool quoteNames)
{
    // The pattern takes the blanks before the hint with it, so "FROM t WITH (NOLOCK) WHERE"
    // becomes "FROM t WHERE" with one blank left.
    static const QRegularExpression hint(QStringLiteral(R"(\s+WITH\s*\(\s*NOLOCK\s*\))"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Starts with i on the opening quote and leaves it just after the closing one. In 'it''s' the
    // inner pair is stepped over and the last quote ends the copy. Without a closing quote j
    // reaches n: std::min keeps the copy inside the text, and i = n + 1 ends the outer loop.
    auto copyQuoted = [&](QChar quote) {
        // up to the closing quote; a doubled quote stands for itself
        qsizetype j = i + 1;
        while (j < n) {
            if (sql.at(j) == quote) {
                if (j + 1 < n && sql.at(j + 1) == quote) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        out += QStringView(sql).mid(i, std::min(j + 1, n) - i);
        i = j + 1;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            copyQuoted(c);
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = sql.indexOf(QLatin1Char(']'), i + 1);
            // A bracket that is never closed is no name: the rest of the text is copied as it
            // stands.
            if (close < 0) {
                out += QStringView(sql).mid(i);
                break;
            }
            if (quoteNames) {
                // A double quote inside the name has to be doubled, or it would end the identifier
                // early: [a"b] becomes "a""b".
                QString name = sql.mid(i + 1, close - i - 1);
                name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                out += QLatin1Char('"') + name + QLatin1Char('"');
            } else {
                out += QStringView(sql).mid(i, close - i + 1);
            }
            i = close + 1;
        } else if (c.isSpace()) {
            // The match is anchored at i, so only a hint that begins at this very blank is
            // dropped. Quoted texts and bracketed names were consumed whole by the branches above,
            // which keeps the same words inside a literal untouched.
            const QRegularExpressionMatch m =
                hint.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                i = m.capturedEnd();
            } else {
                out += c;
                ++i;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

// Has to run before the next ODBC call on the same handle, which would discard the records. A null
// handle gives an empty list.
Diagnostics readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    Diagnostics out;
    if (handle == SQL_NULL_HANDLE)
        return out;
    // Records are numbered from 1. A message too long for the buffer comes back cut with
    // SQL_SUCCESS_WITH_INFO, which succeeded() accepts, so it is still kept.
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

// A handle is an index into `declarations`; one out of range gives null. Each declaration sits
// behind a unique_ptr, so the pointer stays good when the vector grows.
Declaration *ConnectionImpl::declaration(int handle)
{
    if (handle < 0 || handle >= int(declarations.size()))
        return nullptr;
    return declarations[size_t(handle)].get();
}

void ConnectionImpl::begin(const QString &operation, Declaration *decl)
{
    // Called by every operation: the texts are already shared when the same statement goes on.
    last.decl = decl;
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
    // Records of the operation before must not be taken for a failure of this one.
    if (!last.diagnostics.isEmpty())
        last.diagnostics.clear();
}

// The handle must be the one the failed call was made on. The diagnostics are never left empty: a
// silent driver gets a made-up HY000 record with the return code. That code is handed back
// unchanged, so a caller can return the result directly.
SQLRETURN ConnectionImpl::fail(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE h)
{
    last.diagnostics = readDiagnostics(type, h);
    if (last.diagnostics.isEmpty())
        last.diagnostics.append({QStringLiteral("HY000"), 0,
                                 QStringLiteral("el controlador devolvió el código %1 sin diagnóstico").arg(rc)});
    return rc;
}

// For failures with no driver record behind them. HY000 with native code 0 is not transient in any
// dialect, so transience() gives None for it.
SQLRETURN ConnectionImpl::failWith(const QString &message)
{
    last.diagnostics = {{QStringLiteral("HY000"), 0, message}};
    return SQL_ERROR;
}

// The observer hears only changes. The flag is set before the call, so a nested call with the same
// value returns at once.
void ConnectionImpl::setWaiting(bool on)
{
    if (waiting == on)
        return;
    waiting = on;
    if (waitObserver)
        waitObserver(on);
}

Connection::Connection(const QString &connectionString) : m_impl(std::make_unique<ConnectionImpl>())
{
    ConnectionImpl &d = *m_impl;
    // A constructor that throws gets no destructor call, so the handles must be freed here. The
    // connection handle goes first, because ODBC does not free an environment that still has one.
    // The Error carries the state and code of the first record, while its text lists them all.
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

    // If an error is thrown while this is held, the unique_lock releases the mutex during
    // unwinding.
    std::unique_lock loading(driverLoading());
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &d.env)))
        failOpen({{QStringLiteral("HY001"), 0,
                   QStringLiteral("no se pudo iniciar el administrador de controladores ODBC")}});
    // ODBC wants the version set before a connection handle is allocated from the environment.
    SQLSetEnvAttr(d.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_DBC, d.env, &d.dbc)))
        failOpen(readDiagnostics(SQL_HANDLE_ENV, d.env));

    // A separate UTF-8 copy, so that it can be overwritten with zeros once it is no longer needed.
    QByteArray in = toDriverText(connectionString);
    // The driver manager takes the length as a 16-bit number: a longer text would be cut without a
    // word. It is not repeated in the message, as it may hold a password.
    if (in.size() > std::numeric_limits<SQLSMALLINT>::max()) {
        // A text of 32767 bytes still passes; 32768 ends here. The handles are freed by hand, as
        // failOpen() is not used on this path.
        const qsizetype length = in.size();
        in.fill('\0');
        SQLFreeHandle(SQL_HANDLE_DBC, d.dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, d.env);
        d.dbc = SQL_NULL_HDBC;
        d.env = SQL_NULL_HENV;
        throw Error(QStringLiteral("No se pudo abrir la conexión con la base de datos: la cadena de conexión tiene %1 "
                                   "bytes y el administrador de controladores ODBC acepta como mucho %2.")
                        .arg(length)
                        .arg(std::numeric_limits<SQLSMALLINT>::max()),
                    QStringLiteral("HY090"));
    }
    SQLCHAR out[2048] = {};
    SQLSMALLINT outLen = 0;
    // With SQL_DRIVER_NOPROMPT the driver opens no dialog: a string that lacks something needed
    // makes the call fail.
    const SQLRETURN rc = SQLDriverConnect(d.dbc, nullptr, reinterpret_cast<SQLCHAR *>(in.data()),
                                          SQLSMALLINT(in.size()), out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
    loading.unlock();
    in.fill('\0');
    if (!succeeded(rc)) {
        // The diagnostics belong to the handle and must be read before it is freed.
        Diagnostics diags = readDiagnostics(SQL_HANDLE_DBC, d.dbc);
        // The made-up state 08001 also makes openHint() add its sentence about the server that
        // could not be reached.
        if (diags.isEmpty())
            diags.append({QStringLiteral("08001"), 0, QStringLiteral("el controlador rechazó la conexión")});
        SQLFreeHandle(SQL_HANDLE_DBC, d.dbc);
        // Set to null so that failOpen() does not free the handle a second time.
        d.dbc = SQL_NULL_HDBC;
        failOpen(diags);
    }
    // The completed string may echo the password; it is neither kept nor logged.
    std::fill(std::begin(out), std::end(out), SQLCHAR(0));

    SQLCHAR name[256] = {};
    SQLSMALLINT nameLen = 0;
    // When the name cannot be read, it stays empty and the dialect stays Other, so texts run
    // unchanged.
    if (succeeded(SQLGetInfo(d.dbc, SQL_DBMS_NAME, name, sizeof name, &nameLen)))
        d.dbmsName = QString::fromUtf8(reinterpret_cast<const char *>(name));
    if (d.dbmsName.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive))
        d.dialect = Dialect::SqlServer;
    else if (d.dbmsName.contains(QLatin1String("SQLite"), Qt::CaseInsensitive))
        d.dialect = Dialect::Sqlite;
    else if (d.dbmsName.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
        d.dialect = Dialect::PostgreSql;
}

Connection::~Connection()
{
    ConnectionImpl &d = *m_impl;
    // Statement handles belong to the connection and are freed while it is still open.
    for (auto &decl : d.declarations)
        if (decl->stmt != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, decl->stmt);
    d.declarations.clear();
    if (d.dbc != SQL_NULL_HDBC) {
        // A transaction run by statements (SQLite) ends with the connection.
        if (d.inTransaction && d.dialect != Dialect::Sqlite)
            SQLEndTran(SQL_HANDLE_DBC, d.dbc, SQL_ROLLBACK);
        // Taken after the rollback, so other threads do not wait for that round trip. The mutex is
        // not recursive: this guard ends with its block before the next one locks again.
        const std::lock_guard lock(driverLoading());
        SQLDisconnect(d.dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, d.dbc);
    }
    if (d.env != SQL_NULL_HENV) {
        const std::lock_guard lock(driverLoading());
        SQLFreeHandle(SQL_HANDLE_ENV, d.env);
    }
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
    return adaptSql(m_impl->dialect, sql);
}

QString Connection::adaptSql(Dialect dialect, const QString &sql)
{
    // For SELECT [a b] FROM [t] WITH (NOLOCK), SQLite gets SELECT [a b] FROM [t] and PostgreSQL
    // gets SELECT "a b" FROM "t".
    switch (dialect) {
    case Dialect::Sqlite: return withoutHints(sql, false);
    case Dialect::PostgreSql: return withoutHints(sql, true);
    case Dialect::SqlServer:
    case Dialect::Other: break;
    }
    return sql;
}

// An empty sink brings back the default output through qWarning.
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

bool Connection::reportOnce(const QString &key, const QString &message)
{
    if (m_impl->reported.contains(key))
        return false;
    // Stored before the sink runs, so the same key reported again from inside the sink is held
    // back, unless beginUserAction() cleared the keys meanwhile.
    m_impl->reported.insert(key);
    reportError(message);
    return true;
}

void Connection::beginUserAction()
{
    m_impl->reported.clear();
}

// A new observer is not told the present state, only the next change.
void Connection::setWaitObserver(WaitObserver observer)
{
    m_impl->waitObserver = std::move(observer);
}

// Negative values count as 0.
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

int Connection::executeCount() const
{
    return m_impl->executeCount;
}

int Connection::fetchCount() const
{
    return m_impl->fetchCount;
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
