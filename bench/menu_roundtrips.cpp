// How many round trips the main menu and the permissions screen take on the demo database: the
// statements prepared, the executions and the block fetches that reached the driver, for the first
// load (the window shown until its first activation is done) and for opening the first sub-menu of
// the tree. On SQLite and, when ZEL_TEST_PG names a server, on PostgreSQL. Every load starts on a
// connection of its own with the session and menu programs the launcher installs, as a signed-in
// supervisor's session does.
#include "app/connectionstring.h"
#include "app/createdatabase.h"
#include "app/iconloader.h"
#include "app/launcher.h"
#include "bench/benchsupport.h"
#include "bench/db_benchsupport.h"
#include "components/imagelist.h"
#include "components/treecontrol.h"
#include "components/treeview.h"
#include "db/connection.h"
#include "db/error.h"
#include "demo/demodatabase.h"
#include "framework/panelcontext.h"
#include "framework/sessionvalues.h"
#include "menu/wvzelpanel.h"
#include "permissions/wvzel2panel.h"
#include "programs/menu/menuarea.h"
#include "programs/session/sessionarea.h"
#include "services/menubarcatalog.h"
#include "services/menukeys.h"
#include "services/programregistry.h"
#include "services/programsetup.h"
#include "services/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QMouseEvent>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace benchsupport;

constexpr int User = 1;
constexpr int Rounds = 5;
const QString Workstation = QStringLiteral("BENCH");

struct Counts
{
    int prepares = 0;
    int executes = 0;
    int fetches = 0;

    bool operator==(const Counts &) const = default;
};

Counts countsOf(const db::Connection &connection)
{
    return {connection.prepareCount(), connection.executeCount(), connection.fetchCount()};
}

Counts operator-(const Counts &a, const Counts &b)
{
    return {a.prepares - b.prepares, a.executes - b.executes, a.fetches - b.fetches};
}

// A box shown during a measured step means the figures are not those of a normal load.
class CountingDialogs : public QuietDialogs
{
public:
    void error(const QString &text) override
    {
        ++errors;
        QuietDialogs::error(text);
    }
    int errors = 0;
};

// The demo database on one engine, made for this run and gone at its end.
struct Engine
{
    std::string name;
    QString connectionString;
    std::function<void()> drop;
};

Engine sqliteEngine(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("menu-roundtrips.db"));
    DemoDatabase::createFromScripts(path, DemoDatabase::scripts());
    const Engine engine{"sqlite", DemoDatabase::connectionString(path), {}};
    db::Connection connection(engine.connectionString);
    Launcher::ensureWorkstation(connection, Workstation, 1);
    return engine;
}

// A schema of its own on the server, filled as `zel --crear-base` fills an empty database, read
// through the connection string the launcher builds.
Engine postgresEngine()
{
    const QString server = qEnvironmentVariable("ZEL_TEST_PG").trimmed();
    const QString schema = QStringLiteral("bench_rt_%1").arg(QCoreApplication::applicationPid());
    if (!dbbench::execRaw(dbbench::serverString(),
                          QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1").arg(schema)))
        throw db::Error(QStringLiteral("no se pudo crear el esquema %1 en el servidor PostgreSQL").arg(schema));
    QString withSchema = server;
    if (!withSchema.endsWith(QLatin1Char(';')))
        withSchema += QLatin1Char(';');
    withSchema += QStringLiteral("ConnSettings={SET search_path TO %1}").arg(schema);
    const auto drop = [schema] {
        dbbench::execRaw(dbbench::serverString(), QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    };
    const Engine engine{"postgresql", ConnectionString::withPostgresOptions(withSchema), drop};
    try {
        db::Connection connection(engine.connectionString);
        QString message;
        if (createdatabase::run(connection, message) != createdatabase::Outcome::Created)
            throw db::Error(message);
        // as the launcher does right after creating it
        Launcher::ensureWorkstation(connection, Workstation, 1);
    } catch (const db::Error &) {
        engine.drop();
        throw;
    }
    return engine;
}

// One signed-in session on a connection of its own, with the session and menu areas installed.
struct SessionWorld
{
    explicit SessionWorld(const QString &connectionString) : connection(connectionString)
    {
        connection.setErrorSink([this](const QString &message) { dialogs.error(message); });
        loadIcons(icons);
        registry.setReporter([this](const QString &text) { dialogs.error(text); });
        services.menuBars = &menuBars;
        services.programs = &registry;
        const ProgramSetup setup{.connection = connection,
                                 .dialogs = dialogs,
                                 .services = services,
                                 .menuBars = menuBars,
                                 .userCode = User,
                                 .workstation = Workstation,
                                 .icons = &icons,
                                 .databaseText = connection.dbmsName()};
        sessionArea = installSessionPrograms(setup);
        menuArea = installMenuPrograms(setup);
    }

    db::Connection connection;
    CountingDialogs dialogs;
    imagelist icons;
    SessionValues values;
    ProgramRegistry registry;
    MenuBarCatalog menuBars;
    Services services;
    std::unique_ptr<SessionArea> sessionArea;
    std::unique_ptr<MenuArea> menuArea;
    PanelContext context{connection, services, dialogs, icons, values};
};

// The first child of the root that is a sub-menu ("Favoritos" is not one).
int firstSubMenu(treeview &tree, int root)
{
    const int n = tree.children(root);
    const int first = n > 0 ? tree.firstchild(root) : 0;
    for (int i = 0; i < n; ++i)
        if (menukeys::Clave(tree.extra(first + i)).type == menukeys::SubMenuType)
            return first + i;
    return 0;
}

// The user's click on the node's expand arrow, left of its text. False when the click did not
// open it (then the tree is told to expand it, as a key would).
bool clickArrow(treeview &tree, int node)
{
    TreeControl &view = *tree.tree;
    const QModelIndex index = tree.node(node);
    const QRect rect = view.visualRect(index);
    const QPointF at(rect.left() - view.indentation() / 2, rect.center().y());
    const QPointF global = view.viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &release);
    if (view.isExpanded(index))
        return true;
    tree.expand(node);
    return false;
}

// What a queued reaction to the step may still read is part of it.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct Step
{
    Counts counts;
    std::vector<double> ms;
    int statements = 0;
    int errors = 0;
    bool steady = true; // the same counts in every round
    bool failed = false;
    QString note;

    void take(bool firstRound, const Counts &c, double elapsedMs, int runs, int boxes)
    {
        if (firstRound) {
            counts = c;
            statements = runs;
        } else if (!(c == counts) || runs != statements) {
            steady = false;
        }
        ms.push_back(elapsedMs);
        errors += boxes;
    }
};

template<class Screen>
void measure(const Engine &engine, Step &load, Step &open)
{
    for (int round = 0; round < Rounds; ++round) {
        SessionWorld s(engine.connectionString);
        const bool first = round == 0;

        int boxes = s.dialogs.errors;
        Counts before = countsOf(s.connection);
        QElapsedTimer clock;
        clock.start();
        auto panel = std::make_unique<Screen>(s.context);
        panel->show();
        panel->activateWindow();
        waitFor([&] { return !panel->firstActivation() || panel->released(); });
        settle();
        load.take(first, countsOf(s.connection) - before, clock.nsecsElapsed() / 1e6, panel->statementRuns(),
                  s.dialogs.errors - boxes);
        if (panel->released() || panel->firstActivation()) {
            load.failed = true;
            load.note = panel->released() ? QStringLiteral("the window closed itself")
                                          : QStringLiteral("no first activation within ten seconds");
            open.failed = true;
            open.note = QStringLiteral("the first load did not finish");
            return;
        }

        treeview &tree = *panel->tree();
        const int node = firstSubMenu(tree, panel->Raiz);
        if (node == 0) {
            open.failed = true;
            open.note = QStringLiteral("no sub-menu under the root");
        } else {
            boxes = s.dialogs.errors;
            panel->resetStatementRuns();
            before = countsOf(s.connection);
            clock.start();
            const bool clicked = clickArrow(tree, node);
            settle();
            open.take(first, countsOf(s.connection) - before, clock.nsecsElapsed() / 1e6, panel->statementRuns(),
                      s.dialogs.errors - boxes);
            if (first)
                open.note = QStringLiteral("\"%1\", %2 children, %3")
                                .arg(tree.getnodetext(node))
                                .arg(tree.children(node))
                                .arg(clicked ? QStringLiteral("opened by a click on its arrow")
                                             : QStringLiteral("the click missed its arrow, expanded by call"));
        }
        if (!panel->released())
            panel->closePanel();
        panel.reset();
        settle();
    }
}

void print(const char *step, const std::string &engine, const Step &s)
{
    if (s.failed) {
        std::printf("roundtrips %s %s not measured: %s\n", step, engine.c_str(), qPrintable(s.note));
        return;
    }
    std::printf("roundtrips %s %s prepares=%d executes=%d fetches=%d statements=%d median_ms=%.2f", step,
                engine.c_str(), s.counts.prepares, s.counts.executes, s.counts.fetches, s.statements, median(s.ms));
    if (!s.note.isEmpty())
        std::printf(" (%s)", qPrintable(s.note));
    if (!s.steady)
        std::printf(" COUNTS DIFFER BETWEEN ROUNDS");
    if (s.errors > 0)
        std::printf(" ERRORS SHOWN: %d", s.errors);
    std::printf("\n");
}

void run(const Engine &engine)
{
    Step menuLoad, menuOpen, rightsLoad, rightsOpen;
    measure<WVzelPanel>(engine, menuLoad, menuOpen);
    measure<WVzel2Panel>(engine, rightsLoad, rightsOpen);
    print("menu.first_load", engine.name, menuLoad);
    print("menu.node_open", engine.name, menuOpen);
    print("permissions.first_load", engine.name, rightsLoad);
    print("permissions.node_open", engine.name, rightsOpen);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    std::printf("round trips on the demo database, user %d, a fresh connection per load, %d rounds each "
                "(counts of the first round, median time)\n",
                User, Rounds);
    int failures = 0;
    {
        QTemporaryDir dir;
        try {
            run(sqliteEngine(dir));
        } catch (const db::Error &e) {
            std::printf("roundtrips sqlite failed: %s\n", qPrintable(e.message()));
            ++failures;
        }
    }
    if (qEnvironmentVariableIsEmpty("ZEL_TEST_PG")) {
        std::printf("roundtrips postgresql skipped: ZEL_TEST_PG is not set (tools/bench starts a server)\n");
    } else {
        try {
            const Engine engine = postgresEngine();
            try {
                run(engine);
            } catch (const db::Error &e) {
                std::printf("roundtrips postgresql failed: %s\n", qPrintable(e.message()));
                ++failures;
            }
            engine.drop();
        } catch (const db::Error &e) {
            std::printf("roundtrips postgresql failed: %s\n", qPrintable(e.message()));
            ++failures;
        }
    }
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
