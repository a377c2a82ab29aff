#pragma once

#include <QDateTime>

namespace db {
class Connection;
}
class Generator;

// A long audit trail for measurements: option runs (AUDITO) and changes of rights (AUDPER) going back
// from `newest`, a few seconds apart, with runs of rows that share one timestamp (as busy
// workstations write them), by the demo's users at its workstations, over the options of the menu
// in the database. The demo tables must exist; rows already there stay.
struct AuditSize
{
    int rows = 1000000;
    int rightsEvery = 10; // one row in this many is a change of rights
    QDateTime newest = QDateTime(QDate(2026, 11, 30), QTime(18, 0));
};

struct GeneratedAudit
{
    int runs = 0;
    int rightChanges = 0;
    QDateTime oldest;
    QDateTime newest;
};

// In one transaction; throws db::Error (nothing written) on failure.
GeneratedAudit generateAudit(db::Connection &connection, const AuditSize &size = {});

// The generator step "audit", sized by GeneratorSizes::auditRows.
void addAuditStep(Generator &generator);
