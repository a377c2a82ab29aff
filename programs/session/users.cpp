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
    // the layer classifies by the engine that failed; waits that ran out are busy too, though
    // repeating at once would not help: SQL Server's lock time-out (1222), the ODBC time-out and
    // PostgreSQL's lock not available
    if (error.transience() != db::Transience::None)
        return true;
    const QString state = error.sqlState();
    return error.nativeCode() == 1222 || state == QLatin1String("HYT00") || state == QLatin1String("55P03");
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
