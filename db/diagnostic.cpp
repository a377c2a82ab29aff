/*
 * Turns the driver's records into text for messages and into decisions: whether work may be tried
 * again, and what to tell the user about a failed write. The decisions rest on SQLSTATE and native
 * code, and the first record that fits settles them. The dialect must be the engine that gave the
 * records, since native codes differ between engines.
 */
#include "db/diagnostic.h"

#include <QStringList>

namespace db {

QString describe(const Diagnostics &records)
{
    QStringList lines;
    for (const Diagnostic &d : records) {
        // Both values go in with one arg() call, so a "%1" inside the driver's message is not
        // replaced.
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
            // Extended code 261 has the low byte 5 and counts as busy. The test for a positive
            // code matters because a negative one can have the same low byte, as -251 does.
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
    // An empty list also ends here.
    return Transience::None;
}

bool isTransient(const Diagnostics &records, Dialect dialect)
{
    return transience(records, dialect) != Transience::None;
}

QString writeFailureHint(const Diagnostics &records, Dialect dialect)
{
    if (dialect != Dialect::Sqlite)
        return {};
    // Extended codes get the hint of their primary code: 1032 has the low byte 8.
    for (const Diagnostic &d : records) {
        // extended result codes keep the primary code in the low byte
        switch (d.nativeCode & 0xff) {
        case 8:
            return QStringLiteral("La base de datos no admite cambios: el archivo es de solo lectura, o se movió o "
                                  "borró mientras estaba abierto. No se guardó nada; revise el archivo y vuelva a "
                                  "abrir ZEL.");
        case 13:
            return QStringLiteral("No queda espacio en el disco de la base de datos. No se guardó nada; libere "
                                  "espacio e intente de nuevo.");
        default: break;
        }
    }
    return {};
}

} // namespace db
