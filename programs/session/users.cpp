#include "programs/session/users.h"

#include "db/command.h"
#include "db/error.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QVariant>

namespace users {

namespace {

// The columns of each read, in select-list order.
enum StateColumn { StateName, StateWithdrawn };
const QString StateSql = QStringLiteral("SELECT [UsuaNom], [UsuaFecBaj] FROM [USUARI] WHERE [UsuaCod] = ?");

enum NameColumn { NameCode, NameName };
const QString NamesSql = QStringLiteral("SELECT [UsuaCod], [UsuaNom] FROM [USUARI] ORDER BY [UsuaCod]");

bool isWithdrawn(const QVariant &date)
{
    if (date.isNull() || !date.isValid())
        return false;
    const QDate d = date.toDateTime().date();
    // the legacy minimum date means "never" as much as NULL does
    return d.isValid() && d > QDate(1753, 1, 1);
}

} // namespace

QString activeStateSql()
{
    return StateSql;
}

bool isActive(db::Connection &connection, int userCode)
{
    if (userCode < 1 || userCode > 999)
        return false;
    db::Command stateRead(connection, StateSql);
    return isActive(stateRead, userCode);
}

bool isActive(db::Command &stateRead, int userCode)
{
    if (userCode < 1 || userCode > 999)
        return false;
    const auto rows = stateRead.rows({userCode});
    return !rows.isEmpty() && !rows.first().at(StateName).toString().trimmed().isEmpty() &&
           !isWithdrawn(rows.first().at(StateWithdrawn));
}

int codeOf(db::Connection &connection, const QString &user)
{
    const QString who = user.trimmed();
    if (who.isEmpty())
        return 0;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (digits.match(who).hasMatch())
        return who.toInt();
    const auto rows = db::Command(connection, NamesSql).rows();
    for (const QVariantList &row : rows)
        if (row.at(NameName).toString().trimmed().compare(who, Qt::CaseInsensitive) == 0)
            return row.at(NameCode).toInt();
    return 0;
}

bool isBusy(const db::Error &error)
{
    const QString state = error.sqlState();
    // SQLite: SQLITE_BUSY and SQLITE_LOCKED as the native code, extended codes keeping the primary
    // one in the low byte
    const int primary = error.nativeCode() & 0xff;
    if (error.nativeCode() > 0 && (primary == 5 || primary == 6) &&
        (state == QLatin1String("HY000") || state == QLatin1String("S1000")))
        return true;
    // SQL Server: lock request time out (1222), deadlock victim (1205); the ODBC timeout; PostgreSQL:
    // lock not available, serialization failure, deadlock
    return error.nativeCode() == 1222 || error.nativeCode() == 1205 || state == QLatin1String("HYT00") ||
           state == QLatin1String("40001") || state == QLatin1String("40P01") || state == QLatin1String("55P03");
}

QString busyText()
{
    return QStringLiteral("La base de datos está ocupada; intente de nuevo");
}

QString problemText(const db::Error &error)
{
    return isBusy(error) ? busyText() : error.message();
}

} // namespace users
