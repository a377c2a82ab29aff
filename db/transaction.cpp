#include "db/transaction.h"

#include "db/error.h"
#include "db/odbc_p.h"

namespace db {

namespace {

void endTransaction(ConnectionImpl &d, bool commit)
{
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, d.dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
    Diagnostics diags;
    if (!succeeded(rc))
        diags = readDiagnostics(SQL_HANDLE_DBC, d.dbc);
    if (!succeeded(rc) && commit)
        SQLEndTran(SQL_HANDLE_DBC, d.dbc, SQL_ROLLBACK);
    SQLSetConnectAttr(d.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    d.inTransaction = false;
    d.transactionDepth = 0;
    d.rollbackOnly = false;
    if (!succeeded(rc)) {
        const Diagnostic first = diags.isEmpty() ? Diagnostic{} : diags.first();
        throw Error(QStringLiteral("No se pudo %1 la transacción.\n%2")
                        .arg(commit ? QStringLiteral("confirmar") : QStringLiteral("deshacer"), describe(diags)),
                    first.sqlState, first.nativeCode);
    }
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
    const SQLRETURN rc = SQLSetConnectAttr(d.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                                           0);
    if (!succeeded(rc)) {
        const Diagnostics diags = readDiagnostics(SQL_HANDLE_DBC, d.dbc);
        const Diagnostic first = diags.isEmpty() ? Diagnostic{} : diags.first();
        throw Error(QStringLiteral("No se pudo iniciar la transacción.\n%1").arg(describe(diags)), first.sqlState,
                    first.nativeCode);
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
