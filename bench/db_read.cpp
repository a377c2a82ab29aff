// Reading 100,000 rows through the read layer against a hand-written ODBC loop with the same block
// fetches, in the same run; the sqlite3 library reading the same rows directly is the floor.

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

// Times full reads of one table by three routes, each of which turns every row into numbers, a
// QString and a QDate and feeds them to a Sink. main creates the SQLite file and stores its path
// in g_path before it builds a connection string or runs a benchmark, because all SQLite routes
// depend on that path. The layer and ODBC routes are registered a second time against PostgreSQL
// when a server table could be made. The reporter collects the times by benchmark name, and main
// divides them into ratios once everything has run.
constexpr int Rows = 100000;
// Used both in the layer's statement definition and as the ODBC row array size. The two must stay
// equal, or the ratio would also measure a difference in block size.
constexpr int RowsPerFetch = 5;
const char *Sql = "SELECT [Corto], [Largo], [Texto], [Numero], [Fecha] FROM [MOVIMI] ORDER BY [Nro]";

QTemporaryDir *g_dir = nullptr;
QString g_path;

QString sqliteString()
{
    return QStringLiteral("Driver=SQLite3;Database=%1;NoCreat=1;").arg(g_path);
}

// The same text as the layer sends it to PostgreSQL, for the hand-written side.
std::string quoted(const char *sql)
{
    // Replaces every bracket, so [Corto] becomes "Corto" with its capitals kept, as
    // createServerTable declares it. A statement that used brackets for anything else would be
    // damaged.
    std::string out(sql);
    for (char &c : out)
        if (c == '[' || c == ']')
            c = '"';
    return out;
}

// What every side does with a row, so that none of them can skip the work.
struct Sink
{
    // Days run from 1 to 28, so 100,000 rows add at most 2,800,000 and an int is wide enough.
    double sum = 0;
    qsizetype chars = 0;
    int days = 0;
    // Taking a finished QString and QDate forces each side to pay for those conversions, not just
    // for the fetch.
    void take(double shortV, double longV, const QString &text, double number, const QDate &date)
    {
        sum += shortV + longV + number;
        chars += text.size();
        days += date.day();
    }
};

void BM_Layer(benchmark::State &state, const QString &connectionString)
{
    // Connecting happens before the timed loop, and the one handle h serves all iterations.
    db::Connection conn(connectionString);
    const db::StatementDef def{.id = QStringLiteral("BENCH.read"),
                               .module = QStringLiteral("WBENCH"),
                               .mode = db::ReadMode::AllRows,
                               .rowsPerFetch = RowsPerFetch,
                               .sql = QString::fromLatin1(Sql) + QStringLiteral(" "),
                               .params = {},
                               .columns = {db::ColumnDef::shortInt(), db::ColumnDef::longInt(), db::ColumnDef::text(30),
                                           db::ColumnDef::doubleNum(), db::ColumnDef::date()}};
    db::StatementHandle h;
    for (auto _ : state) {
        Sink sink;
        int rows = 0;
        db::read(conn, h, def, {}, [&](const db::Row &r) {
            ++rows;
            sink.take(r.number(1), r.number(2), r.text(3), r.number(4), r.date(5));
        });
        // An incomplete read would look fast, so a wrong row count is reported as an error.
        if (rows != Rows)
            state.SkipWithError("filas de menos");
        benchmark::DoNotOptimize(sink);
    }
}

// Prepares and binds once, then times only execution, fetching and conversion. The driver writes
// into the bound arrays at each SQLFetch, so they must stay in place for the whole loop.
void BM_RawOdbc(benchmark::State &state, const QString &connectionString, const std::string &sql)
{
    dbbench::RawStatement raw(connectionString, sql.c_str());
    SQLHSTMT stmt = raw.stmt;
    SQLULEN fetched = 0;
    SQLUSMALLINT status[RowsPerFetch];
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(RowsPerFetch)), 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, status, 0);
    SQLSMALLINT shorts[RowsPerFetch];
    SQLINTEGER longs[RowsPerFetch];
    // Room for 30 characters and the terminator. The size of one element, passed to SQLBindCol, is
    // also the distance from one row's text to the next.
    SQLWCHAR texts[RowsPerFetch][31];
    SQLDOUBLE numbers[RowsPerFetch];
    SQL_TIMESTAMP_STRUCT dates[RowsPerFetch];
    SQLLEN ind[5][RowsPerFetch];
    SQLBindCol(stmt, 1, SQL_C_SSHORT, shorts, 0, ind[0]);
    SQLBindCol(stmt, 2, SQL_C_SLONG, longs, 0, ind[1]);
    SQLBindCol(stmt, 3, SQL_C_WCHAR, texts, sizeof texts[0], ind[2]);
    SQLBindCol(stmt, 4, SQL_C_DOUBLE, numbers, 0, ind[3]);
    SQLBindCol(stmt, 5, SQL_C_TYPE_TIMESTAMP, dates, sizeof dates[0], ind[4]);
    for (auto _ : state) {
        Sink sink;
        int rows = 0;
        SQLExecute(stmt);
        while (SQL_SUCCEEDED(SQLFetch(stmt))) {
            // SQLFetch stores the number of rows in the block in fetched, so a shorter last block
            // would not read stale entries.
            for (SQLULEN i = 0; i < fetched; ++i) {
                ++rows;
                // The indicator counts bytes, two per character, and is negative for NULL, which
                // gives an empty text. Row 12345 holds "Movimiento de Peñarol 12345": 54 bytes
                // give n = 27, and three spaces are then added. The cap of 30 matters because a
                // truncated value reports its full length.
                const qsizetype n = ind[2][i] < 0 ? 0 : std::min<qsizetype>(30, ind[2][i] / 2);
                QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(texts[i]), n);
                text.append(QString(30 - n, QLatin1Char(' ')));
                sink.take(shorts[i], longs[i], text, numbers[i], QDate(dates[i].year, dates[i].month, dates[i].day));
            }
        }
        // Closes the cursor but keeps the prepared statement and its bindings. With the cursor
        // still open, the next SQLExecute would fail.
        SQLFreeStmt(stmt, SQL_CLOSE);
        if (rows != Rows)
            state.SkipWithError("filas de menos");
        benchmark::DoNotOptimize(sink);
    }
}

// Columns are numbered from 0 here, but from 1 in the layer and in ODBC. SQLite accepts bracketed
// names, so Sql is used unchanged.
void BM_Sqlite3(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(g_path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, Sql, -1, &stmt, nullptr);
    for (auto _ : state) {
        Sink sink;
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            // SQLite owns the returned bytes only until the next step, so they are copied into a
            // QString at once.
            QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)));
            const QString date = QString::fromLatin1(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 4)));
            // The text is padded or cut to 30 characters, as in BM_RawOdbc. Dates are stored as
            // text: row 1 has "2011-02-02 00:00:00.000", whose first ten characters are the ISO
            // date.
            sink.take(sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1),
                      text.leftJustified(30, QLatin1Char(' '), true), sqlite3_column_double(stmt, 3),
                      QDate::fromString(date.left(10), Qt::ISODate));
        }
        sqlite3_reset(stmt);
        if (rows != Rows)
            state.SkipWithError("filas de menos");
        benchmark::DoNotOptimize(sink);
    }
    // The statement must be finalized first, because sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Registered before main starts, but run only by RunSpecifiedBenchmarks, when g_path is already
// set.
BENCHMARK(BM_Sqlite3)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Deletes the directory and the database in it when destroyed, so it has to live until the
    // benchmarks are done.
    QTemporaryDir dir;
    g_dir = &dir;
    g_path = dbbench::createFile(dir, Rows);
    const QString sqlite = sqliteString();
    benchmark::RegisterBenchmark("BM_Layer", BM_Layer, sqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_RawOdbc", BM_RawOdbc, sqlite, std::string(Sql))
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    // The same comparison over a server, both sides in this run.
    const QString server = dbbench::createServerTable(Rows);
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
    // Must come after the run, which still reads the table, and in this same process, whose id is
    // part of the schema name.
    dbbench::dropServerTable();
    const double layer = reporter.time("BM_Layer");
    const double raw = reporter.time("BM_RawOdbc");
    const double floor = reporter.time("BM_Sqlite3");
    // A side without a positive time gives no ratio, which also avoids dividing by zero. With 110
    // ms for the layer and 100 ms for the raw loop, the result is 1.1, within the target.
    if (layer > 0 && raw > 0)
        benchsupport::printRatio("db.read_vs_raw", layer / raw, "<= 1.15");
    if (layer > 0 && floor > 0)
        std::printf("db.read_vs_sqlite3 %.3f (the sqlite3 library itself, as the floor; no target)\n", layer / floor);
    const double pgLayer = reporter.time("BM_PgLayer");
    const double pgRaw = reporter.time("BM_PgRawOdbc");
    if (pgLayer > 0 && pgRaw > 0)
        benchsupport::printRatio("db.pg.read_vs_raw", pgLayer / pgRaw, "<= 1.15");
    else
        std::printf("db.pg.read_vs_raw not measured: no PostgreSQL server (ZEL_TEST_PG; tools/bench starts one)\n");
    return 0;
}
