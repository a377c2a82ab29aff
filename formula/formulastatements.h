#pragma once

#include "db/statementdef.h"

// The explorer's reads, declared under WEXPPROC. Column positions are named so the screen reads
// rows by meaning. A formula's start is compared on the day (from PFech to the day after), so a
// start stored with a time of day is still found.
namespace formulastatements {

// Process data of one formula, first row only. Parameters: PProd, PFech, the day after PFech.
enum ProcessColumn {
    PdPrPrInicio = 1,
    PdPrPrTipo,
    PdPrPrProd,
    PdPrPrPrev,
    PdPrPrDias,
    PdPrPrHoras,
    PdPrPrMinuto,
    PdPrPrObs
};

// Raw materials of one formula with their names. Parameters: PProd, PFech, the day after PFech.
enum MaterialColumn {
    RmPrPrInicio = 1,
    RmPrPrTipo,
    RmPrPrProd,
    RmPrPrMatP,
    RmPrPrMPNom,
    RmPrPrMPRef,
    RmPrPrMPCant,
    RmPrPrMPCrit,
    RmPrPrMPReca
};

// Labour hours of one formula with the activities' names. Parameters: PProd, PFech, the day after PFech.
enum HoursColumn {
    LhPrPrInicio = 1,
    LhPrPrTipo,
    LhPrPrProd,
    LhActiDes,
    LhActiCod,
    LhPrPrHabRef,
    LhPrPrHabCan,
    LhPrPrHabPct
};

// A row exactly when the product exists and its subfamily is produced; first row only.
// Parameter: PProd.
enum ProducibleColumn { PpCod_famili = 1, PpSFamCod, PpPdxActua, PpCod_prod };

// Rows transferred per fetch by the two lists' reads.
inline constexpr int RowsPerFetch = 4;

const db::StatementDef &processData();
const db::StatementDef &rawMaterials();
const db::StatementDef &labourHours();
const db::StatementDef &producible();

} // namespace formulastatements
