// The real formula programs on the demo formula data, through the ODBC driver.

#include "demo/demodatabase.h"
#include "components/treerowtable.h"
#include "db/command.h"
#include "services/formulakey.h"
#include "tests/support/screen/recordingmenubar.h"
#include "services/menubarcatalog.h"
#include "services/programregistry.h"
#include "services/services.h"
#include "programs/formula/formulaarea.h"
#include "programs/formula/formulacopydialog.h"
#include "programs/formula/formuladbsource.h"
#include "programs/formula/formulaeditor.h"
#include "programs/formula/formulahourseditor.h"
#include "programs/formula/formulamenubar.h"
#include "programs/formula/formulaprintdialog.h"
#include "programs/formula/formulaprocedures.h"
#include "programs/formula/formulatotalsdialog.h"
#include "programs/formula/productdateprompt.h"
#include "programs/formula/formulawhereused.h"
#include "programs/formula/formulacomparisondialog.h"
#include "tests/report/csvreader.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include "programs/formula/formulawhereuseddialog.h"
#include "report/tableexport.h"
#include "services/formulaformats.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/screen/scripteddialogs.h"
#include "tests/support/screen/whenready.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// A demo database, a recorder for dialogs and the procedures that use both. Cases that write to
// the database or check error messages build a new one inside their loop, so rows and messages
// left by one case cannot change the result of the next.
struct Demo
{
    // Members are built in the order they are declared, whatever the order written here: fx and
    // dialogs must exist before procedures receives them, and on the way out procedures goes
    // first. Keep procedures declared last.
    Demo() : fx(DemoDatabase::script(QStringLiteral("30_formula.sql"))), procedures(fx.connection(), dialogs) {}

    // The single value of the query becomes an integer, so this also reads a stored whole number,
    // as the failed write test does with [PrPrPrev]. A NULL, or text that is not a number, comes
    // out as 0, so an expected 0 proves less than a positive count.
    qlonglong count(const QString &sql, const QVariantList &params = {})
    {
        return db::Command::value(fx.connection(), sql, params).toLongLong();
    }

    TestDatabase fx;
    ScriptedDialogs dialogs;
    FormulaProcedures procedures;
};

// One row of the table filled by parbolproceso(), with its key already split into type, product
// and start, so that the tests can compare plain values. The types met here are P for a product
// with a formula, M for one without and R for a product that is already above itself in the tree.
struct Node
{
    QString text;
    QString type;
    double product;
    // Filled for type P only and null for the others, whatever the key held.
    QDate start;
    // Row number of the parent counted from 1, with 0 for a row that has none. The parent of a
    // node is therefore at index parent - 1 of the vector.
    int parent;
};

// Runs parbolproceso() and copies its table into a vector. With raiz "S" the product itself is row
// 1 and its components hang from it; with "N" it is left out and its direct components have parent
// 0. The row count goes to tope when the caller passes one, which tells an empty tree from a call
// that never set the count.
std::vector<Node> tree(FormulaProcedures &p, double prod, const QDate &date, const char *raiz, int *tope = nullptr)
{
    // The procedure is handed local variables for the flag and the date, so callers can pass
    // literals and temporaries and do not see any change made to them.
    QString r = QString::fromLatin1(raiz);
    QDate d = date;
    array table;
    // Starts at -1 so that a call that leaves the count alone is not mistaken for a tree of 0
    // rows; the loop below then runs no times.
    int rows = -1;
    p.parbolproceso(prod, d, r, table, rows);
    if (tope)
        *tope = rows;
    std::vector<Node> out;
    // The rows of the table count from 1 up to and including the returned total, while the vector
    // counts from 0: row i ends up at index i - 1.
    for (int i = 1; i <= rows; ++i) {
        Node n;
        n.text = xget(table, i, treerow::Text).toText();
        double code = 0;
        QDate start;
        // Clave() writes type, code and start through its arguments. They are declared inside the
        // loop, so nothing of the previous row's code or start is carried into this one.
        formulakey::Clave(xget(table, i, treerow::Key).toText(), n.type, code, start);
        n.product = code;
        n.start = n.type == "P" ? start : QDate();
        n.parent = int(xget(table, i, treerow::ParentRow).toInt());
        out.push_back(n);
    }
    return out;
}

// The whole tree of a product, and how the date picks a version at each level: the version used is
// the last one that starts on or before the date, chosen for the sub-formulas as well as for the
// product. The direct components come straight after the root, before anything below them.
TEST(FormulaPrograms, TreeOfTheFormulaInForce)
{
    Demo demo;
    const auto rows = tree(demo.procedures, 1001, QDate(2024, 7, 1), "S");
    // An assertion that ends the test, because the lines below index the vector directly and a
    // shorter tree would be read past its end.
    ASSERT_EQ(rows.size(), 18u); // 1 + 5 components + 4 + 2 + 3 + the chantilly's 3 once more
    EXPECT_EQ(rows[0].text, "Torta de chocolate rellena");
    EXPECT_EQ(rows[0].type, "P");
    EXPECT_EQ(rows[0].start, QDate(2024, 6, 1));
    EXPECT_EQ(rows[0].parent, 0);
    // its five components, in material order, below row 1
    const QStringList first = {"Bizcochuelo de chocolate", "Relleno de dulce de leche", "Crema chantilly",
                               "Cobertura de chocolate semiamargo", "Caja de cartón 30x30"};
    // Component i is at index i + 1 because the root takes index 0, and its parent is row 1, the
    // root counted from 1.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[size_t(i) + 1].text, first[i]);
        EXPECT_EQ(rows[size_t(i) + 1].parent, 1);
    }
    // the sponge in force in July 2024 is still the 2022 one; the chantilly has no process data but is a formula
    EXPECT_EQ(rows[1].start, QDate(2022, 3, 1));
    EXPECT_EQ(rows[3].type, "P");
    EXPECT_EQ(rows[4].type, "M");
    // A parent comes before its children, so a reader can attach each row in a single pass. Index
    // i is row i + 1, hence the comparison with that number.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_LT(rows[i].parent, int(i) + 1);
    // each formula was read once although the chantilly appears twice
    EXPECT_EQ(demo.procedures.lastComponentReads(), 4);

    const auto older = tree(demo.procedures, 1001, QDate(2023, 12, 31), "S");
    EXPECT_EQ(older[0].start, QDate(2023, 1, 2));
    // A null date means the newest version at every level. The cake stays on June 2024, its last
    // one, but the sponge moves from the 2022 version to that of September 2024.
    const auto latest = tree(demo.procedures, 1001, QDate(), "S");
    EXPECT_EQ(latest[0].start, QDate(2024, 6, 1));
    EXPECT_EQ(latest[1].start, QDate(2024, 9, 1));
}

// Covers the tree without its root, a product with no formula and a component missing from
// [PRODUC]. The same tope is overwritten by each call, so it has to be checked before the next
// one.
TEST(FormulaPrograms, PartialTreeAndProductsWithoutFormula)
{
    Demo demo;
    int tope = -1;
    const auto below = tree(demo.procedures, 2002, QDate(2024, 1, 15), "N", &tope);
    // Two direct components plus the three of the chantilly make 5. The product asked about is not
    // counted, as the flag is "N".
    ASSERT_EQ(tope, 5);
    EXPECT_EQ(below[0].text, "Crema chantilly");
    EXPECT_EQ(below[0].parent, 0);
    EXPECT_EQ(below[1].parent, 0);
    // The third row is the first one below the chantilly, which is row 1 here because no root
    // comes before it.
    EXPECT_EQ(below[2].parent, 1);

    const auto none = tree(demo.procedures, 1004, QDate(2024, 1, 1), "S", &tope);
    // A product without formula still gives its own row when the root is asked for, as type M with
    // no start date. Without the root nothing is left and the count is 0, not an error.
    ASSERT_EQ(tope, 1);
    EXPECT_EQ(none[0].type, "M");
    EXPECT_EQ(none[0].text, "Budín de limón");
    tree(demo.procedures, 1004, QDate(2024, 1, 1), "N", &tope);
    EXPECT_EQ(tope, 0);

    // a material dropped from the catalogue is still shown, by its code
    const auto tapas = tree(demo.procedures, 2004, QDate(), "S");
    EXPECT_EQ(tapas.back().text, "Producto 3999 inexistente");
}

// Masa madre, product 2005, has itself among its materials. The expansion must end: the inner
// appearance is kept as a row of type R with a note in brackets after its name, and nothing is
// opened below it.
TEST(FormulaPrograms, SelfContainingFormulaIsCutAndMarked)
{
    Demo demo;
    const auto rows = tree(demo.procedures, 1003, QDate(2024, 1, 1), "S");
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[1].text, "Masa madre");
    EXPECT_EQ(rows[1].type, "P");
    int repeats = 0;
    for (const Node &n : rows)
        if (n.type == "R") {
            ++repeats;
            EXPECT_EQ(n.product, 2005);
            // The repeated row hangs from row 2, the first Masa madre, so the cut comes at the
            // first time the product meets itself and not one turn later.
            EXPECT_EQ(n.parent, 2);
            EXPECT_TRUE(n.text.startsWith("Masa madre ("));
        }
    EXPECT_EQ(repeats, 1);
}

// The start day itself counts as in force: on 31 May 2024 product 1001 still has the version of 2
// January 2023, and on 1 June it has the new one. A null date gives the newest version. The result
// stays null for a date before the first version, for a raw material and for an unknown product.
TEST(FormulaPrograms, FormulaLookup)
{
    struct Case
    {
        double product;
        QDate date;
        QDate result;
    };
    // clang-format off
    const Case cases[] = {
        {1001, QDate(2024, 5, 31), QDate(2023, 1, 2)}, {1001, QDate(2024, 6, 1), QDate(2024, 6, 1)},
        {1001, QDate(), QDate(2024, 6, 1)},           {1001, QDate(2022, 12, 31), QDate()},
        {2003, QDate(2023, 1, 1), QDate(2022, 3, 1)}, {3002, QDate(2024, 1, 1), QDate()},
        {99999, QDate(), QDate()},
    };
    // clang-format on
    Demo demo;
    for (const Case &c : cases) {
        double prod = c.product;
        QDate date = c.date;
        QDate result;
        demo.procedures.pgetproceso(prod, date, result);
        EXPECT_EQ(result, c.result) << c.product << " " << c.date.toString().toStdString();
        // The product and the date are passed as variables the procedure could write to, and
        // callers go on using them, so both must come back as they went in, a null date included.
        EXPECT_EQ(prod, c.product);
        EXPECT_EQ(date, c.date);
    }
}

// Each case spoils one field of a formula that is otherwise valid, so exactly one message is
// expected. The comparison is with the whole list, which also catches a second message caused by
// the same bad value.
TEST(FormulaEditorTest, EveryFieldIsChecked)
{
    struct Case
    {
        const char *field;
        QString value;
        QString problem;
    };
    // The numeric cases sit on or just past a limit: 24 hours, 60 minutes, a surcharge of 1000, a
    // quantity of 0. The date 02/01/23 is well formed but already starts another version of 1001,
    // and "1,5" fails because decimals are written with a point.
    const Case cases[] = {
        {"start", "31/02/24", "La fecha de inicio no es válida: escríbala como dd/mm/aa"},
        {"start", "", "La fecha de inicio no es válida: escríbala como dd/mm/aa"},
        {"start", "02/01/23", "Ya hay una fórmula de este producto que empieza el 02/01/23"},
        {"reference", "-1", "La referencia debe ser un número entero entre 0 y 9999999"},
        {"reference", "12a", "La referencia debe ser un número entero entre 0 y 9999999"},
        {"days", "-1", "Los días deben ser un número entero entre 0 y 999"},
        {"hours", "24", "Las horas deben ser un número entero entre 0 y 23"},
        {"minutes", "60", "Los minutos deben ser un número entero entre 0 y 59"},
        {"product", "abc", "Línea 1: el código de producto debe ser un número entero mayor que cero"},
        {"product", "3999", "Línea 1: el producto 3999 no existe"},
        {"product", "2002", "Línea 1: el producto 2002 ya figura en la línea 2"},
        {"quantity", "0",
         "Línea 1: la cantidad debe ser un número mayor que cero y menor que 1000000 (con punto decimal)"},
        {"quantity", "1,5",
         "Línea 1: la cantidad debe ser un número mayor que cero y menor que 1000000 (con punto decimal)"},
        {"mpref", "-2", "Línea 1: la referencia debe ser un número entre 0 y 999999.99 (con punto decimal)"},
        {"criterion", "ABCDE", "Línea 1: el criterio no puede pasar de 4 caracteres"},
        {"surcharge", "1000", "Línea 1: el recargo debe ser un porcentaje entre 0 y 999.99 (con punto decimal)"},
    };
    for (const Case &c : cases) {
        Demo demo;
        const qlonglong before = demo.count("SELECT COUNT(*) FROM [PRMP]");
        FormulaEditor editor(demo.fx.connection(), demo.dialogs, 1001, QDate(2024, 6, 1));
        ASSERT_FALSE(editor.isNew());
        ASSERT_EQ(editor.materials()->rowCount(), 5);
        // Made a std::string so that == compares the text; between two const char pointers it
        // would compare addresses.
        const std::string field = c.field;
        QTableWidget *t = editor.materials();
        if (field == "start")
            editor.startField()->setText(c.value);
        if (field == "reference")
            editor.referenceField()->setText(c.value);
        if (field == "days")
            editor.daysField()->setText(c.value);
        if (field == "hours")
            editor.hoursField()->setText(c.value);
        if (field == "minutes")
            editor.minutesField()->setText(c.value);
        // line 1 holds 2001, line 2 holds 2002
        if (field == "product")
            t->item(0, FormulaEditor::Product)->setText(c.value);
        if (field == "quantity")
            t->item(0, FormulaEditor::Quantity)->setText(c.value);
        if (field == "mpref")
            t->item(0, FormulaEditor::Reference)->setText(c.value);
        if (field == "criterion")
            t->item(0, FormulaEditor::Criterion)->setText(c.value);
        if (field == "surcharge")
            t->item(0, FormulaEditor::Surcharge)->setText(c.value);
        EXPECT_FALSE(editor.save()) << c.field << " " << c.value.toStdString();
        EXPECT_EQ(demo.dialogs.errors(), QStringList{c.problem}) << c.field << " " << c.value.toStdString();
        // Comparing the number of material rows in the whole table shows that a rejected save has
        // neither added nor removed a line. savedStart() staying at the opening date shows that
        // the editor does not believe it has moved.
        EXPECT_EQ(demo.count("SELECT COUNT(*) FROM [PRMP]"), before);
        EXPECT_EQ(editor.savedStart(), QDate(2024, 6, 1));
    }
}

// Two editors on the same product. The first starts a version from a copy and must leave its model
// alone; the second changes the start date of an existing version, which has to carry its header,
// materials and hours to the new key and leave nothing under the old one.
TEST(FormulaEditorTest, SavesANewVersionAndMovesAnEditedOne)
{
    Demo demo;
    db::Connection &c = demo.fx.connection();
    // a new version on a date without formula starts from the one in force then
    FormulaEditor editor(c, demo.dialogs, 1001, QDate(2025, 2, 1));
    EXPECT_TRUE(editor.isNew());
    ASSERT_EQ(editor.materials()->rowCount(), 5);
    EXPECT_EQ(editor.referenceField()->text(), "1250");
    // The fifth line is material 3010, the one read back by code below with a quantity of 2.
    editor.materials()->item(4, FormulaEditor::Quantity)->setText("2");
    editor.addLine("3006", "0.05", "", "KG", "");
    editor.observationsField()->setText("  Versión 2025  ");
    ASSERT_TRUE(editor.save()) << demo.dialogs.errors().join(";").toStdString();
    EXPECT_EQ(editor.savedStart(), QDate(2025, 2, 1));
    // Product and start date together pick out one version, and the three queries below share them
    // as parameters. The 5 copied lines and the added one give the 6 rows expected, and the
    // observations are stored without their outer spaces.
    const QVariantList f{1001, QDate(2025, 2, 1)};
    EXPECT_EQ(demo.count("SELECT COUNT(*) FROM [PRMP] WHERE [PrPrProd] = ? AND [PrPrInicio] = ?", f), 6);
    EXPECT_EQ(
        db::Command::value(c, "SELECT [PrPrObs] FROM [PRPROM] WHERE [PrPrProd] = ? AND [PrPrInicio] = ?", f).toString(),
        "Versión 2025");
    EXPECT_EQ(
        db::Command::value(
            c, "SELECT [PrPrMPCant] FROM [PRMP] WHERE [PrPrProd] = ? AND [PrPrInicio] = ? AND [PrPrMatP] = 3010", f)
            .toDouble(),
        2.0);
    // the version it was copied from is untouched
    EXPECT_EQ(
        demo.count("SELECT COUNT(*) FROM [PRMP] WHERE [PrPrProd] = 1001 AND [PrPrInicio] = ?", {QDate(2024, 6, 1)}), 5);

    // editing the 2024 version onto another date moves its hours with it
    FormulaEditor move(c, demo.dialogs, 1001, QDate(2024, 6, 1));
    // The new date is given as text, as a user would type it. One of the 5 lines is removed as
    // well, so the 4 rows found later prove that the edit and the move were both written by the
    // same save.
    move.startField()->setText("15/06/24");
    move.removeLine(0);
    ASSERT_TRUE(move.save());
    EXPECT_EQ(move.savedStart(), QDate(2024, 6, 15));
    EXPECT_EQ(
        demo.count("SELECT COUNT(*) FROM [PRMP] WHERE [PrPrProd] = 1001 AND [PrPrInicio] = ?", {QDate(2024, 6, 1)}), 0);
    // The header is checked apart from the materials because they are in different tables: a start
    // left behind in [PRPROM] could still be taken for a version of the product.
    EXPECT_EQ(
        demo.count("SELECT COUNT(*) FROM [PRPROM] WHERE [PrPrProd] = 1001 AND [PrPrInicio] = ?", {QDate(2024, 6, 1)}),
        0);
    EXPECT_EQ(
        demo.count("SELECT COUNT(*) FROM [PRMP] WHERE [PrPrProd] = 1001 AND [PrPrInicio] = ?", {QDate(2024, 6, 15)}),
        4);
    // Hours are not edited in this window, yet they are stored under the same start date. All 3
    // must follow the formula, or they would be left under a date where no version begins.
    EXPECT_EQ(
        demo.count("SELECT COUNT(*) FROM [ZHORAS] WHERE [PrPrProd] = 1001 AND [PrPrInicio] = ?", {QDate(2024, 6, 15)}),
        3);

    // and the tree procedure sees the edit
    double prod = 1001;
    QDate result;
    QDate at(2024, 7, 1);
    // On 1 July 2024 the version in force is now the one of 15 June. The version saved for 2025
    // does not interfere because it starts after the date asked about.
    demo.procedures.pgetproceso(prod, at, result);
    EXPECT_EQ(result, QDate(2024, 6, 15));
}

// Saving must be all or nothing. The save gets as far as writing materials before it fails, and
// the test then checks that the lines, the header and the reference are those from before.
TEST(FormulaEditorTest, AFailedWriteChangesNothing)
{
    Demo demo;
    // The trigger rejects a single material, 3015, which is one of the lines of product 2005. The
    // refusal therefore comes from the database in the middle of the write, after the editor's own
    // checks have passed.
    demo.fx.exec("CREATE TRIGGER [NOWATER] BEFORE INSERT ON [PRMP] WHEN NEW.[PrPrMatP] = 3015 "
                 "BEGIN SELECT RAISE(ABORT, 'agua bloqueada'); END;");
    const QString rows = "SELECT COUNT(*) FROM [PRMP] WHERE [PrPrProd] = 2005";
    const QString header = "SELECT COUNT(*) FROM [PRPROM] WHERE [PrPrProd] = 2005";
    FormulaEditor editor(demo.fx.connection(), demo.dialogs, 2005, QDate(2021, 1, 4));
    ASSERT_EQ(editor.materials()->rowCount(), 3);
    editor.referenceField()->setText("9");
    EXPECT_FALSE(editor.save());
    ASSERT_EQ(demo.dialogs.errors().size(), 1);
    // Only the beginning of the message is compared, so the text that follows it is free to vary.
    EXPECT_TRUE(demo.dialogs.errors().first().startsWith("No se pudo guardar la fórmula; no se cambió nada."));
    EXPECT_EQ(demo.count(rows), 3);
    EXPECT_EQ(demo.count(header), 1);
    // This reads the value of the column, not a number of rows: it must still be 5 and not the 9
    // typed into the reference field. A header written before the materials failed and not rolled
    // back would show here.
    EXPECT_EQ(demo.count("SELECT [PrPrPrev] FROM [PRPROM] WHERE [PrPrProd] = 2005"), 5);
    EXPECT_EQ(editor.savedStart(), QDate(2021, 1, 4));
}

// Takes one added line through two rejected saves, for an unknown activity and for a duplicated
// one, and then through a valid one. The line stays in the table after each failure, so the same
// row can be corrected and saved again.
TEST(FormulaHours, ChecksAndReplacesTheHours)
{
    Demo demo;
    FormulaHoursEditor editor(demo.fx.connection(), demo.dialogs, 2001, QDate(2024, 9, 1));
    ASSERT_TRUE(editor.formulaFound());
    ASSERT_EQ(editor.hours()->rowCount(), 3);
    const int line = editor.addLine("99", "1", "1", "0");
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(demo.dialogs.errors(), QStringList{"Línea 4: la actividad 99 no existe"});
    editor.hours()->item(line, FormulaHoursEditor::Activity)->setText("7");
    // The next check compares the complete list of errors, so the message of the first failed save
    // has to be dropped first.
    demo.dialogs.clear();
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(demo.dialogs.errors(), QStringList{"Línea 4: la actividad 7 ya figura en la línea 3"});
    editor.hours()->item(line, FormulaHoursEditor::Activity)->setText("5");
    editor.hours()->item(line, FormulaHoursEditor::Quantity)->setText("0.2");
    editor.hours()->item(line, FormulaHoursEditor::Increment)->setText("12.5");
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(
        demo.count("SELECT COUNT(*) FROM [ZHORAS] WHERE [PrPrProd] = 2001 AND [PrPrInicio] = ?", {QDate(2024, 9, 1)}),
        4);

    // No version of 2001 begins on 1 January 2020. The window can still be constructed, and
    // formulaFound() is what tells the caller that there is nothing to edit.
    FormulaHoursEditor missing(demo.fx.connection(), demo.dialogs, 2001, QDate(2020, 1, 1));
    EXPECT_FALSE(missing.formulaFound());
}

// The same dialog is tried with a date already taken, with text that is not a date and with a free
// one. The two refusals must leave it usable, since the last attempt has to succeed. The date
// taken is that of the source version itself.
TEST(FormulaCopy, CopiesEverythingToAFreeDate)
{
    Demo demo;
    FormulaCopyDialog copy(demo.fx.connection(), demo.dialogs, 2001, "X", QDate(2024, 9, 1));
    copy.dateField()->setText("01/09/24");
    EXPECT_FALSE(copy.copy());
    EXPECT_EQ(demo.dialogs.errors(), QStringList{"Ya hay una fórmula de este producto que empieza el 01/09/24"});
    copy.dateField()->setText("2025");
    EXPECT_FALSE(copy.copy());
    copy.dateField()->setText("01/01/25");
    ASSERT_TRUE(copy.copy());
    EXPECT_EQ(copy.copiedTo(), QDate(2025, 1, 1));
    // A version is spread over these three tables under the same product and start. Equal counts
    // alone would also hold if both were 0, so the copy is required to have rows in each table.
    for (const char *table : {"PRPROM", "PRMP", "ZHORAS"}) {
        const QString sql =
            QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [PrPrProd] = 2001 AND [PrPrInicio] = ?").arg(table);
        EXPECT_EQ(demo.count(sql, {QDate(2025, 1, 1)}), demo.count(sql, {QDate(2024, 9, 1)})) << table;
        EXPECT_GT(demo.count(sql, {QDate(2025, 1, 1)}), 0) << table;
    }
}

// Looks in the HTML for a sample of each part of the document: the product, a component, a
// surcharge, an activity, a material from a sub-formula and the reference. The PDF is checked only
// by its signature and by the result of writing it.
TEST(FormulaPrint, DocumentAndPdf)
{
    Demo demo;
    FormulaDbSource source(demo.fx.connection());
    FormulaPrintDialog print(demo.fx.connection(), demo.dialogs, source, 1001, QDate(2024, 6, 1), QDate(2024, 6, 1));
    for (const char *text : {"Torta de chocolate rellena", "Caja de cartón 30x30", "12.50%", "Decorado",
                             "Crema de leche", "Referencia:    1250"})
        EXPECT_TRUE(print.html().contains(QString::fromUtf8(text))) << text;
    // The folder is removed with its contents when dir is destroyed. It is declared before the
    // file, so the file is closed by then.
    QTemporaryDir dir;
    const QString path = dir.filePath("formula.pdf");
    ASSERT_TRUE(print.writePdf(path));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    // The folder in this path does not exist, so the writer cannot create the file. It has to
    // report that as false, so that a caller does not announce a PDF that was never made.
    EXPECT_FALSE(print.writePdf(dir.filePath("no/such/folder/x.pdf")));
}

// Totals hold the leaves of the tree only. Product 2002 has two components, one of them the
// chantilly with three of its own, so 4 raw materials remain and the chantilly itself is not among
// them.
TEST(FormulaTotals, RawMaterialsAndHoursForOneUnit)
{
    Demo demo;
    FormulaDbSource source(demo.fx.connection());
    FormulaTotalsDialog totals(demo.fx.connection(), source, 2002, QDate(2024, 1, 15), QDate(2024, 1, 15), " ");
    // Keyed by product code so that the checks do not depend on the order of the totals. A code
    // listed twice would collapse into one entry here.
    QHash<double, double> materials;
    for (const auto &t : totals.materials())
        materials.insert(t.code, t.quantity);
    EXPECT_EQ(materials.size(), 4);
    EXPECT_NEAR(materials.value(3007), 0.8, 1e-9);
    EXPECT_NEAR(materials.value(3008), 0.16, 1e-9);
    EXPECT_NEAR(materials.value(3003), 0.03, 1e-9);
    EXPECT_NEAR(materials.value(3009), 0.001, 1e-9);
    QHash<double, double> hours;
    for (const auto &t : totals.hours())
        hours.insert(t.code, t.quantity);
    EXPECT_NEAR(hours.value(7), 0.27, 1e-9);
    // Activity 99 is the one the hours window rejects as unknown. Hours already stored for it are
    // still added up and not dropped from the total.
    EXPECT_NEAR(hours.value(99), 0.02, 1e-9);

    FormulaTotalsDialog sourdough(demo.fx.connection(), source, 2005, QDate(2021, 1, 4), QDate(2021, 1, 4), " ");
    // Of the three lines of Masa madre one is the product itself. It is reported by name in
    // repeated() and adds nothing to the totals, which leaves the other two as raw materials.
    EXPECT_EQ(sourdough.repeated(), QStringList{"Masa madre"});
    EXPECT_EQ(sourdough.materials().size(), 2);
}

// Two sub-formulas sharing a raw material, and a sub-formula changed between the root's start and
// the date it is looked at.
const char OneExplosionSql[] = R"(
INSERT INTO [PRODUC] VALUES (9100, 'Torta doble', 1, 1);
INSERT INTO [PRODUC] VALUES (9110, 'Masa A', 2, 1);
INSERT INTO [PRODUC] VALUES (9120, 'Masa B', 2, 1);
INSERT INTO [PRODUC] VALUES (9001, 'Harina fina', 3, 1);
INSERT INTO [PRODUC] VALUES (9002, 'Sal', 3, 1);
INSERT INTO [PRODUC] VALUES (9003, 'Levadura', 3, 1);
INSERT INTO [PRMP] VALUES (9100, 'X', '2024-01-01 00:00:00.000', 9110, 1, 2, 'UNI', 0);
INSERT INTO [PRMP] VALUES (9100, 'X', '2024-01-01 00:00:00.000', 9120, 1, 0.5, 'UNI', 0);
INSERT INTO [PRMP] VALUES (9110, 'X', '2023-01-01 00:00:00.000', 9001, 1, 0.3, 'KG', 10);
INSERT INTO [PRMP] VALUES (9110, 'X', '2023-01-01 00:00:00.000', 9002, 1, 0.0005, 'KG', 0);
INSERT INTO [PRMP] VALUES (9120, 'X', '2023-01-01 00:00:00.000', 9001, 1, 0.2, 'KG', 0);
INSERT INTO [PRMP] VALUES (9120, 'X', '2023-01-01 00:00:00.000', 9003, 1, 0.01, 'KG', 0);
INSERT INTO [PRMP] VALUES (9120, 'X', '2024-06-01 00:00:00.000', 9001, 1, 0.25, 'KG', 0);
INSERT INTO [PRMP] VALUES (9120, 'X', '2024-06-01 00:00:00.000', 9002, 1, 0.001, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (9120, 'X', '2024-06-01 00:00:00.000', 1, 1, 0.1, 0);
)";

// A line of the printed structure as text, so that the number of decimals is checked too: at least
// two, and more when the value needs them. Level 0 is a direct component, as the root is not
// listed. perUnit is for one unit of the parent, accumulated for one unit of the root.
struct StructureRow
{
    int level;
    QString product;
    QString perUnit;
    QString accumulated;
    QString unit;
};

// Print, totals and the tree on screen must agree for one product and one date. Accumulated
// quantities multiply down the branch and add the surcharge: 2 of Masa A, each with 0.3 of flour
// and 10 percent more, give 2 x 0.3 x 1.1 = 0.66. Half a Masa B with 0.2 of flour gives 0.10.
TEST(OneExplosion, PrintStructureIsTheTreeAtTheExplorersDate)
{
    const struct
    {
        QDate date;
        std::vector<StructureRow> rows;
    } cases[] = {
        {QDate(2024, 3, 1),
         {{0, "Masa A", "2.00", "2.00", "UNI"},
          {1, "Harina fina", "0.30", "0.66", "KG"},
          {1, "Sal", "0.0005", "0.001", "KG"},
          {0, "Masa B", "0.50", "0.50", "UNI"},
          {1, "Harina fina", "0.20", "0.10", "KG"},
          {1, "Levadura", "0.01", "0.005", "KG"}}},
        // Masa B changed after the root's start: the tree of this date, not of the start
        {QDate(2024, 9, 1),
         {{0, "Masa A", "2.00", "2.00", "UNI"},
          {1, "Harina fina", "0.30", "0.66", "KG"},
          {1, "Sal", "0.0005", "0.001", "KG"},
          {0, "Masa B", "0.50", "0.50", "UNI"},
          {1, "Harina fina", "0.25", "0.125", "KG"},
          {1, "Sal", "0.001", "0.0005", "KG"}}},
    };
    for (const auto &c : cases) {
        Demo demo;
        demo.fx.exec(QString::fromUtf8(OneExplosionSql));
        FormulaDbSource source(demo.fx.connection());
        // The two dates differ on purpose. The first names the version of the root, which is the
        // same in both cases; the second is the date at which the sub-formulas are looked up, so
        // from June 2024 on Masa B has salt and no yeast.
        FormulaPrintDialog print(demo.fx.connection(), demo.dialogs, source, 9100, QDate(2024, 1, 1), c.date);
        const TableExport &structure = print.structure();
        ASSERT_EQ(structure.rows.size(), c.rows.size()) << c.date.toString().toStdString();
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const TableExport::Row &row = structure.rows[i];
            const StructureRow &want = c.rows[i];
            // The level is a field of the row, not a cell. Columns 0, 2, 4 and 5 hold the name,
            // the quantity per unit, the accumulated quantity and the unit.
            EXPECT_EQ(row.level, want.level) << i;
            EXPECT_EQ(row.cells.value(0), want.product) << i;
            EXPECT_EQ(row.cells.value(2), want.perUnit) << i;
            EXPECT_EQ(row.cells.value(4), want.accumulated) << i;
            EXPECT_EQ(row.cells.value(5), want.unit) << i;
        }
        EXPECT_TRUE(print.html().contains("Fórmula de producción al " + c.date.toString("dd/MM/yy")));

        // the totals add up the same leaves, in their unit and with their decimals
        FormulaTotalsDialog totals(demo.fx.connection(), source, 9100, QDate(2024, 1, 1), c.date, " ");
        // Sums the printed leaves by product. In March the flour is 0.66 + 0.10 = 0.76, in
        // September 0.66 + 0.125 = 0.785. A code seen for the first time starts at 0. Level 1 is
        // enough to find the leaves because both direct components are sub-formulas.
        QHash<double, double> expected;
        for (const StructureRow &r : c.rows)
            if (r.level == 1)
                expected[r.product == "Harina fina" ? 9001 : r.product == "Sal" ? 9002 : 9003] +=
                    r.accumulated.toDouble();
        ASSERT_EQ(totals.materials().size(), expected.size());
        for (int i = 0; i < totals.materials().size(); ++i) {
            const auto &t = totals.materials()[i];
            EXPECT_NEAR(t.quantity, expected.value(t.code), 1e-12) << t.code;
            EXPECT_EQ(t.unit, "KG");
            EXPECT_EQ(totals.materialsTable()->item(i, 2)->text(), formulaformat::exact(t.quantity));
            // In March the salt adds up to 0.001, which two fixed decimals would show as 0.00, as
            // if none were needed.
            EXPECT_NE(totals.materialsTable()->item(i, 2)->text(), "0.00");
        }
        // The data has one line of hours, under the June 2024 version of Masa B. It is counted in
        // September and absent in March, when the older version is in force.
        EXPECT_EQ(totals.hours().size(), c.date >= QDate(2024, 6, 1) ? 1 : 0);
        EXPECT_TRUE(totals.windowTitle().endsWith(" al " + c.date.toString("dd/MM/yy")))
            << totals.windowTitle().toStdString();

        // and the screen's tree shows the same products under the same parents
        QString root = "S";
        double prod = 9100;
        QDate date = c.date;
        array table;
        int tope = 0;
        demo.procedures.parbolproceso(prod, date, root, table, tope);
        QStringList screen, printed;
        // Row 1 is the root and has no parent, so the pairs start at row 2. The root was asked for
        // with "S"; without it the direct components would have parent 0 and there would be no row
        // to take a name from.
        for (int i = 2; i <= tope; ++i) {
            const int parent = int(xget(table, i, treerow::ParentRow).toInt());
            screen << xget(table, parent, treerow::Text).toText() + ">" + xget(table, i, treerow::Text).toText();
        }
        // The printed rows give a level but no parent, so the names above the current row are kept
        // in a list. Cutting it to level + 1 leaves the ancestors, the last being the parent. For
        // Masa B, at level 0, the list shrinks to Torta doble alone.
        QStringList parents{"Torta doble"};
        for (const TableExport::Row &row : structure.rows) {
            parents.resize(row.level + 1);
            printed << parents.last() + ">" + row.cells.value(0);
            parents << row.cells.value(0);
        }
        // Print goes down one branch at a time while the screen table lists the direct components
        // first. Sorting both lets the parent and child pairs be compared without the order.
        screen.sort();
        printed.sort();
        EXPECT_EQ(printed, screen);
    }
}

// A raw material three levels down, a loop above it, a formula that stopped using it and one whose
// newer version (process data only) has no materials.
const char WhereUsedSql[] = R"(
INSERT INTO [PRODUC] VALUES (9501, 'Esencia', 3, 1);
INSERT INTO [PRODUC] VALUES (9510, 'Base', 2, 1);
INSERT INTO [PRODUC] VALUES (9520, 'Relleno', 2, 1);
INSERT INTO [PRODUC] VALUES (9530, 'Glaseado', 2, 1);
INSERT INTO [PRODUC] VALUES (9540, 'Torta', 1, 1);
INSERT INTO [PRODUC] VALUES (9550, 'Galleta', 1, 1);
INSERT INTO [PRODUC] VALUES (9560, 'Budín', 1, 1);
INSERT INTO [PRMP] VALUES (9510, 'X', '2023-01-01 00:00:00.000', 9501, 1, 0.5, 'LT', 0);
INSERT INTO [PRMP] VALUES (9520, 'X', '2023-01-01 00:00:00.000', 9510, 1, 2, 'KG', 0);
INSERT INTO [PRMP] VALUES (9520, 'X', '2023-01-01 00:00:00.000', 9540, 1, 1, 'UNI', 0);
INSERT INTO [PRMP] VALUES (9530, 'X', '2023-01-01 00:00:00.000', 9510, 1, 1, 'KG', 10);
INSERT INTO [PRMP] VALUES (9540, 'X', '2023-01-01 00:00:00.000', 9520, 1, 3, 'KG', 0);
INSERT INTO [PRMP] VALUES (9550, 'X', '2023-01-01 00:00:00.000', 9501, 1, 0.1, 'LT', 0);
INSERT INTO [PRMP] VALUES (9550, 'X', '2024-06-01 00:00:00.000', 9520, 1, 0.2, 'KG', 0);
INSERT INTO [PRMP] VALUES (9560, 'X', '2023-01-01 00:00:00.000', 9510, 1, 4, 'KG', 0);
INSERT INTO [PRPROM] VALUES (9560, 'X', '2024-05-01 00:00:00.000', 10, 0, 1, 0, '');
)";

// Climbs from a raw material to the products that use it, with the version of each user in force
// at the date. Accumulated is how much of the raw material goes into one unit of the user: 0.5 in
// Base, and with 2 of Base in Relleno, 1. Glaseado takes 1 of Base plus 10 percent, so 0.55.
TEST(WhereUsed, FindsEveryFormulaInForceUpToTheTopAndStopsAtALoop)
{
    struct Expected
    {
        QString path; // names from the product asked about, " < " to the one that uses it
        double quantity;
        double accumulated;
        bool repeated;
    };
    // In September two users have changed. Galleta no longer holds the essence and reaches it
    // through Relleno instead, with 0.2 x 1 = 0.2. Budín disappears, because its newest version
    // has process data but no materials and the older one must not be used in its place.
    const struct
    {
        QDate date;
        std::vector<Expected> rows;
        int lookups;
    } cases[] = {
        {QDate(2024, 9, 1),
         {{"Base", 0.5, 0.5, false},
          {"Base < Relleno", 2, 1, false},
          {"Base < Glaseado", 1, 0.55, false},
          {"Base < Relleno < Torta", 3, 3, false},
          {"Base < Relleno < Galleta", 0.2, 0.2, false},
          {"Base < Relleno < Torta < Relleno (se repite: no se expande)", 1, 3, true}},
         4},
        // before the newer versions: the biscuit used it straight and the pudding through the base
        {QDate(2024, 3, 1),
         {{"Base", 0.5, 0.5, false},
          {"Galleta", 0.1, 0.1, false},
          {"Base < Relleno", 2, 1, false},
          {"Base < Glaseado", 1, 0.55, false},
          {"Base < Budín", 4, 2, false},
          {"Base < Relleno < Torta", 3, 3, false},
          {"Base < Relleno < Torta < Relleno (se repite: no se expande)", 1, 3, true}},
         4},
    };
    for (const auto &c : cases) {
        Demo demo;
        demo.fx.exec(QString::fromUtf8(WhereUsedSql));
        FormulaWhereUsed whereUsed(demo.fx.connection());
        const std::vector<WhereUsedRow> rows = whereUsed.find(9501, c.date);
        // One row more than expected, because the first is the product asked about. The test stops
        // here on a mismatch, as the loops below index both lists together.
        ASSERT_EQ(rows.size(), c.rows.size() + 1) << c.date.toString().toStdString();
        EXPECT_EQ(rows[0].product, 9501);
        std::vector<Expected> got;
        for (size_t i = 1; i < rows.size(); ++i) {
            QStringList path;
            // Follows parentRow, counted from 1, up to row 1, which is the product asked about and
            // is left out of the path. Each name goes in front of those already there: starting at
            // Torta, then Relleno, then Base, the result is "Base < Relleno < Torta".
            for (int r = int(i) + 1; r > 1; r = rows[size_t(r - 1)].parentRow)
                path.prepend(rows[size_t(r - 1)].text);
            got.push_back({path.join(" < "), rows[i].quantity, rows[i].accumulated, rows[i].repeated});
        }
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(got[i].path, c.rows[i].path) << i;
            EXPECT_NEAR(got[i].quantity, c.rows[i].quantity, 1e-12) << i;
            EXPECT_NEAR(got[i].accumulated, c.rows[i].accumulated, 1e-12) << i;
            EXPECT_EQ(got[i].repeated, c.rows[i].repeated) << i;
        }
        // One search for the raw material and one for each of the three levels above it make 4.
        // The fourth finds Relleno again, and as that row is marked as repeated it is not searched
        // any further.
        EXPECT_EQ(whereUsed.lookups(), c.lookups); // one statement per level
        EXPECT_TRUE(demo.dialogs.errors().isEmpty());
    }
}

// Two levels, each with more products than fit in one statement. Every 97xx product uses the salt
// and every 98xx product uses the 97xx one with the same last digits, so a user lost or attached
// to the wrong parent can be told by its code.
TEST(WhereUsed, ALevelWiderThanOneStatementIsReadWhole)
{
    Demo demo;
    QString sql = "INSERT INTO [PRODUC] VALUES (9600, 'Sal', 3, 1);";
    // Taken from the constant so that the level stays wider than one statement if its value
    // changes. It must not pass 100, or the codes from 9700 would run into those from 9800.
    const int users = FormulaWhereUsed::Chunk + 8;
    // The marker %1 appears twice and the first arg() fills both: the product that uses the salt
    // is also the material of the next insert.
    for (int i = 0; i < users; ++i)
        sql += QString("INSERT INTO [PRMP] VALUES (%1, 'X', '2023-01-01 00:00:00.000', 9600, 1, 1, 'KG', 0);"
                       "INSERT INTO [PRMP] VALUES (%2, 'X', '2023-01-01 00:00:00.000', %1, 1, 1, 'KG', 0);")
                   .arg(9700 + i)
                   .arg(9800 + i);
    demo.fx.exec(sql);
    FormulaWhereUsed whereUsed(demo.fx.connection());
    const auto rows = whereUsed.find(9600, QDate());
    ASSERT_EQ(rows.size(), size_t(1 + 2 * users));
    QSet<double> tops;
    for (const WhereUsedRow &r : rows)
        if (r.level == 2) {
            // The code of a top product is that of its parent plus 100, so this detects a row
            // attached to the wrong parent. finished must be true as well, since nothing uses
            // these products.
            EXPECT_EQ(rows[size_t(r.parentRow - 1)].product + 100, r.product);
            EXPECT_TRUE(r.finished);
            tops.insert(r.product);
        }
    // The set ignores duplicates, so its size shows that each top product was found and, with the
    // total row count above, that none was listed twice.
    EXPECT_EQ(tops.size(), users);
    // the level of 40 products takes two statements, the top level two more
    EXPECT_EQ(whereUsed.lookups(), 5);
    for (const WhereUsedRow &r : rows)
        EXPECT_EQ(r.text.startsWith("Producto "), r.level > 0) << r.text.toStdString(); // no PRODUC rows
}

// One formula changed between two dates in every way a line can change, and a sub-formula that
// gained a line without its product's line changing.
const char ComparisonSql[] = R"(
INSERT INTO [PRODUC] VALUES (9900, 'Tarta', 1, 1);
INSERT INTO [PRODUC] VALUES (9910, 'Masa base', 2, 1);
INSERT INTO [PRODUC] VALUES (9001, 'Harina fina', 3, 1);
INSERT INTO [PRODUC] VALUES (9002, 'Sal', 3, 1);
INSERT INTO [PRODUC] VALUES (9003, 'Levadura', 3, 1);
INSERT INTO [PRODUC] VALUES (9004, 'Molde', 3, 4);
INSERT INTO [PRODUC] VALUES (9005, 'Vainilla', 3, 3);
INSERT INTO [PRMP] VALUES (9900, 'X', '2023-01-01 00:00:00.000', 9910, 1, 1, 'UNI', 0);
INSERT INTO [PRMP] VALUES (9900, 'X', '2023-01-01 00:00:00.000', 9001, 1, 0.5, 'KG', 0);
INSERT INTO [PRMP] VALUES (9900, 'X', '2023-01-01 00:00:00.000', 9002, 1, 1, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (9900, 'X', '2023-01-01 00:00:00.000', 1, 1, 0.5, 0);
INSERT INTO [PRMP] VALUES (9900, 'X', '2024-01-01 00:00:00.000', 9910, 1, 1, 'UNI', 0);
INSERT INTO [PRMP] VALUES (9900, 'X', '2024-01-01 00:00:00.000', 9001, 1, 0.6, 'KG', 0);
INSERT INTO [PRMP] VALUES (9900, 'X', '2024-01-01 00:00:00.000', 9003, 1, 0.2, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (9900, 'X', '2024-01-01 00:00:00.000', 1, 1, 0.5, 10);
INSERT INTO [ZHORAS] VALUES (9900, 'X', '2024-01-01 00:00:00.000', 2, 1, 0.25, 0);
INSERT INTO [PRMP] VALUES (9910, 'X', '2022-01-01 00:00:00.000', 9004, 1, 1, 'UNI', 0);
INSERT INTO [PRMP] VALUES (9910, 'X', '2023-06-01 00:00:00.000', 9004, 1, 1, 'UNI', 0);
INSERT INTO [PRMP] VALUES (9910, 'X', '2023-06-01 00:00:00.000', 9005, 1, 0.001, 'LT', 0);
)";

// Compares the formula of one product at two dates, with each sub-formula taken in the version of
// its own date. Masa base is used in the same quantity at both, but its own formula gained
// Vainilla in June 2023, so the comparison has to go below lines that did not change.
TEST(FormulaComparisonTest, ListsExactlyTheChangedLines)
{
    Demo demo;
    demo.fx.exec(QString::fromUtf8(ComparisonSql));
    FormulaDbSource source(demo.fx.connection());
    // Neither date is the start of a version. March 2023 falls to the versions of January 2023 for
    // the cake and January 2022 for the base, and March 2024 to those of January 2024 and June
    // 2023.
    FormulaComparisonDialog dialog(demo.fx.connection(), demo.dialogs, source, 9900, QDate(2023, 3, 1),
                                   QDate(2024, 3, 1), "Empresa", "ANA");
    // change, path, line, first quantity, second quantity, first percent, second percent
    const QList<QStringList> expected = {
        {"Cambiado", "Tarta", "Harina fina", "0.50 KG", "0.60 KG", "0.00%", "0.00%"},
        {"Quitado", "Tarta", "Sal", "1.00 KG", "", "0.00%", ""},
        {"Agregado", "Tarta", "Levadura", "", "0.20 KG", "", "0.00%"},
        {"Cambiado", "Tarta", "Horas: Amasado", "0.50 h", "0.50 h", "0.00%", "10.00%"},
        {"Agregado", "Tarta", "Horas: Horneado", "", "0.25 h", "", "0.00%"},
        {"Agregado", "Tarta > Masa base", "Vainilla", "", "0.001 LT", "", "0.00%"},
    };
    // Reads the table afresh at each call, which the later checks need after changing options or
    // dates. The cells are put in the order of the expected lists: the two quantities from columns
    // 4 and 7, then the two percentages from 5 and 8.
    const auto tableRows = [&dialog] {
        QList<QStringList> rows;
        QTableWidget *t = dialog.table();
        for (int r = 0; r < t->rowCount(); ++r)
            rows << QStringList{t->item(r, 0)->text(), t->item(r, 1)->text(), t->item(r, 2)->text(),
                                t->item(r, 4)->text(), t->item(r, 7)->text(), t->item(r, 5)->text(),
                                t->item(r, 8)->text()};
        return rows;
    };
    // The order of the lines is not part of what is checked, so both sides are sorted by their
    // joined text before comparing. Any consistent order would do.
    auto sorted = [](QList<QStringList> rows) {
        std::sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
            return a.join('|') < b.join('|');
        });
        return rows;
    };
    EXPECT_EQ(sorted(tableRows()), sorted(expected));

    // the lines that stayed are there on request, and only then
    dialog.showSame()->setChecked(true);
    QStringList same;
    for (const QStringList &row : tableRows())
        if (row[0] == "Igual")
            same << row[1] + " > " + row[2];
    same.sort();
    EXPECT_EQ(same, (QStringList{"Tarta > Masa base", "Tarta > Masa base > Molde"}));

    // the same dates the other way round swap added and removed
    dialog.showSame()->setChecked(false);
    dialog.firstDate()->setDate(QDate(2024, 3, 1));
    dialog.secondDate()->setDate(QDate(2023, 3, 1));
    // Setting the dates alone is not relied on to refresh the table; compare() does it. Lines
    // changed in both directions stay as changed, so only the three additions and the one removal
    // trade places.
    dialog.compare();
    QStringList swapped;
    for (const QStringList &row : tableRows())
        swapped << row[0] + " " + row[2];
    swapped.sort();
    EXPECT_EQ(swapped, (QStringList{"Agregado Sal", "Cambiado Harina fina", "Cambiado Horas: Amasado",
                                    "Quitado Horas: Horneado", "Quitado Levadura", "Quitado Vainilla"}));

    // the export holds what the table shows, parsed back from its CSV
    const std::vector<QStringList> csv = readCsv(dialog.exported().csv());
    ASSERT_EQ(csv.size(), size_t(5 + dialog.table()->rowCount()));
    EXPECT_EQ(csv[0].value(0), dialog.windowTitle());
    // The first cell is the label and the second the company name, which happens to be the same
    // word because that is what the dialog was given.
    EXPECT_EQ(csv[1], (QStringList{"Empresa", "Empresa"}));
    EXPECT_EQ(csv[3], (QStringList{"Impreso por", "ANA"}));
    for (int r = 0; r < dialog.table()->rowCount(); ++r)
        for (int c = 0; c < dialog.table()->columnCount(); ++c)
            EXPECT_EQ(csv[size_t(5 + r)].value(c), dialog.table()->item(r, c)->text()) << r << "," << c;
    EXPECT_TRUE(demo.dialogs.errors().isEmpty());
}

// What each window exports is what it shows, under a header naming the company and the user.
TEST(FormulaExports, StructureTotalsAndWhereUsedParseBack)
{
    // The company name used below contains a comma and double quotes, the characters that break a
    // CSV cell when it is not quoted. It comes back whole only if the writer escapes and the
    // reader undoes it in the same way.
    Demo demo;
    demo.fx.exec(QString::fromUtf8(OneExplosionSql));
    FormulaDbSource source(demo.fx.connection());
    const QDate date(2024, 9, 1);
    // Checks the lines shared by the three exports. A failed assertion leaves only this lambda,
    // not the test, so the callers still assert the size themselves before they index the data
    // where an exact count is known.
    const auto header = [](const std::vector<QStringList> &csv, const QString &title) {
        ASSERT_GE(csv.size(), 5u);
        EXPECT_EQ(csv[0], QStringList{title});
        EXPECT_EQ(csv[1], (QStringList{"Empresa", "Panadería, \"La Espiga\""}));
        EXPECT_EQ(csv[3], (QStringList{"Impreso por", "ANA"}));
    };

    FormulaPrintDialog print(demo.fx.connection(), demo.dialogs, source, 9100, QDate(2024, 1, 1), date);
    print.setSignature("Panadería, \"La Espiga\"", "ANA");
    const std::vector<QStringList> structure = readCsv(print.structure().csv());
    header(structure, print.structure().title);
    ASSERT_EQ(structure.size(), 5 + print.structure().rows.size());
    EXPECT_EQ(structure[4].value(0), "Nivel");
    for (size_t i = 0; i < print.structure().rows.size(); ++i) {
        const TableExport::Row &row = print.structure().rows[i];
        // The level, kept apart from the cells in the row, becomes the first column of the file
        // and moves the others one place to the right.
        EXPECT_EQ(structure[5 + i], QStringList{QString::number(row.level)} + row.cells) << i;
    }

    FormulaTotalsDialog totals(demo.fx.connection(), source, 9100, QDate(2024, 1, 1), date, " ");
    totals.setSignature("Panadería, \"La Espiga\"", "ANA");
    const std::vector<QStringList> sums = readCsv(totals.exported().csv());
    header(sums, totals.exported().title);
    // Materials are written first and hours after them, without a heading in between. The first
    // cell of each line tells which of the two it is.
    ASSERT_EQ(sums.size(), size_t(5 + totals.materials().size() + totals.hours().size()));
    for (int i = 0; i < totals.materials().size(); ++i) {
        const auto &t = totals.materials()[i];
        EXPECT_EQ(sums[size_t(5 + i)], (QStringList{"Materia prima", QString::number(t.code, 'f', 0), t.name,
                                                    formulaformat::exact(t.quantity), t.unit}));
    }
    // The only hours are those of Masa B, 0.1 for each unit. The cake takes half a unit, so 0.5 x
    // 0.1 = 0.05.
    EXPECT_EQ(sums.back(), (QStringList{"Horas", "1", "Amasado", "0.05", "h"}));

    FormulaWhereUsedDialog whereUsed(demo.fx.connection(), demo.dialogs, 9001, date, "Panadería, \"La Espiga\"",
                                     "ANA");
    const TableExport used = whereUsed.exported();
    const std::vector<QStringList> tree = readCsv(used.csv());
    header(tree, whereUsed.windowTitle());
    QStringList levels;
    // Columns 0, 1 and 6 are the level, the name and the accumulated quantity. The first line is
    // the product asked about, whose quantity is empty, hence the space at the end of its text.
    // Masa A has 0.3 x 1.1 = 0.33 of flour and the cake takes 2 of it, so 0.66.
    for (size_t i = 5; i < tree.size(); ++i)
        levels << tree[i].value(0) + " " + tree[i].value(1) + " " + tree[i].value(6);
    // each user straight under what it uses
    EXPECT_EQ(levels, (QStringList{"0 Harina fina ", "1 Masa A 0.33", "2 Torta doble 0.66", "1 Masa B 0.25",
                                   "2 Torta doble 0.125"}));

    // The list type is spelled out because the three pointers are of different classes and no
    // common type could be deduced. The captions are compared with their ampersands, so a changed
    // mnemonic fails too.
    for (QDialog *dialog : std::initializer_list<QDialog *>{&print, &totals, &whereUsed}) {
        QStringList captions;
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            captions << b->text();
        EXPECT_TRUE(captions.contains("E&xportar CSV...")) << dialog->metaObject()->className();
        EXPECT_TRUE(captions.contains("Exportar P&DF...")) << dialog->metaObject()->className();
    }
    EXPECT_TRUE(demo.dialogs.errors().isEmpty());
}

// Looks for the command names the bar reports, not for the visible captions. A renamed command
// fails here, while one that is added does not.
TEST(FormulaMenuBar, OffersEveryCommandOfTheExplorer)
{
    RecordingMenuBar bar(QStringLiteral("WExpProc"));
    formulaMenuBar(1, bar);
    for (const char *command :
         {"Panel Id On/Off", "Id_agregar", "Id_modificar", "Id_copiar", "Id_imprimir", "Id_horas", "Id_ts", "Exit",
          "Id_dondeusa", "Id_comparar"})
        EXPECT_TRUE(bar.commands.contains(QString::fromLatin1(command))) << command;
}

// Runs the shared check on the same bar, so a new entry whose letter or shortcut is already taken
// in it is caught here.
TEST(FormulaMenuBar, MnemonicsAndShortcutsAreUnique)
{
    RecordingMenuBar bar(QStringLiteral("WExpProc"));
    formulaMenuBar(1, bar);
    expectOwnMnemonicsAndShortcuts(bar);
}

// Runs each option from the registry as the menu would, answers the prompt for product and date,
// and notes the class of the window that follows. Printing and copying need a version in force at
// that date and otherwise give an error with no window. PALTAFOR opens the editor for a product
// that has no formula yet.
TEST(FormulaMenuOptions, ProductionOptionsOpenTheFormulaOfTheChosenProduct)
{
    struct Case
    {
        const char *option;
        const char *product;
        const char *date;
        const char *windowClass; // the window that opens, or none
        QStringList errors;
    };
    const Case cases[] = {
        {"PIMPRFOR", "1001", "01/07/24", "FormulaPrintDialog", {}},
        {"PCOPIFOR", "1001", "01/07/24", "FormulaCopyDialog", {}},
        {"PALTAFOR", "1004", "01/07/24", "FormulaEditor", {}},
        {"PIMPRFOR", "1004", "01/07/24", nullptr, {"El producto no tiene una fórmula vigente a esa fecha"}},
        {"PCOPIFOR", "1001", "01/01/22", nullptr, {"El producto no tiene una fórmula vigente a esa fecha"}},
    };
    for (const Case &c : cases) {
        Demo demo;
        ProgramRegistry registry;
        MenuBarCatalog bars;
        Services services;
        services.programs = &registry;
        // Declared after the registry, the services and the bars it registers with, so it is
        // destroyed before them and can still withdraw what it added.
        const auto installed = installFormulaPrograms(
            {.connection = demo.fx.connection(), .dialogs = demo.dialogs, .services = services, .menuBars = bars});
        EXPECT_EQ(services.formula, &installed->procedures());
        QString opened;
        // Also declared after opened, which the callbacks write to, so the waits end before that
        // variable does. In the cases with no window the inner wait is still pending at this
        // point.
        QObject scope; // what is still waiting when the case ends must not reach the next one
        // answer the prompt, then note and close whatever window it leads to
        whenReady(
            &scope, [] { return activeModal<ProductDatePrompt>() != nullptr; },
            [&] {
                // A QPointer turns null when the prompt is deleted, so the comparison in the inner
                // wait never uses a dangling pointer.
                QPointer<ProductDatePrompt> prompt = activeModal<ProductDatePrompt>();
                prompt->productField()->setText(QString::fromLatin1(c.product));
                prompt->dateField()->setText(QString::fromLatin1(c.date));
                // This wait has to exist before accept() is called, as accepting is what leads to
                // the next window. It skips the prompt itself, which can still be the active
                // dialog for a moment.
                whenReady(
                    &scope, [prompt] { return activeModal<QDialog>() && activeModal<QDialog>() != prompt; },
                    [&] {
                        QDialog *w = activeModal<QDialog>();
                        opened = QString::fromLatin1(w->metaObject()->className());
                        // Closing the window ends its modal loop and lets run() return. The class
                        // name has been copied by then, so nothing refers to the window
                        // afterwards.
                        w->reject();
                    });
                prompt->accept();
            });
        ASSERT_TRUE(registry.run(QString::fromLatin1(c.option))) << c.option;
        // When no window is expected the name must have stayed empty, so a null class is compared
        // as an empty text.
        EXPECT_EQ(opened, QString::fromLatin1(c.windowClass ? c.windowClass : "")) << c.option << " " << c.product;
        EXPECT_EQ(demo.dialogs.errors(), c.errors) << c.option << " " << c.product;
    }
}

// The object returned by installFormulaPrograms() owns the registrations. They last as long as it
// does, and the inner block ends its life while the registry, the services and the bars are still
// there to be inspected.
TEST(FormulaArea, TakesItsProgramsOptionsAndBarAwayWhenItGoes)
{
    Demo demo;
    ProgramRegistry registry;
    MenuBarCatalog bars;
    Services services;
    services.programs = &registry;
    RecordingMenuBar bar(QStringLiteral("WExpProc"));
    {
        const auto installed = installFormulaPrograms(
            {.connection = demo.fx.connection(), .dialogs = demo.dialogs, .services = services, .menuBars = bars});
        for (const QString &name : FormulaArea::optionNames())
            EXPECT_TRUE(registry.contains(name)) << name.toStdString();
        bars.bexpproc(1, bar);
        EXPECT_FALSE(bar.commands.isEmpty());
    }
    // The pointer must be reset, since the procedures it referred to were destroyed with the area;
    // a user of the services can then test for null.
    EXPECT_EQ(services.formula, nullptr);
    EXPECT_TRUE(registry.names().isEmpty());
    // The recorder still holds the commands of the first call. Without clearing them the last
    // check would fail even though the builder had been withdrawn.
    bar.commands.clear();
    bars.bexpproc(1, bar);
    EXPECT_TRUE(bar.commands.isEmpty());
}

} // namespace
