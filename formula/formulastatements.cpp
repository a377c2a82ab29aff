/*
 * Defines the explorer's four reads, each pairing its SQL text with the types of its parameters
 * and result columns. Callers supply values in the order of the question marks and read cells by
 * the position enums of the header, so the select list, the column types and the enum must change
 * together. Three reads select the type X rows of one product within a half-open span of dates;
 * the fourth tests a single product.
 */
#include "formula/formulastatements.h"

namespace formulastatements {

namespace {

using db::ColumnDef;
using db::ParamDef;

// Plain literals: the definitions may be asked for during other files' static initialisation.
constexpr char Module[] = "WEXPPROC";

} // namespace

// With 5 and 6 March as the two dates, a start of 5 March 14:30 matches and one of 6 March 00:00
// does not. If several starts fall on the day, the ascending sort makes the earliest the row
// returned.
const db::StatementDef &processData()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const db::StatementDef def{
        .id = QStringLiteral("WEXPPROC_PRPROM"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::FirstRowOnly,
        .sql = QStringLiteral(
            "SELECT [PrPrInicio], [PrPrTipo], [PrPrProd], [PrPrPrev], [PrPrDias], [PrPrHoras], [PrPrMinuto], [PrPrObs] "
            "FROM [PRPROM] WITH (NOLOCK) WHERE [PrPrProd] = ? and [PrPrTipo] = 'X' and [PrPrInicio] >= ? and "
            "[PrPrInicio] < ? "
            "ORDER BY [PrPrProd], [PrPrTipo], [PrPrInicio]"),
        .params = {ParamDef::doubleNum(), ParamDef::date(), ParamDef::date()},
        .columns = {ColumnDef::date(), ColumnDef::text(4), ColumnDef::doubleNum(), ColumnDef::longInt(),
                    ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(40)}};
    return def;
}

// AllRows delivers the whole list whatever the fetch size: ten materials come as 4, 4 and 2 rows.
const db::StatementDef &rawMaterials()
{
    static const db::StatementDef def{
        .id = QStringLiteral("WEXPPROC_PRMP"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT T1.[PrPrInicio], T1.[PrPrTipo], T1.[PrPrProd], T1.[PrPrMatP] AS PrPrMatP, "
            "T2.[Des_prod] AS PrPrMPNom, T1.[PrPrMPRef], T1.[PrPrMPCant], T1.[PrPrMPCrit], T1.[PrPrMPReca] "
            "FROM ([PRMP] T1 WITH (NOLOCK) INNER JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = T1.[PrPrMatP]) "
            "WHERE T1.[PrPrProd] = ? and T1.[PrPrTipo] = 'X' and T1.[PrPrInicio] >= ? and T1.[PrPrInicio] < ? "
            "ORDER BY T1.[PrPrProd], T1.[PrPrTipo], T1.[PrPrInicio]"),
        .params = {ParamDef::doubleNum(), ParamDef::date(), ParamDef::date()},
        .columns = {ColumnDef::date(), ColumnDef::text(4), ColumnDef::doubleNum(), ColumnDef::doubleNum(),
                    ColumnDef::text(40), ColumnDef::doubleNum(), ColumnDef::doubleNum(), ColumnDef::text(4),
                    ColumnDef::doubleNum()}};
    return def;
}

// The activity's name is selected ahead of its code, so position 4 is text and position 5 a
// number, as HoursColumn has them.
const db::StatementDef &labourHours()
{
    static const db::StatementDef def{
        .id = QStringLiteral("WEXPPROC_ZHORAS"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT T1.[PrPrInicio], T1.[PrPrTipo], T1.[PrPrProd], T2.[ActiDes], T1.[ActiCod], T1.[PrPrHabRef], "
            "T1.[PrPrHabCan], T1.[PrPrHabPct] "
            "FROM ([ZHORAS] T1 WITH (NOLOCK) INNER JOIN [ACTIVI] T2 WITH (NOLOCK) ON T2.[ActiCod] = T1.[ActiCod]) "
            "WHERE T1.[PrPrProd] = ? and T1.[PrPrTipo] = 'X' and T1.[PrPrInicio] >= ? and T1.[PrPrInicio] < ? "
            "ORDER BY T1.[PrPrProd], T1.[PrPrTipo], T1.[PrPrInicio]"),
        .params = {ParamDef::doubleNum(), ParamDef::date(), ParamDef::date()},
        .columns = {ColumnDef::date(), ColumnDef::text(4), ColumnDef::doubleNum(), ColumnDef::text(30),
                    ColumnDef::shortInt(), ColumnDef::doubleNum(), ColumnDef::doubleNum(), ColumnDef::doubleNum()}};
    return def;
}

// A missing subfamily row leaves PdxActua null, which fails the comparison with 'S' and gives no
// row.
const db::StatementDef &producible()
{
    static const db::StatementDef def{
        .id = QStringLiteral("WEXPPROC_PRODUC"),
        .module = QString::fromLatin1(Module),
        .mode = db::ReadMode::FirstRowOnly,
        .sql = QStringLiteral(
            "SELECT T1.[Cod_famili], T1.[SFamCod], T2.[PdxActua], T1.[Cod_prod] "
            "FROM ([PRODUC] T1 WITH (NOLOCK) LEFT JOIN [SUBFAM] T2 WITH (NOLOCK) ON T2.[Cod_famili] = T1.[Cod_famili] "
            "AND T2.[SFamCod] = T1.[SFamCod]) WHERE (T1.[Cod_prod] = ?) AND (T2.[PdxActua] = 'S') "
            "ORDER BY T1.[Cod_prod]"),
        .params = {ParamDef::doubleNum()},
        .columns = {ColumnDef::shortInt(), ColumnDef::shortInt(), ColumnDef::text(1), ColumnDef::doubleNum()}};
    return def;
}

} // namespace formulastatements
