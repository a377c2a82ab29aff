// 10,000 executions of one declared FirstRowOnly statement with new parameter values through the
// read layer, against a hand-written loop over one prepared ODBC statement, in the same run.

#include "bench/benchsupport.h"
#include "bench/db_benchsupport.h"
#include "db/connection.h"
#include "db/reader.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <sql.h>
#include <sqlext.h>

namespace {

// Times single-row lookups by primary key, 10,000 to an iteration, with both sides walking the
// same sequence of keys and summing the same three columns. The layer gets a new statement handle
// for each lookup, while the ODBC loop keeps one prepared statement and changes only the bound
// key. BM_Layer also leaves its number of prepares in a global that main prints after the run.
// main has to create the SQLite file before it builds the connection string, and drops the server
// table only when all benchmarks are finished.
constexpr int Rows = 20000;
constexpr int Executions = 10000;
const char *Sql = "SELECT [Corto], [Largo], [Texto], [Numero], [Fecha] FROM [MOVIMI] WHERE [Nro] = ? ORDER BY [Nro]";

QString g_path;
// Stays -1 until BM_Layer has finished once. Each later call overwrites it, including those
// against PostgreSQL, so the printed figure belongs to the last call.
int g_layerPrepares = -1;

QString sqliteString()
{
    return QStringLiteral("Driver=SQLite3;Database=%1;NoCreat=1;").arg(g_path);
}

// The same text as the layer sends it to PostgreSQL, for the hand-written side.
std::string quoted(const char *sql)
{
    // Turns [Nro] into "Nro" and leaves the ? marker alone. The quotes keep the capitals, which
    // PostgreSQL would otherwise fold to lower case.
    std::string out(sql);
    for (char &c : out)
        if (c == '[' || c == ']')
            c = '"';
    return out;
}

void BM_Layer(benchmark::State &state, const QString &connectionString)
{
    db::Connection conn(connectionString);
    const db::StatementDef def{.id = QStringLiteral("BENCH.one"),
                               .module = QStringLiteral("WBENCH"),
                               .mode = db::ReadMode::FirstRowOnly,
                               .rowsPerFetch = 1,
                               .sql = QString::fromLatin1(Sql),
                               .params = {db::ParamDef::longInt()},
                               .columns = {db::ColumnDef::shortInt(), db::ColumnDef::longInt(), db::ColumnDef::text(30),
                                           db::ColumnDef::doubleNum(), db::ColumnDef::date()}};
    // Taken after connecting, so that the difference computed below counts only prepares made
    // during the loop.
    const int before = conn.prepareCount();
    for (auto _ : state) {
        double sum = 0;
        int found = 0;
        for (int i = 0; i < Executions; ++i) {
            db::StatementHandle h; // as if each read came from a newly opened window
            // Spreads the keys over the table: i = 0, 1, 2, 3 gives 1, 7920, 15839, 3758. 7919
            // shares no factor with 20,000, so the 10,000 keys are all different and lie between 1
            // and Rows. The largest product, 9999 * 7919, fits an int; beyond about 271,000
            // executions it would overflow.
            found += db::read(conn, h, def, {1 + (i * 7919) % Rows},
                              [&](const db::Row &r) { sum += r.number(2) + r.text(3).size() + r.date(5).day(); });
        }
        if (found != Executions)
            state.SkipWithError("filas de menos");
        benchmark::DoNotOptimize(sum);
    }
    g_layerPrepares = conn.prepareCount() - before;
}

void BM_RawOdbc(benchmark::State &state, const QString &connectionString, const std::string &sql)
{
    dbbench::RawStatement raw(connectionString, sql.c_str());
    SQLHSTMT stmt = raw.stmt;
    // Bound by address, so assigning key is enough to give the next SQLExecute a new value. keyInd
    // only has to differ from the NULL marker.
    SQLINTEGER key = 0;
    SQLLEN keyInd = 0;
    SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 7, 0, &key, 0, &keyInd);
    SQLSMALLINT shortV;
    SQLINTEGER longV;
    SQLWCHAR text[31];
    SQLDOUBLE number;
    SQL_TIMESTAMP_STRUCT date;
    SQLLEN ind[5];
    SQLBindCol(stmt, 1, SQL_C_SSHORT, &shortV, 0, &ind[0]);
    SQLBindCol(stmt, 2, SQL_C_SLONG, &longV, 0, &ind[1]);
    SQLBindCol(stmt, 3, SQL_C_WCHAR, text, sizeof text, &ind[2]);
    SQLBindCol(stmt, 4, SQL_C_DOUBLE, &number, 0, &ind[3]);
    SQLBindCol(stmt, 5, SQL_C_TYPE_TIMESTAMP, &date, sizeof date, &ind[4]);
    for (auto _ : state) {
        double sum = 0;
        int found = 0;
        for (int i = 0; i < Executions; ++i) {
            // Must be the same formula as in BM_Layer, so that both sides look up the same rows in
            // the same order.
            key = 1 + (i * 7919) % Rows;
            SQLExecute(stmt);
            // Nro is the primary key, so one fetch gets everything there is.
            if (SQL_SUCCEEDED(SQLFetch(stmt))) {
                ++found;
                // Length in bytes, two per character, negative for NULL. Key 7920 has a text of 26
                // characters: 52 bytes give n = 26, and four spaces fill it to 30.
                const qsizetype n = ind[2] < 0 ? 0 : std::min<qsizetype>(30, ind[2] / 2);
                QString t = QString::fromUtf16(reinterpret_cast<const char16_t *>(text), n);
                t.append(QString(30 - n, QLatin1Char(' ')));
                sum += longV + t.size() + QDate(date.year, date.month, date.day).day();
            }
            // Needed after every execution, whether or not a row came back: an open cursor would
            // make the next SQLExecute fail. The bindings and the prepared statement survive it.
            SQLFreeStmt(stmt, SQL_CLOSE);
        }
        // Every key exists in the table, so any other count means that lookups failed and the time
        // is worthless.
        if (found != Executions)
            state.SkipWithError("filas de menos");
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Owns the directory of the database file and removes it on destruction, so it must outlast
    // the run.
    QTemporaryDir dir;
    g_path = dbbench::createFile(dir, Rows);
    const QString sqlite = sqliteString();
    benchmark::RegisterBenchmark("BM_Layer", BM_Layer, sqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_RawOdbc", BM_RawOdbc, sqlite, std::string(Sql))
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    // The same comparison over a server, both sides in this run.
    const QString server = dbbench::createServerTable(Rows);
    // An empty string means that no server is named or that its table could not be made; the
    // SQLite pair then runs alone.
    if (!server.isEmpty()) {
        benchmark::RegisterBenchmark("BM_PgLayer", BM_Layer, server)->Unit(benchmark::kMillisecond)->MinTime(2.0);
        benchmark::RegisterBenchmark("BM_PgRawOdbc", BM_RawOdbc, server, quoted(Sql))
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    }
    benchmark::Initialize(&argc, argv);
    benchsupport::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    dbbench::dropServerTable();
    if (g_layerPrepares >= 0)
        std::printf("db.reexec prepares %d for all executions of the layer\n", g_layerPrepares);
    const double layer = reporter.time("BM_Layer");
    const double raw = reporter.time("BM_RawOdbc");
    // Both times must be positive for a ratio. 120 ms against 100 ms gives 1.2, just at the
    // target.
    if (layer > 0 && raw > 0)
        benchsupport::printRatio("db.reexec_vs_raw", layer / raw, "<= 1.2");
    const double pgLayer = reporter.time("BM_PgLayer");
    const double pgRaw = reporter.time("BM_PgRawOdbc");
    if (pgLayer > 0 && pgRaw > 0)
        benchsupport::printRatio("db.pg.reexec_vs_raw", pgLayer / pgRaw, "<= 1.2");
    else
        std::printf("db.pg.reexec_vs_raw not measured: no PostgreSQL server (ZEL_TEST_PG; tools/bench starts one)\n");
    return 0;
}
