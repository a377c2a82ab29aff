#pragma once

#include "db/dialect.h"

#include <QList>
#include <QString>

namespace db {

// One diagnostic record of the driver or the driver manager.
struct Diagnostic
{
    QString sqlState;
    int nativeCode = 0;
    QString message;
};

using Diagnostics = QList<Diagnostic>;

// "[SQLSTATE] message (código nativo N)" for every record, one per line.
QString describe(const Diagnostics &records);

// Failures that may go away when the work is tried again, by engine:
// - Busy: SQLite's busy and locked (native codes 5 and 6, also in their extended forms, as HY000 or
//   S1000); the same call can simply be repeated.
// - RolledBack: the server chose this statement as a deadlock victim or could not serialise it, and
//   threw its result away: SQL Server 1205 and 40001, and 601 (data moved during a NOLOCK scan);
//   PostgreSQL 40001 and 40P01; 40001 on any other engine. Only running the statement again helps.
// Anything else, an unrelated HY000 on a server among them, is not transient.
enum class Transience { None, Busy, RolledBack };

Transience transience(const Diagnostics &records, Dialect dialect);
bool isTransient(const Diagnostics &records, Dialect dialect);

// What the user is told first when a write cannot be done for a reason of the file or the disk
// (SQLite: a read-only file, one moved or deleted while open, a full disk); empty otherwise.
QString writeFailureHint(const Diagnostics &records, Dialect dialect);

} // namespace db
