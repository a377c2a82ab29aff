#pragma once

// The one way screens read: a statement given as data (db::StatementDef), a handle the screen keeps
// per statement, and the work to do for each row.
//
//     // in the screen's header, one per statement; a new window starts them at -1 again
//     db::StatementHandle m_helpRead;
//
//     static const db::StatementDef helpRead{
//         .id = "WVZEL.help", .module = "WVZEL", .mode = db::ReadMode::FirstRowOnly,
//         .sql = "SELECT [MenuOpt], [MenuCod], [MenuOptHlp] FROM [OPCION] WITH (NOLOCK) WHERE ...",
//         .params = {db::ParamDef::shortInt(4), db::ParamDef::shortInt(2)},
//         .columns = {db::ColumnDef::shortInt(), db::ColumnDef::shortInt(), db::ColumnDef::text(70)}};
//
//     bool found = db::read(conn, m_helpRead, helpRead, {MCod, MOpt}, [&](const db::Row &row) {
//         MenuOptHlp = row.text(3);
//     });
//
// read() declares the statement on the connection the first time (prepared once for as long as the
// connection lives, however often the window is opened), sets the parameters, fetches the first
// row (repeating while the layer asks for it), calls perRow for each row (only the first for
// FirstRowOnly) and always releases the result. It returns whether any row was read. perRow may
// run other statements on the same connection, also while this result is open; it must not read
// the same statement again inside its own loop (that is refused and reported).
//
// Errors never reach the caller: they are reported once through the connection's error sink and
// the read ends as if there were no further row.

#include "db/connection.h"
#include "db/row.h"
#include "db/statementdef.h"

#include <QVariantList>
#include <functional>

namespace db {

// What a screen keeps per statement: the layer's handle (-1 until looked up) and the status of
// the last fetch.
struct StatementHandle
{
    int handle = -1;
    int status = 0;
};

// Parameters in marker order: double, QDate (null QDate -> NULL), int, or QString for text.
bool read(Connection &connection, StatementHandle &handle, const StatementDef &def, const QVariantList &params,
          const std::function<void(const Row &)> &perRow);

// As read(), but perRow returns false to leave the loop early (a cancelled load); the result is
// still released.
bool readWhile(Connection &connection, StatementHandle &handle, const StatementDef &def, const QVariantList &params,
               const std::function<bool(const Row &)> &perRow);

// Declares the statement if needed and gives its handle (-1 if it cannot be declared).
int ensureDeclared(Connection &connection, StatementHandle &handle, const StatementDef &def);

} // namespace db
