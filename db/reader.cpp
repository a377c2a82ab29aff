/*
 * Turns a statement given as data into calls on the statement layer and runs its rows through a
 * callback. ensureDeclared finds or builds the declaration; readWhile sets the parameters,
 * fetches, copies the columns out and releases the result, and read is the same loop with a
 * callback that cannot stop it. The declaration and its reading flag belong to the connection, so
 * callers using one id share them.
 */
#include "db/reader.h"

#include "db/odbc_p.h"
#include "db/statementlayer.h"

namespace db {

// A new handle is stored in the caller's StatementHandle only after text, columns and parameters
// have been set.
int ensureDeclared(Connection &connection, StatementHandle &handle, const StatementDef &def)
{
    if (handle.handle >= 0) {
        // A handle kept from another connection would name some other statement here.
        const Declaration *known = connection.impl().declaration(handle.handle);
        if (known && known->id == def.id)
            return handle.handle;
        handle.handle = -1;
    }
    int h = -1;
    if (FindStatement(connection, def.id, h)) {
        // Two screens must never share an id; a different text under the same id would read the
        // wrong columns.
        const Declaration *decl = connection.impl().declaration(h);
        // isSharedWith is the quick test: SetSqlText keeps a copy that shares its buffer with the
        // definition's text, so the full comparison runs only for separate strings.
        if (!decl || (!decl->sql.isSharedWith(def.sql) && decl->sql != def.sql)) {
            const QString message =
                QStringLiteral("La sentencia «%1» del módulo %2 ya está declarada con otro texto SQL.")
                    .arg(def.id, def.module);
            connection.reportOnce(message, message);
            return -1;
        }
        handle.handle = h;
        return h;
    }
    if (HandleReturnCode(connection, DeclareStatement(connection, def.module, def.id, def.mode, h)) == EndOfData ||
        h < 0)
        return -1;
    SetSqlText(connection, h, def.sql);
    if (def.mode == ReadMode::AllRows)
        SetRowsPerFetch(connection, h, def.rowsPerFetch);
    // Definitions count from 0 and the layer from 1: columns[0] becomes column 1.
    for (size_t i = 0; i < def.columns.size(); ++i)
        BindColumn(connection, h, int(i + 1), def.columns[i]);
    for (size_t i = 0; i < def.params.size(); ++i)
        BindParameter(connection, h, int(i + 1), def.params[i]);
    handle.handle = h;
    return h;
}

bool readWhile(Connection &connection, StatementHandle &handle, const StatementDef &def, const QVariantList &params,
               const std::function<bool(const Row &)> &perRow)
{
    const int h = ensureDeclared(connection, handle, def);
    if (h < 0)
        return false;
    Declaration *decl = connection.impl().declaration(h);
    // A declaration has one cursor and one set of buffers; a nested read would overwrite the row
    // the outer loop stands on.
    if (decl->reading) {
        const QString message = QStringLiteral("La sentencia «%1» del módulo %2 ya se está leyendo; no puede leerse "
                                               "de nuevo dentro de su propio recorrido.")
                                    .arg(def.id, def.module);
        connection.reportOnce(message, message);
        return false;
    }
    if (params.size() != qsizetype(def.params.size())) {
        const QString message = QStringLiteral("La sentencia «%1» del módulo %2 espera %3 parámetros y recibió %4.")
                                    .arg(def.id, def.module)
                                    .arg(def.params.size())
                                    .arg(params.size());
        connection.reportOnce(message, message);
        return false;
    }
    for (qsizetype i = 0; i < params.size(); ++i)
        SetParameterValue(connection, h, int(i + 1), params.at(i));

    // Clears the flag on every way out, an exception from perRow included; otherwise later reads
    // of this statement would be refused.
    struct ReadingGuard
    {
        Declaration *decl;
        ~ReadingGuard() { decl->reading = false; }
    } guard{decl};
    decl->reading = true;

    const int columns = int(def.columns.size());
    auto fetch = [&](bool first) {
        // Starts at 1 so that the call runs at least once; HandleReturnCode leaves it nonzero only
        // when a failed fetch is to be tried again.
        connection.RepeatCall = 1;
        int status = EndOfData;
        while (connection.RepeatCall != 0)
            status = HandleReturnCode(connection, first ? FetchFirst(connection, h) : FetchNext(connection, h));
        handle.status = status;
        if (status != EndOfData)
            for (int c = 1; c <= columns; ++c)
                ReadColumn(connection, h, c);
    };

    bool any = false;
    // One Row serves the whole loop, as its getters return what ReadColumn stored last.
    const Row row(connection, h);
    try {
        fetch(true);
        while (handle.status != EndOfData) {
            any = true;
            // perRow runs before the mode is tested, so FirstRowOnly still delivers its row.
            if (!perRow(row) || def.mode == ReadMode::FirstRowOnly)
                break;
            fetch(false);
        }
    } catch (...) {
        ReleaseResult(connection, h);
        throw;
    }
    HandleReturnCode(connection, ReleaseResult(connection, h));
    return any;
}

bool read(Connection &connection, StatementHandle &handle, const StatementDef &def, const QVariantList &params,
          const std::function<void(const Row &)> &perRow)
{
    return readWhile(connection, handle, def, params, [&](const Row &row) {
        perRow(row);
        return true;
    });
}

} // namespace db
