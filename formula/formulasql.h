/*
 * Holds four parameterised SELECT texts as compile-time constants: the process data, raw materials
 * and labour hours of one formula, and a test that a product's subfamily is marked as produced.
 * The first three expect the product and then the start date, in the order of their question
 * marks, and match the start by equality.
 */
#pragma once

// The explorer's statements, word for word; the database layer adapts the lock hints per server.
namespace formulasql {

inline constexpr char Module[] = "WEXPPROC";

inline constexpr char ProcessData[] =
    "SELECT [PrPrInicio], [PrPrTipo], [PrPrProd], [PrPrPrev], [PrPrDias], [PrPrHoras], [PrPrMinuto], [PrPrObs] "
    "FROM [PRPROM] WITH (NOLOCK) WHERE [PrPrProd] = ? and [PrPrTipo] = 'X' and [PrPrInicio] = ? "
    "ORDER BY [PrPrProd], [PrPrTipo], [PrPrInicio]";

// The inner join drops a material whose code has no row in PRODUC.
inline constexpr char RawMaterials[] =
    "SELECT T1.[PrPrInicio], T1.[PrPrTipo], T1.[PrPrProd], T1.[PrPrMatP] AS PrPrMatP, T2.[Des_prod] AS PrPrMPNom, "
    "T1.[PrPrMPRef], T1.[PrPrMPCant], T1.[PrPrMPCrit], T1.[PrPrMPReca] "
    "FROM ([PRMP] T1 WITH (NOLOCK) INNER JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = T1.[PrPrMatP]) "
    "WHERE T1.[PrPrProd] = ? and T1.[PrPrTipo] = 'X' and T1.[PrPrInicio] = ? "
    "ORDER BY T1.[PrPrProd], T1.[PrPrTipo], T1.[PrPrInicio]";

inline constexpr char LabourHours[] =
    "SELECT T1.[PrPrInicio], T1.[PrPrTipo], T1.[PrPrProd], T2.[ActiDes], T1.[ActiCod], T1.[PrPrHabRef], "
    "T1.[PrPrHabCan], T1.[PrPrHabPct] "
    "FROM ([ZHORAS] T1 WITH (NOLOCK) INNER JOIN [ACTIVI] T2 WITH (NOLOCK) ON T2.[ActiCod] = T1.[ActiCod]) "
    "WHERE T1.[PrPrProd] = ? and T1.[PrPrTipo] = 'X' and T1.[PrPrInicio] = ? "
    "ORDER BY T1.[PrPrProd], T1.[PrPrTipo], T1.[PrPrInicio]";

// The test on PdxActua also rejects products without a subfamily row, because the left join gives
// them a null there.
inline constexpr char Producible[] =
    "SELECT T1.[Cod_famili], T1.[SFamCod], T2.[PdxActua], T1.[Cod_prod] "
    "FROM ([PRODUC] T1 WITH (NOLOCK) LEFT JOIN [SUBFAM] T2 WITH (NOLOCK) ON T2.[Cod_famili] = T1.[Cod_famili] "
    "AND T2.[SFamCod] = T1.[SFamCod]) WHERE (T1.[Cod_prod] = ?) AND (T2.[PdxActua] = 'S') ORDER BY T1.[Cod_prod]";

inline constexpr int RowsPerFetch = 4;

} // namespace formulasql
