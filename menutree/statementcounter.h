#pragma once

#include "db/reader.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

// A screen's reads through the read layer, each counted by statement id, so that checks can see
// how many statements an event ran.
class StatementCounter
{
public:
    bool read(db::Connection &connection, db::StatementHandle &handle, const db::StatementDef &def,
              const QVariantList &params, const std::function<void(const db::Row &)> &perRow)
    {
        ++m_runs[def.id];
        return db::read(connection, handle, def, params, perRow);
    }

    int runs(const QString &statementId) const { return m_runs.value(statementId); }
    int runs() const
    {
        int total = 0;
        for (int n : m_runs)
            total += n;
        return total;
    }
    void reset() { m_runs.clear(); }

private:
    QHash<QString, int> m_runs;
};
