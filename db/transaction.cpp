#include "db/transaction.h"

#include "db/error.h"
#include "db/odbc_p.h"

#include <QThread>

namespace db {

namespace {

// One statement of the transaction's own, on a handle of its own; the diagnostics of a failure.
Diagnostics runDirect(ConnectionImpl &d, const char *sql)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, d.dbc, &stmt))) {
        Diagnostics diags = readDiagnostics(SQL_HANDLE_DBC, d.dbc);
        if (diags.isEmpty())
            diags.append({QStringLiteral("HY001"), 0, QStringLiteral("no se pudo preparar la sentencia")});
        return diags;
    }
    ++d.executeCount;
    const SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR *>(const_cast<char *>(sql)), SQL_NTS);
    Diagnostics diags;
    if (!succeeded(rc) && rc != SQL_NO_DATA) {
        diags = readDiagnostics(SQL_HANDLE_STMT, stmt);
        if (diags.isEmpty())
            diags.append({QStringLiteral("HY000"), 0, QStringLiteral("%1 falló sin diagnóstico").arg(QLatin1String(sql))});
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return diags;
}

// As runDirect, repeated while another program holds the database (bounded by the connection's
// retry policy, the driver's own timeout waiting in each attempt), with the wait observer told.
Diagnostics runWaiting(ConnectionImpl &d, const char *sql)
{
    Diagnostics diags = runDirect(d, sql);
    for (int attempt = 0; !diags.isEmpty() && transience(diags, d.dialect) == Transience::Busy &&
                          attempt < d.maxRepeats;
         ++attempt) {
        d.setWaiting(true);
        ++d.repeatedCalls;
        if (d.pauseMs > 0)
            QThread::msleep(unsigned(d.pauseMs));
        diags = runDirect(d, sql);
    }
    d.setWaiting(false);
    return diags;
}

[[noreturn]] void fail(const QString &what, const Diagnostics &diags, Dialect dialect)
{
    const Diagnostic first = diags.isEmpty() ? Diagnostic{} : diags.first();
    QString message = what;
    const Transience kind = transience(diags, dialect);
    if (kind == Transience::Busy)
        message += QStringLiteral(" La base de datos está ocupada; intente de nuevo.");
    throw Error(message + QLatin1Char('\n') + describe(diags), first.sqlState, first.nativeCode, kind);
}

// SQLite: the write lock is taken when the transaction begins (BEGIN IMMEDIATE), so a writer waits
// for another to finish instead of failing halfway once both have read. The driver would begin a
// deferred transaction of its own in manual-commit mode, so the connection stays in autocommit and
// the transaction is run by statements.
bool statementTransactions(const ConnectionImpl &d)
{
    return d.dialect == Dialect::Sqlite;
}

void endTransaction(ConnectionImpl &d, bool commit)
{
    Diagnostics diags;
    if (statementTransactions(d)) {
        if (commit) {
            diags = runWaiting(d, "COMMIT");
            if (!diags.isEmpty())
                runDirect(d, "ROLLBACK");
        } else {
            // SQLite may have rolled back already on the error that led here; nothing is left then.
            runDirect(d, "ROLLBACK");
        }
    } else {
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, d.dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
        if (!succeeded(rc))
            diags = readDiagnostics(SQL_HANDLE_DBC, d.dbc);
        if (!succeeded(rc) && commit)
            SQLEndTran(SQL_HANDLE_DBC, d.dbc, SQL_ROLLBACK);
        SQLSetConnectAttr(d.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    }
    d.inTransaction = false;
    d.transactionDepth = 0;
    d.rollbackOnly = false;
    if (!diags.isEmpty())
        fail(commit ? QStringLiteral("No se pudo confirmar la transacción; no se guardó nada.")
                    : QStringLiteral("No se pudo deshacer la transacción."),
             diags, d.dialect);
}

} // namespace

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    ConnectionImpl &d = connection.impl();
    if (d.inTransaction) {
        ++d.transactionDepth;
        m_active = true;
        return;
    }
    drainOpenResults(d);
    if (statementTransactions(d)) {
        const Diagnostics diags = runWaiting(d, "BEGIN IMMEDIATE");
        if (!diags.isEmpty())
            fail(QStringLiteral("No se pudo iniciar la transacción."), diags, d.dialect);
    } else {
        const SQLRETURN rc = SQLSetConnectAttr(d.dbc, SQL_ATTR_AUTOCOMMIT,
                                               reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
        if (!succeeded(rc))
            fail(QStringLiteral("No se pudo iniciar la transacción."), readDiagnostics(SQL_HANDLE_DBC, d.dbc),
                 d.dialect);
    }
    d.inTransaction = true;
    d.transactionDepth = 1;
    d.rollbackOnly = false;
    m_active = true;
    m_outer = true;
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    try {
        rollback();
    } catch (const Error &) {
        // Nothing more can be done from a destructor; the connection is back in autocommit.
    }
}

void Transaction::commit()
{
    if (!m_active)
        throw Error(QStringLiteral("La transacción ya terminó."));
    ConnectionImpl &d = m_connection.impl();
    m_active = false;
    if (!m_outer) {
        --d.transactionDepth;
        return;
    }
    if (d.rollbackOnly) {
        endTransaction(d, false);
        throw Error(QStringLiteral("La transacción se deshizo porque una parte de ella no terminó bien."));
    }
    endTransaction(d, true);
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    ConnectionImpl &d = m_connection.impl();
    m_active = false;
    if (!m_outer) {
        --d.transactionDepth;
        d.rollbackOnly = true;
        return;
    }
    endTransaction(d, false);
}

} // namespace db
