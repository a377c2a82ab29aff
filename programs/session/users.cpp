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

bool isActive(db::Connection &connection, int userCode)
{
    if (userCode < 1 || userCode > 999)
        return false;
    try {
        const auto rows = db::Command(connection, StateSql).rows({userCode});
        return !rows.isEmpty() && !rows.first().at(StateName).toString().trimmed().isEmpty() &&
               !isWithdrawn(rows.first().at(StateWithdrawn));
    } catch (const db::Error &) {
        return false;
    }
}

int codeOf(db::Connection &connection, const QString &user)
{
    const QString who = user.trimmed();
    if (who.isEmpty())
        return 0;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (digits.match(who).hasMatch())
        return who.toInt();
    try {
        const auto rows = db::Command(connection, NamesSql).rows();
        for (const QVariantList &row : rows)
            if (row.at(NameName).toString().trimmed().compare(who, Qt::CaseInsensitive) == 0)
                return row.at(NameCode).toInt();
    } catch (const db::Error &) {
    }
    return 0;
}

} // namespace users
