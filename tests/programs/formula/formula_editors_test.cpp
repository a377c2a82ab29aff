// The formula and hours editors on stored values wider than what may be typed: what the user leaves
// alone is written back as it was read; only what he typed is checked.

#include "demo/demodatabase.h"
#include "programs/formula/formulaeditor.h"
#include "programs/formula/formulahourseditor.h"
#include "db/command.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Product 500's formula holds what the editors could never take from the keyboard: a reference of
// eight digits, 1000 days, 30 hours, 75 minutes, observations with leading blanks; a material with a
// quantity of a million and more, one that is no longer a product, one with quantity 0; hours on an
// activity that no longer exists, 0 hours, and a million hours.
const char *const WideSql = R"(
INSERT INTO [PRODUC] VALUES (500, 'Pan de campo', 0, 0);
INSERT INTO [PRODUC] VALUES (501, 'Harina', 0, 0);
INSERT INTO [PRODUC] VALUES (502, 'Agua', 0, 0);
INSERT INTO [PRODUC] VALUES (503, 'Sal', 0, 0);
INSERT INTO [PRPROM] VALUES (500, 'X', '2024-01-01 00:00:00.000', 87654321, 1000, 30, 75,
                             '   Reposo largo, horno de barro a leña');
INSERT INTO [PRMP] VALUES (500, 'X', '2024-01-01 00:00:00.000', 501, 1234567.5, 1500000, 'BOLS', 1500);
INSERT INTO [PRMP] VALUES (500, 'X', '2024-01-01 00:00:00.000', 502, 0.5, 0.1234567890123456, 'L', 2.5);
INSERT INTO [PRMP] VALUES (500, 'X', '2024-01-01 00:00:00.000', 3999, 0, 0, 'KG', 0);
INSERT INTO [ACTIVI] VALUES (1, 'Amasado');
INSERT INTO [ACTIVI] VALUES (2, 'Horneado');
INSERT INTO [ACTIVI] VALUES (3, 'Empaque');
INSERT INTO [ZHORAS] VALUES (500, 'X', '2024-01-01 00:00:00.000', 1, 0, 0, 0);
INSERT INTO [ZHORAS] VALUES (500, 'X', '2024-01-01 00:00:00.000', 2, 1234567.5, 1000000, 1500);
INSERT INTO [ZHORAS] VALUES (500, 'X', '2024-01-01 00:00:00.000', 99, 1, 2.5, 0);
)";

const QDate Start(2024, 1, 1);

// Product 600's formula was stored as starting at 08:00 on 2 February 2022; an older one starts on
// 1 January.
const char *const TimeOfDaySql = R"(
INSERT INTO [PRODUC] VALUES (600, 'Pan', 0, 0);
INSERT INTO [PRODUC] VALUES (601, 'Harina', 0, 0);
INSERT INTO [PRODUC] VALUES (602, 'Sal', 0, 0);
INSERT INTO [ACTIVI] VALUES (1, 'Amasado');
INSERT INTO [PRPROM] VALUES (600, 'X', '2022-01-01 00:00:00.000', 5, 0, 0, 0, 'Anterior');
INSERT INTO [PRMP] VALUES (600, 'X', '2022-01-01 00:00:00.000', 601, 0, 9, 'KG', 0);
INSERT INTO [PRPROM] VALUES (600, 'X', '2022-02-02 08:00:00.000', 12, 0, 1, 30, 'Horno');
INSERT INTO [PRMP] VALUES (600, 'X', '2022-02-02 08:00:00.000', 601, 0, 2, 'KG', 0);
INSERT INTO [PRMP] VALUES (600, 'X', '2022-02-02 08:00:00.000', 602, 0, 0.5, 'KG', 0);
INSERT INTO [ZHORAS] VALUES (600, 'X', '2022-02-02 08:00:00.000', 1, 0, 1.5, 0);
)";

const QDate Morning(2022, 2, 2);

// The stored rows of `after` are those of `before`, but for the one whose column `key` holds `changed`:
// that one keeps every other column and holds `value` in `column`.
void expectOneValueChanged(const QList<QStringList> &before, const QList<QStringList> &after, int key,
                           const char *changed, int column, double value)
{
    ASSERT_EQ(after.size(), before.size());
    for (const QStringList &line : before) {
        if (!changed || line.value(key) != QString::fromUtf8(changed) || !line.value(2).startsWith("2022-02-02")) {
            EXPECT_TRUE(after.contains(line)) << line.join(',').toStdString();
            continue;
        }
        QStringList expected = line;
        const auto saved = std::find_if(after.begin(), after.end(), [&](const QStringList &row) {
            expected[column] = row.value(column);
            return row == expected;
        });
        ASSERT_NE(saved, after.end()) << line.join(',').toStdString();
        EXPECT_DOUBLE_EQ(saved->value(column).toDouble(), value);
    }
}

struct Wide
{
    explicit Wide(const char *rows = WideSql) : fx(DemoDatabase::tables(QStringLiteral("30_formula.sql")) + QString::fromUtf8(rows)) {}

    QList<QStringList> rows(const char *table, const char *order) const
    {
        return fx.rawQuery(QStringLiteral("SELECT * FROM [%1] ORDER BY [%2]").arg(table, order));
    }
    // Everything the editors may write, as stored.
    QList<QList<QStringList>> all() const
    {
        return {rows("PRPROM", "PrPrProd"), rows("PRMP", "PrPrMatP"), rows("ZHORAS", "ActiCod")};
    }

    TestDatabase fx;
    ScriptedDialogs dialogs;
};

} // namespace

TEST(EditorsKeepWhatWasNotTouched, UnchangedSavesWriteBackEveryStoredValue)
{
    Wide wide;
    const auto before = wide.all();
    ASSERT_EQ(before[0].size(), 1);
    FormulaEditor formula(wide.fx.connection(), wide.dialogs, 500, Start);
    ASSERT_FALSE(formula.isNew());
    EXPECT_EQ(formula.referenceField()->text(), "87654321");
    EXPECT_EQ(formula.daysField()->text(), "1000");
    EXPECT_TRUE(formula.save()) << wide.dialogs.errors().join('\n').toStdString();
    FormulaHoursEditor hours(wide.fx.connection(), wide.dialogs, 500, Start);
    EXPECT_TRUE(hours.save()) << wide.dialogs.errors().join('\n').toStdString();
    EXPECT_EQ(wide.dialogs.errors(), QStringList());
    EXPECT_EQ(wide.all(), before);
}

TEST(EditorsKeepWhatWasNotTouched, FormulaEditorChecksOnlyWhatWasTyped)
{
    struct Case
    {
        const char *what;
        std::function<void(FormulaEditor &)> type;
        QString problem;                       // empty: it saves, and then
        const char *hours = nullptr;           // PrPrHoras as saved; none: as stored
        const char *changedMaterial = nullptr; // the one stored line that may differ
        int added = 0;                         // lines added
        const char *setup = nullptr;           // SQL run before the editor opens
    };
    // line 1 is material 501 (every value wide), line 2 is 502, line 3 the lost product 3999
    const auto cellOf = [](int row, int column, const char *text) {
        return [=](FormulaEditor &e) { e.materials()->item(row, column)->setText(QString::fromUtf8(text)); };
    };
    const Case cases[] = {
        {"reference", [](FormulaEditor &e) { e.referenceField()->setText("10000000"); },
         "La referencia debe ser un número entero entre 0 y 9999999"},
        {"days", [](FormulaEditor &e) { e.daysField()->setText("1001"); },
         "Los días deben ser un número entero entre 0 y 999"},
        {"hours", [](FormulaEditor &e) { e.hoursField()->setText("24"); },
         "Las horas deben ser un número entero entre 0 y 23"},
        {"minutes", [](FormulaEditor &e) { e.minutesField()->setText("60"); },
         "Los minutos deben ser un número entero entre 0 y 59"},
        {"observations", [](FormulaEditor &e) { e.observationsField()->setText(QString(41, QLatin1Char('x'))); },
         "Las observaciones no pueden pasar de 40 caracteres"},
        {"quantity", cellOf(1, FormulaEditor::Quantity, "1000000"),
         "Línea 2: la cantidad debe ser un número mayor que cero y menor que 1000000 (con punto decimal)"},
        {"material reference", cellOf(1, FormulaEditor::Reference, "1000000"),
         "Línea 2: la referencia debe ser un número entre 0 y 999999.99 (con punto decimal)"},
        {"criterion", cellOf(1, FormulaEditor::Criterion, "LITRO"),
         "Línea 2: el criterio no puede pasar de 4 caracteres"},
        {"surcharge", cellOf(1, FormulaEditor::Surcharge, "1000"),
         "Línea 2: el recargo debe ser un porcentaje entre 0 y 999.99 (con punto decimal)"},
        {"product", cellOf(1, FormulaEditor::Product, "501"), "Línea 2: el producto 501 ya figura en la línea 1"},
        // a value the user changed in a stored line is checked, the rest of the line kept
        {"wide line's quantity", cellOf(0, FormulaEditor::Quantity, "1500001"),
         "Línea 1: la cantidad debe ser un número mayor que cero y menor que 1000000 (con punto decimal)"},
        // within the limits: saved, and every other wide value kept
        {"hours within", [](FormulaEditor &e) { e.hoursField()->setText("5"); }, {}, "5"},
        {"lost product's criterion", cellOf(2, FormulaEditor::Criterion, "UNI"), {}, nullptr, "3999"},
        {"new line", [](FormulaEditor &e) { e.addLine("503", "0.02", "", "KG", ""); }, {}, nullptr, nullptr, 1},
        // a stored formula whose product has left the catalogue can still be changed
        {"product gone",
         [](FormulaEditor &e) { e.hoursField()->setText("5"); },
         {},
         "5",
         nullptr,
         0,
         "DELETE FROM [PRODUC] WHERE [Cod_prod] = 500"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Wide wide;
        if (c.setup)
            wide.fx.exec(QString::fromUtf8(c.setup));
        const auto before = wide.all();
        FormulaEditor editor(wide.fx.connection(), wide.dialogs, 500, Start);
        c.type(editor);
        if (!c.problem.isEmpty()) {
            EXPECT_FALSE(editor.save());
            EXPECT_EQ(wide.dialogs.errors(), QStringList{c.problem});
            EXPECT_EQ(wide.all(), before);
            continue;
        }
        ASSERT_TRUE(editor.save()) << wide.dialogs.errors().join('\n').toStdString();
        const auto after = wide.all();
        const QStringList header = after[0].value(0);
        const QStringList stored = before[0].value(0);
        ASSERT_EQ(header.size(), stored.size());
        for (qsizetype column = 0; column < header.size(); ++column) {
            if (column != 5) { // PrPrHoras
                EXPECT_EQ(header[column], stored[column]) << column;
            }
        }
        EXPECT_EQ(header[5], c.hours ? QString::fromUtf8(c.hours) : stored[5]);
        // the stored lines the user did not touch, as they were
        for (const QStringList &line : before[1]) {
            if (c.changedMaterial && line.value(3) == QString::fromUtf8(c.changedMaterial))
                continue;
            EXPECT_TRUE(after[1].contains(line)) << line.join(',').toStdString();
        }
        EXPECT_EQ(after[1].size(), before[1].size() + c.added);
    }
}

TEST(EditorsKeepWhatWasNotTouched, HoursEditorChecksOnlyWhatWasTyped)
{
    struct Case
    {
        const char *what;
        int row; // -1: a new line
        int column;
        QString text;
        QString problem; // empty: it saves
    };
    // line 1 is activity 1 (0 hours), line 2 activity 2 (a million hours), line 3 the lost activity 99
    const Case cases[] = {
        {"new line of a million hours", -1, FormulaHoursEditor::Quantity, "1000000",
         "Línea 4: la cantidad de horas debe ser un número mayor que cero y menor que 1000000 (con punto decimal)"},
        {"new line of no hours", -1, FormulaHoursEditor::Quantity, "0",
         "Línea 4: la cantidad de horas debe ser un número mayor que cero y menor que 1000000 (con punto decimal)"},
        {"stored line made wider", 1, FormulaHoursEditor::Quantity, "1000001",
         "Línea 2: la cantidad de horas debe ser un número mayor que cero y menor que 1000000 (con punto decimal)"},
        {"stored activity taken", 0, FormulaHoursEditor::Activity, "2",
         "Línea 1: la actividad 2 ya figura en la línea 2"},
        {"new line", -1, FormulaHoursEditor::Quantity, "1.5", {}},
        {"lost activity's increment", 2, FormulaHoursEditor::Increment, "10", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Wide wide;
        const auto before = wide.all();
        FormulaHoursEditor editor(wide.fx.connection(), wide.dialogs, 500, Start);
        ASSERT_EQ(editor.hours()->rowCount(), 3);
        const int row = c.row >= 0 ? c.row : editor.addLine("3", "1", "1", "0");
        editor.hours()->item(row, c.column)->setText(c.text);
        if (!c.problem.isEmpty()) {
            EXPECT_FALSE(editor.save());
            EXPECT_EQ(wide.dialogs.errors(), QStringList{c.problem});
            EXPECT_EQ(wide.all(), before);
            continue;
        }
        ASSERT_TRUE(editor.save()) << wide.dialogs.errors().join('\n').toStdString();
        const QList<QStringList> after = wide.all()[2];
        for (const QStringList &line : before[2]) {
            if (c.row < 0 || line.value(3) != "99") {
                EXPECT_TRUE(after.contains(line)) << line.join(',').toStdString();
            }
        }
        EXPECT_EQ(after.size(), before[2].size() + (c.row < 0 ? 1 : 0));
        if (c.row == 2) {
            EXPECT_EQ(after.last().value(6), "10.0") << after.last().join(',').toStdString();
        }
    }
}

TEST(FormulaStartedAtATimeOfDay, EditorsRewriteThatDaysRowsWithTheirStart)
{
    struct Case
    {
        const char *what;
        bool hours;          // the hours editor, else the formula editor
        const char *text;    // typed into the quantity of the first line; none: nothing typed
        const char *changed; // that line's key
    };
    const Case cases[] = {
        {"formula, nothing changed", false, nullptr, nullptr},
        {"formula, a quantity", false, "3", "601"},
        {"hours, nothing changed", true, nullptr, nullptr},
        {"hours, a quantity", true, "2", "1"},
    };
    // a case that stops early does not hide the next ones
    const auto check = [](const Case &c) {
        Wide wide(TimeOfDaySql);
        const auto before = wide.all();
        bool saved = false;
        if (c.hours) {
            FormulaHoursEditor editor(wide.fx.connection(), wide.dialogs, 600, Morning);
            EXPECT_TRUE(editor.formulaFound());
            EXPECT_EQ(editor.hours()->rowCount(), 1);
            if (c.text) {
                ASSERT_GT(editor.hours()->rowCount(), 0);
                editor.hours()->item(0, FormulaHoursEditor::Quantity)->setText(c.text);
            }
            saved = editor.save();
        } else {
            FormulaEditor editor(wide.fx.connection(), wide.dialogs, 600, Morning);
            EXPECT_FALSE(editor.isNew());
            EXPECT_EQ(editor.referenceField()->text(), "12");
            EXPECT_EQ(editor.materials()->rowCount(), 2);
            if (c.text) {
                ASSERT_GT(editor.materials()->rowCount(), 0);
                editor.materials()->item(0, FormulaEditor::Quantity)->setText(c.text);
            }
            saved = editor.save();
        }
        ASSERT_TRUE(saved) << wide.dialogs.errors().join('\n').toStdString();
        EXPECT_EQ(wide.dialogs.errors(), QStringList());
        const auto after = wide.all();
        EXPECT_EQ(after[0], before[0]);
        const int table = c.hours ? 2 : 1;
        EXPECT_EQ(after[c.hours ? 1 : 2], before[c.hours ? 1 : 2]);
        // in both tables the line's key is the fourth column and its quantity the sixth
        expectOneValueChanged(before[table], after[table], 3, c.changed, 5,
                              c.text ? QString::fromUtf8(c.text).toDouble() : 0);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        check(c);
    }
}

TEST(FormulaStartedAtATimeOfDay, MovingAFormulaLooksAtWholeDays)
{
    struct Case
    {
        const char *what;
        QDate opened;
        const char *typed;
        QString problem; // empty: it is moved
    };
    const Case cases[] = {
        {"the 08:00 formula to a free day", Morning, "03/02/22", {}},
        {"the older formula onto the 08:00 formula's day", QDate(2022, 1, 1), "02/02/22",
         "Ya hay una fórmula de este producto que empieza el 02/02/22"},
    };
    const auto check = [](const Case &c) {
        Wide wide(TimeOfDaySql);
        const auto before = wide.all();
        FormulaEditor editor(wide.fx.connection(), wide.dialogs, 600, c.opened);
        EXPECT_FALSE(editor.isNew());
        editor.startField()->setText(c.typed);
        if (!c.problem.isEmpty()) {
            EXPECT_FALSE(editor.save());
            EXPECT_EQ(wide.dialogs.errors(), QStringList{c.problem});
            EXPECT_EQ(wide.all(), before);
            return;
        }
        ASSERT_TRUE(editor.save()) << wide.dialogs.errors().join('\n').toStdString();
        const auto rows = [&](const char *table, const char *where, const QVariantList &params) {
            return db::Command::value(wide.fx.connection(),
                                      QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [PrPrProd] = 600 AND %2")
                                          .arg(QLatin1String(table), QLatin1String(where)),
                                      params)
                .toInt();
        };
        const struct
        {
            const char *table;
            int rows;
        } moved[] = {{"PRPROM", 1}, {"PRMP", 2}, {"ZHORAS", 1}};
        for (const auto &m : moved) {
            EXPECT_EQ(rows(m.table, "[PrPrInicio] >= ? AND [PrPrInicio] < ?", {Morning, Morning.addDays(1)}), 0)
                << m.table;
            EXPECT_EQ(rows(m.table, "[PrPrInicio] = ?", {QDate(2022, 2, 3)}), m.rows) << m.table;
        }
        EXPECT_EQ(rows("PRPROM", "[PrPrInicio] = ? AND [PrPrPrev] = 12", {QDate(2022, 2, 3)}), 1);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        check(c);
    }
}
