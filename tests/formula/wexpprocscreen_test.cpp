// The explorer's window, tree and details, over a real SQLite file with fake formula programs.

#include "formula/wexpprocevents.h"
#include "tests/formula/formulaworld.h"
#include "components/barra_de_progreso.h"
#include "framework/longwork.h"
#include "tests/support/screen/whenready.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

const QDate Jan2024(2024, 1, 1);

// The days stand in three places and the minutes in two. The formula has no hours, so that part is
// left out rather than shown as 0.
const QString TortaInfo = QStringLiteral(
    "Referencia:    1200 - Tiempo:   1 día(s) 30 minuto(s) - Observaciones: Conservar en frío");
// Each row is the icon name followed by the five column texts, joined by "|": product, reference,
// quantity, criterion, surcharge. The criterion keeps its padding, hence the blanks after KG.
const QStringList TortaMaterials = {"proceso|Bizcochuelo|1.00|3.00|KG  |12.50%", "materia|Harina|2.50|0.25|UNI |0.00%"};
// The same form for the hours list, with its four columns: activity, reference, quantity,
// increment.
const QStringList TortaHours = {"reloj|Amasado|1.00|0.50|10.00%"};

TEST(WExpProcScreen, StartBuildsTheWindow)
{
    FormulaWorld w;
    WExpProcPanel &p = w.open();
    EXPECT_EQ(p.windowTitle(), "Explorador de Fórmulas");
    EXPECT_EQ(p.titField()->text(), "Panadería La Espiga S.A.");
    EXPECT_EQ(p.titField()->toolTip(), "Nombre de la Empresa");
    EXPECT_TRUE(p.titField()->isReadOnly());
    EXPECT_EQ(w.session.count("pgetnemp"), 1);
    EXPECT_EQ(p.panelIdField()->text(), "WExpProc");
    // The field exists and holds its text from the start; it is just hidden until F2.
    EXPECT_FALSE(p.panelIdField()->isVisible());
    EXPECT_EQ(p.E, " - ");
    EXPECT_EQ(w.tree().size(), QSize(388, 388));
    EXPECT_FALSE(p.isModal());

    struct Column
    {
        ListBox *list;
        // Counted from 1, as the lists' own headings are numbered here; Qt counts header sections
        // from 0, hence the "column - 1" in the checks.
        int column;
        QString heading;
        int width;
        bool right;
    };
    const Column columns[] = {
        {&w.lista(), 1, "Producto", 140, false}, {&w.lista(), 2, "Ref.", 40, true},
        {&w.lista(), 3, "Cant.", 40, true},      {&w.lista(), 4, "Criterio", 45, false},
        {&w.lista(), 5, "Recargo", 53, true},    {&w.horas(), 1, "Actividad", 185, false},
        {&w.horas(), 2, "Ref.", 40, true},       {&w.horas(), 3, "Cant.", 40, true},
        {&w.horas(), 4, "Increm.", 53, true},
    };
    for (const Column &c : columns) {
        EXPECT_EQ(c.list->headerItem()->text(c.column - 1), c.heading);
        EXPECT_EQ(c.list->header()->sectionSize(c.column - 1), c.width) << c.heading.toStdString();
        // The alignment value can carry vertical flags as well, so the right-hand bit is tested
        // instead of the whole value.
        const bool right = (c.list->headerItem()->textAlignment(c.column - 1) & Qt::AlignRight) != 0;
        EXPECT_EQ(right, c.right) << c.heading.toStdString();
    }
    EXPECT_EQ(w.lista().columnCount(), 5);
    EXPECT_EQ(w.horas().columnCount(), 4);
    EXPECT_EQ(w.lista().selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(w.lista().showIcons());
    EXPECT_TRUE(w.horas().showIcons());

    // F2 shows the panel-id field and a second F2 hides it again
    QTest::keyClick(&p, Qt::Key_F2);
    // The key only starts the change, so the test lets events run until the field's visibility has
    // switched.
    EXPECT_TRUE(waitUntil([&] { return p.panelIdField()->isVisible(); }));
    QTest::keyClick(&p, Qt::Key_F2);
    EXPECT_TRUE(waitUntil([&] { return !p.panelIdField()->isVisible(); }));
}

TEST(WExpProcScreen, EveryNamedEventIsTheScreens)
{
    namespace e = wexpprocevents;
    FormulaWorld w;
    WExpProcPanel &p = w.open();
    // Ties each name constant to a handler on the panel. A constant that no longer matches a
    // registered event fails here, with its name in the message.
    for (const char *name :
         {e::Start,       e::PrepararVisual, e::Refresh,      e::nodeclick,    e::PanelIdOnOff,  e::Exit,
          e::CargarArbol, e::CargarNodos,    e::CargarNodo,   e::Clave,        e::CargarProceso, e::CargarMaterias,
          e::CargarHoras, e::ID_AGREGAR,     e::RecargarNodo, e::ID_MODIFICAR, e::ID_COPIAR,     e::ID_IMPRIMIR,
          e::ID_HORAS,    e::ID_TS,          e::ExitCommand})
        EXPECT_TRUE(p.hasEvent(QString::fromLatin1(name))) << name;
}

TEST(WExpProcScreen, RefreshLoadsTheWholeTreeAndTheEntryFormula)
{
    FormulaWorld w;
    WExpProcPanel &p = w.open();
    ASSERT_EQ(w.programs.count("parbolproceso"), 1);
    // "S" asks for a tree that begins with the product itself, which is why Torta is the single
    // top node.
    EXPECT_EQ(w.programs.args("parbolproceso"), (QVariantList{100.0, Jan2024, "S"}));
    ASSERT_EQ(w.tree().count(), 5);
    EXPECT_EQ(w.childTexts(0), QStringList{"Torta"});
    EXPECT_EQ(w.childTexts(1), (QStringList{"Bizcochuelo", "Harina", "Bizcochuelo nuevo"}));
    EXPECT_EQ(w.childTexts(2), QStringList{"Harina"});
    // The key joins product and start date. Two nodes can be the same product, and the date tells
    // the 2023 sponge from the 2024-06-01 one.
    EXPECT_EQ(w.tree().extra(2), formulaKey(200, QDate(2023, 1, 1)));
    EXPECT_EQ(w.tree().getnodeimage(3), "materia");
    EXPECT_TRUE(w.tree().tree->isExpanded(w.tree().node(1)));
    // Just the root is opened; a sub-formula with children starts closed.
    EXPECT_FALSE(w.tree().tree->isExpanded(w.tree().node(2)));
    // No node is selected after loading, although the details below are filled: they come from the
    // entry formula, not from a click.
    EXPECT_EQ(w.tree().selected(), 0);
    EXPECT_EQ(p.Tope, 5);
    // column 6 of the table holds each row's node
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(p.Arbol.get(row, 6).toInt(), row);

    EXPECT_EQ(p.message(), TortaInfo);
    EXPECT_EQ(w.materials(), TortaMaterials); // 999 has no product row: not listed
    EXPECT_EQ(w.hours(), TortaHours);         // activity 99 has no activity row: not listed
    // Row keys are the number padded with blanks on the left, three places for an activity, and
    // must be looked up in that form.
    EXPECT_EQ(w.lista().key(1), "            200");
    EXPECT_EQ(w.horas().key(1), "  1");
}

TEST(WExpProcScreen, EmptyTreeStillShowsTheEntryFormula)
{
    FormulaWorld w;
    w.programs.setTree(100, "S", {});
    WExpProcPanel &p = w.open();
    EXPECT_EQ(w.tree().count(), 0);
    EXPECT_EQ(p.Tope, 0);
    // An empty answer is not an error. The details do not depend on the tree, so they are still
    // shown.
    EXPECT_TRUE(w.dialogs.entries().isEmpty());
    EXPECT_EQ(p.message(), TortaInfo);
    EXPECT_EQ(w.materials(), TortaMaterials);
}

TEST(WExpProcScreen, NodeClickShowsThatFormulaOrRefuses)
{
    FormulaWorld w;
    WExpProcPanel &p = w.open();

    // the older sponge: no time at all and blank observations
    w.clickNode(2);
    EXPECT_EQ(p.C, "P");
    EXPECT_EQ(p.PProd, 200);
    // Taken from the node's key. It replaces the entry date 2024-01-01 and picks the older of the
    // product's two formulas.
    EXPECT_EQ(p.PFech, QDate(2023, 1, 1));
    EXPECT_EQ(p.message(), "Referencia:       5 - Tiempo:  sin especificar - ");
    EXPECT_EQ(w.materials(), QStringList{"materia|Harina|1.00|1.50|KG  |0.00%"});
    EXPECT_EQ(w.hours(), QStringList{"reloj|Horneado|0.75|1.00|0.00%"});

    // a raw material: refused, both lists emptied, the date kept
    w.clickNode(3);
    EXPECT_EQ(p.C, "M");
    EXPECT_EQ(p.PProd, 300);
    // The key of a raw material holds no date, so the one from the node clicked before remains.
    EXPECT_EQ(p.PFech, QDate(2023, 1, 1));
    EXPECT_EQ(p.message(), "No hay fórmula seleccionada");
    EXPECT_EQ(w.lista().count(), 0);
    EXPECT_EQ(w.horas().count(), 0);
}

TEST(WExpProcScreen, RawMaterialIsAProcessOnlyAtTheTreeDate)
{
    FormulaWorld w;
    WExpProcPanel &p = w.open();
    w.programs.clearCalls();
    // the 2024-06 sponge uses the filling, whose formula only starts after the tree's date
    w.clickNode(5);
    EXPECT_EQ(p.PFech, QDate(2024, 6, 1));
    EXPECT_EQ(w.materials(),
              (QStringList{"materia|Azúcar|1.00|2.00|KG  |0.00%", "materia|Relleno|1.00|1.00|KG  |0.00%"}));
    // One lookup for each material listed, Azúcar and Relleno.
    ASSERT_EQ(w.programs.count("pgetproceso"), 2);
    for (int i = 0; i < 2; ++i) {
        // The lookup uses the tree's date even though the clicked formula starts on 2024-06-01.
        // Relleno's formula starts later than the tree's date, so it is listed with the "materia"
        // icon.
        EXPECT_EQ(w.programs.args("pgetproceso", i).at(1).toDate(), Jan2024);
        // The result goes in invalid for each material, so a date found for one cannot be taken
        // for the next.
        EXPECT_FALSE(w.programs.args("pgetproceso", i).at(2).toDate().isValid());
    }
    // with a formula in force at the tree's date, the filling is a process
    w.programs.formulaStarts[600] = {QDate(2023, 12, 1)};
    // Clicking the same node again lists the materials afresh; the icon is not remembered from the
    // first click.
    w.clickNode(5);
    EXPECT_EQ(w.lista().iconKey(2), "proceso");
}

TEST(WExpProcScreen, FormulaWithoutProcessDataLeavesTheMessageLine)
{
    FormulaWorld w;
    w.programs.setTree(100, "S",
                       {{"Torta", "proceso", 1, formulaKey(100, Jan2024), 0},
                        {"Relleno", "proceso", 1, formulaKey(600, QDate(2024, 9, 1)), 1},
                        {"Azúcar", "materia", 0, formulaKey(400), 1}});
    WExpProcPanel &p = w.open();
    // Puts a known text on the message line first, so the check after the next click can tell
    // "left alone" from "written again".
    w.clickNode(3);
    ASSERT_EQ(p.message(), "No hay fórmula seleccionada");
    w.clickNode(2);
    // Product 600 has materials but no process data. The message line keeps the earlier text while
    // the list is filled all the same.
    EXPECT_EQ(p.message(), "No hay fórmula seleccionada");
    EXPECT_EQ(w.materials(), QStringList{"materia|Azúcar|1.00|1.00|KG  |0.00%"});
}

// A formula and a sub-formula whose starts carry a time of day, with small quantities; the next
// day's formula must not be taken for the first.
const char TimeOfDaySql[] = R"SQL(
INSERT INTO [SUBFAM] VALUES (1, 1, 'Panes', 'S');
INSERT INTO [PRODUC] VALUES (800, 'Pan', 1, 1);
INSERT INTO [PRODUC] VALUES (810, 'Masa', 1, 1);
INSERT INTO [PRODUC] VALUES (820, 'Sal', 1, 1);
INSERT INTO [PRODUC] VALUES (830, 'Harina', 1, 1);
INSERT INTO [ACTIVI] VALUES (1, 'Amasado');
INSERT INTO [PRPROM] VALUES (800, 'X', '2022-02-02 08:00:00.000', 10, 0, 1, 0, '');
INSERT INTO [PRMP] VALUES (800, 'X', '2022-02-02 08:00:00.000', 810, 1, 2, 'KG', 0);
INSERT INTO [PRMP] VALUES (800, 'X', '2022-02-02 08:00:00.000', 820, 0.0005, 0.012, 'KG', 0.0005);
INSERT INTO [ZHORAS] VALUES (800, 'X', '2022-02-02 08:00:00.000', 1, 1, 0.25, 0);
INSERT INTO [PRMP] VALUES (800, 'X', '2022-02-03 00:00:00.000', 830, 1, 1, 'KG', 0);
INSERT INTO [PRMP] VALUES (810, 'X', '2022-02-02 23:59:59.000', 830, 1, 1, 'KG', 0);
)SQL";

TEST(WExpProcScreen, AStartWithATimeOfDayShowsThatDaysFormula)
{
    FormulaWorld w(QString::fromUtf8(TimeOfDaySql));
    const QDate day(2022, 2, 2);
    // The fake programs deal in whole days, while the stored starts carry 08:00 and 23:59:59, so
    // the explorer has to match on the day.
    w.programs.formulaStarts = {{800, {day}}, {810, {day}}};
    w.programs.setTree(800, "S",
                       {{"Pan", "proceso", 1, formulaKey(800, day), 0},
                        {"Masa", "proceso", 1, formulaKey(810, day), 1},
                        {"Harina", "materia", 0, formulaKey(830), 2}});
    WExpProcPanel &p = w.open(800, day);
    // Reference 10 and 1 hour come from the row stored at 08:00. An exact comparison with midnight
    // would miss it.
    EXPECT_EQ(p.message(), "Referencia:      10 - Tiempo:  1 hora(s)  - ");
    // two decimals would show the salt as 0.00 kg: small figures keep theirs
    EXPECT_EQ(w.materials(), (QStringList{"proceso|Masa|1.00|2.00|KG  |0.00%", "materia|Sal|0.0005|0.012|KG  |0.00%"}));
    EXPECT_EQ(w.hours(), QStringList{"reloj|Amasado|1.00|0.25|0.00%"});

    w.clickNode(2);
    EXPECT_EQ(p.PFech, day);
    // Masa's row is stored at 23:59:59, one second before the next day, so the match has to reach
    // to the very end of the day.
    EXPECT_EQ(w.materials(), QStringList{"materia|Harina|1.00|1.00|KG  |0.00%"});
}

TEST(WExpProcScreen, ALargeTreeLoadsUnderTheProgressWindow)
{
    FormulaWorld w;
    QList<FakeFormulaPrograms::TreeRow> rows{{"Torta", "proceso", 1, formulaKey(100, Jan2024), 0}};
    // Adds 2999 materials under row 1, which makes 3000 rows with the root.
    for (int i = 1; i < 3000; ++i)
        rows.append({QStringLiteral("Materia %1").arg(i), "materia", 0, formulaKey(1000 + i), 1});
    w.programs.setTree(100, "S", rows);
    const std::chrono::milliseconds delay = LongWork::showDelay();
    // With no delay the progress window appears at once, so the test does not depend on how fast
    // the machine loads the tree. The setting is shared by the whole program, so the old value is
    // put back after loading.
    LongWork::setShowDelay(std::chrono::milliseconds(0));
    QStringList titles;
    QObject scope;
    // Must be armed before open, because the load happens inside that call and the progress window
    // is gone once it returns.
    whenReady(
        &scope,
        [] {
            auto *progress = qobject_cast<barra_de_progreso *>(QApplication::activeModalWidget());
            return progress && progress->isVisible();
        },
        [&] { titles << QApplication::activeModalWidget()->windowTitle(); });
    WExpProcPanel &p = w.open();
    LongWork::setShowDelay(delay);
    // A single title shows that the window was seen while it was up, with the tree's own caption.
    EXPECT_EQ(titles, QStringList{"Cargando el árbol de la fórmula…"});
    EXPECT_EQ(w.tree().count(), 3000);
    EXPECT_EQ(w.childTexts(1).size(), 2999);
    // No modal window may be left over, since it would block input to the explorer.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(p.message(), TortaInfo);
}

TEST(WExpProcScreen, F5GoesBackToTheEntryFormula)
{
    FormulaWorld w;
    WExpProcPanel &p = w.open();
    w.clickNode(2);
    // Makes sure the click moved the details away from the entry formula before the way back is
    // tested.
    ASSERT_NE(p.message(), TortaInfo);
    // collapsing moves the selection up to the root, which shows its own formula again; F5 must
    // still open the tree and forget the selection
    w.tree().collapse(1);

    QTest::keyClick(&p, Qt::Key_F5);
    // The first call was made on opening, so the refresh is complete only when the second has been
    // recorded.
    EXPECT_TRUE(waitUntil([&] { return w.programs.count("parbolproceso") == 2; }));
    EXPECT_EQ(w.programs.args("parbolproceso", 1), (QVariantList{100.0, Jan2024, "S"}));
    EXPECT_EQ(w.tree().count(), 5);
    EXPECT_EQ(w.tree().selected(), 0);
    // The root was collapsed above, so being open here shows that the reload expands it again.
    EXPECT_TRUE(w.tree().tree->isExpanded(w.tree().node(1)));
    // Product and date return to the entry values; node 2 had set them to 200 and 2023-01-01.
    EXPECT_EQ(p.PProd, 100);
    EXPECT_EQ(p.PFech, Jan2024);
    EXPECT_EQ(p.message(), TortaInfo);
    EXPECT_EQ(w.materials(), TortaMaterials);
}

} // namespace
