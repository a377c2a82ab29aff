// Where-used on the generated formula tree of 20,000 products in six levels: FormulaWhereUsed from
// raw materials up to the top product, against the same statement run level by level through plain
// ODBC with the rows gathered the same way, in one run.
#include "demo/demodatabase.h"
#include "demo/formulagenerator.h"
#include "programs/formula/formulawhereused.h"
#include "bench/benchsupport.h"
#include "bench/db_benchsupport.h"
#include "db/command.h"
#include "db/script.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace benchsupport;

// An upper bound only: with fewer leaves than this the picks repeat some of them, and with none
// the list stays empty.
constexpr int Materials = 12; // raw materials looked up per round

struct World
{
    QTemporaryDir dir;
    QString connectionString;
    std::unique_ptr<db::Connection> connection;
    GeneratedFormulaTree generated;
    std::vector<double> materials;
    int rowsFound = 0;
    int lookups = 0;

    // Everything slow happens here, before any clock starts: the schema, the generated products
    // and the choice of materials. The path string is kept because the raw side opens its own
    // connection to the same database file.
    World()
    {
        connectionString = QStringLiteral("Driver=SQLite3;Database=%1;").arg(dir.filePath(QStringLiteral("bench.db")));
        connection = std::make_unique<db::Connection>(connectionString);
        db::runScript(*connection, DemoDatabase::tables(QStringLiteral("30_formula.sql")));
        generated = generateFormulaTree(*connection, {20000, 6});
        // raw materials spread over the last level
        const QList<QVariantList> leaves = db::Command(*connection, QStringLiteral(
            "SELECT [PrPrMatP] FROM [PRMP] WHERE [PrPrMatP] NOT IN (SELECT [PrPrProd] FROM [PRMP]) "
            "ORDER BY [PrPrMatP]")).rows();
        // Takes evenly spaced leaves: with 1,200 of them the indexes are 0, 100, 200 up to 1100.
        // The cast makes the product 64-bit on 64-bit builds, and multiplying before dividing
        // keeps the spacing from rounding to zero. The emptiness test keeps at() off an empty
        // list.
        for (int i = 0; i < Materials && !leaves.isEmpty(); ++i)
            materials.push_back(leaves.at(qsizetype(i) * leaves.size() / Materials).value(0).toDouble());
    }
};

// Built on the first call, which main makes before the benchmarks run, so setup stays out of the
// timings.
World &world()
{
    static World *w = new World;
    return *w;
}

int throughWhereUsed(World &w, FormulaWhereUsed &whereUsed)
{
    int rows = 0;
    // Restarted each round, so the number main prints belongs to the last round and is not a sum
    // over iterations.
    w.lookups = 0;
    for (double material : w.materials) {
        rows += int(whereUsed.find(material, w.generated.start).size());
        w.lookups += whereUsed.lookups();
    }
    return rows;
}

// The same statement, prepared once, walked level by level with the products of each level bound.
struct Straight
{
    dbbench::RawStatement raw;
    // ODBC keeps the addresses of these arrays and reads them at each execute, so the object must
    // stay where it was constructed.
    SQLDOUBLE params[FormulaWhereUsed::Chunk] = {};
    SQL_TIMESTAMP_STRUCT dates[3] = {};
    // Zero means "not null" for these fixed-size types, so the indicators never need setting
    // again.
    SQLLEN paramInd[FormulaWhereUsed::Chunk + 3] = {};

    static QByteArray sql()
    {
        // The table hint is SQL Server syntax that SQLite does not parse, and this text goes to
        // the driver directly.
        QString text = FormulaWhereUsed::usersStatement().sql;
        return text.replace(QStringLiteral(" WITH (NOLOCK)"), QString()).toUtf8();
    }

    explicit Straight(const QString &connectionString) : raw(connectionString, sql().constData())
    {
        // ODBC numbers markers from 1: the products take 1 to Chunk and the three dates the next
        // three positions, which must match their order in the statement.
        for (int i = 0; i < FormulaWhereUsed::Chunk; ++i)
            SQLBindParameter(raw.stmt, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DECIMAL, 15, 0,
                             &params[i], 0, &paramInd[i]);
        for (int i = 0; i < 3; ++i)
            SQLBindParameter(raw.stmt, SQLUSMALLINT(FormulaWhereUsed::Chunk + 1 + i), SQL_PARAM_INPUT,
                             SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3, &dates[i], 0,
                             &paramInd[FormulaWhereUsed::Chunk + i]);
    }

    int find(double material, const QDate &date)
    {
        for (SQL_TIMESTAMP_STRUCT &d : dates) {
            // Clearing first leaves the time at midnight, and all three markers get the same day.
            d = {};
            d.year = SQLSMALLINT(date.year());
            d.month = SQLUSMALLINT(date.month());
            d.day = SQLUSMALLINT(date.day());
        }
        // Starts at one for the material itself, which the where-used side must count too for the
        // totals to agree.
        int rows = 1;
        QList<double> level{material};
        QSet<double> asked;
        while (!level.isEmpty()) {
            QList<double> wanted;
            // A product reached twice in one level is asked for once but still counted twice
            // below: level {7, 7} with one user 9 gives wanted {7}, then two rows and next {9, 9}.
            for (double p : level)
                if (!asked.contains(p)) {
                    asked.insert(p);
                    wanted.append(p);
                }
            QHash<double, QList<double>> users;
            for (qsizetype from = 0; from < wanted.size(); from += FormulaWhereUsed::Chunk) {
                // The statement has a fixed number of markers, so a short last group repeats its
                // final product. With groups of 4 and 6 products, the second pass binds indexes 4,
                // 5, 5, 5. An empty list never gets here.
                for (int i = 0; i < FormulaWhereUsed::Chunk; ++i)
                    params[i] = wanted.at(qMin(from + i, wanted.size() - 1));
                SQLExecute(raw.stmt);
                SQLDOUBLE user = 0, part = 0, quantity = 0, surcharge = 0, known = 0;
                SQL_TIMESTAMP_STRUCT start{};
                SQLWCHAR unit[5], name[41];
                SQLLEN ind[8];
                // The targets are locals of this pass, and SQL_CLOSE leaves column bindings in
                // place, so they are bound anew before each fetch loop.
                SQLBindCol(raw.stmt, 1, SQL_C_DOUBLE, &user, 0, &ind[0]);
                SQLBindCol(raw.stmt, 2, SQL_C_TYPE_TIMESTAMP, &start, sizeof start, &ind[1]);
                SQLBindCol(raw.stmt, 3, SQL_C_DOUBLE, &part, 0, &ind[2]);
                SQLBindCol(raw.stmt, 4, SQL_C_DOUBLE, &quantity, 0, &ind[3]);
                SQLBindCol(raw.stmt, 5, SQL_C_WCHAR, unit, sizeof unit, &ind[4]);
                SQLBindCol(raw.stmt, 6, SQL_C_DOUBLE, &surcharge, 0, &ind[5]);
                SQLBindCol(raw.stmt, 7, SQL_C_WCHAR, name, sizeof name, &ind[6]);
                SQLBindCol(raw.stmt, 8, SQL_C_DOUBLE, &known, 0, &ind[7]);
                while (SQL_SUCCEEDED(SQLFetch(raw.stmt))) {
                    // Builds the name as a string so that this cost is in the measurement. The
                    // indicator is in bytes, two per UTF-16 unit, so 24 means 12 units; a negative
                    // one marks null and gives an empty string.
                    benchmark::DoNotOptimize(QString::fromUtf16(reinterpret_cast<const char16_t *>(name),
                                                                ind[6] < 0 ? 0 : ind[6] / 2));
                    users[part].append(user);
                }
                // Closes the cursor so the prepared statement can run again; the parameter
                // bindings survive.
                SQLFreeStmt(raw.stmt, SQL_CLOSE);
            }
            QList<double> next;
            // Walks the level rather than the wanted list, so repeated products keep their own
            // rows.
            for (double p : level)
                for (double user : users.value(p)) {
                    ++rows;
                    next.append(user); // a tree: no product comes back on its own path
                }
            level = next;
        }
        return rows;
    }
};

int straight(World &w, Straight &s)
{
    int rows = 0;
    for (double material : w.materials)
        rows += s.find(material, w.generated.start);
    return rows;
}

// Never cleared, so the medians also cover the shorter trial runs the benchmark library makes to
// settle its iteration count.
std::vector<double> whereUsedTimes;
std::vector<double> straightTimes;

void BM_WhereUsedBothWays(benchmark::State &state)
{
    World &w = world();
    // Both sides are set up outside the loop, so connecting and preparing the raw statement are
    // not timed.
    FormulaWhereUsed whereUsed(*w.connection);
    Straight s(w.connectionString);
    bool whereUsedFirst = true;
    for (auto _ : state) {
        double a = 0, b = 0;
        int rowsA = 0, rowsB = 0;
        for (int side = 0; side < 2; ++side) {
            // True for side 0 when where-used leads and for side 1 when it does not, so each side
            // runs exactly once per iteration.
            const bool isA = (side == 0) == whereUsedFirst;
            const auto begin = std::chrono::steady_clock::now();
            (isA ? rowsA : rowsB) = isA ? throughWhereUsed(w, whereUsed) : straight(w, s);
            (isA ? a : b) = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        whereUsedFirst = !whereUsedFirst;
        // Both sides must have found the same rows, or the ratio compares different work.
        if (rowsA != rowsB || rowsA <= int(w.materials.size()))
            state.SkipWithError("the two sides found different trees");
        w.rowsFound = rowsA;
        whereUsedTimes.push_back(a);
        straightTimes.push_back(b);
        // The sum is what counts towards the minimum time; the separate times go only into the
        // vectors.
        state.SetIterationTime(a + b);
    }
    state.counters["whereused_ms"] = median(whereUsedTimes) * 1e3;
    state.counters["straight_ms"] = median(straightTimes) * 1e3;
}

BENCHMARK(BM_WhereUsedBothWays)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    useOffscreenPlatform();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    World &w = world();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("generated tree: %d products in 6 levels; %zu raw materials per round, %d rows found, "
                "%d statements\n",
                w.generated.nodes, w.materials.size(), w.rowsFound, w.lookups);
    const double a = median(whereUsedTimes);
    const double b = median(straightTimes);
    // Keeps a zero median out of the division. A ratio above 1 means where-used is slower: 26 ms
    // against 20 ms gives 1.3.
    if (a > 0 && b > 0) {
        std::printf("median of %zu rounds: where-used %.2f ms, straight %.2f ms\n", whereUsedTimes.size(), a * 1e3,
                    b * 1e3);
        printRatio("formula.whereused_vs_raw", a / b, "<= 1.3");
    }
    benchmark::Shutdown();
    return 0;
}
