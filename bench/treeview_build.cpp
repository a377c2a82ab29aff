// Building a tree from a tree row table through the tree view, against the same shape put straight
// into a bare QStandardItemModel and into a QTreeWidget one item at a time; and the memory the
// tree view needs for a million nodes against QTreeWidget. All sides are measured in this run.
#include "bench/benchsupport.h"
#include "components/array.h"
#include "components/imagelist.h"
#include "components/treemodel.h"
#include "components/treerowtable.h"
#include "components/treeview.h"

#include <QApplication>
#include <QImage>
#include <QStandardItemModel>
#include <QTreeWidget>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace benchsupport;

// 90 top-level nodes, each with 10 children, each with 10, each with 10: 99,990 nodes in four
// levels, parents before their children as the tree-building procedures hand them over.
struct RowTable
{
    array table = newTreeRowTable();
    // Number of rows actually written. The table grows in blocks and may hold spare rows past
    // this, so the loaders stop at count and not at table.rows.
    int count = 0;
};

// Each top-level node brings 1 + 10 + 100 + 1000 = 1111 rows, so 90 gives 99,990 and 900 gives
// 999,900. Rows are numbered depth first, which makes a parent's row number smaller than that of
// its children; both item-by-item loaders rely on this.
std::unique_ptr<RowTable> makeTable(int topLevel)
{
    auto t = std::make_unique<RowTable>();
    int row = 0;
    // Appends one row and returns its number, which the next level down passes as its parent.
    // Parent 0 marks a top-level node.
    auto addRow = [&](int parentRow, int level) {
        ++row;
        t->table.checksize(row);
        const QString icon = level == 0  ? QStringLiteral("folder.favorit")
                             : level < 3 ? QStringLiteral("folder")
                                         : QStringLiteral("work");
        // The key is the row number padded to twelve digits, so row 42 gets K000000000042 and no
        // two nodes share a key.
        putTreeRow(t->table, row,
                   TreeRow{QStringLiteral("Nodo %1 nivel %2").arg(row).arg(level), icon, level == 0,
                           QStringLiteral("K%1").arg(row, 12, 10, QLatin1Char('0')), parentRow});
        return row;
    };
    for (int a = 0; a < topLevel; ++a) {
        const int ra = addRow(0, 0);
        for (int b = 0; b < 10; ++b) {
            const int rb = addRow(ra, 1);
            for (int c = 0; c < 10; ++c) {
                const int rc = addRow(rb, 2);
                for (int d = 0; d < 10; ++d)
                    addRow(rc, 3);
            }
        }
    }
    t->count = row;
    return t;
}

struct Row
{
    QString text, icon, key;
    bool bold;
    int parent;
};

Row readRow(const array &table, int i)
{
    // Table columns are 1 text, 2 icon, 3 bold, 4 key and 5 parent. The values must follow the
    // field order of Row, which is why column 4 is read before column 3.
    return Row{table.get(i, 1).toText(), table.get(i, 2).toText(), table.get(i, 4).toText(),
               table.get(i, 3).toNumber() != 0, int(table.get(i, 5).toInt())};
}

// One set of plain coloured 16 x 16 pictures, built on the first call and used by all three sides,
// so that none of them pays for different icons.
imagelist &gallery()
{
    static imagelist g = [] {
        imagelist l;
        int shade = 40;
        for (const char *key : {"none", "folder", "favorit", "work"}) {
            QImage picture(16, 16, QImage::Format_ARGB32);
            picture.fill(QColor(shade, 255 - shade, 128));
            shade += 50;
            l.loadimage(QString::fromLatin1(key), picture);
        }
        return l;
    }();
    return g;
}

// A full load as the explorers do it: emptied tree, the rows-to-nodes walk, every row made known to the view.
void loadIntoTreeView(treeview &tv, RowTable &t)
{
    // Clearing is part of the timed work: from the second pass on, each load first disposes of the
    // tree left by the one before.
    tv.clear();
    rowsToNodes(t.table, t.count, tv, 0);
    tv.model()->flush();
}

void loadIntoStandardModel(QStandardItemModel &model, const RowTable &t)
{
    model.clear();
    // Indexed by row number from 1, with slot 0 unused. The pointers only serve to look up
    // parents; the model owns the items.
    std::vector<QStandardItem *> items(size_t(t.count) + 1, nullptr);
    QFont bold;
    bold.setBold(true);
    for (int i = 1; i <= t.count; ++i) {
        const Row r = readRow(t.table, i);
        auto *item = new QStandardItem(r.text);
        item->setIcon(gallery().getimage(r.icon));
        item->setData(r.key, Qt::UserRole);
        if (r.bold)
            item->setFont(bold);
        // The parent's slot is already filled, because its row came earlier in the table.
        QStandardItem *parent = r.parent == 0 ? model.invisibleRootItem() : items[size_t(r.parent)];
        parent->appendRow(item);
        items[size_t(i)] = item;
    }
}

void loadIntoTreeWidget(QTreeWidget &widget, const RowTable &t)
{
    widget.clear();
    std::vector<QTreeWidgetItem *> items(size_t(t.count) + 1, nullptr);
    QFont bold;
    bold.setBold(true);
    for (int i = 1; i <= t.count; ++i) {
        const Row r = readRow(t.table, i);
        // The constructor attaches the item at once, so text, icon and key are set on an item
        // already in the tree. The standard model gets its items complete instead.
        QTreeWidgetItem *item = r.parent == 0 ? new QTreeWidgetItem(&widget)
                                              : new QTreeWidgetItem(items[size_t(r.parent)]);
        item->setText(0, r.text);
        item->setIcon(0, gallery().getimage(r.icon));
        item->setData(0, Qt::UserRole, r.key);
        if (r.bold)
            item->setFont(0, bold);
        items[size_t(i)] = item;
    }
}

RowTable &table100k()
{
    // Built once and kept, so that the three benchmarks load identical rows.
    static std::unique_ptr<RowTable> t = makeTable(90);
    return *t;
}

void BM_TreeView(benchmark::State &state)
{
    treeview tv(nullptr, &gallery());
    tv.resize(300, 400);
    tv.show();
    for (auto _ : state) {
        loadIntoTreeView(tv, table100k());
        benchmark::DoNotOptimize(tv.count());
    }
    // Read after the last load, so the report shows how many nodes the view really held.
    state.counters["nodes"] = tv.count();
}

void BM_StandardModel(benchmark::State &state)
{
    QStandardItemModel model;
    for (auto _ : state) {
        loadIntoStandardModel(model, table100k());
        // Counts top-level rows only, 90 here; it is read just to keep the result in use.
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void BM_TreeWidget(benchmark::State &state)
{
    QTreeWidget widget;
    widget.resize(300, 400);
    widget.show();
    for (auto _ : state) {
        loadIntoTreeWidget(widget, table100k());
        benchmark::DoNotOptimize(widget.topLevelItemCount());
    }
}

BENCHMARK(BM_TreeView)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StandardModel)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TreeWidget)->Unit(benchmark::kMillisecond)->MinTime(2.0);

size_t heapInUse()
{
    malloc_trim(0);
    // mallinfo2 has size_t fields, which do not wrap at the gigabyte sizes that the int fields of
    // mallinfo cannot hold.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd; // big vectors come from mmap, not from the heap arena
}

// Growth in allocated bytes caused by loading one widget. The row table exists before the first
// reading and so cancels out of the difference.
template<typename Widget, typename Load>
double memoryOf(RowTable &t, Load load)
{
    double used = 0;
    {
        // The inner block destroys the widget before returning, so the next measurement does not
        // start with this tree still allocated.
        Widget widget;
        widget.resize(300, 400);
        widget.show();
        // Lets the work queued by show() happen before the baseline is read; the second call does
        // the same for work queued by the load.
        QCoreApplication::processEvents();
        const size_t empty = heapInUse();
        load(widget, t);
        QCoreApplication::processEvents();
        used = double(heapInUse() - empty);
    }
    return used;
}

} // namespace

int main(int argc, char **argv)
{
    // The platform has to be chosen before QApplication is constructed, since the constructor
    // loads the platform plugin.
    useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double tree = reporter.time("BM_TreeView");
    const double standard = reporter.time("BM_StandardModel");
    const double widget = reporter.time("BM_TreeWidget");
    // A ratio is printed only when both times are positive. A tree view at 40 ms against a model
    // at 80 ms gives 0.5, which meets the 0.8 limit.
    if (tree > 0 && standard > 0)
        printRatio("treeview.build_vs_standard_model", tree / standard, "< 0.8");
    if (tree > 0 && widget > 0)
        printRatio("treeview.build_vs_treewidget", tree / widget, "< 1");

    // A million nodes: the same four levels under 900 top-level nodes.
    std::unique_ptr<RowTable> big = makeTable(900);
    // memoryOf constructs the view without arguments, so the gallery is attached here, ahead of
    // the nodes that name its pictures.
    const double treeBytes = memoryOf<treeview>(*big, [](treeview &tv, RowTable &t) {
        tv.setGallery(&gallery());
        loadIntoTreeView(tv, t);
    });
    const double widgetBytes = memoryOf<QTreeWidget>(*big,
                                                     [](QTreeWidget &w, RowTable &t) { loadIntoTreeWidget(w, t); });
    std::printf("memory for %d nodes: treeview %.1f MB, QTreeWidget %.1f MB\n", big->count, treeBytes / 1e6,
                widgetBytes / 1e6);
    printRatio("treeview.memory_vs_treewidget", treeBytes / widgetBytes, "<= 0.5");
    benchmark::Shutdown();
    return 0;
}
