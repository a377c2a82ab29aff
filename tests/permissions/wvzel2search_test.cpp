// The menu search in the permissions screen, on the demo database: typed into the tree or opened
// by Ctrl+F, it finds every option at every level and opens the one chosen as the user would.

#include "demo/demodatabase.h"
#include "menutree/menusearch.h"
#include "tests/permissions/permissionsworld.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The first demo script whose name starts with 20_ supplies the menu. If no name matches, the
// result is an empty string, so renaming that script leaves the tests below without the options
// they look for.
QString demoMenuScript()
{
    for (const auto &[name, text] : DemoDatabase::scripts())
        if (name.startsWith(QStringLiteral("20_")))
            return text;
    return QString();
}

struct DemoPermissionsWorld : MenuScreenWorld<WVzel2Panel>
{
    DemoPermissionsWorld()
        : MenuScreenWorld(demoMenuScript(), 1, QStringLiteral("SUPERVISOR"),
                          {"none", "abrir", "favorit", "folder", "task", "work", "report", "tool", "key", "no", "doc"})
    {
    }
    // A derived destructor runs before the base members are destroyed, so the screen is closed
    // while the database and the dialogs it was given still exist.
    ~DemoPermissionsWorld() { closeScreen(); }

    // Keys as the user types them: each to whatever has the focus then.
    static void type(const QString &text)
    {
        // The focus is asked for again at each character, because the first one typed into the
        // tree opens the search and the rest must land in its field. Asking once before the loop
        // would send the whole text to the tree.
        for (QChar c : text) {
            QWidget *focus = QApplication::focusWidget();
            // A fatal assertion returns from this helper only. The calling test carries on and
            // fails again at its own checks.
            ASSERT_NE(focus, nullptr);
            // toLatin1() gives 0 for a character outside Latin-1, and such a character is typed as
            // an x.
            QTest::keyClick(focus, c.toLatin1() ? c.toLatin1() : 'x');
        }
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = {})
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k, mods);
    }

    QStringList hits() const
    {
        return panel->search()->hitTexts();
    }

    // The texts from the root's child down to the node.
    QStringList pathOf(int node)
    {
        QStringList out;
        // Climbs from the node through nparent, prepending each text, so the list comes out top
        // down. It stops at the root or at 0 and leaves the root's own text out.
        for (; node != 0 && node != panel->Raiz; node = tree().nparent(node))
            out.prepend(tree().getnodetext(node));
        return out;
    }

    // Reads the users who hold an option straight from the tables, so the screen's list is
    // compared with something it did not produce. Users with a withdrawal date are left out, and
    // the order by user code is part of what the comparison checks.
    QStringList holders(int menu, int opt) const
    {
        QStringList out;
        for (const QStringList &row :
             fx.rawQuery(QStringLiteral("SELECT T2.[UsuaNom] FROM [RIGHTS] T1 JOIN [USUARI] T2 ON T2.[UsuaCod] = "
                                        "T1.[UsuaCod] WHERE T1.[MenuCod] = %1 AND T1.[MenuOpt] = %2 AND "
                                        "T2.[UsuaFecBaj] IS NULL ORDER BY T1.[UsuaCod]")
                             .arg(menu)
                             .arg(opt)))
            out << row.first().trimmed();
        return out;
    }
};

const QString S = QStringLiteral(" \u203a ");

TEST(WVzel2Search, TypingIntoTheTreeFindsAnOptionFourLevelsDownAndEnterOpensIt)
{
    DemoPermissionsWorld w;
    WVzel2Panel &p = w.open();
    ASSERT_FALSE(p.released());
    w.tree().tree->setFocus();
    // Focus can arrive later through the event loop. Without the wait the first key could find no
    // focused widget, or the wrong one.
    ASSERT_TRUE(waitUntil([&] { return w.tree().tree->hasFocus(); }));
    // no accents typed: "formulas" finds "Fórmulas"
    w.type(QStringLiteral("costo de formulas"));
    ASSERT_TRUE(p.search()->isVisible());
    EXPECT_EQ(p.search()->field()->text(), QStringLiteral("costo de formulas"));
    EXPECT_EQ(w.hits(), QStringList{QStringLiteral("Producción") + S + QStringLiteral("Fórmulas") + S +
                                    QStringLiteral("Informes de Fórmulas") + S + QStringLiteral("Costo de Fórmulas")});

    w.key(Qt::Key_Return);
    EXPECT_FALSE(p.search()->isVisible());
    EXPECT_FALSE(p.released());
    const int node = w.tree().selected();
    EXPECT_EQ(w.pathOf(node), (QStringList{QStringLiteral("Producción"), QStringLiteral("Fórmulas"),
                                           QStringLiteral("Informes de Fórmulas"), QStringLiteral("Costo de Fórmulas")}));
    // The tree wrapper's selected node and the view's current index are separate answers, and both
    // must have moved to the option found.
    EXPECT_EQ(w.tree().tree->currentIndex(), w.tree().node(node));
    EXPECT_EQ(p.MCod, 41);
    EXPECT_EQ(p.MOpt, 2);
    QStringList listed;
    // The list counts its rows from 1, so the loop runs up to and including count().
    for (int i = 1; i <= p.permitido()->count(); ++i)
        listed << p.permitido()->text(i).trimmed();
    EXPECT_EQ(listed, w.holders(41, 2));
    // Without this, two empty lists would compare as equal and the check above would prove
    // nothing.
    EXPECT_FALSE(listed.isEmpty());
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

TEST(WVzel2Search, CtrlFOpensItArrowsPickAHitAndEscClosesOnlyTheSearch)
{
    DemoPermissionsWorld w;
    WVzel2Panel &p = w.open();
    w.tree().tree->setFocus();
    ASSERT_TRUE(waitUntil([&] { return w.tree().tree->hasFocus(); }));
    w.key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(p.search()->isVisible());
    EXPECT_TRUE(p.search()->field()->text().isEmpty());
    // Typed in capitals to show that case does not matter, as the other test does for accents.
    w.type(QStringLiteral("EXPLORADOR DE"));
    // menu order: Producción's options come before the options of the main menu after it
    EXPECT_EQ(w.hits(), (QStringList{QStringLiteral("Producción") + S + QStringLiteral("Explorador de Fórmulas"),
                                     QStringLiteral("Explorador de Fórmulas")}));
    w.key(Qt::Key_Escape);
    EXPECT_FALSE(p.search()->isVisible());
    EXPECT_FALSE(p.released());
    // Focus must be back in the tree, since the next Ctrl+F goes to whatever has it.
    EXPECT_TRUE(w.tree().tree->hasFocus());

    w.key(Qt::Key_F, Qt::ControlModifier);
    w.type(QStringLiteral("formulas"));
    // Guards the at(2) below, which needs at least three hits.
    ASSERT_GE(w.hits().size(), 3);
    EXPECT_EQ(w.hits().at(2), QStringLiteral("Producción") + S + QStringLiteral("Fórmulas") + S +
                                  QStringLiteral("Copia de Fórmulas"));
    // The first hit is already chosen when the list appears, so two steps down reach index 2, the
    // hit checked just above.
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Return);
    EXPECT_EQ(w.pathOf(w.tree().selected()),
              (QStringList{QStringLiteral("Producción"), QStringLiteral("Fórmulas"), QStringLiteral("Copia de Fórmulas")}));
    EXPECT_EQ(p.MCod, 40);
    EXPECT_EQ(p.MOpt, 2);
}

} // namespace
