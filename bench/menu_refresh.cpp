// A full Refresh of the main menu on a large generated menu (500 sub-menus, 20,000 options over
// five levels, one user holding every right) against the same statements run straight through the
// read layer plus the same node inserts into a tree view of the same size, both in this run.
#include "app/demodatabase.h"
#include "app/iconloader.h"
#include "app/menugenerator.h"
#include "components/dialogs.h"
#include "components/imagelist.h"
#include "components/treeview.h"
#include "db/connection.h"
#include "db/reader.h"
#include "framework/sessionvalues.h"
#include "menu/menukeys.h"
#include "menu/wvzelpanel.h"
#include "menu/wvzelstatements.h"
#include "services/menuprograms.h"
#include "services/programregistry.h"
#include "services/services.h"
#include "services/session.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int User = 1;

class QuietDialogs : public Dialogs
{
public:
    void error(const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void message(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool question(const QString &, const QString &) override { return false; }
};

class BenchSession : public Session
{
public:
    void puspusu(int &UCod, QString &UsuaNom, QString &Puesto, int &SCod, QString &Sucu, QString &Tit) override
    {
        UCod = User;
        UsuaNom = QStringLiteral("SUPERVISOR");
        Puesto = QStringLiteral("BENCH");
        SCod = 1;
        Sucu = QStringLiteral("Casa Central");
        Tit = QStringLiteral("Banco de pruebas");
    }
    void pgetsucu(int &SCod) override { SCod = 1; }
    void pgetnemp(QString &Tit) override { Tit = QStringLiteral("Banco de pruebas"); }
    void paudit(int &, QString &) override {}
    QString xgetversion() override { return QStringLiteral("bench"); }
};

class NoFavourites : public MenuPrograms
{
public:
    void ptraefav(int &, FavoritosArray &) override {}
    void paddfavo(int &, int &, int &, int) override {}
    void wfavorit() override {}
    void tmenus3(int &) override {}
    void about() override {}
};

void waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct World
{
    World()
    {
        const QString path = dir.filePath(QStringLiteral("menu-bench.db"));
        DemoDatabase::createFromScripts(path, DemoDatabase::scripts());
        connection = std::make_unique<db::Connection>(DemoDatabase::connectionString(path));
        MenuShape shape;
        shape.usuaCod = User;
        made = generateMenu(*connection, shape);
        loadIcons(icons);
        services.session = &session;
        services.programs = &registry;
        services.menu = &favourites;
        context = std::make_unique<PanelContext>(PanelContext{*connection, services, dialogs, icons, values});

        panel = std::make_unique<WVzelPanel>(*context);
        panel->show();
        panel->activateWindow();
        waitFor([this] { return !panel->firstActivation(); });

        // The raw side draws into a tree view of the same size, shown the same way.
        rawWindow.resize(799, 539);
        auto *layout = new QVBoxLayout(&rawWindow);
        rawTree = new treeview(&dialogs, &icons, &rawWindow);
        layout->addWidget(rawTree);
        rawTree->setWidth(400);
        rawTree->setHeight(400);
        rawWindow.show();
    }

    QTemporaryDir dir;
    std::unique_ptr<db::Connection> connection;
    GeneratedMenu made;
    BenchSession session;
    ProgramRegistry registry;
    NoFavourites favourites;
    Services services;
    QuietDialogs dialogs;
    imagelist icons;
    SessionValues values;
    std::unique_ptr<PanelContext> context;
    std::unique_ptr<WVzelPanel> panel;
    QWidget rawWindow;
    treeview *rawTree = nullptr;
    db::StatementHandle rawTop;
    db::StatementHandle rawLevel;
};

// Made in main, after the application object, and gone before it.
World *gWorld = nullptr;

World &world()
{
    return *gWorld;
}

// The screen: F5's refresh, which rebuilds the tree through Refresh and Cargar_Padres.
int screenRefresh(World &w)
{
    w.panel->resetStatementRuns();
    w.panel->refreshPanel();
    return w.panel->statementRuns();
}

// The same reads and the same nodes with nothing of the screen around them.
int rawRefresh(World &w)
{
    int statements = 0;
    {
        treeview &tree = *w.rawTree;
        tree.clear();
        const int root = tree.add(0, QString(), QStringLiteral("Menú Principal"), QStringLiteral("abrir"),
                                  menukeys::rootKey());
        tree.add(root, QString(), QStringLiteral("Favoritos"), QStringLiteral("favorit"), menukeys::favouritesKey());
        std::vector<std::pair<int, int>> pending; // node, menu it opens
        auto addNode = [&](int parent, const db::Row &row) {
            const QString prg = row.text(wvzelsql::LvMenuOptPrg);
            if (prg.isEmpty() || prg.at(0).toUpper() != u'M')
                return 0;
            const QString key = menukeys::nodeKey(menukeys::SubMenuType, row.integer(wvzelsql::LvMenuCod),
                                                  row.integer(wvzelsql::LvMenuOpt), prg, menukeys::NotLoaded,
                                                  row.text(wvzelsql::LvMenuOptHlp));
            const QString ico = row.text(wvzelsql::LvMenuOptIco).trimmed();
            return tree.add(parent, QString(), row.text(wvzelsql::LvMenuOptNom).trimmed(),
                            ico.isEmpty() ? QStringLiteral("folder") : ico, key);
        };
        ++statements;
        db::read(*w.connection, w.rawTop, wvzelsql::userTopLevel(), {User}, [&](const db::Row &row) {
            if (const int node = addNode(root, row))
                pending.emplace_back(node, menukeys::childMenu(row.text(wvzelsql::LvMenuOptPrg)));
        });
        tree.expand(root);
        while (!pending.empty()) {
            const auto [node, menu] = pending.back();
            pending.pop_back();
            ++statements;
            db::read(*w.connection, w.rawLevel, wvzelsql::userLevel(), {menu, User},
                     [&](const db::Row &row) { addNode(node, row); });
        }
    }
    return statements;
}

void BM_MenuRefresh(benchmark::State &state)
{
    World &w = world();
    int statements = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(statements = screenRefresh(w));
    state.counters["statements"] = statements;
    state.counters["nodes"] = w.panel->tree()->count();
}

void BM_RawReadsAndInserts(benchmark::State &state)
{
    World &w = world();
    int statements = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(statements = rawRefresh(w));
    state.counters["statements"] = statements;
    state.counters["nodes"] = w.rawTree->count();
}

// Both sides taken in turns, so that a busy machine weighs on both alike; the ratio of the medians.
double interleavedRatio(World &w, int rounds)
{
    std::vector<double> screen, raw;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        clock.start();
        screenRefresh(w);
        screen.push_back(double(clock.nsecsElapsed()));
        clock.start();
        rawRefresh(w);
        raw.push_back(double(clock.nsecsElapsed()));
    }
    auto median = [](std::vector<double> &v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    return median(screen) / median(raw);
}

BENCHMARK(BM_MenuRefresh)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawReadsAndInserts)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                realTime[run.run_name.function_name] = run.GetAdjustedRealTime();
                counters[run.run_name.function_name] = run.counters;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> realTime;
    std::map<std::string, benchmark::UserCounters> counters;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto owned = std::make_unique<World>();
    gWorld = owned.get();
    World &w = *owned;
    std::printf("menu: %d menus, %d options, sub-menus per level", w.made.menus, w.made.options);
    for (int n : w.made.subMenusPerLevel)
        std::printf(" %d", n);
    std::printf("\n");

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double screen = reporter.realTime["BM_MenuRefresh"];
    const double raw = reporter.realTime["BM_RawReadsAndInserts"];
    if (screen > 0 && raw > 0)
        std::printf("menu.refresh_vs_raw from the two benchmarks above: %.3f\n", screen / raw);
    const int firstLevel = w.made.subMenusPerLevel.value(0);
    const double screenStatements = reporter.counters["BM_MenuRefresh"]["statements"];
    const double rawStatements = reporter.counters["BM_RawReadsAndInserts"]["statements"];
    std::printf("menu.refresh statements %.0f (top-level read + %d sub-menus on Pila), raw %.0f\n", screenStatements,
                firstLevel, rawStatements);
    if (screenStatements != 1 + firstLevel || rawStatements != screenStatements)
        std::printf("menu.refresh statement count differs from 1 + %d\n", firstLevel);

    // Opening a first-level node reads one level per child of it, nothing else.
    WVzelPanel &p = *w.panel;
    treeview &tree = *p.tree();
    const int first = tree.firstchild(p.Raiz) + 1; // after "Favoritos"
    p.resetStatementRuns();
    tree.expand(first);
    std::printf("menu.open statements %d for %d children\n", p.statementRuns(), tree.children(first));

    std::printf("ratio menu.refresh_vs_raw %.3f target <= 1.3\n", interleavedRatio(w, 301));
    std::fflush(stdout);
    w.panel->closePanel();
    gWorld = nullptr;
    owned.reset();
    benchmark::Shutdown();
    return 0;
}
