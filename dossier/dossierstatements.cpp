#include "dossier/dossierstatements.h"

#include "dossier/dossiertexts.h"

namespace dossierstatements {

const db::StatementDef &carpetaTipo()
{
    static const db::StatementDef def{
        QStringLiteral("WEXPCARP_CARPTI"),
        dossiertexts::kModuleName,
        db::ReadMode::FirstRowOnly,
        1,
        QStringLiteral("SELECT [CarpTipo], [CarpTipoDe] FROM [CARPTI] WITH (NOLOCK) "
                       "WHERE [CarpTipo] = ? ORDER BY [CarpTipo]"),
        {db::ParamDef::text(4)},
        {db::ColumnDef::text(4), db::ColumnDef::text(30)},
    };
    return def;
}

const db::StatementDef &documento()
{
    static const db::StatementDef def{
        QStringLiteral("WEXPCARP_DOCUME"),
        dossiertexts::kModuleName,
        db::ReadMode::FirstRowOnly,
        1,
        QStringLiteral("SELECT [DocuNro], [DocuTip], [Nro_deudor] FROM [DOCUME] WITH (NOLOCK) "
                       "WHERE [DocuTip] = ? AND [DocuNro] = ? ORDER BY [DocuTip], [DocuNro]"),
        {db::ParamDef::text(7), db::ParamDef::longInt()},
        {db::ColumnDef::longInt(), db::ColumnDef::text(7), db::ColumnDef::longInt()},
    };
    return def;
}

} // namespace dossierstatements
