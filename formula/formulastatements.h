#pragma once

#include "db/statementdef.h"

// The explorer's four statements, declared under WEXPPROC. Parameters: the formula's product
// (double) and, except for the producible-product statement, its start date.
namespace formulastatements {

const db::StatementDef &processData();
const db::StatementDef &rawMaterials();
const db::StatementDef &labourHours();
const db::StatementDef &producible();

} // namespace formulastatements
