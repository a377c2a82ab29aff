#pragma once

#include "db/connection.h"

#include <QString>
#include <functional>
#include <vector>

// Larger demo databases for trying the screens and for benchmarks: the demo schema and seed, then
// steps that fill the tables of each area with as many rows as the sizes ask for. Each area adds
// its own step (a function over the connection, best written with db::BulkInsert) and may add the
// sizes it needs here.
struct GeneratorSizes
{
    int menus = 20; // sub-menus below the main menu
    int optionsPerMenu = 10;
    int depth = 3; // levels of sub-menus
    int users = 50;
    int products = 1000;
    int formulaDepth = 4; // levels of raw materials that have a formula themselves
    int vouchersPerDossier = 10;
    int auditRows = 10000; // option runs and changes of rights together
};

class Generator
{
public:
    using Step = std::function<void(db::Connection &, const GeneratorSizes &)>;

    void addStep(const QString &name, Step step);
    QStringList stepNames() const;

    // Runs every step in the order added, each in its own transaction.
    void run(db::Connection &connection, const GeneratorSizes &sizes) const;

    // Builds a new database file at path (replacing one that exists): the demo scripts, then the
    // steps. All or nothing, as DemoDatabase::createFromScripts.
    void generate(const QString &path, const GeneratorSizes &sizes) const;

private:
    std::vector<std::pair<QString, Step>> m_steps;
};
