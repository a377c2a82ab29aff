// The audit viewer on a million audit rows (option runs and changes of rights). The ratio: the
// viewer's first block (its reads of both tables from the newest row, the merge and the cells of the
// list) against the same rows read straight through the layer, in this run. Beside it, in ms: the
// window opened until its first block is painted, and a scroll to the end of that block until the
// next block is painted.
#include "bench/benchsupport.h"
#include "db/command.h"
#include "db/connection.h"
#include "demo/auditgenerator.h"
#include "demo/demodatabase.h"
#include "programs/audit/auditlog.h"
#include "programs/audit/auditmodel.h"
#include "programs/audit/auditviewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace benchsupport;

// ZEL_BENCH_AUDIT_ROWS makes a smaller trail for a quick look.
int rowsToMake()
{
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("ZEL_BENCH_AUDIT_ROWS", &ok);
    return ok && rows > 0 ? rows : 1000000;
}

const QString RunsSql = QStringLiteral(
    "SELECT A.[AudiFec], A.[AudiNro], A.[UsuaCod], U.[UsuaNom], A.[PuesNom], A.[SucuCod], A.[AudiOpc] FROM [AUDITO] A "
    "LEFT JOIN [USUARI] U ON U.[UsuaCod] = A.[UsuaCod]%1 ORDER BY A.[AudiFec] DESC, A.[AudiNro] DESC LIMIT ?");
const QString RunsAfter =
    QStringLiteral(" WHERE A.[AudiFec] <= ? AND (A.[AudiFec] < ? OR A.[AudiNro] < ?)");
const QString RightsSql = QStringLiteral(
    "SELECT A.[AuPeFec], A.[AuPeNro], A.[AuPeUsu], U.[UsuaNom], A.[PuesNom], A.[SucuCod], O.[MenuOptNom], "
    "A.[MenuCod], A.[MenuOpt], A.[UsuaCod], R.[UsuaNom], A.[AuPeAcc] FROM [AUDPER] A LEFT JOIN [USUARI] U ON "
    "U.[UsuaCod] = A.[AuPeUsu] LEFT JOIN [USUARI] R ON R.[UsuaCod] = A.[UsuaCod] LEFT JOIN [OPCION] O ON O.[MenuCod] = "
    "A.[MenuCod] AND O.[MenuOpt] = A.[MenuOpt]%1 ORDER BY A.[AuPeFec] DESC, A.[AuPeNro] DESC LIMIT ?");
const QString RightsAfter =
    QStringLiteral(" WHERE A.[AuPeFec] <= ? AND (A.[AuPeFec] < ? OR A.[AuPeNro] < ?)");

struct World
{
    World()
    {
        const QString path = dir.filePath(QStringLiteral("audit-bench.db"));
        DemoDatabase::createFromScripts(path, DemoDatabase::scripts());
        connection = std::make_unique<db::Connection>(DemoDatabase::connectionString(path));
        QElapsedTimer clock;
        clock.start();
        AuditSize size;
        size.rows = rowsToMake();
        made = generateAudit(*connection, size);
        generateMs = double(clock.elapsed());
    }

    QTemporaryDir dir;
    std::unique_ptr<db::Connection> connection;
    GeneratedAudit made;
    double generateMs = 0;
    QuietDialogs dialogs;
};

std::vector<double> openTimes, scrollTimes, rawNextTimes;

// What the window does for its first block, without the window.
int viewerFirstBlock(World &w)
{
    AuditModel model;
    model.setLog(std::make_unique<AuditLog>(*w.connection, AuditLog::Filter{}));
    return model.rowCount();
}

// The same first block straight: the newest rows of each table, as many as a block of the list.
int rawFirstBlock(World &w)
{
    db::Command runs(*w.connection, RunsSql.arg(QString()));
    db::Command rights(*w.connection, RightsSql.arg(QString()));
    return int(runs.rows({AuditModel::BlockRows}).size() + rights.rows({AuditModel::BlockRows}).size());
}

// The window: opened, shown and painted with its first block, then scrolled to the end of it.
int windowSide(World &w)
{
    QElapsedTimer clock;
    clock.start();
    AuditViewer viewer(*w.connection, w.dialogs, 1);
    viewer.show();
    viewer.repaint();
    QCoreApplication::processEvents();
    openTimes.push_back(double(clock.nsecsElapsed()));
    clock.start();
    QScrollBar *bar = viewer.table()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    viewer.table()->viewport()->repaint();
    scrollTimes.push_back(double(clock.nsecsElapsed()));
    const int rows = viewer.model()->rowCount();
    viewer.close();
    return rows;
}

// Two blocks of each table straight, the second timed: what a scroll would cost with nothing around it.
int rawTwoBlocks(World &w)
{
    db::Command runsFirst(*w.connection, RunsSql.arg(QString()));
    db::Command rightsFirst(*w.connection, RightsSql.arg(QString()));
    const QList<QVariantList> runs = runsFirst.rows({AuditModel::BlockRows});
    const QList<QVariantList> rights = rightsFirst.rows({AuditModel::BlockRows});
    QElapsedTimer clock;
    clock.start();
    db::Command runsNext(*w.connection, RunsSql.arg(RunsAfter));
    db::Command rightsNext(*w.connection, RightsSql.arg(RightsAfter));
    const QVariantList lastRun = runs.last(), lastRight = rights.last();
    const int more = int(runsNext.rows({lastRun[0], lastRun[0], lastRun[1], AuditModel::BlockRows}).size() +
                         rightsNext.rows({lastRight[0], lastRight[0], lastRight[1], AuditModel::BlockRows}).size());
    rawNextTimes.push_back(double(clock.nsecsElapsed()));
    return int(runs.size() + rights.size()) + more;
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto w = std::make_unique<World>();
    std::printf("audit: %d option runs, %d changes of rights, generated in %.0f ms\n", w->made.runs,
                w->made.rightChanges, w->generateMs);
    std::printf("audit.viewer first block rows: viewer %d, raw %d\n", viewerFirstBlock(*w), rawFirstBlock(*w));
    for (int i = 0; i < 21; ++i) {
        windowSide(*w);
        rawTwoBlocks(*w);
    }
    std::vector<double> viewerTimes, rawTimes;
    QElapsedTimer clock;
    const double ratio = alternatingRatio(
        41,
        [&] {
            clock.start();
            viewerFirstBlock(*w);
            viewerTimes.push_back(double(clock.nsecsElapsed()));
        },
        [&] {
            clock.start();
            rawFirstBlock(*w);
            rawTimes.push_back(double(clock.nsecsElapsed()));
        });
    std::printf("audit.viewer first block %.2f ms, the same rows straight %.2f ms\n", median(viewerTimes) / 1e6,
                median(rawTimes) / 1e6);
    std::printf("audit.viewer window open to first block painted %.2f ms, scroll to next block painted %.2f ms "
                "(medians of %zu)\n",
                median(openTimes) / 1e6, median(scrollTimes) / 1e6, openTimes.size());
    std::printf("audit.raw next block of both tables %.2f ms\n", median(rawNextTimes) / 1e6);
    // the worst case of a filter: nothing matches, so every row of both tables is looked at
    for (const char *option : {"Balance", "ninguna opción"}) {
        AuditLog::Filter filter;
        filter.option = QString::fromUtf8(option);
        clock.start();
        AuditModel model;
        model.setLog(std::make_unique<AuditLog>(*w->connection, filter));
        std::printf("audit.viewer first block for option \"%s\": %d rows in %.1f ms\n", option, model.rowCount(),
                    double(clock.nsecsElapsed()) / 1e6);
    }
    printRatio("audit.viewer_vs_raw", ratio, "<= 1.5");
    std::fflush(stdout);
    w.reset();
    benchmark::Shutdown();
    return 0;
}
