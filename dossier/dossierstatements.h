#pragma once

#include "db/statementdef.h"

// The explorer's two statements, both read for their first row only.
namespace dossierstatements {

// Description of a dossier type: parameter CarpTipo (text 4); columns CarpTipo, CarpTipoDe.
const db::StatementDef &carpetaTipo();

// Debtor of a sales voucher's documents: parameters DocuTip (text 7) and DocuNro (long);
// columns DocuNro, DocuTip, Nro_deudor.
const db::StatementDef &documento();

} // namespace dossierstatements
