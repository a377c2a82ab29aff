#include "db/diagnostic.h"

#include <QStringList>

namespace db {

QString describe(const Diagnostics &records)
{
    QStringList lines;
    for (const Diagnostic &d : records) {
        QString line = QStringLiteral("[%1] %2").arg(d.sqlState, d.message.trimmed());
        if (d.nativeCode != 0)
            line += QStringLiteral(" (código nativo %1)").arg(d.nativeCode);
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

bool isTransient(const Diagnostics &records)
{
    for (const Diagnostic &d : records) {
        if (d.sqlState == QLatin1String("40001"))
            return true;
        // The SQLite driver reports busy and locked as HY000 with the SQLite result code as the
        // native code; extended codes keep the primary code in the low byte.
        const int primary = d.nativeCode & 0xff;
        if (d.nativeCode > 0 && (primary == 5 || primary == 6) &&
            (d.sqlState == QLatin1String("HY000") || d.sqlState == QLatin1String("S1000")))
            return true;
    }
    return false;
}

} // namespace db
