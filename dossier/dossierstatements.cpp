/*
 * Builds the explorer's two parameterised SELECTs as function-local statics, so each definition is
 * made on its first call and the same object is returned by reference afterwards. The order of the
 * selected columns, the column definitions and the header's enums must agree, because rows are
 * read by position, counted from 1.
 */
#include "dossier/dossierstatements.h"

#include "dossier/dossiertexts.h"

namespace dossierstatements {

const db::StatementDef &dossierType()
{
    static const db::StatementDef def{
        .id = QStringLiteral("WEXPCARP_CARPTI"),
        .module = dossiertexts::ModuleName,
        .mode = db::ReadMode::FirstRowOnly,
        .sql = QStringLiteral("SELECT [CarpTipo], [CarpTipoDe] FROM [CARPTI] WITH (NOLOCK) "
                              "WHERE [CarpTipo] = ? ORDER BY [CarpTipo]"),
        .params = {db::ParamDef::text(4)},
        .columns = {db::ColumnDef::text(4), db::ColumnDef::text(30)}};
    return def;
}

const db::StatementDef &document()
{
    // The parameters follow the question marks, type first and number second, while the result
    // starts with the number; changing one order without its list would bind or read the wrong
    // value.
    static const db::StatementDef def{
        .id = QStringLiteral("WEXPCARP_DOCUME"),
        .module = dossiertexts::ModuleName,
        .mode = db::ReadMode::FirstRowOnly,
        .sql = QStringLiteral("SELECT [DocuNro], [DocuTip], [Nro_deudor] FROM [DOCUME] WITH (NOLOCK) "
                              "WHERE [DocuTip] = ? AND [DocuNro] = ? ORDER BY [DocuTip], [DocuNro]"),
        .params = {db::ParamDef::text(7), db::ParamDef::longInt()},
        .columns = {db::ColumnDef::longInt(), db::ColumnDef::text(7), db::ColumnDef::longInt()}};
    return def;
}

} // namespace dossierstatements
