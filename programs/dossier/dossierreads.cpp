/*
 * Holds the definitions of the reads for due dates, stock lines and payment lines, one static
 * object per function, so callers share the same definition. In each, the column types follow the
 * order of the SELECT list, which the 1-based enums in the header also mirror, and the parameter
 * types follow the question marks. A change to one of these orders has to be made in all of those
 * places.
 */
#include "programs/dossier/dossierreads.h"

namespace dossierreads {

namespace {

using db::ColumnDef;
using db::ParamDef;

// Declared under the tree procedures' module and ids: the trees run them first, the viewers again.
const QString Module = QStringLiteral("PTREECAR");
// Rows transferred per fetch: as many as the trees' other reads of every row take.
constexpr int RowsPerFetch = 50;

} // namespace

// Rows come in instalment order. NOLOCK reads without waiting for writers, so amounts of a
// transaction not yet committed may appear.
const db::StatementDef &salesDueDates()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.VENVTO"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral("SELECT [VeVeCuo], [VeVeFec], [VeVeImp], [VeVeSal] FROM [VENVTO] WITH (NOLOCK) "
                              "WHERE [VeVeTip] = ? AND [VeVeNro] = ? ORDER BY [VeVeCuo]"),
        .params = {ParamDef::text(7), ParamDef::longInt()},
        .columns = {ColumnDef::shortInt(), ColumnDef::date(), ColumnDef::doubleNum(), ColumnDef::doubleNum()}};
    return d;
}

// Takes the account as well as type and number, so equal voucher numbers of different accounts
// stay apart. Its columns match those of the sales read, which lets both share DueColumn.
const db::StatementDef &purchaseDueDates()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.COMVTO"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral("SELECT [CoVeCuo], [CoVeFec], [CoVeImp], [CoVeSal] FROM [COMVTO] WITH (NOLOCK) "
                              "WHERE [CoVeTip] = ? AND [CoVeNro] = ? AND [CoVeCta] = ? ORDER BY [CoVeCuo]"),
        .params = {ParamDef::text(7), ParamDef::longInt(), ParamDef::longInt()},
        .columns = {ColumnDef::shortInt(), ColumnDef::date(), ColumnDef::doubleNum(), ColumnDef::doubleNum()}};
    return d;
}

// The product is read as a double, which holds whole numbers of 15 digits exactly, the width a lot
// key gives the product; a 32-bit integer could not.
const db::StatementDef &stockLines()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.STKLIN"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT [StLiLin], [StLiPro], [StLiDes], [StLiCan], [StLiLot] FROM [STKLIN] WITH (NOLOCK) "
            "WHERE [StLiTip] = ? AND [StLiNro] = ? ORDER BY [StLiLin]"),
        .params = {ParamDef::text(4), ParamDef::longInt()},
        .columns = {ColumnDef::shortInt(), ColumnDef::doubleNum(), ColumnDef::text(40), ColumnDef::doubleNum(),
                    ColumnDef::text(15)}};
    return d;
}

// Code, reference and document number come back with the widths and order that a document key is
// built from: text 4, text 12, number.
const db::StatementDef &paymentLines()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.CYFLIN"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT [CyLiLin], [CyLiCod], [CyLiRef], [CyLiDNr], [CyLiImp] FROM [CYFLIN] WITH (NOLOCK) "
            "WHERE [CyLiTip] = ? AND [CyLiNro] = ? ORDER BY [CyLiLin]"),
        .params = {ParamDef::text(4), ParamDef::longInt()},
        .columns = {ColumnDef::shortInt(), ColumnDef::text(4), ColumnDef::text(12), ColumnDef::longInt(),
                    ColumnDef::doubleNum()}};
    return d;
}

} // namespace dossierreads
