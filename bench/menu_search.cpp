// The menu search of the main menu on a large generated menu (500 sub-menus, 20,000 options, one
// user holding every right): opening the search (its two reads and the index) and typing a query
// key by key, against the same reads and the same matching written straight, both in this run.
#include "bench/benchsupport.h"
#include "db/connection.h"
#include "db/reader.h"
#include "demo/demodatabase.h"
#include "demo/menugenerator.h"
#include "framework/sessionvalues.h"
#include "components/imagelist.h"
#include "menu/wvzelpanel.h"
#include "menutree/menusearch.h"
#include "menutree/menusearchstatements.h"
#include "components/treecontrol.h"
#include "components/treeview.h"
#include "services/menukeys.h"
#include "services/menuprograms.h"
#include "services/programregistry.h"
#include "services/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace benchsupport;

// Builds a database with a generated menu, opens the main menu panel on it and compares two ways
// of searching that menu. One drives the panel with Ctrl+F and a growing query; the other repeats
// the reads, the path building and the matching by hand on the same connection. Both share one
// World, so the panel and the statement handles live across rounds. The program runs each side
// once for the hit counts, then alternates them for the ratio and reports the median keystroke
// time apart.
constexpr int User = 1;
const QString Query = QStringLiteral("opcion 12");

struct World
{
    World()
    {
        const QString path = dir.filePath(QStringLiteral("search-bench.db"));
        DemoDatabase::createFromScripts(path, DemoDatabase::scripts());
        connection = std::make_unique<db::Connection>(DemoDatabase::connectionString(path));
        MenuShape shape;
        // rawSearch asks for the rights of this same user, so the generated rights must belong to
        // it or the raw side would find no option.
        shape.usuaCod = User;
        made = generateMenu(*connection, shape);
        services.session = &session;
        services.programs = &registry;
        services.menu = &favourites;
        context = std::make_unique<PanelContext>(PanelContext{*connection, services, dialogs, icons, values});
        panel = std::make_unique<WVzelPanel>(*context);
        panel->show();
        panel->activateWindow();
        waitFor([this] { return !panel->firstActivation(); });
        panel->tree()->tree->setFocus();
    }

    // Members are destroyed from last to first: the statement handles and the panel go before the
    // connection they use, and the connection before the directory that holds its database file.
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
    db::StatementHandle rawOptions;
    db::StatementHandle rawRights;
};

std::vector<double> keystrokeTimes;

// The screen: Ctrl+F on the tree, the query typed a key at a time, Esc.
int screenSearch(World &w)
{
    // The event goes straight to the tree, and search() is dereferenced right after it, so the
    // search must exist once this key has been handled.
    QKeyEvent ctrlF(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
    QApplication::sendEvent(w.panel->tree()->tree, &ctrlF);
    MenuSearch &search = *w.panel->search();
    QElapsedTimer clock;
    // Query has nine characters, so each call adds nine times: "o", "op" and so on up to the whole
    // text.
    for (int n = 1; n <= Query.size(); ++n) {
        clock.start();
        search.field()->setText(Query.left(n));
        keystrokeTimes.push_back(double(clock.nsecsElapsed()));
    }
    const int hits = int(search.hitTexts().size());
    search.finish();
    return hits;
}

// Decomposing first splits an accented letter into its base and a combining mark, which is then
// dropped: "Opción" becomes "opcion", so a query without the accent finds it.
QString fold(const QString &text)
{
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (!c.isMark())
            out.append(c.toCaseFolded());
    return out;
}

// The same reads, paths and matching with nothing of the screen around them.
int rawSearch(World &w)
{
    struct Row
    {
        int menu, opt;
        QString program, name;
    };
    std::vector<Row> rows;
    db::read(*w.connection, w.rawOptions, menusearchsql::options(), {}, [&](const db::Row &row) {
        rows.push_back({row.integer(menusearchsql::OpMenuCod), row.integer(menusearchsql::OpMenuOpt),
                        row.text(menusearchsql::OpMenuOptPrg), row.text(menusearchsql::OpMenuOptNom)});
    });
    std::vector<std::pair<int, int>> held;
    db::read(*w.connection, w.rawRights, menusearchsql::rights(), {User}, [&](const db::Row &row) {
        held.emplace_back(row.integer(menusearchsql::RiMenuCod), row.integer(menusearchsql::RiMenuOpt));
    });
    std::sort(held.begin(), held.end());
    // the path of each menu from the option that opens it, menus in the order they are reached
    QHash<int, QString> menuPath{{1, QString()}};
    // The pointers aim into rows, which must be complete by now; a later push_back could move its
    // elements.
    QHash<int, std::vector<const Row *>> byMenu;
    for (const Row &r : rows)
        byMenu[r.menu].push_back(&r);
    std::vector<std::pair<QString, QString>> entries; // path, folded name
    std::vector<int> todo{1};
    while (!todo.empty()) {
        const int menu = todo.back();
        todo.pop_back();
        const QString base = menuPath.value(menu);
        for (const Row *r : byMenu.value(menu)) {
            // An option without a right is left out, and a sub-menu it opens is not reached
            // through it.
            if (!std::binary_search(held.begin(), held.end(), std::make_pair(r->menu, r->opt)))
                continue;
            const QString name = r->name.trimmed();
            const QString path = base.isEmpty() ? name : base + QStringLiteral(" \u203a ") + name;
            entries.emplace_back(path, fold(name));
            if (menukeys::optionKind(r->program) == menukeys::OptionKind::SubMenu) {
                const int child = menukeys::childMenu(r->program);
                // A menu is queued only on first sight and keeps that path, so menus that open
                // each other cannot loop forever.
                if (!menuPath.contains(child)) {
                    menuPath.insert(child, path);
                    todo.push_back(child);
                }
            }
        }
    }
    int hits = 0;
    // Each prefix scans all the entries again, with nothing carried over from the one before. At
    // most MaxHits paths are kept, and the count returned is that of the full query.
    for (int n = 1; n <= Query.size(); ++n) {
        const QString wanted = fold(Query.left(n));
        QStringList shown;
        for (const auto &[path, folded] : entries)
            if (folded.contains(wanted) && shown.size() < MenuSearch::MaxHits)
                shown << path;
        hits = int(shown.size());
    }
    return hits;
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto w = std::make_unique<World>();
    std::printf("menu: %d menus, %d options\n", w->made.menus, w->made.options);
    std::printf("menu.search hits for \"%s\": screen %d, raw %d\n", qPrintable(Query), screenSearch(*w),
                rawSearch(*w));
    // Drops the nine times of the run above, so that only the alternating rounds enter the median.
    keystrokeTimes.clear();
    const double ratio = alternatingRatio(
        41, [&] { screenSearch(*w); }, [&] { rawSearch(*w); });
    std::printf("menu.search time per keystroke %.2f ms (median of %zu)\n", median(keystrokeTimes) / 1e6,
                keystrokeTimes.size());
    printRatio("menu.search_vs_raw", ratio, "<= 1.3");
    std::fflush(stdout);
    // Closed and destroyed while the QApplication still exists, as Qt widgets require.
    w->panel->closePanel();
    w.reset();
    benchmark::Shutdown();
    return 0;
}
