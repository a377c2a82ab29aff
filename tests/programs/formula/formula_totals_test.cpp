// Totals of a formula, starts with a time of day (read and copied), and what the formula programs cost
// in statements.

#include "demo/demodatabase.h"
#include "components/barra_de_progreso.h"
#include "components/treerowtable.h"
#include "db/command.h"
#include "demo/formulagenerator.h"
#include "framework/longwork.h"
#include "programs/formula/formulacopydialog.h"
#include "programs/formula/formuladbsource.h"
#include "programs/formula/formulaprocedures.h"
#include "programs/formula/formulatotalsdialog.h"
#include "services/formulakey.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/screen/scripteddialogs.h"
#include "tests/support/screen/whenready.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// The members are built in the order they are declared, and procedures takes the connection of fx
// and a reference to dialogs, so it has to stay last. Destruction runs the other way, which keeps
// both alive for as long as procedures exists.
struct World
{
    // The rows go after the text of the table script, in one string, so the inserts find their
    // tables already created.
    explicit World(const QString &rows = {}) : fx(DemoDatabase::tables(QStringLiteral("30_formula.sql")) + rows), procedures(fx.connection(), dialogs) {}

    TestDatabase fx;
    ScriptedDialogs dialogs;
    FormulaProcedures procedures;
};

// A cake made of two sponges with 10% lost, each sponge of three kilos of flour with 10% lost and
// half a gram of salt; an hour of baking per sponge with a 10% increment.
const char TwoLevelsSql[] = R"(
INSERT INTO [PRODUC] VALUES (8100, 'Torta', 1, 1);
INSERT INTO [PRODUC] VALUES (8110, 'Bizcochuelo', 1, 1);
INSERT INTO [PRODUC] VALUES (8001, 'Harina', 2, 1);
INSERT INTO [PRODUC] VALUES (8002, 'Sal', 2, 1);
INSERT INTO [ACTIVI] VALUES (1, 'Horneado');
INSERT INTO [PRMP] VALUES (8100, 'X', '2024-01-01 00:00:00.000', 8110, 1, 2, 'UNI', 10);
INSERT INTO [PRMP] VALUES (8110, 'X', '2024-01-01 00:00:00.000', 8001, 1, 3, 'KG', 10);
INSERT INTO [PRMP] VALUES (8110, 'X', '2024-01-01 00:00:00.000', 8002, 1, 0.0005, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (8110, 'X', '2024-01-01 00:00:00.000', 1, 1, 1, 10);
)";

// The surcharge of a level multiplies what comes from the level above. Two sponges with 10% lost
// make 2 x 1.1 = 2.2; the flour is then 2.2 x 3 x 1.1 = 7.26, the salt, with no loss of its own,
// 2.2 x 0.0005 = 0.0011, and the baking 2.2 x 1 x 1.1 = 2.42 hours.
TEST(FormulaTotals, SurchargesCompoundLevelByLevel)
{
    World w(QString::fromUtf8(TwoLevelsSql));
    FormulaDbSource source(w.fx.connection());
    // The dialog is not executed: its totals and both tables are read right after construction, so
    // the calculation has to be finished by then.
    FormulaTotalsDialog totals(w.fx.connection(), source, 8100, QDate(2024, 1, 1), QDate(2024, 1, 1), " ");
    const struct
    {
        double code;
        double quantity; // added percentages would give 2 x 3 x 1.2 = 7.2 and 2 x 0.0005 x 1.1
        QString shown;
    } expected[] = {{8001, 2 * 1.1 * 3 * 1.1, "7.26"}, {8002, 2 * 1.1 * 0.0005, "0.0011"}};
    // An ASSERT, because the loop below indexes two entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(totals.materials().size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(totals.materials()[i].code, expected[i].code);
        // 1.1 has no exact binary form, so the product may differ in its last bits according to
        // the order of the factors. The text in the table is compared exactly, as there the
        // rounding has already been done.
        EXPECT_NEAR(totals.materials()[i].quantity, expected[i].quantity, 1e-12) << expected[i].code;
        EXPECT_EQ(totals.materialsTable()->item(i, 2)->text(), expected[i].shown);
    }
    ASSERT_EQ(totals.hours().size(), 1);
    EXPECT_NEAR(totals.hours()[0].quantity, 2 * 1.1 * 1 * 1.1, 1e-12);
    EXPECT_EQ(totals.hoursTable()->item(0, 2)->text(), "2.42");
}

// The first run of a window may prepare what it likes; the second must find its statements ready
// and stay within the number of executions given for it. The product prompt is measured up to its
// cancellation, the other windows up to their closing.
TEST(FormulaPrograms, ASecondRunOfEachWindowPreparesNothing)
{
    const struct
    {
        const char *name;
        void (*run)(FormulaProcedures &);
        // An upper limit: a run that needs fewer statements still passes.
        int executes; // at most, on the second run
    } cases[] = {
        // the two formulas, the look-ups of the three products below the root, the hours of both
        // formulas, the product's name for the tree and for the heading
        {"totals",
         [](FormulaProcedures &p) {
             double prod = 8100;
             QDate start(2024, 1, 1);
             QString option = QStringLiteral(" ");
             p.wnewts(prod, start, option);
         },
         9},
        {"where used",
         [](FormulaProcedures &p) {
             double prod = 8001;
             QDate date(2024, 1, 1);
             p.whereUsed(prod, date);
         },
         4},
        // with no product the prompt asks for one first, from the products' list
        {"product prompt",
         [](FormulaProcedures &p) {
             double prod = 0;
             QDate date;
             p.whereUsed(prod, date);
         },
         1},
        {"comparison",
         [](FormulaProcedures &p) {
             double prod = 8100;
             QDate date(2024, 1, 1);
             p.compareDates(prod, date);
         },
         20},
    };
    for (const auto &c : cases) {
        // A new database and connection for each case, so that statements prepared by one window
        // cannot make the first run of the next look cheaper, nor its second.
        World w(QString::fromUtf8(TwoLevelsSql));
        db::Connection &connection = w.fx.connection();
        int windows = 0;
        // The watch has to be set before the procedure is called: the procedure opens a modal
        // window and does not return until that is closed, so nothing after the call could close
        // it. The callback counts the window and rejects it, which lets the procedure go on to its
        // end.
        const auto run = [&] {
            QObject scope;
            whenReady(
                &scope, [] { return qobject_cast<QDialog *>(QApplication::activeModalWidget()) != nullptr; },
                [&] {
                    ++windows;
                    qobject_cast<QDialog *>(QApplication::activeModalWidget())->reject();
                });
            c.run(w.procedures);
        };
        run();
        // Both counters are read after the first run, so the differences below belong to the
        // second run alone.
        const int prepares = connection.prepareCount();
        const int executes = connection.executeCount();
        run();
        EXPECT_EQ(connection.prepareCount() - prepares, 0) << c.name;
        EXPECT_LE(connection.executeCount() - executes, c.executes) << c.name;
        // One window per run. Without this check a procedure that returned early, with no window
        // and no statements, would satisfy the two limits above.
        EXPECT_EQ(windows, 2) << c.name;
        EXPECT_TRUE(w.dialogs.errors().isEmpty()) << c.name;
    }
}

// Escape in the progress window must stop the calculation, leave the totals window unopened and
// tell the user so with a message, not an error. Two watches are set before the call: one presses
// the key, the other notices a totals window that should not be there.
TEST(FormulaTotals, CancelledShowNothing)
{
    World w;
    const GeneratedFormulaTree tree = generateFormulaTree(w.fx.connection(), {3000, 5});
    // With no delay the progress window comes up even if the calculation is quick; otherwise there
    // might be nothing to cancel. The setting is static, shared with whatever test runs next.
    LongWork::setShowDelay(0ms);
    bool cancelled = false;
    bool shown = false;
    QObject scope;
    whenReady(
        &scope,
        [] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (qobject_cast<barra_de_progreso *>(top) && top->isVisible())
                    return true;
            return false;
        },
        [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *progress = qobject_cast<barra_de_progreso *>(top); progress && progress->isVisible()) {
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    // sendEvent delivers the key straight to the progress window before returning,
                    // so the test does not depend on which window has the keyboard focus.
                    QApplication::sendEvent(progress, &esc);
                    cancelled = true;
                }
        });
    whenReady(
        &scope, [] { return activeModal<FormulaTotalsDialog>() != nullptr; },
        [&] {
            shown = true;
            // If the totals do appear they are closed here, so the test fails on the check of
            // shown instead of waiting for ever inside the modal window.
            activeModal<FormulaTotalsDialog>()->reject();
        },
        3000);
    double prod = 1;
    QDate start = tree.start;
    QString option = QStringLiteral(" ");
    w.procedures.wnewts(prod, start, option);
    // Put back before the first ASSERT, since a failed ASSERT leaves the function at once and the
    // zero delay would stay for the tests that follow.
    LongWork::setShowDelay(500ms);
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(shown);
    // The whole list is compared, so a second message would fail as well.
    EXPECT_EQ(w.dialogs.messages(), QStringList{"Cálculo de totales cancelado: no se muestra nada."});
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

// A product whose formula, and whose sub-formula's, start at eight in the morning.
const char TimeOfDaySql[] = R"(
INSERT INTO [PRODUC] VALUES (8200, 'Pan', 1, 1);
INSERT INTO [PRODUC] VALUES (8210, 'Masa', 1, 1);
INSERT INTO [PRODUC] VALUES (8201, 'Harina', 2, 1);
INSERT INTO [PRODUC] VALUES (8202, 'Levadura', 2, 1);
INSERT INTO [ACTIVI] VALUES (1, 'Amasado');
INSERT INTO [PRPROM] VALUES (8200, 'X', '2022-02-02 08:00:00.000', 10, 0, 1, 0, '');
INSERT INTO [PRMP] VALUES (8200, 'X', '2022-02-02 08:00:00.000', 8210, 1, 2, 'KG', 0);
INSERT INTO [PRMP] VALUES (8200, 'X', '2022-02-02 08:00:00.000', 8201, 1, 1, 'KG', 0);
INSERT INTO [PRMP] VALUES (8210, 'X', '2022-02-02 08:00:00.000', 8202, 1, 0.5, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (8210, 'X', '2022-02-02 08:00:00.000', 1, 1, 0.25, 0);
)";

// The rows start at 08:00 while the procedures are asked with a QDate, which carries no time. A
// comparison of the stored start with midnight would miss them. The search by date, the tree, and
// the totals must all take them as the formula of 2 February.
TEST(FormulaDates, AStartWithATimeOfDayIsThatDaysFormula)
{
    World w(QString::fromUtf8(TimeOfDaySql));
    const QDate day(2022, 2, 2);
    // The day itself and a null date, which asks for the latest formula, must lead to the same
    // start.
    for (const QDate &at : {day, QDate()}) {
        QDate found;
        double prod = 8200;
        QDate date = at;
        w.procedures.pgetproceso(prod, date, found);
        EXPECT_EQ(found, day) << at.toString().toStdString();
    }

    double prod = 8200;
    QDate date = day;
    QString root = QStringLiteral("S");
    array table;
    int tope = 0;
    w.procedures.parbolproceso(prod, date, root, table, tope);
    QStringList rows;
    // The table counts from 1 and tope is its last row. From the key only the second character is
    // taken, the letter that tells a product with a formula (P) from a material (M).
    for (int i = 1; i <= tope; ++i)
        rows << xget(table, i, treerow::Text).toText() + "|" + xget(table, i, treerow::Key).toText().mid(1, 1);
    // Masa is followed at once by its own material, so the tree goes down before it goes on.
    // Harina comes before Masa although its row was inserted second.
    EXPECT_EQ(rows.join(","), "Pan|P,Harina|M,Masa|P,Levadura|M");
    // Row 3 is Masa. Its key is made from the day alone, so the eight o'clock of the stored start
    // must not show up in it.
    EXPECT_EQ(xget(table, 3, treerow::Key).toText(), formulakey::make(formulakey::Formula, 8210, day));

    FormulaDbSource source(w.fx.connection());
    FormulaTotalsDialog totals(w.fx.connection(), source, 8200, day, day, " ");
    QStringList materials;
    for (const auto &t : totals.materials())
        materials << t.name + "|" + QString::number(t.quantity);
    // Harina is used directly, 1 x 1 = 1; Levadura comes through two of Masa, 2 x 0.5 = 1. The
    // hours follow the same path: 2 x 0.25 = 0.5.
    EXPECT_EQ(materials.join(","), "Harina|1,Levadura|1");
    ASSERT_EQ(totals.hours().size(), 1);
    EXPECT_DOUBLE_EQ(totals.hours()[0].quantity, 0.5);
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

TEST(FormulaDates, AFormulaStartedAtATimeOfDayIsCopiedAndTheSecondCopyPreparesNothing)
{
    World w(QString::fromUtf8(TimeOfDaySql));
    db::Connection &c = w.fx.connection();
    // Runs the copy procedure once with the given text as the new start, and returns whether the
    // dialog took it. The source is the formula of 2 February each time, as the arguments are set
    // anew in every call.
    const auto copyTo = [&](const QString &typed) {
        QObject scope;
        bool accepted = false;
        whenReady(
            &scope, [] { return activeModal<FormulaCopyDialog>() != nullptr; },
            [&] {
                auto *dialog = activeModal<FormulaCopyDialog>();
                dialog->dateField()->setText(typed);
                dialog->accept();
                // The result is read while the dialog is still at hand. A refused date leaves it
                // open, and then it has to be rejected or wzcopy would not return.
                accepted = dialog->result() == QDialog::Accepted;
                if (!accepted)
                    dialog->reject();
            });
        double prod = 8200;
        QString type = QStringLiteral("X");
        QDate start(2022, 2, 2);
        w.procedures.wzcopy(prod, type, start);
        return accepted;
    };
    // The first copy must succeed, or the second would be measured against statements that had not
    // been prepared.
    ASSERT_TRUE(copyTo("01/03/22")) << w.dialogs.errors().join(";").toStdString();
    const int prepares = c.prepareCount();
    ASSERT_TRUE(copyTo("01/04/22")) << w.dialogs.errors().join(";").toStdString();
    EXPECT_EQ(c.prepareCount() - prepares, 0);
    // The source has one row in PRPROM and two in PRMP, Masa and Harina, and the copy must have as
    // many at its new start.
    for (const char *table : {"PRPROM", "PRMP"})
        EXPECT_EQ(
            db::Command::value(c,
                               QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [PrPrProd] = 8200 AND [PrPrInicio] = ?")
                                   .arg(QLatin1String(table)),
                               {QDate(2022, 4, 1)})
                .toInt(),
            QString::fromLatin1(table) == "PRMP" ? 2 : 1)
            << table;
    // the day is taken, whatever the time its formula was stored with
    EXPECT_FALSE(copyTo("02/02/22"));
    // value(0) gives an empty text when there is no error, so the check fails instead of reading
    // outside the list. Being the first entry, it also shows that the two copies before left no
    // error.
    EXPECT_EQ(w.dialogs.errors().value(0), "Ya hay una fórmula de este producto que empieza el 02/02/22");
}

// 250 raw materials: every tenth with a formula of its own before the date, every 25th only after it.
QString manyMaterials()
{
    QString sql = QStringLiteral("INSERT INTO [PRODUC] VALUES (8300, 'Surtido', 1, 1);\n");
    for (int i = 1; i <= 250; ++i) {
        const int code = 83000 + i;
        sql += QStringLiteral("INSERT INTO [PRODUC] VALUES (%1, 'Materia %2', 2, 1);\n").arg(code).arg(i);
        sql += QStringLiteral("INSERT INTO [PRMP] VALUES (8300, 'X', '2024-01-01 00:00:00.000', %1, 1, 1, 'KG', 0);\n")
                   .arg(code);
        // The order of the branches matters: 50, 100, 150, 200 and 250 are multiples of both and
        // go with the tenths. That leaves 25, 75, 125, 175 and 225 for the later date. The tenths
        // have a row in PRPROM only and the others in PRMP only, so a look-up has to consider both
        // tables.
        if (i % 10 == 0)
            sql += QStringLiteral("INSERT INTO [PRPROM] VALUES (%1, 'X', '2023-05-01 08:30:00.000', 0, 0, 0, 0, '');\n")
                       .arg(code);
        else if (i % 25 == 0)
            sql += QStringLiteral(
                       "INSERT INTO [PRMP] VALUES (%1, 'X', '2025-01-01 00:00:00.000', 8300, 1, 1, 'KG', 0);\n")
                       .arg(code);
    }
    return sql;
}

// Between listingMaterials and materialsListed the look-ups of the single materials are answered
// from one statement for the whole list; outside that pair, each costs its own.
TEST(FormulaLookups, AListsMaterialsAreLookedUpInOneStatement)
{
    World w(manyMaterials());
    db::Connection &c = w.fx.connection();
    const QDate treeDate(2024, 6, 1);
    // Goes through a list as a caller would: announces it, asks for the 250 materials one by one,
    // and closes it. It returns "number@start" for those with a formula at the date, in the order
    // of their numbers.
    const auto list = [&](const QDate &at) {
        QStringList withFormula;
        w.procedures.listingMaterials(8300, QDate(2024, 1, 1), at);
        for (int i = 1; i <= 250; ++i) {
            double prod = 83000 + i;
            QDate date = at;
            QDate found;
            w.procedures.pgetproceso(prod, date, found);
            // A material without a formula at that date leaves found invalid, and is left out.
            if (found.isValid())
                withFormula << QString::number(i) + "@" + found.toString(Qt::ISODate);
        }
        w.procedures.materialsListed();
        return withFormula;
    };
    QStringList tenths;
    for (int i = 10; i <= 250; i += 10)
        tenths << QString::number(i) + "@2023-05-01";
    int executes = c.executeCount();
    EXPECT_EQ(list(treeDate), tenths);
    EXPECT_EQ(c.executeCount() - executes, 1);

    // a second list prepares nothing, and sees what changed since the first
    w.fx.exec("INSERT INTO [PRPROM] VALUES (83001, 'X', '2024-02-01 00:00:00.000', 0, 0, 0, 0, '')");
    // Counted from here, after the insert, so that the insert cannot enter the numbers.
    const int prepares = c.prepareCount();
    executes = c.executeCount();
    // Material 1 had no formula in the first list. Its appearance shows that closing a list drops
    // what was read for it.
    EXPECT_EQ(list(treeDate), QStringList{"1@2024-02-01"} + tenths);
    EXPECT_EQ(c.prepareCount() - prepares, 0);
    EXPECT_EQ(c.executeCount() - executes, 1);

    // without a date the latest formulas count, those after the tree's date too
    const QStringList all = list(QDate());
    // Material 1 added above, the 25 tenths, and the five that start in 2025.
    EXPECT_EQ(all.size(), 1 + 25 + 5); // 25, 75, ... 225: formulas only in 2025
    EXPECT_TRUE(all.contains("25@2025-01-01"));

    // outside a list, or at another date, each look-up reads for itself
    executes = c.executeCount();
    // Material 25 was found with its 2025 formula in the last list, which had no date. At the
    // tree's date it has none, so an answer kept from that list would show here as a valid start.
    double prod = 83025;
    QDate date = treeDate;
    QDate found;
    w.procedures.pgetproceso(prod, date, found);
    EXPECT_FALSE(found.isValid());
    EXPECT_EQ(c.executeCount() - executes, 1);
}

} // namespace
