// The menu tree's level-by-level loading, on a generated menu and a screen that shows every option.

#include "components/treecontrol.h"
#include "components/treeview.h"
#include "menutree/menustack.h"
#include "menutree/menutreepanel.h"
#include "tests/support/screen/menuscreenworld.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using menukeys::OptionKind;

constexpr char LevelSelect[] = "SELECT [MenuCod], [MenuOptPrg], [MenuOptHlp], [MenuOptIco], [MenuOptNom], [MenuOpt] "
                               "FROM [OPCION] WHERE [MenuCod] = ";

const std::vector<db::ColumnDef> LevelColumns{db::ColumnDef::shortInt(), db::ColumnDef::text(10),
                                              db::ColumnDef::text(70),   db::ColumnDef::text(8),
                                              db::ColumnDef::text(30),   db::ColumnDef::shortInt()};
enum LevelColumn { LvMenuCod = 1, LvMenuOptPrg, LvMenuOptHlp, LvMenuOptIco, LvMenuOptNom, LvMenuOpt };
constexpr MenuLevelColumns Columns{.menuCod = LvMenuCod,
                                   .menuOptPrg = LvMenuOptPrg,
                                   .menuOptHlp = LvMenuOptHlp,
                                   .menuOptIco = LvMenuOptIco,
                                   .menuOptNom = LvMenuOptNom,
                                   .menuOpt = LvMenuOpt};

const db::StatementDef TopLevel{.id = QStringLiteral("MENUTREE.TopLevel"),
                                .module = QStringLiteral("MENUTREE"),
                                .mode = db::ReadMode::AllRows,
                                .rowsPerFetch = 5,
                                .sql = QString::fromLatin1(LevelSelect) + QStringLiteral("1 ORDER BY [MenuOpt]"),
                                .params = {},
                                .columns = LevelColumns};

const db::StatementDef Level{.id = QStringLiteral("MENUTREE.Level"),
                             .module = QStringLiteral("MENUTREE"),
                             .mode = db::ReadMode::AllRows,
                             .rowsPerFetch = 5,
                             .sql = QString::fromLatin1(LevelSelect) + QStringLiteral("? ORDER BY [MenuOpt]"),
                             .params = {db::ParamDef::shortInt(4)},
                             .columns = LevelColumns};

// A screen with nothing but the tree, every kind of option a node below the first level.
class TreeOnlyPanel : public MenuTreePanel
{
public:
    explicit TreeOnlyPanel(PanelContext &context)
        : MenuTreePanel(context, menuTreeSpec(QStringLiteral("Arbol"), 1, PanelSpec::Border::FixedNoMaximise),
                        QStringLiteral("Árbol"))
    {
        finishWindow({});
    }

protected:
    void prepareBody() override {}
    LevelRead topLevelRead() const override { return {TopLevel, {}, Columns}; }
    LevelRead levelRead() const override { return {Level, {MHijo}, Columns}; }
    bool nodeBelowTop(OptionKind) const override { return true; }
    void Cargar_Analisis() override {}
    void ID_ADDFAV() override {}
};

struct Option
{
    QString name;
    QString prg;
};

// Menus five levels deep with sub-menus (either case), task menus, work options and empty menus,
// each option named after its place.
struct GeneratedMenu
{
    explicit GeneratedMenu(unsigned seed) : rng(seed) { fill(1, 0); }

    void fill(int menu, int depth)
    {
        // Near the top every menu holds something; deeper down some are empty.
        const int count = menu == 1 ? 8 : depth < 3 ? 3 + int(rng() % 3) : int(rng() % 3);
        for (int opt = 1; opt <= count; ++opt) {
            const unsigned roll = rng() % 6;
            QString prg = QStringLiteral("WORK%1").arg(menu);
            int child = 0;
            if (depth < 4 && roll < 4) {
                child = next++;
                const char *letter = roll == 0 ? "M" : roll == 1 ? "m" : roll == 2 ? "Z" : "M";
                prg = QString::fromLatin1(letter) + QString::number(child);
            }
            options[menu].push_back({QStringLiteral("o%1_%2").arg(menu).arg(opt), prg});
            sql += QStringLiteral("INSERT INTO [OPCION] VALUES (%1, %2, '%3', '%4', 'Ayuda', '');\n")
                       .arg(menu)
                       .arg(opt)
                       .arg(prg, options[menu].back().name);
            if (child)
                fill(child, depth + 1);
        }
    }

    std::mt19937 rng;
    int next = 2;
    QHash<int, std::vector<Option>> options;
    QString sql;
};

TEST(MenuTreeLoading, EveryNodeInSightHasItsChildrenAndEachLevelIsReadOnce)
{
    GeneratedMenu menu(20261221);
    MenuScreenWorld<TreeOnlyPanel> w(QString::fromUtf8(MenuTablesSql) + menu.sql, 1, QStringLiteral("SUPERVISOR"),
                                     {"abrir", "folder", "task", "work"});
    TreeOnlyPanel &p = w.open();
    treeview &tree = w.tree();

    // What the database says a node holds: menu 1's sub-menus under the root, all of the menu it
    // opens under a sub-menu or task menu, nothing under a work option.
    const auto expectedChildren = [&](int node) {
        QStringList texts;
        if (node == p.Raiz) {
            for (const Option &o : menu.options.value(1))
                if (menukeys::optionKind(o.prg) == OptionKind::SubMenu)
                    texts << o.name;
            return texts;
        }
        const menukeys::NodeKeyFields key = menukeys::Clave(tree.extra(node));
        if (key.type == menukeys::WorkType)
            return texts;
        for (const Option &o : menu.options.value(key.MHijo))
            texts << o.name;
        return texts;
    };
    const auto isMenuNode = [&](int node) {
        const QChar type = tree.extra(node).at(0);
        return type == menukeys::SubMenuType || type == menukeys::TaskMenuType;
    };
    const auto visibleNodes = [&] {
        QList<int> nodes{p.Raiz};
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            const int n = nodes.at(i);
            if (!tree.tree->isExpanded(tree.node(n)))
                continue;
            const int children = tree.children(n);
            for (int c = 0; c < children; ++c)
                nodes << tree.firstchild(n) + c;
        }
        return nodes;
    };

    QSet<int> opened{p.Raiz};
    std::mt19937 pick(7);
    for (int step = 0; step < 400; ++step) {
        const QList<int> visible = visibleNodes();
        // Whatever the user can see shows the right expand button: its children are in the tree.
        for (int n : visible)
            EXPECT_EQ(w.childTexts(n), expectedChildren(n)) << "step " << step << " node " << n;
        // A menu's level is read once, when the node above it is first opened (or at the refresh,
        // for the first level).
        int waitedFor = 0;
        for (int n = 1; n <= tree.count(); ++n)
            if (n != p.Raiz && isMenuNode(n) && opened.contains(tree.nparent(n)))
                ++waitedFor;
        ASSERT_EQ(p.statementRuns(Level.id), waitedFor) << "step " << step;
        ASSERT_EQ(p.statementRuns(TopLevel.id), 1);
        ASSERT_TRUE(xisempty(p.Pila));

        // Mostly deeper, now and then closing a node again.
        QList<int> closed, open;
        for (int n : visible) {
            if (tree.tree->isExpanded(tree.node(n)))
                open << n;
            else if (tree.children(n) > 0)
                closed << n;
        }
        open.removeOne(p.Raiz);
        if (!closed.isEmpty() && (open.isEmpty() || pick() % 5 != 0)) {
            const int n = closed.at(qsizetype(pick() % unsigned(closed.size())));
            tree.expand(n);
            opened.insert(n);
        } else if (!open.isEmpty()) {
            tree.collapse(open.at(qsizetype(pick() % unsigned(open.size()))));
        }
        // new rows reach the view at the next turn of the event loop
        QCoreApplication::processEvents();
    }
    // By now every node has been opened at least once, so the tree holds all the user can reach.
    int reachable = 0;
    std::function<void(int)> countBelow = [&](int code) {
        for (const Option &o : menu.options.value(code)) {
            ++reachable;
            if (menukeys::optionKind(o.prg) != OptionKind::Work)
                countBelow(menukeys::childMenu(o.prg));
        }
    };
    for (const Option &o : menu.options.value(1)) {
        if (menukeys::optionKind(o.prg) == OptionKind::SubMenu) {
            ++reachable;
            countBelow(menukeys::childMenu(o.prg));
        }
    }
    EXPECT_EQ(tree.count(), 1 + reachable);
    EXPECT_GT(reachable, 40) << "a menu large enough to mean something";
}

} // namespace
