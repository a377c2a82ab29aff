// The dossier explorer on a dossier of 2,000 vouchers of 20 lines: its first load, and opening one
// voucher, each against building the same nodes (rows and placeholders) straight into the tree view
// of a second, idle explorer window, both sides in the same run, each until painted and idle. The
// tables come from the real procedures, made once beforehand: the explorer's share of a load is one
// procedure call that hands a table over, and one node per row. Then the dossier procedure itself,
// on SQLite and on PostgreSQL, against one straight read of the dossier's links.
#include "demo/demodatabase.h"
#include "demo/dossiergenerator.h"
#include "programs/dossier/dossierservice.h"
#include "app/connectionstring.h"
#include "app/createdatabase.h"
#include "app/iconloader.h"
#include "bench/db_benchsupport.h"
#include "components/dialogs.h"
#include "components/imagelist.h"
#include "components/treecontrol.h"
#include "components/treemodel.h"
#include "components/treerowtable.h"
#include "components/treeview.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/reader.h"
#include "db/script.h"
#include "services/dossiernodefields.h"
#include "dossier/wexpcarppanel.h"
#include "framework/panelcontext.h"
#include "framework/sessionvalues.h"
#include "services/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int Vouchers = 2000;
constexpr int Lines = 20;

class QuietDialogs : public Dialogs
{
public:
    void error(const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void message(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool question(const QString &, const QString &) override { return false; }
};

// Hands over the table made beforehand, as a procedure that has just filled it would.
class PreparedPrograms : public DossierPrograms
{
public:
    array dossier, voucher;
    int dossierRows = 0, voucherRows = 0;
    int voucherCalls = 0;

    void ptreecar(QString &, double &, QString &, array &Arbol, int &Filas) override
    {
        std::swap(Arbol, dossier);
        Filas = dossierRows;
    }
    void ptreeav(QString &, double &, QString &, QString &, QString &, QString &, QString &, array &Arbol,
                 int &Filas) override
    {
        ++voucherCalls;
        std::swap(Arbol, voucher);
        Filas = voucherRows;
    }
    void ptreeac(QString &, double &, double &, QString &, QString &, QString &, QString &, QString &, array &,
                 int &Filas) override
    {
        Filas = 0;
    }
    void ptreeat(QString &, double &, QString &, QString &, QString &, QString &, array &, int &Filas) override
    {
        Filas = 0;
    }
    void ptreeap(QString &, double &, QString &, QString &, array &, int &Filas) override { Filas = 0; }
    void ptreeaa(QString &, double &, QDate &, QString &, QString &, array &, int &Filas) override { Filas = 0; }
    void ptreeofmov(QString &, QString &, double &, array &, int &Filas) override { Filas = 0; }
    void wvvercab(QString &, double &) override {}
    void wcvercab(QString &, double &, double &) override {}
    void wrvercab(QString &, double &) override {}
    void wverjpag(QString &, double &) override {}
    void wvverlin(QString &, double &) override {}
    void wcverlin(QString &, double &, double &) override {}
    void wverlitr(QString &, double &) override {}
    void wvervafc(QString &, double &) override {}
    void wvervenc(QString &, double &) override {}
    void wcvervaf(QString &, double &, double &) override {}
    void wcvervenc(QString &, double &, double &) override {}
    void wpdentr(QString &, double &, double &) override {}
    void wocentr(QString &, double &, double &, double &) override {}
    void pverdoc2015(QString &, QString &, double &) override {}
    void wverdocu(QString &, QString &, double &) override {}
    void pvmasinf(QString &, double &, double &) override {}
    void pcmasinf(QString &, double &, double &, double &) override {}
};

// 1 for a row that gets a placeholder, 2 for one whose key is already on its path (`above`): the
// explorer marks it shown and does not open it again.
std::vector<char> dummies(const array &table, int rows, bool fullLoad, const QStringList &above = {})
{
    std::vector<char> v(size_t(rows) + 1, 0);
    for (int i = 1; i <= rows; ++i) {
        const QString key = table.get(i, treerow::Key).toText();
        if ((i > 1 || !fullLoad) && hasPlaceholder(QStringView(key).left(2)))
            v[size_t(i)] = above.contains(key.trimmed()) ? 2 : 1;
    }
    return v;
}

struct World
{
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> connection;
    QuietDialogs dialogs;
    imagelist icons;
    SessionValues values;
    Services services;
    PreparedPrograms prepared;
    array dossierTable, voucherTable;
    int dossierRows = 0, voucherRows = 0;
    double dossierProcedureMs = 0, voucherProcedureMs = 0;
    std::unique_ptr<PanelContext> context;
    std::unique_ptr<WExpCarpPanel> panel;
    std::unique_ptr<WExpCarpPanel> rawWindow;
    treeview *raw = nullptr;
    std::vector<int> rawNodes;
    // Rows that get a placeholder child, by the explorer's rule, worked out once so that the
    // straight side only builds.
    std::vector<char> dossierDummies, voucherDummies;
    std::vector<int> explorerNodes; // node of each row of the last full load
    int nextVoucher = 0;            // index into the dossier's voucher rows not opened yet

    World()
    {
        connection = std::make_unique<db::Connection>(
            QStringLiteral("Driver=SQLite3;Database=%1;").arg(dir.filePath(QStringLiteral("bench.db"))));
        db::runScript(*connection, DemoDatabase::script(QStringLiteral("40_dossier.sql")));
        DossierShape shape;
        shape.vouchers = Vouchers;
        shape.lines = Lines;
        generateDossier(*connection, shape);

        DossierService real(*connection, dialogs);
        QElapsedTimer clock;
        QString tip = shape.dossierType, raiz = QStringLiteral("S");
        double nro = shape.dossierNumber;
        clock.start();
        real.ptreecar(tip, nro, raiz, dossierTable, dossierRows);
        dossierProcedureMs = double(clock.nsecsElapsed()) / 1e6;
        QString vt = shape.voucherType, no = QStringLiteral("N"), s = QStringLiteral("S");
        double vn = 1;
        QString das = s, lin = s, ent = s, ven = s;
        clock.restart();
        real.ptreeav(vt, vn, no, das, lin, ent, ven, voucherTable, voucherRows);
        voucherProcedureMs = double(clock.nsecsElapsed()) / 1e6;

        loadIcons(icons);
        services.dossier = &prepared;
        context = std::make_unique<PanelContext>(PanelContext{*connection, services, dialogs, icons, values});
        prepared.dossier = dossierTable;
        prepared.dossierRows = dossierRows;
        prepared.voucher = voucherTable;
        prepared.voucherRows = voucherRows;
        panel = std::make_unique<WExpCarpPanel>(*context, QString(), QString(), 0, 0, shape.dossierType,
                                                shape.dossierNumber);
        panel->show();
        while (panel->firstActivation())
            QCoreApplication::processEvents();

        // The straight side builds into the tree of a second explorer window opened on nothing (its
        // own load leaves the tree empty), so that both trees sit in the same window and are
        // painted alike; only the explorer's code is left out.
        rawWindow = std::make_unique<WExpCarpPanel>(*context, QString(), QString(), 0, 0, QString(), 0);
        rawWindow->show();
        while (rawWindow->firstActivation())
            QCoreApplication::processEvents();
        raw = rawWindow->tree();
        rawNodes.assign(size_t(dossierRows) + 1, 0);
        dossierDummies = dummies(dossierTable, dossierRows, true);
        // A voucher is opened below the dossier, which its own table names again.
        voucherDummies = dummies(voucherTable, voucherRows, false,
                                 {dossierTable.get(1, treerow::Key).toText().trimmed()});
    }
};

World &world()
{
    static World *w = new World; // its widgets must not outlive the application object
    return *w;
}

// Counts the events delivered, to tell when the event loop has run out of work.
class EventCounter : public QObject
{
public:
    long long delivered = 0;
    bool eventFilter(QObject *, QEvent *) override
    {
        ++delivered;
        return false;
    }
};

int settlePasses = 0; // the most passes one settle needed

// Handles what is pending until nothing is left: an event handled may post another (a paint asks
// for a relayout, a relayout for a paint), which one pass would leave for whoever runs the event
// loop next, perhaps inside the other side's clock.
void settle()
{
    static EventCounter *counter = [] {
        auto *c = new EventCounter;
        QCoreApplication::instance()->installEventFilter(c);
        return c;
    }();
    for (int pass = 1; pass <= 50; ++pass) {
        const long long before = counter->delivered;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (counter->delivered == before) {
            settlePasses = std::max(settlePasses, pass);
            return;
        }
    }
    settlePasses = 51;
}

// A side is done when the event loop has painted its tree and handled every event its work
// posted, as a user would see it: each side pays for its own follow-up (rows announced late,
// relayouts, extra paints) and nothing is left over for the other side's clock.
void paint(treeview &tree)
{
    tree.tree->viewport()->update();
    settle();
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double loadExplorer(World &w)
{
    w.prepared.dossier = w.dossierTable;
    settle();
    const auto begin = std::chrono::steady_clock::now();
    w.panel->CargarPanelI();
    paint(*w.panel->tree());
    const double spent = seconds(begin);
    // The explorer keeps only its last table, so the nodes are noted before a voucher is opened.
    w.explorerNodes.assign(size_t(w.dossierRows) + 1, 0);
    for (int i = 1; i <= w.panel->rowCount; ++i)
        w.explorerNodes[size_t(i)] = int(w.panel->Arbol.get(i, treerow::Node).toInt());
    return spent;
}

// The same nodes the explorer makes: every row, a placeholder under each row of an expandable
// type but the root, the root open.
double loadRaw(World &w)
{
    const array table = w.dossierTable;
    settle();
    const auto begin = std::chrono::steady_clock::now();
    treeview &t = *w.raw;
    t.clear();
    for (int i = 1; i <= w.dossierRows; ++i) {
        const int parentRow = int(table.get(i, treerow::ParentRow).toInt());
        const int n = t.add(parentRow ? w.rawNodes[size_t(parentRow)] : 0, QString(),
                            table.get(i, treerow::Text).toText(), table.get(i, treerow::Icon).toText(),
                            table.get(i, treerow::Key).toText(), !table.get(i, treerow::Bold).isEmpty());
        w.rawNodes[size_t(i)] = n;
        if (w.dossierDummies[size_t(i)])
            t.add(n, QString(), QStringLiteral(" "), QStringLiteral("none"), QStringLiteral("DUMMY"), false);
    }
    t.expand(w.rawNodes[1]);
    paint(t);
    return seconds(begin);
}

double openExplorer(World &w, int node)
{
    w.prepared.voucher = w.voucherTable;
    settle();
    const auto begin = std::chrono::steady_clock::now();
    w.panel->tree()->expand(node);
    paint(*w.panel->tree());
    return seconds(begin);
}

double openRaw(World &w, int node)
{
    const array table = w.voucherTable;
    std::vector<int> nodes(size_t(w.voucherRows) + 1, 0);
    settle();
    const auto begin = std::chrono::steady_clock::now();
    treeview &t = *w.raw;
    t.remove(t.firstchild(node));
    for (int i = 1; i <= w.voucherRows; ++i) {
        const int parentRow = int(table.get(i, treerow::ParentRow).toInt());
        const char dummy = w.voucherDummies[size_t(i)];
        QString text = table.get(i, treerow::Text).toText();
        if (dummy == 2)
            text += QStringLiteral(" (ya mostrado)");
        const int n = t.add(parentRow ? nodes[size_t(parentRow)] : node, QString(), text,
                            table.get(i, treerow::Icon).toText(), table.get(i, treerow::Key).toText(),
                            !table.get(i, treerow::Bold).isEmpty());
        nodes[size_t(i)] = n;
        if (dummy == 1)
            t.add(n, QString(), QStringLiteral(" "), QStringLiteral("none"), QStringLiteral("DUMMY"), false);
    }
    t.expand(node);
    paint(t);
    return seconds(begin);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::vector<double> loadTimes, loadRawTimes, openTimes, openRawTimes;

// Both sides in every iteration, taking turns at going first, so a busy machine slows both alike.
void BM_FirstLoad(benchmark::State &state)
{
    World &w = world();
    bool explorerFirst = true;
    for (auto _ : state) {
        double a = 0, b = 0;
        if (explorerFirst) {
            a = loadExplorer(w);
            b = loadRaw(w);
        } else {
            b = loadRaw(w);
            a = loadExplorer(w);
        }
        explorerFirst = !explorerFirst;
        loadTimes.push_back(a);
        loadRawTimes.push_back(b);
        state.SetIterationTime(a + b);
    }
    if (w.panel->tree()->count() != w.raw->count())
        state.SkipWithError("the two trees differ");
    w.nextVoucher = 2;
}

BENCHMARK(BM_FirstLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenVoucher(benchmark::State &state)
{
    World &w = world();
    bool explorerFirst = true;
    for (auto _ : state) {
        if (w.nextVoucher < 2 || w.nextVoucher > w.dossierRows) {
            loadExplorer(w);
            loadRaw(w);
            w.nextVoucher = 2;
        }
        const int row = w.nextVoucher++;
        const int mine = w.explorerNodes[size_t(row)];
        const int theirs = w.rawNodes[size_t(row)];
        double a = 0, b = 0;
        if (explorerFirst) {
            a = openExplorer(w, mine);
            b = openRaw(w, theirs);
        } else {
            b = openRaw(w, theirs);
            a = openExplorer(w, mine);
        }
        explorerFirst = !explorerFirst;
        // Both sides must have built the same nodes, or the ratio compares different work.
        if (w.panel->tree()->count() != w.raw->count() || w.panel->tree()->children(mine) != w.raw->children(theirs) ||
            w.raw->children(theirs) == 0) {
            state.SkipWithError("the two trees differ after opening a voucher");
            break;
        }
        openTimes.push_back(a);
        openRawTimes.push_back(b);
        state.SetIterationTime(a + b);
    }
}

BENCHMARK(BM_OpenVoucher)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The procedure's own reads: the real dossier procedure against the least any procedure must read,
// the dossier's links in one straight read through the layer, on the same connection, taking turns.
// On a server every statement more is a round trip, so it runs on PostgreSQL too.
constexpr int ProcedureRounds = 15;

const db::StatementDef &straightLinks()
{
    static const db::StatementDef d{
        .id = QStringLiteral("BENCH.CARCOM"),
        .module = QStringLiteral("BENCH"),
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = 50,
        .sql = QStringLiteral("SELECT [CaCoSis], [CaCoCTi], [CaCoCNr], [CaCoCta], [CaCoFec] FROM [CARCOM] "
                              "WHERE [CaCoTip] = ? AND [CaCoNro] = ? ORDER BY [CaCoOrd]"),
        .params = {db::ParamDef::text(4), db::ParamDef::longInt()},
        .columns = {db::ColumnDef::text(3), db::ColumnDef::text(7), db::ColumnDef::longInt(), db::ColumnDef::longInt(),
                    db::ColumnDef::date()}};
    return d;
}

// Gives the procedure's median time.
double measureProcedure(const char *engine, db::Connection &connection, const DossierShape &shape)
{
    QuietDialogs dialogs;
    DossierService service(connection, dialogs);
    std::vector<double> procedure, read;
    int rows = 0, links = 0;
    int prepares = 0, executes = 0, fetches = 0;
    for (int round = 0; round < ProcedureRounds; ++round) {
        auto runProcedure = [&] {
            QString tip = shape.dossierType, raiz = QStringLiteral("S");
            double nro = shape.dossierNumber;
            array table;
            const int p = connection.prepareCount(), e = connection.executeCount(), f = connection.fetchCount();
            const auto begin = std::chrono::steady_clock::now();
            service.ptreecar(tip, nro, raiz, table, rows);
            procedure.push_back(seconds(begin));
            // the figures of a renew: every statement prepared by the rounds before
            prepares = connection.prepareCount() - p;
            executes = connection.executeCount() - e;
            fetches = connection.fetchCount() - f;
        };
        auto runRead = [&] {
            links = 0;
            db::StatementHandle h;
            const auto begin = std::chrono::steady_clock::now();
            db::read(connection, h, straightLinks(), {shape.dossierType, shape.dossierNumber},
                     [&](const db::Row &) { ++links; });
            read.push_back(seconds(begin));
        };
        if (round % 2) {
            runRead();
            runProcedure();
        } else {
            runProcedure();
            runRead();
        }
    }
    const double p = median(procedure), r = median(read);
    std::printf("dossier procedure on %s, %d vouchers: %d rows in %.2f ms (a renew: %d prepares, %d executes, "
                "%d fetches); straight read of its %d links %.2f ms\n",
                engine, shape.vouchers, rows, p * 1e3, prepares, executes, fetches, links, r * 1e3);
    if (p > 0 && r > 0)
        std::printf("ratio dossier.%s.procedure_vs_read %.3f target <= 10\n", engine, p / r);
    return p;
}

// The demo database on the server named by ZEL_TEST_PG, in a schema of its own, with the same
// generated dossier as the SQLite side. Gives the procedure's median time, 0 when not measured.
double measureProcedureOnPostgres(const DossierShape &shape)
{
    if (qEnvironmentVariableIsEmpty("ZEL_TEST_PG")) {
        std::printf("dossier.postgresql.procedure_vs_read not measured: no PostgreSQL server (ZEL_TEST_PG; "
                    "tools/bench starts one)\n");
        return 0;
    }
    const QString schema = QStringLiteral("bench_dossier_%1").arg(QCoreApplication::applicationPid());
    if (!dbbench::execRaw(dbbench::serverString(),
                          QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1").arg(schema))) {
        std::printf("dossier.postgresql.procedure_vs_read not measured: the schema could not be made\n");
        return 0;
    }
    QString server = qEnvironmentVariable("ZEL_TEST_PG").trimmed();
    if (!server.endsWith(QLatin1Char(';')))
        server += QLatin1Char(';');
    server += QStringLiteral("ConnSettings={SET search_path TO %1}").arg(schema);
    double spent = 0;
    try {
        db::Connection connection(ConnectionString::withPostgresOptions(server));
        QString message;
        if (createdatabase::run(connection, message) != createdatabase::Outcome::Created)
            throw db::Error(message);
        generateDossier(connection, shape);
        spent = measureProcedure("postgresql", connection, shape);
    } catch (const db::Error &e) {
        std::printf("dossier.postgresql.procedure_vs_read failed: %s\n", qPrintable(e.message()));
    }
    dbbench::execRaw(dbbench::serverString(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    return spent;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    World &w = world();
    std::printf("dossier of %d vouchers of %d lines: full table %d rows (real procedure %.1f ms), "
                "one voucher %d rows (real procedure %.2f ms)\n",
                Vouchers, Lines, w.dossierRows, w.dossierProcedureMs, w.voucherRows, w.voucherProcedureMs);
    benchmark::RunSpecifiedBenchmarks();

    // Opening a voucher again after closing it asks its procedure nothing more.
    w.prepared.voucherCalls = 0;
    loadExplorer(w);
    treeview &t = *w.panel->tree();
    const int node = w.explorerNodes[2];
    for (int i = 0; i < 5; ++i) {
        w.prepared.voucher = w.voucherTable;
        t.expand(node);
        t.collapse(node);
    }
    std::printf("at most %d passes of the event loop settled a side\n", settlePasses);
    std::printf("opening one voucher five times called its procedure %d time(s)\n", w.prepared.voucherCalls);

    const double load = median(loadTimes), loadRawMs = median(loadRawTimes);
    const double open = median(openTimes), openRawMs = median(openRawTimes);
    if (load > 0 && loadRawMs > 0)
        std::printf("median of %zu first loads: explorer %.2f ms, straight %.2f ms\n"
                    "ratio dossier.load_vs_raw %.3f target <= 1.3\n",
                    loadTimes.size(), load * 1e3, loadRawMs * 1e3, load / loadRawMs);
    if (open > 0 && openRawMs > 0)
        std::printf("median of %zu voucher openings: explorer %.3f ms, straight %.3f ms\n"
                    "ratio dossier.open_vs_raw %.3f target <= 1.3\n",
                    openTimes.size(), open * 1e3, openRawMs * 1e3, open / openRawMs);

    DossierShape shape;
    shape.vouchers = Vouchers;
    shape.lines = Lines;
    const double onFile = measureProcedure("sqlite", *w.connection, shape);
    // What a server adds is its round trips: the same procedure may cost little more there.
    if (const double onServer = measureProcedureOnPostgres(shape); onServer > 0 && onFile > 0)
        std::printf("ratio dossier.procedure_postgresql_vs_sqlite %.3f target <= 3\n", onServer / onFile);

    w.rawWindow->closePanel();
    w.panel->closePanel();
    benchmark::Shutdown();
    return 0;
}
