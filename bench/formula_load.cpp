// Loading the formula explorer's tree: CargarArbol from the rows of the tree-building procedure to a
// painted tree, against the same rows put straight into a tree view and painted, in one run. Also
// counts what the real procedure reads for a generated tree of 20,000 products in six levels.
#include "demo/demodatabase.h"
#include "demo/formulagenerator.h"
#include "programs/formula/formulaprocedures.h"
#include "app/iconloader.h"
#include "bench/benchsupport.h"
#include "components/imagelist.h"
#include "components/treecontrol.h"
#include "components/treerowtable.h"
#include "components/treeview.h"
#include "db/script.h"
#include "formula/wexpprocpanel.h"
#include "framework/panelcontext.h"
#include "framework/sessionvalues.h"
#include "services/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using namespace benchsupport;

// Hands over a table made beforehand, as a procedure that has just filled it would.
class PreparedTree : public FormulaPrograms
{
public:
    array next;
    int rows = 0;
    void parbolproceso(double &, QDate &, QString &, array &Arbol, int &Tope) override
    {
        std::swap(Arbol, next);
        Tope = rows;
    }
    void pgetproceso(double &, QDate &, QDate &) override {}
    void tzproce(double &, QDate &) override {}
    void tzhoras(double &, QDate &) override {}
    void wzcopy(double &, QString &, QDate &) override {}
    void wproceso(double &, QDate &) override {}
    void wnewts(double &, QDate &, QString &) override {}
};

struct World
{
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> connection;
    QuietDialogs dialogs{""};
    imagelist icons;
    SessionValues values;
    Services services;
    PreparedTree prepared;
    array rows;
    int count = 0;
    std::unique_ptr<PanelContext> context;
    std::unique_ptr<WExpProcPanel> panel;
    std::unique_ptr<treeview> raw;
    GeneratedFormulaTree generated;
    int lookups = 0;
    int formulasRead = 0;
    double procedureMs = 0;

    World()
    {
        connection = std::make_unique<db::Connection>(
            QStringLiteral("Driver=SQLite3;Database=%1;").arg(dir.filePath(QStringLiteral("bench.db"))));
        db::runScript(*connection, DemoDatabase::tables(QStringLiteral("30_formula.sql")));
        generated = generateFormulaTree(*connection, {20000, 6});

        // the real procedure, once, for the rows and for what it reads
        FormulaProcedures procedures(*connection, dialogs);
        double prod = 1;
        QDate date = generated.start;
        QString root = QStringLiteral("S");
        QElapsedTimer clock;
        clock.start();
        procedures.parbolproceso(prod, date, root, rows, count);
        procedureMs = double(clock.nsecsElapsed()) / 1e6;
        lookups = procedures.lastFormulaLookups();
        formulasRead = procedures.lastComponentReads();

        loadIcons(icons);
        values.readEventsMarker = false;
        services.formula = &prepared;
        context = std::make_unique<PanelContext>(PanelContext{*connection, services, dialogs, icons, values});
        prepared.next = rows;
        prepared.rows = count;
        panel = std::make_unique<WExpProcPanel>(*context, 1, generated.start);
        panel->show();
        while (panel->firstActivation())
            QCoreApplication::processEvents();

        raw = std::make_unique<treeview>(&dialogs, &icons);
        raw->setFixedSize(388, 388);
        raw->show();
        // Until its window is on screen a tree view neither lays out nor paints its rows: that
        // side would skip the work the explorer's side does.
        waitFor([this] { return onScreen(*raw); });
    }

    static bool onScreen(const treeview &tree)
    {
        const QWindow *window = tree.window()->windowHandle();
        return window && window->isExposed();
    }
};

// Kept until the process ends: its widgets must not outlive the application object.
World &world()
{
    static World *w = new World;
    return *w;
}

void paint(treeview &tree)
{
    tree.tree->viewport()->repaint();
}

double loadThroughExplorer(World &w)
{
    w.prepared.next = w.rows; // the procedure's work, not the explorer's
    const auto begin = std::chrono::steady_clock::now();
    w.panel->runSubEvent(QStringLiteral("CargarArbol"));
    paint(*w.panel->tree());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

double loadStraight(World &w, std::vector<int> &nodes)
{
    array table = w.rows;
    const auto begin = std::chrono::steady_clock::now();
    treeview &t = *w.raw;
    t.clear();
    for (int i = 1; i <= w.count; ++i) {
        const int parentRow = int(table.get(i, treerow::ParentRow).toInt());
        nodes[size_t(i)] = t.add(parentRow ? nodes[size_t(parentRow)] : 0, QString(),
                                 table.get(i, treerow::Text).toText(), table.get(i, treerow::Icon).toText(),
                                 table.get(i, treerow::Key).toText(), !table.get(i, treerow::Bold).isEmpty());
    }
    t.expand(nodes[1]);
    paint(t);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

std::vector<double> explorerTimes;
std::vector<double> straightTimes;

// Both sides in every iteration, taking turns at going first, so a busy machine slows both alike.
void BM_LoadBothWays(benchmark::State &state)
{
    World &w = world();
    std::vector<int> nodes(size_t(w.count) + 1, 0);
    bool explorerFirst = true;
    for (auto _ : state) {
        double a = 0, b = 0;
        if (explorerFirst) {
            a = loadThroughExplorer(w);
            b = loadStraight(w, nodes);
        } else {
            b = loadStraight(w, nodes);
            a = loadThroughExplorer(w);
        }
        explorerFirst = !explorerFirst;
        explorerTimes.push_back(a);
        straightTimes.push_back(b);
        state.SetIterationTime(a + b);
    }
    if (w.panel->tree()->count() != w.count || w.raw->count() != w.count)
        state.SkipWithError("the trees do not hold every row");
    if (!World::onScreen(*w.panel->tree()) || !World::onScreen(*w.raw))
        state.SkipWithError("a tree view was not on screen, so it painted nothing");
    state.counters["explorer_ms"] = median(explorerTimes) * 1e3;
    state.counters["straight_ms"] = median(straightTimes) * 1e3;
}

BENCHMARK(BM_LoadBothWays)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    World &w = world();
    std::printf("generated tree: %d products, %d formulas, fan-out %d; procedure: %d rows in %.1f ms\n",
                w.generated.nodes, w.generated.formulas, w.generated.fanOut, w.count, w.procedureMs);
    std::printf("procedure reads: %d formula lookups for %d products, %d formula reads for %d formulas\n", w.lookups,
                w.generated.nodes, w.formulasRead, w.generated.formulas);
    printRatio("formula.reads_per_formula", w.generated.formulas ? double(w.formulasRead) / w.generated.formulas : 0.0,
               "<= 1");
    benchmark::RunSpecifiedBenchmarks();
    const double load = median(explorerTimes);
    const double raw = median(straightTimes);
    if (load > 0 && raw > 0) {
        std::printf("median of %zu loads: CargarArbol %.2f ms, straight into the tree view %.2f ms\n",
                    explorerTimes.size(), load * 1e3, raw * 1e3);
        printRatio("formula.load_vs_raw", load / raw, "<= 1.3");
    }
    w.panel->closePanel();
    benchmark::Shutdown();
    return 0;
}
