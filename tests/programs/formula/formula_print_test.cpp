// Preparing the printout of a large formula shows progress, and Esc on it stops the preparation.

#include "demo/demodatabase.h"
#include "demo/formulagenerator.h"
#include "framework/longwork.h"
#include "programs/formula/formuladbsource.h"
#include "programs/formula/formulaprintdialog.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/screen/scripteddialogs.h"
#include "tests/support/screen/whenready.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// The progress window at once, so that a small generated formula is enough to meet it.
struct NoShowDelay
{
    // The delay is shared by the whole process, so the old value is kept before it is changed and
    // the destructor puts it back, even when an assertion leaves the test early.
    NoShowDelay() : saved(LongWork::showDelay()) { LongWork::setShowDelay(std::chrono::milliseconds(0)); }
    ~NoShowDelay() { LongWork::setShowDelay(saved); }
    std::chrono::milliseconds saved;
};

QWidget *progressWindow()
{
    // The window is recognised by its class name, so its header is not needed here. A different
    // modal window, or one not yet visible, counts as no progress.
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->inherits("barra_de_progreso") && modal->isVisible() ? modal : nullptr;
}

} // namespace

TEST(FormulaPrintProgress, EscOnTheProgressCancelsAndNothingIsPrinted)
{
    // The run without Esc is the control: it shows that the same data gives a full printout when
    // nobody interrupts.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "no Esc");
        // set before the data is made, so that it is due at the preparation's first look at events
        QObject scope;
        bool seen = false;
        whenReady(
            &scope, [] { return progressWindow() != nullptr; },
            [&] {
                seen = true;
                if (escape)
                    QTest::keyClick(progressWindow(), Qt::Key_Escape);
            });
        TestDatabase fx(DemoDatabase::tables(QStringLiteral("30_formula.sql")));
        const GeneratedFormulaTree tree = generateFormulaTree(fx.connection(), {400, 4});
        ASSERT_GT(tree.formulas, 1);
        FormulaDbSource source(fx.connection());
        ScriptedDialogs dialogs;
        // Declared after the data has been generated, so the zero delay covers just the
        // preparation.
        NoShowDelay noDelay;

        // The constructor itself does the preparation, so the progress window has come and gone,
        // and any Esc has been handled, by the time it returns.
        FormulaPrintDialog print(fx.connection(), dialogs, source, 1, tree.start, tree.start);
        EXPECT_TRUE(seen);
        EXPECT_EQ(progressWindow(), nullptr); // gone with the work
        ASSERT_EQ(print.cancelled(), escape); // a dialog that was not cancelled would wait in exec()
        if (!escape) {
            const std::vector<TableExport::Row> &rows = print.structure().rows;
            // One row fewer than the nodes generated: a tree of 50 nodes must give 49 rows.
            ASSERT_EQ(rows.size(), size_t(tree.nodes - 1));
            EXPECT_TRUE(print.html().contains(QStringLiteral("Estructura")));
            // Plain text puts each table cell on its own line, which is why two neighbouring cells
            // are searched for below joined by a line break.
            const QString shown = print.document()->toPlainText(); // a cell to a line
            // Finding the first and the last row shows that the document was not cut short.
            for (const TableExport::Row *row : {&rows.front(), &rows.back()})
                EXPECT_TRUE(shown.contains(row->cells.value(0) + QLatin1Char('\n') + row->cells.value(1)))
                    << row->cells.value(0).toStdString();
            continue;
        }
        EXPECT_TRUE(print.html().isEmpty());
        EXPECT_TRUE(print.document()->isEmpty());
        EXPECT_TRUE(print.structure().rows.empty());
        // After a cancelled preparation exec must return at once, since nobody is there to close
        // the window.
        EXPECT_EQ(print.exec(), QDialog::Rejected);
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Impresión cancelada; no se imprimió nada.")});
        EXPECT_EQ(dialogs.errors(), QStringList());
    }
}

TEST(FormulaPrintProgress, EscWhileWritingThePdfLeavesNoFile)
{
    TestDatabase fx(DemoDatabase::tables(QStringLiteral("30_formula.sql")));
    const GeneratedFormulaTree tree = generateFormulaTree(fx.connection(), {400, 4});
    FormulaDbSource source(fx.connection());
    ScriptedDialogs dialogs;
    // Prepared with the usual delay and never interrupted, so that the Esc below can only reach
    // the writing of the PDF.
    FormulaPrintDialog print(fx.connection(), dialogs, source, 1, tree.start, tree.start);
    ASSERT_FALSE(print.cancelled());
    QTemporaryDir dir;
    // The same dialog writes both times, Esc first, so the second pass also shows that a cancelled
    // write does not spoil the next one.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "no Esc");
        // Drops the messages of the previous pass, which would otherwise be counted in this one.
        dialogs.clear();
        NoShowDelay noDelay;
        QObject scope;
        bool seen = false;
        whenReady(
            &scope, [] { return progressWindow() != nullptr; },
            [&] {
                seen = true;
                if (escape)
                    QTest::keyClick(progressWindow(), Qt::Key_Escape);
            });
        // Each pass has its own file name, so a file left by one cannot satisfy or break the check
        // of the other.
        const QString path = dir.filePath(escape ? "parada.pdf" : "entera.pdf");
        EXPECT_EQ(print.writePdf(path), !escape);
        EXPECT_TRUE(seen);
        EXPECT_EQ(progressWindow(), nullptr);
        EXPECT_EQ(QFile::exists(path), !escape);
        EXPECT_EQ(dialogs.messages(),
                  escape ? QStringList{QStringLiteral("Impresión cancelada; no se imprimió nada.")} : QStringList());
        EXPECT_EQ(dialogs.errors(), QStringList());
    }
}

TEST(FormulaPrintDates, AFormulaStartedAtATimeOfDayPrintsItsLines)
{
    // The header, its materials and its hours all start at 08:00, while the dialog is asked for
    // the day alone. Comparing the stored moment with midnight would find none of them.
    TestDatabase fx(DemoDatabase::tables(QStringLiteral("30_formula.sql")) + QStringLiteral(R"(
INSERT INTO [PRODUC] VALUES (600, 'Pan', 1, 1);
INSERT INTO [PRODUC] VALUES (601, 'Harina', 2, 1);
INSERT INTO [PRODUC] VALUES (602, 'Sal', 2, 1);
INSERT INTO [ACTIVI] VALUES (1, 'Amasado');
INSERT INTO [PRPROM] VALUES (600, 'X', '2022-02-02 08:00:00.000', 12, 0, 1, 30, 'Horno');
INSERT INTO [PRMP] VALUES (600, 'X', '2022-02-02 08:00:00.000', 601, 0, 2, 'KG', 0);
INSERT INTO [PRMP] VALUES (600, 'X', '2022-02-02 08:00:00.000', 602, 0, 0.5, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (600, 'X', '2022-02-02 08:00:00.000', 1, 0, 1.5, 0);
)"));
    FormulaDbSource source(fx.connection());
    ScriptedDialogs dialogs;
    const QDate day(2022, 2, 2);
    FormulaPrintDialog print(fx.connection(), dialogs, source, 600, day, day);
    ASSERT_FALSE(print.cancelled());
    const QString html = print.html();
    // Cuts out the text from a title up to the next heading. The search starts at from + 1 because
    // a title may itself begin with the heading tag and would be found again, giving an empty
    // piece. In the last section no heading follows, the length turns negative and mid returns the
    // rest. A missing title gives an empty text, so its checks fail.
    const auto section = [&html](const QString &title) {
        const qsizetype from = html.indexOf(title);
        return from < 0 ? QString() : html.mid(from, html.indexOf(QStringLiteral("<h3>"), from + 1) - from);
    };
    // Each text is looked for in its own section, so a material printed under the hours would not
    // pass.
    const struct
    {
        QString section;
        QStringList shown;
    } expected[] = {
        {QStringLiteral("Vigente desde"), {QStringLiteral("Referencia: "), QStringLiteral("Observaciones: Horno")}},
        {QStringLiteral("<h3>Materias primas"), {QStringLiteral("Harina"), QStringLiteral("Sal")}},
        {QStringLiteral("<h3>Horas de mano de obra"), {QStringLiteral("1 Amasado")}},
    };
    for (const auto &e : expected)
        for (const QString &text : e.shown)
            EXPECT_TRUE(section(e.section).contains(text)) << e.section.toStdString() << ": " << text.toStdString();
    EXPECT_EQ(dialogs.errors(), QStringList());
}
