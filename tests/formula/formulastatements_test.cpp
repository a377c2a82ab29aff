/*
 * Pins the four statement definitions behind the formula screens, so that a change to their SQL,
 * parameters, columns, module or read mode shows up as a failed comparison. One table holds the
 * expected values and one loop fetches each definition through its function and compares it. The
 * loop also checks the definition against its own SQL text and makes sure no two statements share
 * an id.
 */
#include "formula/formulastatements.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using db::ColumnDef;
using db::ColumnKind;
using db::ParamDef;
using db::ReadMode;

// Expected contents of one definition; the order of params and columns matters, because both
// vectors are compared element by element.
struct StatementCase
{
    const char *name;
    // A function pointer rather than a definition, so the loop obtains the statement through the
    // same call that other code would use.
    const db::StatementDef &(*def)();
    // Adjacent literals are joined by the compiler, even where a break splits a word: "[PrPrInici"
    // and "o]" give [PrPrInicio]. A blank lost at a break would fail the exact comparison.
    const char *sql;
    ReadMode mode;
    int rowsPerFetch; // AllRows only
    std::vector<ParamDef> params;
    std::vector<ColumnDef> columns;
};

TEST(FormulaStatements, TextsKindsAndReadModesAreFixed)
{
    // clang-format off
    const StatementCase cases[] = {
        {"process data", formulastatements::processData,
         "SELECT [PrPrInicio], [PrPrTipo], [PrPrProd], [PrPrPrev], [PrPrDias], [PrPrHoras], [PrPrMinuto],"
         " [PrPrObs] FROM [PRPROM] WITH (NOLOCK) WHERE [PrPrProd] = ? and [PrPrTipo] = 'X' and [PrPrInici"
         "o] >= ? and [PrPrInicio] < ? ORDER BY [PrPrProd], [PrPrTipo], [PrPrInicio]",
         ReadMode::FirstRowOnly, 0, {ParamDef::doubleNum(), ParamDef::date(), ParamDef::date()},
         {ColumnDef::date(), ColumnDef::text(4), ColumnDef::doubleNum(), ColumnDef::longInt(), ColumnDef::shortInt(),
          ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(40)}},
        {"raw materials", formulastatements::rawMaterials,
         "SELECT T1.[PrPrInicio], T1.[PrPrTipo], T1.[PrPrProd], T1.[PrPrMatP] AS PrPrMatP, T2.[Des_prod] "
         "AS PrPrMPNom, T1.[PrPrMPRef], T1.[PrPrMPCant], T1.[PrPrMPCrit], T1.[PrPrMPReca] FROM ([PRMP] T1"
         " WITH (NOLOCK) INNER JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = T1.[PrPrMatP]) WHERE T1."
         "[PrPrProd] = ? and T1.[PrPrTipo] = 'X' and T1.[PrPrInicio] >= ? and T1.[PrPrInicio] < ? ORDER "
         "BY T1.[PrPrProd], T1.[PrPrTipo], T1.[PrPrInicio]",
         ReadMode::AllRows, 4, {ParamDef::doubleNum(), ParamDef::date(), ParamDef::date()},
         {ColumnDef::date(), ColumnDef::text(4), ColumnDef::doubleNum(), ColumnDef::doubleNum(), ColumnDef::text(40),
          ColumnDef::doubleNum(), ColumnDef::doubleNum(), ColumnDef::text(4), ColumnDef::doubleNum()}},
        {"labour hours", formulastatements::labourHours,
         "SELECT T1.[PrPrInicio], T1.[PrPrTipo], T1.[PrPrProd], T2.[ActiDes], T1.[ActiCod], T1.[PrPrHabRe"
         "f], T1.[PrPrHabCan], T1.[PrPrHabPct] FROM ([ZHORAS] T1 WITH (NOLOCK) INNER JOIN [ACTIVI] T2 WIT"
         "H (NOLOCK) ON T2.[ActiCod] = T1.[ActiCod]) WHERE T1.[PrPrProd] = ? and T1.[PrPrTipo] = 'X' and "
         "T1.[PrPrInicio] >= ? and T1.[PrPrInicio] < ? ORDER BY T1.[PrPrProd], T1.[PrPrTipo], T1.[PrPrIn"
         "icio]",
         ReadMode::AllRows, 4, {ParamDef::doubleNum(), ParamDef::date(), ParamDef::date()},
         {ColumnDef::date(), ColumnDef::text(4), ColumnDef::doubleNum(), ColumnDef::text(30), ColumnDef::shortInt(),
          ColumnDef::doubleNum(), ColumnDef::doubleNum(), ColumnDef::doubleNum()}},
        {"producible product", formulastatements::producible,
         "SELECT T1.[Cod_famili], T1.[SFamCod], T2.[PdxActua], T1.[Cod_prod] FROM ([PRODUC] T1 WITH (NOLO"
         "CK) LEFT JOIN [SUBFAM] T2 WITH (NOLOCK) ON T2.[Cod_famili] = T1.[Cod_famili] AND T2.[SFamCod] ="
         " T1.[SFamCod]) WHERE (T1.[Cod_prod] = ?) AND (T2.[PdxActua] = 'S') ORDER BY T1.[Cod_prod]",
         ReadMode::FirstRowOnly, 0, {ParamDef::doubleNum()},
         {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(1), ColumnDef::doubleNum()}},
    };
    // clang-format on
    QStringList ids;
    // EXPECT checks let the loop go on after a mismatch, and the name appended to each one tells
    // which statement failed.
    for (const StatementCase &c : cases) {
        const db::StatementDef &def = c.def();
        EXPECT_EQ(def.sql, QString::fromLatin1(c.sql)) << c.name;
        EXPECT_EQ(def.module, "WEXPPROC") << c.name;
        EXPECT_EQ(def.mode, c.mode) << c.name;
        // First-row statements carry 0 in the table as a filler, so their fetch size is not
        // compared.
        if (c.mode == ReadMode::AllRows) {
            EXPECT_EQ(def.rowsPerFetch, c.rowsPerFetch) << c.name;
        }
        EXPECT_EQ(def.params, c.params) << c.name;
        EXPECT_EQ(def.columns, c.columns) << c.name;
        // Counts the commas before the first " FROM " and adds one: process data has seven commas
        // and eight columns. This works while no selected expression contains a comma of its own.
        EXPECT_EQ(def.columns.size(), size_t(def.sql.section(" FROM ", 0, 0).count(',') + 1)) << c.name;
        // Each question mark needs one parameter; a literal question mark in the SQL would upset
        // this count.
        EXPECT_EQ(def.params.size(), size_t(def.sql.count('?'))) << c.name;
        EXPECT_FALSE(ids.contains(def.id)) << c.name;
        ids << def.id;
    }
}

} // namespace
