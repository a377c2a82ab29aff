// A full Refresh of the main menu on a large generated menu (500 sub-menus, 20,000 options over
// five levels, one user holding every right) against the same statements run straight through the
// read layer plus the same node inserts into a tree view of the same size, both in this run.
#include "demo/demodatabase.h"
#include "app/iconloader.h"
#include "demo/menugenerator.h"
#include "bench/benchsupport.h"
#include "components/imagelist.h"
#include "components/treeview.h"
#include "db/connection.h"
#include "db/reader.h"
#include "framework/sessionvalues.h"
#include "services/menukeys.h"
#include "menu/wvzelpanel.h"
#include "menu/wvzelstatements.h"
#include "services/menuprograms.h"
#include "services/programregistry.h"
#include "services/services.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace benchsupport;

// The menu is generated for this user and the raw statements bind the same number, so they find
// its rights.
constexpr int User = 1;

// Member order matters at destruction: the panel goes before its context, and the raw statement
// handles and window go before the connection, dialogs and icons they depend on. Services holds
// addresses of members, so the object must not be moved.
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
        // Lets the panel's first activation finish, so that its work does not fall into the first
        // timed refresh.
        waitFor([this] { return !panel->firstActivation(); });

        // The raw side draws into a tree view of the same size, shown the same way.
        rawWindow.resize(799, 539);
        auto *layout = new QVBoxLayout(&rawWindow);
        // Owned by rawWindow as its Qt parent, which is why a plain pointer is enough and nothing
        // deletes it.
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
    // One handle per statement text, kept across rounds so neither is ever used for the other's
    // SQL.
    db::StatementHandle rawTop;
    db::StatementHandle rawLevel;
};

// Made in main, after the application object, and gone before it.
World *gWorld = nullptr;

// Usable only between the assignment in main and the reset at its end; every benchmark runs inside
// that span.
World &world()
{
    return *gWorld;
}

// The screen: F5's refresh, which rebuilds the tree through Refresh and Cargar_Padres.
int screenRefresh(World &w)
{
    // Zeroed first so the returned count covers this refresh alone.
    w.panel->resetStatementRuns();
    w.panel->refreshPanel();
    return w.panel->statementRuns();
}

// The same reads and the same nodes with nothing of the screen around them.
int rawRefresh(World &w)
{
    // Loads two levels only: the user's top menus, then the direct sub-menus of each. Three top
    // menus therefore take 1 + 3 = 4 statements.
    int statements = 0;
    {
        treeview &tree = *w.rawTree;
        tree.clear();
        const int root = tree.add(0, QString(), QStringLiteral("Menú Principal"), QStringLiteral("abrir"),
                                  menukeys::rootKey());
        tree.add(root, QString(), QStringLiteral("Favoritos"), QStringLiteral("favorit"), menukeys::favouritesKey());
        std::vector<std::pair<int, int>> pending; // node, menu it opens
        // Returns 0 for an option that is not a sub-menu, which the top-level read takes as "no
        // node". Such rows are still fetched, so their reading cost counts, but they add nothing
        // to the tree.
        auto addNode = [&](int parent, const db::Row &row) {
            const QString prg = row.text(wvzelsql::LvMenuOptPrg);
            if (menukeys::optionKind(prg) != menukeys::OptionKind::SubMenu)
                return 0;
            const QString key = menukeys::nodeKey(menukeys::SubMenuType, row.integer(wvzelsql::LvMenuCod),
                                                  row.integer(wvzelsql::LvMenuOpt), prg, menukeys::NotLoaded,
                                                  row.text(wvzelsql::LvMenuOptHlp));
            return tree.add(parent, QString(), row.text(wvzelsql::LvMenuOptNom).trimmed(),
                            menukeys::iconFor(row.text(wvzelsql::LvMenuOptIco), menukeys::OptionKind::SubMenu), key);
        };
        ++statements;
        db::read(*w.connection, w.rawTop, wvzelsql::userTopLevel(), {User}, [&](const db::Row &row) {
            // The menu number is taken from the row now, because the row is only at hand inside
            // this callback; its level is read after the top-level read has finished.
            if (const int node = addNode(root, row))
                pending.emplace_back(node, menukeys::childMenu(row.text(wvzelsql::LvMenuOptPrg)));
        });
        tree.expand(root);
        // Works from the back, so top menus A, B, C are filled as C, B, A. Each node is given its
        // parent explicitly, so the order does not change which branch it lands in.
        while (!pending.empty()) {
            const auto [node, menu] = pending.back();
            pending.pop_back();
            ++statements;
            // Nodes added here are not queued, which is what stops the walk at the second level.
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
    // Holds the count of the last iteration, and main looks it up by this exact name.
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
    // Shown beside the panel's node count, so a difference in tree size between the two sides is
    // visible.
    state.counters["nodes"] = w.rawTree->count();
}

BENCHMARK(BM_MenuRefresh)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawReadsAndInserts)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, since Qt picks its platform plugin while
    // constructing it.
    useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto owned = std::make_unique<World>();
    // Set before the benchmarks run, because they reach the world only through this pointer.
    gWorld = owned.get();
    World &w = *owned;
    std::printf("menu: %d menus, %d options, sub-menus per level", w.made.menus, w.made.options);
    for (int n : w.made.subMenusPerLevel)
        std::printf(" %d", n);
    std::printf("\n");

    // Keeps times and counters by benchmark name, so they can be compared once both have run.
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double screen = reporter.time("BM_MenuRefresh");
    const double raw = reporter.time("BM_RawReadsAndInserts");
    // Skips the division when either time is not positive.
    if (screen > 0 && raw > 0)
        std::printf("menu.refresh_vs_raw from the two benchmarks above: %.3f\n", screen / raw);
    const int firstLevel = w.made.subMenusPerLevel.value(0);
    const double screenStatements = reporter.counter("BM_MenuRefresh", "statements");
    const double rawStatements = reporter.counter("BM_RawReadsAndInserts", "statements");
    std::printf("menu.refresh statements %.0f (top-level read + %d sub-menus on Pila), raw %.0f\n", screenStatements,
                firstLevel, rawStatements);
    // Checks both sides: with 10 first-level sub-menus each must have run exactly 11 statements,
    // or the time ratio compares different work.
    if (screenStatements != 1 + firstLevel || rawStatements != screenStatements)
        std::printf("menu.refresh statement count differs from 1 + %d\n", firstLevel);

    // Opening a first-level node reads one level per child of it, nothing else.
    WVzelPanel &p = *w.panel;
    treeview &tree = *p.tree();
    // Adding one relies on node numbers following insertion order, with nothing inserted between
    // "Favoritos" and the first sub-menu.
    const int first = tree.firstchild(p.Raiz) + 1; // after "Favoritos"
    // Reset just before expanding, so the count holds only what opening this node reads.
    p.resetStatementRuns();
    tree.expand(first);
    std::printf("menu.open statements %d for %d children\n", p.statementRuns(), tree.children(first));

    // Measured afresh with both refreshes inside one call, rather than from the two benchmarks
    // above, which ran one after the other and may have met different machine load.
    printRatio("menu.refresh_vs_raw",
               alternatingRatio(
                   301, [&] { screenRefresh(w); }, [&] { rawRefresh(w); }),
               "<= 1.3");
    std::fflush(stdout);
    // The panel is closed while its world still exists. After the reset below, w, p and tree refer
    // to destroyed objects and must not be used.
    w.panel->closePanel();
    gWorld = nullptr;
    owned.reset();
    benchmark::Shutdown();
    return 0;
}
