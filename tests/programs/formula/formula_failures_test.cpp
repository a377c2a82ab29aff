// The formula programs on a file another program holds locked: nothing escapes them, nothing is
// half-written, and what the user typed is still there to be saved once the lock goes.

#include "demo/demodatabase.h"
#include "components/treerowtable.h"
#include "db/command.h"
#include "programs/formula/formulacopydialog.h"
#include "programs/formula/formulaeditor.h"
#include "programs/formula/formulahourseditor.h"
#include "programs/formula/formulaprocedures.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/screen/foreignlock.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>
#include <memory>

namespace {

struct LockedDemo
{
    // The sink captures this object's address, so a LockedDemo must stay where it was built. It is
    // set in the constructor body, when the dialogs member already exists.
    LockedDemo() : fx(DemoDatabase::script(QStringLiteral("30_formula.sql")))
    {
        // as the application does: the layer's reports go to the error box
        fx.connection().setErrorSink([this](const QString &text) { dialogs.error(text); });
    }

    qlonglong count(const QString &sql, const QVariantList &params = {})
    {
        return db::Command::value(fx.connection(), sql, params).toLongLong();
    }

    TestDatabase fx;
    ScriptedDialogs dialogs;
};

// One editor: how it is opened, what the user types into it, what its save button does, and what
// a save that went through wrote.
struct EditorCase
{
    // Becomes part of the test's name, so it must be unique in the suite and made of letters,
    // digits or underscores.
    const char *label;
    // Plain function pointers, which the lambdas below convert to because they capture nothing.
    // Whatever a case needs must therefore arrive through the arguments.
    std::unique_ptr<QDialog> (*open)(LockedDemo &demo);
    void (*type)(QDialog &window);
    bool (*save)(QDialog &window);
    // A snapshot of what the window shows, taken before the refused save and compared after it.
    QStringList (*typed)(QDialog &window);
    const char *refusal; // how the error box starts
    // Must be false before the successful save and true after it, so it has to look for something
    // the demo data does not already hold.
    bool (*saved)(LockedDemo &demo);
};

// Reads row by row. A cell without an item counts as an empty text, so the other cells keep their
// place in the list.
QStringList tableTexts(const QTableWidget *table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            out << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return out;
}

class LockedEditor : public ::testing::TestWithParam<EditorCase>
{
};

// The window is opened and filled before the lock is taken, so the save is the step that meets it.
// The same window then saves again without anything being retyped, which proves that the refusal
// lost nothing.
TEST_P(LockedEditor, KeepsWhatWasTypedAndSavesItOnceTheLockGoes)
{
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << "the lock is another program's on the SQLite file";
    const EditorCase &c = GetParam();
    LockedDemo demo;
    const std::unique_ptr<QDialog> window = c.open(demo);
    c.type(*window);
    const QStringList typed = c.typed(*window);
    {
        // The inner block ends the lock before the database is queried below and before the second
        // save.
        ForeignLock lock(demo.fx.path());
        // Without a real lock the save would go through and the rest of the test would mean
        // nothing, so it stops here.
        ASSERT_TRUE(lock.locked());
        EXPECT_FALSE(c.save(*window));
    }
    // One refusal must give one message, even though both the database layer's sink and the editor
    // can write to the same error box.
    ASSERT_EQ(demo.dialogs.errors().size(), 1) << demo.dialogs.errors().join('\n').toStdString();
    EXPECT_TRUE(demo.dialogs.errors().first().startsWith(QString::fromUtf8(c.refusal)))
        << demo.dialogs.errors().first().toStdString();
    EXPECT_EQ(c.typed(*window), typed);
    EXPECT_FALSE(c.saved(demo)) << "nothing written while the file was locked";

    EXPECT_TRUE(c.save(*window)) << demo.dialogs.errors().join('\n').toStdString();
    EXPECT_TRUE(c.saved(demo));
}

INSTANTIATE_TEST_SUITE_P(
    Editors, LockedEditor,
    ::testing::Values(
        EditorCase{
            "Formula",
            [](LockedDemo &d) -> std::unique_ptr<QDialog> {
                return std::make_unique<FormulaEditor>(d.fx.connection(), d.dialogs, 2005, QDate(2021, 1, 4));
            },
            [](QDialog &w) {
                // The cast holds because the open function of this same case built a
                // FormulaEditor. The other cases rely on the same pairing.
                auto &e = static_cast<FormulaEditor &>(w);
                // Changes a header field as well as the lines, so the snapshot covers both kinds
                // of input.
                e.referenceField()->setText(QStringLiteral("9"));
                e.addLine(QStringLiteral("3006"), QStringLiteral("0.05"), {}, QStringLiteral("KG"), {});
            },
            [](QDialog &w) { return static_cast<FormulaEditor &>(w).save(); },
            [](QDialog &w) {
                auto &e = static_cast<FormulaEditor &>(w);
                return QStringList{e.startField()->text(), e.referenceField()->text()} + tableTexts(e.materials());
            },
            "No se pudo comprobar la fórmula; no se guardó nada.",
            [](LockedDemo &d) {
                // Looks for material 3006, the line typed above. Exactly one row also rules out
                // the line being written twice by the two saves.
                return d.count(QStringLiteral("SELECT COUNT(*) FROM [PRMP] WHERE [PrPrProd] = 2005 AND [PrPrMatP] = 3006")) ==
                       1;
            }},
        EditorCase{
            "Hours",
            [](LockedDemo &d) -> std::unique_ptr<QDialog> {
                return std::make_unique<FormulaHoursEditor>(d.fx.connection(), d.dialogs, 2001, QDate(2024, 9, 1));
            },
            [](QDialog &w) {
                // The first argument, 5, is the activity that the saved check looks for in ZHORAS.
                static_cast<FormulaHoursEditor &>(w).addLine(QStringLiteral("5"), QStringLiteral("1"),
                                                             QStringLiteral("0.2"), QStringLiteral("12.5"));
            },
            [](QDialog &w) { return static_cast<FormulaHoursEditor &>(w).save(); },
            [](QDialog &w) { return tableTexts(static_cast<FormulaHoursEditor &>(w).hours()); },
            "No se pudieron comprobar las horas; no se guardó nada.",
            [](LockedDemo &d) {
                return d.count(QStringLiteral(
                           "SELECT COUNT(*) FROM [ZHORAS] WHERE [PrPrProd] = 2001 AND [ActiCod] = 5")) == 1;
            }},
        EditorCase{
            "Copy",
            [](LockedDemo &d) -> std::unique_ptr<QDialog> {
                return std::make_unique<FormulaCopyDialog>(d.fx.connection(), d.dialogs, 2001, QStringLiteral("X"),
                                                           QDate(2024, 9, 1));
            },
            [](QDialog &w) { static_cast<FormulaCopyDialog &>(w).dateField()->setText(QStringLiteral("01/01/25")); },
            [](QDialog &w) { return static_cast<FormulaCopyDialog &>(w).copy(); },
            [](QDialog &w) { return QStringList{static_cast<FormulaCopyDialog &>(w).dateField()->text()}; },
            "No se pudo copiar la fórmula; no se cambió nada.",
            [](LockedDemo &d) {
                // The date typed as 01/01/25 must be stored as 1 January 2025, so this also checks
                // how the two-digit year is read.
                return d.count(QStringLiteral("SELECT COUNT(*) FROM [PRPROM] WHERE [PrPrProd] = 2001 AND [PrPrInicio] = ?"),
                               {QDate(2025, 1, 1)}) == 1;
            }}),
    [](const auto &info) { return std::string(info.param.label); });

// A line typed while the file is locked: the editor says it could not read the name instead of
// failing, and reads it once the lock goes.
TEST(LockedEditorLine, ShowsTheNameAsUnreadUntilTheLockGoes)
{
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << "the lock is another program's on the SQLite file";
    LockedDemo demo;
    FormulaEditor formula(demo.fx.connection(), demo.dialogs, 2005, QDate(2021, 1, 4));
    FormulaHoursEditor hours(demo.fx.connection(), demo.dialogs, 2001, QDate(2024, 9, 1));
    // addLine returns the row of the new, empty line, which is used below to reach its cells.
    const int material = formula.addLine();
    const int activity = hours.addLine();
    // Reads both name cells anew at each call, since the editors refill them when a code changes.
    const auto names = [&] {
        return QStringList{formula.materials()->item(material, FormulaEditor::Name)->text(),
                           hours.hours()->item(activity, FormulaHoursEditor::Name)->text()};
    };
    {
        ForeignLock lock(demo.fx.path());
        ASSERT_TRUE(lock.locked());
        // Setting the text of the code cell is what makes the editor look up the name, so here the
        // lookup runs into the lock.
        formula.materials()->item(material, FormulaEditor::Product)->setText(QStringLiteral("3006"));
        hours.hours()->item(activity, FormulaHoursEditor::Activity)->setText(QStringLiteral("5"));
        // The list holds the same text twice, once for each editor.
        EXPECT_EQ(names(), QStringList(2, QStringLiteral("(no se pudo leer)")));
    }
    // The leading space makes the text differ from the one already there. A table item given an
    // equal text reports no change, so the name would not be looked up again. The space must also
    // be ignored when the code is read.
    formula.materials()->item(material, FormulaEditor::Product)->setText(QStringLiteral(" 3006"));
    hours.hours()->item(activity, FormulaHoursEditor::Activity)->setText(QStringLiteral(" 5"));
    // A name that was read is neither empty nor a note in parentheses like the one above.
    for (const QString &name : names())
        EXPECT_FALSE(name.isEmpty() || name.startsWith(QLatin1Char('('))) << name.toStdString();
    // A failed name lookup is shown in the cell alone and must not open the error box.
    EXPECT_TRUE(demo.dialogs.errors().isEmpty());
}

// The programs behind the explorer, called while the file is locked.
struct ProgramCase
{
    const char *label;
    // Runs twice for each case, so the expectations inside must hold on the second, unreported
    // call as well.
    void (*run)(FormulaProcedures &programs);
    const char *reported; // how the report starts
};

class LockedProgram : public ::testing::TestWithParam<ProgramCase>
{
};

// Both calls go to the same FormulaProcedures object while the lock is held, and the second must
// add no error. The messages are examined after the block, when the file is free again.
TEST_P(LockedProgram, ReportsOnceAndReturnsToItsCaller)
{
    if (TestDatabase::onPostgreSql())
        GTEST_SKIP() << "the lock is another program's on the SQLite file";
    LockedDemo demo;
    FormulaProcedures programs(demo.fx.connection(), demo.dialogs);
    {
        ForeignLock lock(demo.fx.path());
        ASSERT_TRUE(lock.locked());
        GetParam().run(programs);
        // called again (a list asks for each of its rows) before the user does anything new
        GetParam().run(programs);
    }
    ASSERT_EQ(demo.dialogs.errors().size(), 1) << demo.dialogs.errors().join('\n').toStdString();
    EXPECT_TRUE(demo.dialogs.errors().first().startsWith(QString::fromUtf8(GetParam().reported)))
        << demo.dialogs.errors().first().toStdString();
    // The word comes from SQLite's own error text, so finding it shows that the cause was passed
    // on and not replaced by a general message.
    EXPECT_TRUE(demo.dialogs.errors().first().contains(QStringLiteral("locked")))
        << "the database's own reason is shown too";
    // A modal window still open here would mean that a program failed after showing its window and
    // did not close it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no window was left open";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, LockedProgram,
    ::testing::Values(
        ProgramCase{"Tree",
                    [](FormulaProcedures &p) {
                        double prod = 1001;
                        QDate date(2024, 7, 1);
                        QString root = QStringLiteral("S");
                        array tree = newTreeRowTable(1);
                        // Starts at a value other than zero, so that a count of 0 afterwards
                        // proves the program reset it.
                        int rows = 7;
                        p.parbolproceso(prod, date, root, tree, rows);
                        EXPECT_EQ(rows, 0) << "no half tree";
                    },
                    "No se pudo armar el árbol de la fórmula del producto 1001."},
        ProgramCase{"FormulaInForce",
                    [](FormulaProcedures &p) {
                        double prod = 1001;
                        QDate date(2024, 7, 1);
                        // Starts as a valid date, so an invalid one afterwards shows that the
                        // failed search cleared it and left no stale answer.
                        QDate found(2000, 1, 1);
                        p.pgetproceso(prod, date, found);
                        EXPECT_FALSE(found.isValid());
                    },
                    "No se pudo buscar la fórmula vigente del producto 1001."},
        ProgramCase{"Editor",
                    [](FormulaProcedures &p) {
                        double prod = 1001;
                        QDate date(2024, 6, 1);
                        p.tzproce(prod, date);
                        // Unlike the search above, a failed opening must leave the caller's date
                        // as it was.
                        EXPECT_EQ(date, QDate(2024, 6, 1));
                    },
                    "No se pudo abrir la fórmula del producto 1001; no se cambió nada."},
        ProgramCase{"Hours",
                    [](FormulaProcedures &p) {
                        double prod = 1001;
                        QDate date(2024, 6, 1);
                        p.tzhoras(prod, date);
                    },
                    "No se pudieron abrir las horas de la fórmula del producto 1001; no se cambió nada."},
        ProgramCase{"Print",
                    [](FormulaProcedures &p) {
                        double prod = 1001;
                        QDate date(2024, 6, 1);
                        p.wproceso(prod, date);
                    },
                    "No se pudo preparar la impresión de la fórmula del producto 1001."},
        ProgramCase{"Totals",
                    [](FormulaProcedures &p) {
                        double prod = 1001;
                        QDate date(2024, 6, 1);
                        QString option = QStringLiteral(" ");
                        p.wnewts(prod, date, option);
                    },
                    "No se pudieron calcular los totales de la fórmula del producto 1001."}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
