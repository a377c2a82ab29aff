// Expanding a formula-sized tree (65,534 rows) with the accessibility bridge on, against the same
// expansion with it off. Both sides run on the same X server stand-in, each in a process of its
// own: the bridge is switched on only at start, by the environment, and needs a session bus with
// the accessibility bus launched on it. The two sides take turns, so a busy machine weighs on both.
#include "bench/benchsupport.h"
#include "components/array.h"
#include "components/treecontrol.h"
#include "components/treemodel.h"
#include "components/treerowtable.h"
#include "components/treeview.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <vector>

namespace {

using namespace benchsupport;

constexpr int Rows = 65534;
constexpr int Expansions = 3; // per process
constexpr int Rounds = 4;     // processes per side
const char *const SideVariable = "ZEL_BENCH_A11Y_SIDE";

// A top node, 255 components under it and up to 256 materials under each, parents first.
array formulaShapedTable()
{
    array table = newTreeRowTable();
    int row = 0;
    auto addRow = [&](int parentRow, const QString &text, const QString &icon) {
        ++row;
        table.checksize(row);
        putTreeRow(
            table, row,
            TreeRow{text, icon, parentRow == 0, QStringLiteral("P%1").arg(row, 8, 10, QLatin1Char('0')), parentRow});
        return row;
    };
    const int top = addRow(0, QStringLiteral("Producto terminado"), QStringLiteral("proceso"));
    while (row < Rows) {
        const int component = addRow(top, QStringLiteral("Componente %1").arg(row), QStringLiteral("proceso"));
        for (int m = 0; m < 256 && row < Rows; ++m)
            addRow(component, QStringLiteral("Materia %1").arg(row), QStringLiteral("materia"));
    }
    return table;
}

// One side: loads the tree, then times the user's expansion of all of it ('*' on the top node),
// each expansion on a freshly loaded tree. Prints one line per expansion in nanoseconds.
int measure(bool accessible)
{
    QDeadlineTimer deadline(10000);
    while (accessible && !QAccessible::isActive() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (QAccessible::isActive() != accessible) {
        std::fprintf(stderr, "the accessibility bridge is %s\n", QAccessible::isActive() ? "on" : "off");
        return 3;
    }
    array table = formulaShapedTable();
    treeview tv;
    tv.resize(400, 600);
    tv.show();
    QCoreApplication::processEvents();
    for (int i = 0; i < Expansions; ++i) {
        tv.clear();
        rowsToNodes(table, Rows, tv, 0);
        tv.model()->flush();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        tv.tree->setCurrentIndex(tv.node(1));
        QKeyEvent star(QEvent::KeyPress, Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("*"));
        QApplication::sendEvent(tv.tree, &star);
        QCoreApplication::processEvents();
        std::printf("%lld\n", clock.nsecsElapsed());
    }
    return 0;
}

// The program that starts the accessibility bus, from its own service description.
QString busLauncher()
{
    const QString service = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                   QStringLiteral("dbus-1/services/org.a11y.Bus.service"));
    QFile file(service);
    if (service.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromLocal8Bit(line.mid(5).trimmed()).section(QLatin1Char(' '), 0, 0);
    return {};
}

// Runs one side in a process of its own; the times it printed, empty when it failed.
std::vector<double> runSide(const QString &self, const QString &launcher, bool accessible)
{
    const QString script = QStringLiteral("\"$1\" --launch-immediately & L=$!; sleep 1; "
                                          "xvfb-run -a \"$2\"; R=$?; kill $L; exit $R");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(SideVariable), accessible ? QStringLiteral("on") : QStringLiteral("off"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (accessible)
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral("dbus-run-session"), {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                     script, QStringLiteral("sh"), launcher, self});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::fprintf(stderr, "side %s failed: %s\n", accessible ? "on" : "off",
                     child.readAllStandardError().right(400).constData());
        return {};
    }
    std::vector<double> times;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
        if (bool ok = false; !line.trimmed().isEmpty() && (line.trimmed().toDouble(&ok), ok))
            times.push_back(line.trimmed().toDouble());
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray side = qgetenv(SideVariable);
    if (!side.isEmpty()) {
        QApplication app(argc, argv);
        return measure(side == "on");
    }

    QCoreApplication app(argc, argv);
    const QString launcher = busLauncher();
    const bool tools = !launcher.isEmpty() &&
                       !QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty() &&
                       !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty();
    if (!tools) {
        std::printf("ratio treeview.expand_a11y_vs_plain not measured: it needs dbus-run-session, xvfb-run and "
                    "the accessibility bus\n");
        return 0;
    }
    std::vector<double> on, off;
    for (int round = 0; round < Rounds; ++round) {
        // taking turns at going first
        for (const bool accessible : {round % 2 == 0, round % 2 != 0}) {
            const std::vector<double> times = runSide(QCoreApplication::applicationFilePath(), launcher, accessible);
            if (times.empty())
                return 1;
            (accessible ? on : off).insert((accessible ? on : off).end(), times.begin(), times.end());
        }
    }
    const double plain = median(off), accessible = median(on);
    std::printf("expanding %d rows: %.1f ms with the accessibility bridge, %.1f ms without\n", Rows, accessible / 1e6,
                plain / 1e6);
    printRatio("treeview.expand_a11y_vs_plain", accessible / plain, "<= 3");
    return 0;
}
