#pragma once

#include "db/statementdef.h"

// The explorer's two reads, both for their first row only. Column positions are named so the
// screen reads rows by meaning.
namespace dossierstatements {

// Description of a dossier type. Parameter: CarpTipo (text 4).
enum DossierTypeColumn { DtCarpTipo = 1, DtCarpTipoDe };
const db::StatementDef &dossierType();

// Debtor of a sales voucher's documents. Parameters: DocuTip (text 7), DocuNro (long).
enum DocumentColumn { DcDocuNro = 1, DcDocuTip, DcNro_deudor };
const db::StatementDef &document();

} // namespace dossierstatements
