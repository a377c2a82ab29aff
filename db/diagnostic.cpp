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

Transience transience(const Diagnostics &records, Dialect dialect)
{
    for (const Diagnostic &d : records) {
        const QString &state = d.sqlState;
        switch (dialect) {
        case Dialect::Sqlite: {
            // The driver gives the SQLite result code as the native code; extended codes keep the
            // primary code in the low byte.
            const int primary = d.nativeCode & 0xff;
            if (d.nativeCode > 0 && (primary == 5 || primary == 6) &&
                (state == QLatin1String("HY000") || state == QLatin1String("S1000")))
                return Transience::Busy;
            break;
        }
        case Dialect::SqlServer:
            if (state == QLatin1String("40001") || d.nativeCode == 1205 || d.nativeCode == 601)
                return Transience::RolledBack;
            break;
        case Dialect::PostgreSql:
            if (state == QLatin1String("40001") || state == QLatin1String("40P01"))
                return Transience::RolledBack;
            break;
        case Dialect::Other:
            if (state == QLatin1String("40001"))
                return Transience::RolledBack;
            break;
        }
    }
    return Transience::None;
}

bool isTransient(const Diagnostics &records, Dialect dialect)
{
    return transience(records, dialect) != Transience::None;
}

} // namespace db
