// The explorer with the real formula programs on the demo formula data: browse, edit, see the change.

#include "demo/demodatabase.h"
#include "services/menubarcatalog.h"
#include "programs/formula/formulaeditor.h"
#include "programs/formula/formulaarea.h"
#include "programs/formula/formulaprintdialog.h"
#include "programs/formula/formulatotalsdialog.h"
#include "programs/formula/formulacomparisondialog.h"
#include "programs/formula/formulawhereuseddialog.h"
#include "app/iconloader.h"
#include "components/imagelist.h"
#include "components/treecontrol.h"
#include "components/treemodel.h"
#include "components/treeview.h"
#include "db/command.h"
#include "formula/wexpprocpanel.h"
#include "framework/listbox.h"
#include "framework/sessionvalues.h"
#include "services/services.h"
#include "tests/support/screen/eventwait.h"
#include "tests/support/screen/fakeservices.h"
#include "tests/support/screen/scripteddialogs.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/screen/whenready.h"

#include <QAction>
#include <QDateEdit>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Holds the database, services and panel of one test. Tests create it as a local variable, so each
// starts from freshly loaded demo formulas and changes made in one do not reach another.
struct Explorer
{
    Explorer() : fx(DemoDatabase::script(QStringLiteral("30_formula.sql")))
    {
        loadIcons(icons);
        session.company = QStringLiteral("Compañía Demostración ZEL S.A.");
        services.session = &session;
        services.menuBars = &menuBars;
        programs = installFormulaPrograms(
            {.connection = fx.connection(), .dialogs = dialogs, .services = services, .menuBars = menuBars});
        values.readEventsMarker = false;
    }
    // Closes the panel unless it has already been released, then deletes it while the members it
    // uses are still alive. Deleting a null pointer does nothing, so a test that opened no panel
    // is covered too.
    ~Explorer()
    {
        if (panel && !panel->released())
            panel->closePanel();
        delete panel;
    }

    // Waits for the first activation to finish, because the tests read the tree and lists straight
    // after this call. The check is an EXPECT since ASSERT needs a function that returns void.
    WExpProcPanel &open(double prod, const QDate &date)
    {
        panel = new WExpProcPanel(context, prod, date);
        panel->show();
        panel->activateWindow();
        EXPECT_TRUE(waitUntil([this] { return !panel->firstActivation(); }));
        return *panel;
    }

    treeview &tree() { return *panel->tree(); }

    // Looks at direct children only and compares the whole text. Parent 0 means the top level, as
    // an invalid index stands for the root in a Qt model. It returns 0 when nothing matches, so
    // nested calls need a check of the result: a failed inner call makes the outer one search the
    // top level.
    int child(int parent, const QString &text)
    {
        TreeModel *model = tree().model();
        const QModelIndex at = parent ? model->indexOf(parent) : QModelIndex();
        for (int row = 0; row < model->rowCount(at); ++row) {
            const int n = model->nodeOf(model->index(row, 0, at));
            if (tree().getnodetext(n) == text)
                return n;
        }
        return 0;
    }

    // Sends a real mouse click, so the selection takes the same path as for a user. The node is
    // scrolled into view first, because a click outside the viewport would miss it.
    void click(int node)
    {
        QTreeView *view = tree().tree;
        view->scrollTo(tree().node(node));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(tree().node(node)).center());
    }

    // Joins icon key and name, as in "proceso|Crema chantilly", so a test can tell a material that
    // has its own formula from a plain "materia" one. List rows count from 1.
    QStringList materials()
    {
        QStringList out;
        ListBox &l = *panel->materialsList();
        for (int i = 1; i <= l.count(); ++i)
            out << l.iconKey(i) + "|" + l.text(i, 1);
        return out;
    }

    TestDatabase fx;
    FakeSession session;
    MenuBarCatalog menuBars;
    Services services;
    ScriptedDialogs dialogs;
    imagelist icons;
    SessionValues values;
    std::unique_ptr<FormulaArea> programs;
    PanelContext context{fx.connection(), services, dialogs, icons, values};
    // Owned here and deleted by the destructor. open() overwrites the pointer, so call it once for
    // each Explorer.
    WExpProcPanel *panel = nullptr;
};

TEST(FormulaExplorer, BrowsesADemoFormula)
{
    Explorer e;
    WExpProcPanel &p = e.open(1001, QDate(2024, 6, 1));
    const int root = e.child(0, "Torta de chocolate rellena");
    // The formula that was opened is node 1, which the other tests use directly as the parent.
    ASSERT_EQ(root, 1);
    EXPECT_TRUE(e.tree().tree->isExpanded(e.tree().node(root)));
    EXPECT_EQ(p.message(), "Referencia:    1250 - Tiempo:   1 día(s)  2 hora(s)  - "
                           "Observaciones: Conservar refrigerada, 5 días");
    // each raw material asked for its own formula while the list was being read
    EXPECT_EQ(e.materials(), (QStringList{"proceso|Bizcochuelo de chocolate", "proceso|Relleno de dulce de leche",
                                          "proceso|Crema chantilly", "materia|Cobertura de chocolate semiamargo",
                                          "materia|Caja de cartón 30x30"}));
    EXPECT_EQ(p.hoursList()->count(), 3);

    // the sub-formula without process data keeps the message line, and lists its materials
    e.click(e.child(root, "Crema chantilly"));
    EXPECT_EQ(p.message(), "Referencia:    1250 - Tiempo:   1 día(s)  2 hora(s)  - "
                           "Observaciones: Conservar refrigerada, 5 días");
    EXPECT_EQ(e.materials().size(), 3);
    EXPECT_EQ(p.hoursList()->count(), 1); // activity 99 has no row
    EXPECT_TRUE(e.dialogs.errors().isEmpty());
    // the menu bar comes from the real loader, 50 ms after the activation
    EXPECT_TRUE(waitUntil([&] { return p.commandAction("Id_modificar") != nullptr; }));
}

TEST(FormulaExplorer, EditsAFormulaAndShowsTheChange)
{
    Explorer e;
    WExpProcPanel &p = e.open(1001, QDate(2024, 6, 1));
    const int relleno = e.child(1, "Relleno de dulce de leche");
    e.click(relleno);
    // PFech is the start date of the clicked formula's version, 15/01/24, and not the date the
    // tree was opened at, 01/06/24.
    ASSERT_EQ(p.PFech, QDate(2024, 1, 15));
    // The state before the edit: without this check, finding the butter afterwards would prove
    // nothing.
    ASSERT_EQ(e.child(relleno, "Manteca"), 0);

    bool edited = false;
    QObject scope;
    // Must be set up before the command is triggered: trigger() does not return until the modal
    // editor closes, so the editor can be filled in only from a callback that runs meanwhile.
    whenReady(
        &scope, [] { return activeModal<FormulaEditor>() != nullptr; },
        [&] {
            auto *editor = activeModal<FormulaEditor>();
            editor->addLine("3006", "0.05", "1", "KG", "2.5");
            editor->accept();
            // Stays false if the editor did not open or refused the input, and the expectation
            // below then prints the dialog errors.
            edited = editor->result() == QDialog::Accepted;
        });
    ASSERT_TRUE(waitUntil([&] { return p.commandAction("Id_modificar") != nullptr; }));
    QAction *modify = p.commandAction("Id_modificar");
    modify->trigger();

    EXPECT_TRUE(edited) << e.dialogs.errors().join(";").toStdString();
    EXPECT_NE(e.child(relleno, "Manteca"), 0);
    // A material that was there before must survive the reload of the node, not just the new one
    // appear.
    EXPECT_NE(e.child(relleno, "Crema chantilly"), 0);
    EXPECT_TRUE(e.tree().tree->isExpanded(e.tree().node(relleno)));
    EXPECT_TRUE(e.materials().contains("materia|Manteca"));
    // Reads the row back by the version's start date, 15/01/24, which proves that the line joined
    // the existing version instead of starting one at the tree's date. The 2.5 is the last value
    // given to addLine.
    EXPECT_EQ(db::Command::value(
                  e.fx.connection(),
                  "SELECT [PrPrMPReca] FROM [PRMP] WHERE [PrPrProd] = 2002 AND [PrPrMatP] = 3006 AND [PrPrInicio] = ?",
                  {QDate(2024, 1, 15)})
                  .toDouble(),
              2.5);
}

TEST(FormulaExplorer, PrintAndTotalsExplodeAtTheExplorersDate)
{
    // 1001 starts on 01/06/24; its sponge cake changed on 01/09/24 and added butter
    Explorer e;
    WExpProcPanel &p = e.open(1001, QDate(2024, 10, 1));
    const int cake = e.child(1, "Bizcochuelo de chocolate");
    // The butter is in the cake because 01/10/24 lies after the change of 01/09/24.
    ASSERT_NE(e.child(cake, "Manteca"), 0);
    e.click(1);
    // This sets the two dates apart: the selected formula starts on 01/06/24 while the tree stands
    // at 01/10/24. Exploding at the first date would give the old cake, without butter, and the
    // checks on totals and printed rows would fail.
    ASSERT_EQ(p.PFech, QDate(2024, 6, 1));
    ASSERT_TRUE(waitUntil([&] { return p.commandAction("Id_ts") != nullptr; }));

    QStringList totals;
    QString totalsTitle;
    QStringList printed;
    QObject scope;
    whenReady(
        &scope, [] { return activeModal<FormulaTotalsDialog>() != nullptr; },
        [&] {
            auto *dialog = activeModal<FormulaTotalsDialog>();
            totalsTitle = dialog->windowTitle();
            for (const auto &t : dialog->materials())
                totals << t.name;
            // Closing the dialog lets the pending trigger() return, so the names must be collected
            // before this.
            dialog->reject();
        });
    p.commandAction("Id_ts")->trigger();
    // Set up after the totals dialog is done, so that one wait at a time is pending.
    whenReady(
        &scope, [] { return activeModal<FormulaPrintDialog>() != nullptr; },
        [&] {
            auto *dialog = activeModal<FormulaPrintDialog>();
            for (const auto &row : dialog->structure().rows)
                printed << row.cells.value(0);
            dialog->reject();
        });
    // the bar is loaded again once the explorer is active again
    ASSERT_TRUE(waitUntil([&] { return p.commandAction("Id_imprimir") != nullptr; }));
    p.commandAction("Id_imprimir")->trigger();

    EXPECT_EQ(totalsTitle, "Totales de la fórmula al 01/10/24");
    EXPECT_TRUE(totals.contains("Manteca")) << totals.join(",").toStdString();
    EXPECT_TRUE(printed.contains("Manteca")) << printed.join(",").toStdString();
    EXPECT_TRUE(e.dialogs.errors().isEmpty());
}

TEST(FormulaExplorer, WhereUsedStartsFromTheSelectedNodeAtTheTreesDate)
{
    Explorer e;
    WExpProcPanel &p = e.open(1001, QDate(2024, 10, 1));
    // Two levels down: the butter belongs to the cake, and the cake to the formula at node 1.
    const int butter = e.child(e.child(1, "Bizcochuelo de chocolate"), "Manteca");
    ASSERT_NE(butter, 0);
    e.click(butter);
    ASSERT_TRUE(waitUntil([&] { return p.commandAction("Id_dondeusa") != nullptr; }));

    QStringList paths;
    QString title;
    QObject scope;
    whenReady(
        &scope, [] { return activeModal<FormulaWhereUsedDialog>() != nullptr; },
        [&] {
            auto *dialog = activeModal<FormulaWhereUsedDialog>();
            title = dialog->windowTitle();
            const auto &rows = dialog->rows();
            // Row 0 is the starting material and has no parent, so the loop begins at 1. parentRow
            // counts from 1, hence the subtraction: a cake row with parentRow 1 takes its parent
            // from rows[0] and gives "Manteca < Bizcochuelo de chocolate".
            for (size_t i = 1; i < rows.size(); ++i)
                paths << rows[size_t(rows[i].parentRow - 1)].text + " < " + rows[i].text;
            dialog->reject();
        });
    p.commandAction("Id_dondeusa")->trigger();
    EXPECT_EQ(title, "Dónde se usa 3006 - Manteca al 01/10/24");
    EXPECT_TRUE(paths.contains("Manteca < Bizcochuelo de chocolate")) << paths.join(",").toStdString();
    EXPECT_TRUE(paths.contains("Bizcochuelo de chocolate < Torta de chocolate rellena"))
        << paths.join(",").toStdString();
    EXPECT_TRUE(e.dialogs.errors().isEmpty());
}

TEST(FormulaExplorer, ComparisonStartsFromTheTreesDate)
{
    Explorer e;
    WExpProcPanel &p = e.open(1001, QDate(2024, 10, 1));
    e.click(e.child(1, "Bizcochuelo de chocolate"));
    ASSERT_TRUE(waitUntil([&] { return p.commandAction("Id_comparar") != nullptr; }));
    QDate first;
    QStringList changes;
    QObject scope;
    whenReady(
        &scope, [] { return activeModal<FormulaComparisonDialog>() != nullptr; },
        [&] {
            auto *dialog = activeModal<FormulaComparisonDialog>();
            first = dialog->firstDate()->date();
            // The first date is left as the explorer filled it in. 01/01/24 lies before the change
            // of 01/09/24, so the second side gets the older cake.
            dialog->secondDate()->setDate(QDate(2024, 1, 1));
            dialog->compare();
            for (const ComparisonRow &r : dialog->shown())
                changes << ComparisonRow::changeText(r.change) + " " + r.item;
            dialog->reject();
        });
    p.commandAction("Id_comparar")->trigger();
    EXPECT_EQ(first, QDate(2024, 10, 1));
    // the sponge cake of 01/09/24 against that of 01/03/22
    changes.sort();
    // The change is read from the first date to the second: butter is in the later cake and
    // missing from the earlier one, so it counts as removed.
    EXPECT_EQ(changes, (QStringList{"Cambiado Cacao amargo", "Quitado Enfriado", "Quitado Manteca"}));
    EXPECT_TRUE(e.dialogs.errors().isEmpty());
}

} // namespace

// Counts database statements rather than time. With 250 materials, one query for each of them
// would push the count far above the expected 4.
TEST(FormulaExplorerReads, ANodeClickIsAHandfulOfStatementsWhateverItsMaterials)
{
    Explorer e;
    QString sql = QStringLiteral("INSERT INTO [PRODUC] VALUES (8400, 'Surtido grande', 1, 1);\n");
    for (int i = 1; i <= 250; ++i) {
        // arg() replaces both places of %1 with the product code, 84001 to 84250, and %2 with the
        // running number in the name.
        sql += QStringLiteral("INSERT INTO [PRODUC] VALUES (%1, 'Insumo %2', 2, 1);\n"
                              "INSERT INTO [PRMP] VALUES (8400, 'X', '2024-01-01 00:00:00.000', %1, 1, 1, 'KG', 0);\n")
                   .arg(84000 + i)
                   .arg(i);
        // Materials 50, 100, 150, 200 and 250 get a formula of their own, which makes five. It
        // starts in 2023, before the tree's date of 01/01/24.
        if (i % 50 == 0)
            sql += QStringLiteral("INSERT INTO [PRPROM] VALUES (%1, 'X', '2023-01-01 00:00:00.000', 0, 0, 0, 0, '');\n")
                       .arg(84000 + i);
    }
    e.fx.exec(sql);
    WExpProcPanel &p = e.open(8400, QDate(2024, 1, 1));
    ASSERT_EQ(p.materialsList()->count(), 250);
    db::Connection &c = e.fx.connection();
    // Returns how many statements the click executed and how many it prepared, as differences,
    // since the connection's counters also include the work of opening.
    const auto click = [&](int node) {
        const int executes = c.executeCount();
        const int prepares = c.prepareCount();
        e.click(node);
        return std::pair{c.executeCount() - executes, c.prepareCount() - prepares};
    };
    // 49 is not a multiple of 50, so this one is a plain raw material.
    const int insumo = e.child(1, "Insumo 49");
    ASSERT_NE(insumo, 0);
    // a raw material reads nothing; the formula its process data, materials, their formulas and hours
    EXPECT_EQ(click(insumo).first, 0);
    // No prepares: the statements were prepared when the panel opened and are used again.
    EXPECT_EQ(click(1), (std::pair{4, 0}));
    // count() compares whole entries, so "Insumo 150" does not match here, while filter() below
    // looks for a part of the text.
    EXPECT_EQ(e.materials().count("proceso|Insumo 50"), 1);
    EXPECT_EQ(e.materials().filter("proceso|").size(), 5);

    // what changed between two clicks is seen at the next
    e.fx.exec("INSERT INTO [PRPROM] VALUES (84001, 'X', '2023-06-01 00:00:00.000', 0, 0, 0, 0, '')");
    // Moves away from the formula so that the next click selects it anew.
    click(insumo);
    EXPECT_EQ(click(1), (std::pair{4, 0}));
    // The five from before and 84001: the click reads the formulas again instead of keeping an
    // earlier answer.
    EXPECT_EQ(e.materials().filter("proceso|").size(), 6);
    EXPECT_TRUE(e.materials().contains("proceso|Insumo 1"));
    EXPECT_TRUE(e.dialogs.errors().isEmpty());
}
