#pragma once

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

// True when repeating the same call may succeed: a deadlock victim (40001) or SQLite's
// busy / locked (native codes 5 and 6, also in their extended forms).
bool isTransient(const Diagnostics &records);

} // namespace db
