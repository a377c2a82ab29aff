// The explorer's menu-bar commands: what each needs, what it opens and what it reloads.

#include "formula/wexpproc.h"
#include "tests/formula/formulaworld.h"
#include "tests/support/screen/whenready.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QDate Jan2024(2024, 1, 1);
const QDate Jan2023(2023, 1, 1);
const QString NoProcess = QStringLiteral("Debe seleccionar un producto que tiene proceso");
const QString NotProducible = QStringLiteral("Debe seleccionar un producto que se produzca");

// Calls of the window programs (the tree procedures aside).
QStringList windowCalls(const FakeFormulaPrograms &programs)
{
    // Every occurrence of the two tree procedures is dropped and the rest keep their order, so
    // comparing with a one-name list also proves that the program ran once and that no other
    // window opened.
    QStringList names = programs.callNames();
    names.removeAll(QStringLiteral("parbolproceso"));
    names.removeAll(QStringLiteral("pgetproceso"));
    return names;
}

TEST(WExpProcCommands, CommandsNeedAFormulaNode)
{
    // The ids are spelled in mixed case here and differently in the tests below ("Id_Horas",
    // "ID_HORAS", "Id_horas"), so these tests also rely on command lookup ignoring case.
    const char *commands[] = {"Id_modificar", "ID_COPIAR", "id_imprimir", "Id_Horas", "ID_TS"};
    for (const char *command : commands) {
        for (int node : {0, 3}) { // nothing selected; a raw material
            // A new world for each pair of command and node, so that a refusal cannot leave a
            // selection or a dialog behind for the next one.
            FormulaWorld w;
            WExpProcPanel &p = w.open();
            if (node)
                w.clickNode(node);
            w.dialogs.clear();
            // A refused command still counts as handled: dispatchCommand returns true and the
            // refusal shows in the error box.
            ASSERT_TRUE(p.dispatchCommand(QString::fromLatin1(command)));
            EXPECT_EQ(w.dialogs.errors(), QStringList{NoProcess}) << command << " node " << node;
            EXPECT_TRUE(windowCalls(w.programs).isEmpty()) << command;
            EXPECT_EQ(p.C, node ? "M" : "");
            // The refusal comes after the selection has been read: product 0 with nothing
            // selected, 300 for the raw material at node 3.
            EXPECT_EQ(p.PProd, node ? 300 : 0);
            EXPECT_EQ(w.tree().count(), 5);
        }
    }
}

TEST(WExpProcCommands, AddNeedsAFormulaOrAProducibleProduct)
{
    FormulaWorld w;
    // The last number of a row is the row of its parent, 0 for the top, so the three materials
    // hang under Torta. The rows must be set before open, which loads the tree.
    w.programs.setTree(100, "S",
                       {{"Torta", "proceso", 1, formulaKey(100, Jan2024), 0},
                        {"Harina", "materia", 0, formulaKey(300), 1},
                        {"Sin subfamilia", "materia", 0, formulaKey(500), 1},
                        {"Desconocido", "materia", 0, formulaKey(12345), 1}});
    WExpProcPanel &p = w.open();
    for (int node : {0, 2, 3, 4}) { // nothing selected (product 0), not produced, no subfamily, no product
        if (node)
            w.clickNode(node);
        else
            w.tree().setSelected(0);
        w.dialogs.clear();
        p.dispatchCommand("Id_agregar");
        EXPECT_EQ(w.dialogs.errors(), QStringList{NotProducible}) << node;
        // Vale ends as "N" when the product is refused and as "S" when Add goes ahead on a
        // formula. found stays 0 here and becomes 1 for a producible product.
        EXPECT_EQ(p.Vale, "N");
        EXPECT_EQ(p.found, 0);
    }
    EXPECT_TRUE(windowCalls(w.programs).isEmpty());
    // The one call is the load made by open; a refused Add does not reload the tree.
    EXPECT_EQ(w.programs.count("parbolproceso"), 1);
}

TEST(WExpProcCommands, ProgramsGetTheSelectedFormula)
{
    struct Case
    {
        const char *command;
        const char *program;
        QVariantList args;
    };
    // All four get product 200 and the start held in node 2's key, not the entry formula's 100 and
    // 2024-01-01. The product is passed as a double, and the copy and time-sheet windows take one
    // more text argument each.
    const Case cases[] = {
        {"Id_copiar", "wzcopy", {200.0, "X", Jan2023}},
        {"Id_imprimir", "wproceso", {200.0, Jan2023}},
        {"Id_ts", "wnewts", {200.0, Jan2023, " "}},
        {"Id_horas", "tzhoras", {200.0, Jan2023}},
    };
    for (const Case &c : cases) {
        FormulaWorld w;
        WExpProcPanel &p = w.open();
        w.clickNode(2);
        // Cleared after the click, because opening the window has already called parbolproceso and
        // the count below must be 0.
        w.programs.clearCalls();
        p.dispatchCommand(QString::fromLatin1(c.command));
        EXPECT_TRUE(w.dialogs.errors().isEmpty()) << c.command;
        EXPECT_EQ(windowCalls(w.programs), QStringList{c.program}) << c.command;
        EXPECT_EQ(w.programs.args(c.program), c.args) << c.command;
        // none of them rebuilds the tree
        EXPECT_EQ(w.programs.count("parbolproceso"), 0) << c.command;
        EXPECT_EQ(w.tree().count(), 5) << c.command;
        EXPECT_EQ(w.tree().selected(), 2) << c.command;
    }
}

TEST(WExpProcCommands, HoursRereadsTheDetailsOfThatFormula)
{
    FormulaWorld w;
    WExpProcPanel &p = w.open();
    w.clickNode(2);
    ASSERT_EQ(w.hours(), QStringList{"reloj|Horneado|0.75|1.00|0.00%"});
    // The hook runs while the hours window is "open" and plays the user's edits. The rows change
    // after the click has filled the lists, so the new values can show up only if the command
    // reads the database again.
    w.programs.during = [&](const QString &) {
        w.fx.exec("INSERT INTO [ZHORAS] VALUES (200, 'X', '2023-01-01 00:00:00.000', 1, 2, 0.25, 12.5);"
                  "UPDATE [PRPROM] SET [PrPrHoras] = 3 WHERE [PrPrProd] = 200");
    };
    p.dispatchCommand("ID_HORAS");
    // The inserted row (activity 1, reference 2, quantity 0.25, increment 12.5) comes out as
    // "Amasado|2.00|0.25|12.50%", ahead of the row that was there before.
    EXPECT_EQ(w.hours(), (QStringList{"reloj|Amasado|2.00|0.25|12.50%", "reloj|Horneado|0.75|1.00|0.00%"}));
    EXPECT_EQ(p.message(), "Referencia:       5 - Tiempo:  3 hora(s)  - ");
}

TEST(WExpProcCommands, ModifyReloadsTheNodeFromWhatComesBack)
{
    FormulaWorld w;
    const QDate Jun2024(2024, 6, 1);
    // With "N" the rows start at the children of product 200, without a row for the product
    // itself; the "S" trees start with the product. Parent 0 therefore means the node being
    // reloaded, and parent 2 means the second row of this answer.
    w.programs.setTree(200, "N",
                       {{"Azúcar", "materia", 0, formulaKey(400), 0},
                        {"Relleno", "proceso", 1, formulaKey(600, QDate(2024, 9, 1)), 0},
                        {"Azúcar", "materia", 0, formulaKey(400), 2}});
    WExpProcPanel &p = w.open();
    w.clickNode(2);
    w.programs.clearCalls();
    w.programs.returnFecha = Jun2024; // the editor moved the formula to another start date
    p.dispatchCommand("Id_modificar");

    EXPECT_EQ(w.programs.args("tzproce"), (QVariantList{200.0, Jan2023}));
    ASSERT_EQ(w.programs.count("parbolproceso"), 1);
    // The subtree is asked for at the date the editor gave back, not at the 2023-01-01 the node
    // was clicked with.
    EXPECT_EQ(w.programs.args("parbolproceso"), (QVariantList{200.0, Jun2024, "N"}));
    EXPECT_EQ(w.childTexts(2), (QStringList{"Azúcar", "Relleno"}));
    // Looked up by position, counting from 0, because the reloaded children get their node numbers
    // during the reload.
    const int relleno = w.childAt(2, 1);
    EXPECT_EQ(w.tree().getnodetext(relleno), "Relleno");
    // The third row names row 2 as its parent. It must land under Relleno, the node made from row
    // 2, and not under tree node 2, which is Bizcochuelo.
    EXPECT_EQ(w.childTexts(relleno), QStringList{"Azúcar"});
    EXPECT_TRUE(w.tree().tree->isExpanded(w.tree().node(2)));
    // the rest of the tree stays, the node keeps its own text and takes the date that came back
    EXPECT_EQ(w.childTexts(1), (QStringList{"Bizcochuelo", "Harina", "Bizcochuelo nuevo"}));
    EXPECT_EQ(w.tree().getnodetext(2), "Bizcochuelo");
    EXPECT_EQ(w.tree().extra(2), formulaKey(200, Jun2024));
    // the details are those of what came back
    EXPECT_EQ(p.PFech, Jun2024);
    // Reference 7 and 2 hours belong to the 2024-06-01 formula; the 2023 one would show reference
    // 5 and no time.
    EXPECT_EQ(p.message(), "Referencia:       7 - Tiempo:  2 hora(s)  - ");
    EXPECT_EQ(w.lista().count(), 2);
}

TEST(WExpProcCommands, ModifyThatMovesTheStartLeavesTheNodeOnTheMovedFormula)
{
    FormulaWorld w;
    const QDate Mar2023(2023, 3, 1);
    w.programs.setTree(200, "N", {{"Harina", "materia", 0, formulaKey(300), 0}});
    WExpProcPanel &p = w.open();
    w.clickNode(2);
    // the editor saves the older sponge at a new start date, as the real one does
    w.programs.during = [&](const QString &program) {
        // The hook is told which program is running, and the date moves just for the editor.
        if (program != "tzproce")
            return;
        // The process data, the materials and the hours are three tables that share product and
        // start date. All three must move together, or the click further down would find part of
        // the formula missing. The old date in the WHERE keeps the product's 2024-06-01 formula
        // where it is.
        for (const char *table : {"PRPROM", "PRMP", "ZHORAS"})
            w.fx.exec(QStringLiteral("UPDATE [%1] SET [PrPrInicio] = '2023-03-01 00:00:00.000' WHERE [PrPrProd] = 200 "
                                     "AND [PrPrInicio] = '2023-01-01 00:00:00.000'")
                          .arg(QString::fromLatin1(table)));
    };
    w.programs.returnFecha = Mar2023;
    p.dispatchCommand("Id_modificar");
    ASSERT_TRUE(w.dialogs.errors().isEmpty());
    // The node's key is what later clicks and commands read, so it has to follow the move; the old
    // key would point to a start date that no longer has rows.
    EXPECT_EQ(w.tree().extra(2), formulaKey(200, Mar2023));

    // clicked again (after another node) it shows the moved formula, and Modificar edits that one
    w.clickNode(3);
    // The detour over a raw material empties the details, so what node 2 shows next must have been
    // read again.
    EXPECT_EQ(p.message(), "No hay fórmula seleccionada");
    w.clickNode(2);
    EXPECT_EQ(p.PFech, Mar2023);
    EXPECT_EQ(p.message(), "Referencia:       5 - Tiempo:  sin especificar - ");
    EXPECT_EQ(w.materials(), QStringList{"materia|Harina|1.00|1.50|KG  |0.00%"});
    EXPECT_EQ(w.hours(), QStringList{"reloj|Horneado|0.75|1.00|0.00%"});
    w.programs.clearCalls();
    // With no return date set, the fake editor leaves the date as it got it, so the second edit
    // must keep the key at 2023-03-01.
    w.programs.returnFecha.reset();
    p.dispatchCommand("Id_modificar");
    EXPECT_EQ(w.programs.args("tzproce"), (QVariantList{200.0, Mar2023}));
    EXPECT_EQ(w.tree().extra(2), formulaKey(200, Mar2023));
}

TEST(WExpProcCommands, ModifyGivesChildrenToALeafAndTakesThemFromAnEmptyFormula)
{
    FormulaWorld w;
    // Nodes 2 and 5 are the same product at different start dates, and this answer is set by
    // product, so it serves both reloads.
    w.programs.setTree(200, "N", {{"Azúcar", "materia", 0, formulaKey(400), 0}});
    WExpProcPanel &p = w.open();
    // "Bizcochuelo nuevo" has no children yet
    w.clickNode(5);
    p.dispatchCommand("Id_modificar");
    EXPECT_EQ(w.childTexts(5), QStringList{"Azúcar"});
    EXPECT_TRUE(w.tree().tree->isExpanded(w.tree().node(5)));

    // the older sponge's formula is now empty: its child goes and nothing comes
    w.programs.setTree(200, "N", {});
    w.clickNode(2);
    p.dispatchCommand("Id_modificar");
    EXPECT_TRUE(w.childTexts(2).isEmpty());
    EXPECT_EQ(w.tree().children(2), 0);
}

TEST(WExpProcCommands, AddOnAFormulaOpensTheEditorAtTheGridDate)
{
    FormulaWorld w;
    WExpProcPanel &p = w.open();
    w.clickNode(2);
    w.programs.clearCalls();
    w.programs.returnFecha = QDate(2025, 3, 1);
    p.dispatchCommand("ID_AGREGAR");
    // The date is today's, not the 2023-01-01 of the selected formula. The date that comes back
    // then becomes the grid date.
    EXPECT_EQ(w.programs.args("tzproce"), (QVariantList{200.0, QDate::currentDate()}));
    EXPECT_EQ(p.gridDate(), QDate(2025, 3, 1));
    EXPECT_EQ(p.Vale, "S");
    // Unlike Modify, Add on a node that already has a formula leaves the tree and the selection
    // alone.
    EXPECT_EQ(w.programs.count("parbolproceso"), 0);
    EXPECT_EQ(w.tree().selected(), 2);
}

TEST(WExpProcCommands, AddOnAProducibleProductRebuildsTheWholeTree)
{
    struct Case
    {
        const char *name;
        QDate entry;
        QDate treeDate; // RFech afterwards
        int lookups;    // pgetproceso calls for the root
    };
    // Without an entry date the root's formula is looked up again: the editor returns 2024-02-01,
    // and the formula in force that day started on 2024-01-01. With an entry date of 2024-02-15
    // that date is used as it stands and no lookup is made.
    const Case cases[] = {
        {"WithoutDate", QDate(), Jan2024, 1}, // found for the root at the date the editor gave back
        {"WithDate", QDate(2024, 2, 15), QDate(2024, 2, 15), 0},
    };
    for (const Case &c : cases) {
        FormulaWorld w;
        const QList<FakeFormulaPrograms::TreeRow> rows = {{"Torta", "proceso", 1, formulaKey(100, Jan2024), 0},
                                                          {"Budín", "materia", 0, formulaKey(700), 1}};
        w.programs.setTree(100, "S", rows);
        WExpProcPanel &p = w.open(100, c.entry);
        w.clickNode(2);
        // Opening the window may look up the root's date too, so those calls are dropped before
        // counting.
        w.programs.clearCalls();
        w.programs.returnFecha = QDate(2024, 2, 1);
        p.dispatchCommand("Id_agregar");

        EXPECT_TRUE(w.dialogs.errors().isEmpty()) << c.name;
        EXPECT_EQ(p.found, 1) << c.name;
        EXPECT_EQ(w.programs.args("tzproce"), (QVariantList{700.0, QDate::currentDate()})) << c.name;
        EXPECT_EQ(w.programs.count("pgetproceso"), c.lookups) << c.name;
        if (c.lookups) {
            // The third argument is where the result is written; it goes in as an invalid date.
            EXPECT_EQ(w.programs.args("pgetproceso"), (QVariantList{100.0, QDate(2024, 2, 1), QDate()})) << c.name;
        }
        EXPECT_EQ(p.RFech, c.treeDate) << c.name;
        ASSERT_EQ(w.programs.count("parbolproceso"), 1) << c.name;
        EXPECT_EQ(w.programs.args("parbolproceso"), (QVariantList{100.0, c.treeDate, "S"})) << c.name;
        // A full rebuild forgets the clicked node, so the details fall back to the entry product.
        EXPECT_EQ(w.tree().selected(), 0) << c.name;
        EXPECT_EQ(p.PProd, 100) << c.name; // back to the entry product
    }
}

TEST(WExpProcCommands, ExitClosesOnlyTheExplorer)
{
    FormulaWorld w;
    WExpProcPanel &p = w.open();
    w.values.mainProgram = QStringLiteral("Wvzel");
    // A precondition: had the line been blank already, the later check that Exit clears it would
    // prove nothing.
    ASSERT_FALSE(p.message().trimmed().isEmpty());
    ASSERT_TRUE(p.dispatchCommand("exit"));
    EXPECT_TRUE(p.released());
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(p.message().trimmed().isEmpty()); // Exit clears the message line
    EXPECT_EQ(w.programs.count("parbolproceso"), 1);
}

TEST(WExpProcCommands, EscInTheTreeClosesTheExplorer)
{
    FormulaWorld w;
    WExpProcPanel &p = w.open();
    w.clickNode(2);
    // The key is sent to the tree widget and not to the panel, so this covers Esc while the tree
    // has the focus.
    ASSERT_TRUE(w.tree().tree->hasFocus());
    QTest::keyClick(w.tree().tree, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return p.released(); }));
    EXPECT_TRUE(p.userCancel());
}

TEST(WExpProcEntry, SecondCallShowsTheOpenWindowUnchanged)
{
    FormulaWorld w;
    double prod = 100;
    QDate fecha = Jan2024;
    WExpProc(w.context, prod, fecha);
    ASSERT_NE(gWExpProc, nullptr);
    WExpProcPanel *first = gWExpProc;
    // The first call returned with the window still open. Its first activation is waited for, so
    // that the second call meets a window that has finished starting.
    EXPECT_TRUE(waitUntil([&] { return !first->firstActivation(); }));

    double other = 200;
    QDate otherDate = Jan2023;
    WExpProc(w.context, other, otherDate);
    EXPECT_EQ(gWExpProc, first);
    // Product 200 of the second call is dropped: the open window keeps its own entry product and
    // root, and the tree is not loaded again.
    EXPECT_EQ(first->Prod, 100);
    EXPECT_EQ(first->RProd, 100);
    EXPECT_EQ(w.programs.count("parbolproceso"), 1);

    first->closePanel();
    EXPECT_EQ(gWExpProc, nullptr);
    pump();
}

TEST(WExpProcEntry, RunsItsOwnEventLoopWhenNoneRuns)
{
    FormulaWorld w;
    // Without this marker WExpProc takes it that no event loop is running and must run one itself.
    w.values.readEventsMarker.reset();
    double prod = 100;
    QDate fecha = Jan2024;
    bool sawWindow = false;
    QObject scope;
    // Has to be set up before the call below, which blocks until the window closes. The callback
    // then runs from inside that loop, and its Exit is what lets the call return.
    whenReady(
        &scope, [] { return gWExpProc && gWExpProc->isVisible() && !gWExpProc->firstActivation(); },
        [&] {
            sawWindow = w.programs.count("parbolproceso") == 1;
            gWExpProc->dispatchCommand("Exit");
        });
    WExpProc(w.context, prod, fecha); // returns when the window has closed
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(gWExpProc, nullptr);
    // Both arguments are passed by reference; opening and closing the explorer leaves them as they
    // were.
    EXPECT_EQ(prod, 100);
    EXPECT_EQ(fecha, Jan2024);
}

} // namespace
