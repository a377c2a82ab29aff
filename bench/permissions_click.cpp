// A node click on the permissions screen for an option held by 500 of 999 active users: the screen's
// nodeclick (holders read, users read, both lists filled) against the same two statements read
// straight through the read layer plus the same list inserts into lists of the same kind, both
// measured in this run, taking turns.
#include "app/iconloader.h"
#include "bench/benchsupport.h"
#include "components/imagelist.h"
#include "components/treeview.h"
#include "db/connection.h"
#include "db/reader.h"
#include "framework/listbox.h"
#include "framework/panelcontext.h"
#include "framework/sessionvalues.h"
#include "permissions/userkey.h"
#include "permissions/wvzel2events.h"
#include "permissions/wvzel2panel.h"
#include "permissions/wvzel2statements.h"
#include "services/services.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

using namespace benchsupport;

// Creates a small SQLite file with a menu, users and rights, opens the permissions panel on it and
// compares its node click with a hand-written equivalent. World holds the panel, already placed on
// the chosen node, and a second window with two lists for the raw side. The registered benchmark
// functions reach it through a global pointer, which has to be set before they run. Afterwards
// both sides run once more, the sizes of their lists are compared and the ratio of alternating
// runs is printed.
constexpr int Users = 999;
constexpr int Holders = 500;
constexpr int MenuCod = 2;
constexpr int MenuOpt = 2;

// Menu 1 opens menu 2, whose option 2 is held by every second user up to 500 of them.
QString createFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("permissions-bench.db"));
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // BEGIN opens one transaction that lasts until the COMMIT near the end of the function, so the
    // inserts do not each pay for a commit of their own.
    sqlite3_exec(db,
                 "PRAGMA synchronous = OFF; BEGIN;"
                 "CREATE TABLE [OPCION] ([MenuCod] SMALLINT NOT NULL, [MenuOpt] SMALLINT NOT NULL,"
                 " [MenuOptPrg] VARCHAR(10) NOT NULL DEFAULT '', [MenuOptNom] VARCHAR(30) NOT NULL DEFAULT '',"
                 " [MenuOptHlp] VARCHAR(70) NOT NULL DEFAULT '', [MenuOptIco] VARCHAR(8) NOT NULL DEFAULT '',"
                 " PRIMARY KEY ([MenuCod], [MenuOpt]));"
                 "CREATE TABLE [USUARI] ([UsuaCod] SMALLINT NOT NULL PRIMARY KEY, [UsuaNom] VARCHAR(10) NOT NULL"
                 " DEFAULT '', [UsuaFecBaj] TIMESTAMP NULL);"
                 "CREATE TABLE [RIGHTS] ([UsuaCod] SMALLINT NOT NULL, [MenuCod] SMALLINT NOT NULL, [MenuOpt] SMALLINT"
                 " NOT NULL, [MenuTag] SMALLINT NOT NULL DEFAULT 0, PRIMARY KEY ([UsuaCod], [MenuCod], [MenuOpt]));"
                 "CREATE INDEX [RIGHTS_MENU] ON [RIGHTS] ([MenuCod], [MenuOpt]);"
                 "INSERT INTO [OPCION] VALUES (1, 1, 'M2', 'Ventas', 'Ventas', '');"
                 "INSERT INTO [OPCION] VALUES (2, 1, 'VFAC', 'Facturas', 'Facturas', '');"
                 "INSERT INTO [OPCION] VALUES (2, 2, 'VLIST', 'Listado', 'Listado de ventas', 'report');",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *user = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO [USUARI] VALUES (?, ?, NULL)", -1, &user, nullptr);
    sqlite3_stmt *right = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO [RIGHTS] VALUES (?, ?, ?, ?)", -1, &right, nullptr);
    int held = 0;
    for (int code = 1; code <= Users; ++code) {
        char name[16];
        // The name takes ten characters, such as USUARIO007, which fills VARCHAR(10) and fits the
        // buffer with its terminator.
        std::snprintf(name, sizeof name, "USUARIO%03d", code);
        sqlite3_bind_int(user, 1, code);
        // SQLITE_TRANSIENT makes SQLite copy the text, as the buffer is gone after this pass of
        // the loop.
        sqlite3_bind_text(user, 2, name, -1, SQLITE_TRANSIENT);
        sqlite3_step(user);
        sqlite3_reset(user);
        // The odd codes from 1 to 999 are exactly 500, so the last holder is user 999 and 499
        // users stay without the right.
        if (code % 2 == 1 && held < Holders) {
            ++held;
            sqlite3_bind_int(right, 1, code);
            sqlite3_bind_int(right, 2, MenuCod);
            sqlite3_bind_int(right, 3, MenuOpt);
            // Codes ending in 1 get a positive tag: 1, 11 and so on up to 991, which is 100 of the
            // 500 holders. rawClick gives those the favorit icon and the other 400 the key icon.
            sqlite3_bind_int(right, 4, code % 10 == 1 ? 500 : 0);
            sqlite3_step(right);
            sqlite3_reset(right);
        }
    }
    // Both statements are finalized before sqlite3_close, which refuses to close a connection that
    // still has some.
    sqlite3_finalize(user);
    sqlite3_finalize(right);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

struct World
{
    World()
    {
        connection = std::make_unique<db::Connection>(
            QStringLiteral("Driver=SQLite3;Database=%1").arg(createFile(dir)));
        loadIcons(icons);
        services.session = &session;
        context = std::make_unique<PanelContext>(PanelContext{*connection, services, dialogs, icons, values});

        panel = std::make_unique<WVzel2Panel>(*context);
        panel->show();
        panel->activateWindow();
        waitFor([this] { return !panel->firstActivation(); });
        treeview &tree = *panel->tree();
        const int ventas = tree.firstchild(panel->Raiz);
        // Counts on siblings having consecutive node numbers: Facturas is option 1 of menu 2, so
        // the node after it is Listado, option 2, the one the rights were given for.
        listado = tree.firstchild(ventas) + 1;
        // The click event is later run without a mouse, so the node it works on must be chosen
        // here.
        tree.gotoNode(listado);
        tree.setSelected(listado);

        // The raw side fills two lists of the same kind, shown the same way.
        rawWindow.resize(799, 539);
        auto *layout = new QHBoxLayout(&rawWindow);
        // The reference stores each new list in the array; rawWindow, as their Qt parent, deletes
        // them.
        for (ListBox *&list : rawLists) {
            list = new ListBox(&icons, &rawWindow);
            list->setSingleSelection();
            list->setShowIcons(true);
            list->clearItems();
            list->defineColumn(1, QStringLiteral("Lista"), 175);
            layout->addWidget(list);
        }
        rawWindow.show();
    }

    QTemporaryDir dir;
    std::unique_ptr<db::Connection> connection;
    BenchSession session;
    Services services;
    QuietDialogs dialogs;
    imagelist icons;
    SessionValues values;
    std::unique_ptr<PanelContext> context;
    std::unique_ptr<WVzel2Panel> panel;
    int listado = 0;
    QWidget rawWindow;
    std::array<ListBox *, 2> rawLists{};
    // Kept between calls, and declared after the connection so that they are released before it.
    db::StatementHandle rawHolders;
    db::StatementHandle rawUsers;
};

// Does not own the World; main does, and clears this before destroying it.
World *gWorld = nullptr;

// The screen: the tree's nodeclick on "Listado".
int screenClick(World &w)
{
    // Zeroed so that the value returned counts this click alone.
    w.panel->resetStatementRuns();
    w.panel->runEvent(wvzel2events::NodeClick);
    return w.panel->statementRuns();
}

// The same two reads and the same items with nothing of the screen around them.
int rawClick(World &w)
{
    ListBox &permitido = *w.rawLists[0];
    ListBox &denegado = *w.rawLists[1];
    // Indexed by user code, with room for 0 to 999; raising Users past 999 needs a larger array.
    std::array<bool, 1000> held{};
    permitido.clearItems();
    // Holders are read first because the second read uses held to leave them out: 500 names go to
    // the first list and the other 499 to the second.
    db::read(*w.connection, w.rawHolders, wvzel2sql::holders(), {MenuCod, MenuOpt}, [&](const db::Row &row) {
        const int code = row.integer(wvzel2sql::HoUsuaCod);
        held[size_t(code)] = true;
        permitido.addItem(userkey::userItemKey(MenuCod, MenuOpt, code), row.text(wvzel2sql::HoUsuaNom),
                          row.integer(wvzel2sql::HoMenuTag) > 0 ? QStringLiteral("favorit") : QStringLiteral("key"));
    });
    denegado.clearItems();
    db::read(*w.connection, w.rawUsers, wvzel2sql::users(), {}, [&](const db::Row &row) {
        const int code = row.integer(wvzel2sql::UsUsuaCod);
        if (!held[size_t(code)])
            denegado.addItem(userkey::userItemKey(MenuCod, MenuOpt, code), row.text(wvzel2sql::UsUsuaNom),
                             QStringLiteral("no"));
    });
    return 2;
}

void BM_NodeClick(benchmark::State &state)
{
    World &w = *gWorld;
    int statements = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(statements = screenClick(w));
    // Set after the timed loop: the statement count is that of the last click, and the list counts
    // are what it left behind.
    state.counters["statements"] = statements;
    state.counters["permitido"] = w.panel->permitido()->count();
    state.counters["denegado"] = w.panel->denegado()->count();
}

void BM_RawReadsAndInserts(benchmark::State &state)
{
    World &w = *gWorld;
    for (auto _ : state)
        benchmark::DoNotOptimize(rawClick(w));
    state.counters["permitido"] = w.rawLists[0]->count();
    state.counters["denegado"] = w.rawLists[1]->count();
}

BENCHMARK(BM_NodeClick)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RawReadsAndInserts)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto owned = std::make_unique<World>();
    gWorld = owned.get();
    World &w = *owned;

    benchmark::RunSpecifiedBenchmarks();

    // Command-line filters may have skipped either benchmark, so both sides run here to make sure
    // that the lists compared are filled.
    const int statements = screenClick(w);
    rawClick(w);
    const bool same = w.panel->permitido()->count() == w.rawLists[0]->count() &&
                      w.panel->denegado()->count() == w.rawLists[1]->count();
    std::printf("permissions.click statements %d (target 2); permitido %d, denegado %d; raw lists %s\n", statements,
                w.panel->permitido()->count(), w.panel->denegado()->count(), same ? "the same" : "DIFFERENT");
    printRatio("permissions.click_vs_raw",
               alternatingRatio(
                   301, [&] { screenClick(w); }, [&] { rawClick(w); }),
               "<= 1.3");
    std::fflush(stdout);
    w.panel->closePanel();
    gWorld = nullptr;
    owned.reset();
    benchmark::Shutdown();
    return 0;
}
