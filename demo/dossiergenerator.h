#pragma once

#include <QString>

namespace db {
class Connection;
}
class Generator;

// A generated dossier of any size, for benchmarks and for trying the explorer on a large one:
// sales vouchers of one type numbered from 1, each with its lines and a lot per line, all linked
// to the dossier in number order.
struct DossierShape
{
    QString dossierType = QStringLiteral("GENE");
    int dossierNumber = 9001;
    QString voucherType = QStringLiteral("FACGEN");
    int vouchers = 2000;
    int lines = 20;
};

// Adds the dossier and its vouchers; the dossier tables must exist and hold neither yet. Throws
// db::Error on failure (each table is written in one transaction).
void generateDossier(db::Connection &connection, const DossierShape &shape);

// The generator step "dossier": one dossier of GeneratorSizes::vouchersPerDossier vouchers.
void addDossierStep(Generator &generator);
