/*
 * Compares the two statement definitions the explorer reads with, the dossier type and the
 * document, against literal copies of their SQL, module, read mode, parameters and columns, so
 * that a change to either must be made here too.
 */
#include "dossier/dossierstatements.h"

#include <gtest/gtest.h>

namespace {

TEST(DossierStatements, DossierTypeStatementIsPinned)
{
    const db::StatementDef &d = dossierstatements::dossierType();
    EXPECT_EQ(d.sql, "SELECT [CarpTipo], [CarpTipoDe] FROM [CARPTI] WITH (NOLOCK) WHERE [CarpTipo] = ? "
                     "ORDER BY [CarpTipo]");
    EXPECT_EQ(d.module, "WEXPCARP");
    EXPECT_EQ(d.mode, db::ReadMode::FirstRowOnly);
    EXPECT_EQ(d.params, (std::vector<db::ParamDef>{db::ParamDef::text(4)}));
    EXPECT_EQ(d.columns, (std::vector<db::ColumnDef>{db::ColumnDef::text(4), db::ColumnDef::text(30)}));
}

TEST(DossierStatements, DocumentStatementIsPinned)
{
    const db::StatementDef &d = dossierstatements::document();
    EXPECT_EQ(d.sql, "SELECT [DocuNro], [DocuTip], [Nro_deudor] FROM [DOCUME] WITH (NOLOCK) WHERE [DocuTip] = ? "
                     "AND [DocuNro] = ? ORDER BY [DocuTip], [DocuNro]");
    EXPECT_EQ(d.module, "WEXPCARP");
    EXPECT_EQ(d.mode, db::ReadMode::FirstRowOnly);
    EXPECT_EQ(d.params, (std::vector<db::ParamDef>{db::ParamDef::text(7), db::ParamDef::longInt()}));
    // Follows the SELECT list, where the number comes before the type. The parameters above run
    // the other way, type first, as in the WHERE clause.
    EXPECT_EQ(d.columns,
              (std::vector<db::ColumnDef>{db::ColumnDef::longInt(), db::ColumnDef::text(7), db::ColumnDef::longInt()}));
}

TEST(DossierStatements, IdsAreDistinct)
{
    // Two definitions sharing an id could not be told apart by it.
    EXPECT_NE(dossierstatements::dossierType().id, dossierstatements::document().id);
}

} // namespace
