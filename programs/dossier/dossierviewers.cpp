/*
 * Holds the dossier viewers as data: one spec per program, pairing SQL statements with the labels
 * and formats of their columns. Small functions return the statements used by several viewers,
 * constant lists name their columns, and build() combines them through make() into a hash keyed by
 * program number. dossierViewerSpec() fills that hash on its first call and afterwards just looks
 * programs up. Statements and field lists are matched by position alone, so a change to a select
 * list has to be carried into its column definitions and its field list as well.
 */
#include "programs/dossier/dossierviewers.h"

#include "programs/dossier/dossierreads.h"

#include <QHash>
#include <initializer_list>
#include <utility>

namespace {

using db::ColumnDef;
using db::ParamDef;
using F = DossierViewerSpec::Format;
using Field = DossierViewerSpec::Field;
using enum dossierreads::DueColumn;
using enum dossierreads::LineColumn;
using enum dossierreads::PaymentLineColumn;

// This string and the constant field lists below are built during static initialisation, and
// build() reads them. dossierViewerSpec() is therefore to be called once the program is running,
// not from another file's static initialiser, where the order is not fixed.
const QString Module = QStringLiteral("WVERDOSS");
// Rows transferred per fetch by the tables' reads.
constexpr int RowsPerFetch = 20;

// A viewer shows its statements' columns in select-list order, one per field of its list, so the
// field lists below name the columns; those of the reads shared with the trees are put in place
// by the reads' column enums.

template<typename Column>
QList<Field> byColumn(std::initializer_list<std::pair<Column, Field>> fields)
{
    // The list has as many places as fields given, so the column values must be exactly 1 to that
    // count, in whatever order they are written. With four fields, the column valued 3 goes to
    // index 2, which the viewer reads back as position 3.
    QList<Field> list(qsizetype(fields.size()));
    for (const auto &[column, field] : fields) {
        const qsizetype at = qsizetype(column) - 1;
        // A value of 5 among four fields fails the range test, and a repeated column finds its
        // place already labelled. Since every place is taken once, passing for all fields also
        // means no gap is left. The labels must not be empty for this to work, and the check is
        // gone in builds that disable Q_ASSERT.
        Q_ASSERT(at >= 0 && at < list.size() && list[at].label.isEmpty());
        list[at] = field;
    }
    return list;
}

// ---- headers

db::StatementDef venHeader()
{
    // Type and number identify a sale, so this takes the first two viewer arguments in that order.
    // The select list, the column definitions and venFields have eight entries each and must stay
    // in step.
    return {.id = QStringLiteral("WVER.VENCAB"),
            .module = Module,
            .mode = db::ReadMode::FirstRowOnly,
            .sql = QStringLiteral(
                "SELECT [VeCaTip], [VeCaNro], [VeCaFec], [VeCaCli], [VeCaNom], [VeCaMon], [VeCaTot], [VeCaObs] "
                "FROM [VENCAB] WITH (NOLOCK) WHERE [VeCaTip] = ? AND [VeCaNro] = ? ORDER BY [VeCaTip], [VeCaNro]"),
            .params = {ParamDef::text(7), ParamDef::longInt()},
            .columns = {ColumnDef::text(7), ColumnDef::longInt(), ColumnDef::date(), ColumnDef::longInt(),
                        ColumnDef::text(40), ColumnDef::text(3), ColumnDef::doubleNum(), ColumnDef::text(60)}};
}
// Follows the select list of venHeader(): the third entry, "Fecha", is shown from [VeCaFec] at
// position 3. A format that does not suit the column type at its position would read the value as
// the wrong kind.
const QList<Field> venFields{{"Comprobante", F::Text}, {"Número", F::Integer},    {"Fecha", F::Date},
                             {"Cliente", F::Integer},  {"Nombre", F::Text},       {"Moneda", F::Text},
                             {"Total", F::Money},      {"Observaciones", F::Text}};

// A purchase needs the account as well as type and number, so every purchase statement here takes
// it as the third parameter and the specs count 3 where sales count 2.
db::StatementDef comHeader()
{
    return {.id = QStringLiteral("WVER.COMCAB"),
            .module = Module,
            .mode = db::ReadMode::FirstRowOnly,
            .sql = QStringLiteral(
                "SELECT [CoCaTip], [CoCaNro], [CoCaCta], [CoCaFec], [CoCaNom], [CoCaMon], [CoCaTot], [CoCaObs] "
                "FROM [COMCAB] WITH (NOLOCK) WHERE [CoCaTip] = ? AND [CoCaNro] = ? AND [CoCaCta] = ? "
                "ORDER BY [CoCaTip], [CoCaNro], [CoCaCta]"),
            .params = {ParamDef::text(7), ParamDef::longInt(), ParamDef::longInt()},
            .columns = {ColumnDef::text(7), ColumnDef::longInt(), ColumnDef::longInt(), ColumnDef::date(),
                        ColumnDef::text(40), ColumnDef::text(3), ColumnDef::doubleNum(), ColumnDef::text(60)}};
}
// Not interchangeable with venFields although both have eight entries: here the account comes
// third and the date fourth, while a sale has its date third and its client fourth.
const QList<Field> comFields{{"Comprobante", F::Text}, {"Número", F::Integer},    {"Cuenta", F::Integer},
                             {"Fecha", F::Date},       {"Proveedor", F::Text},    {"Moneda", F::Text},
                             {"Total", F::Money},      {"Observaciones", F::Text}};

// Stock voucher types are bound as 4 characters, against 7 for sales and purchases. The voucher
// carries no currency or total, so the list has seven columns, with the owning system third and
// the two [StCaDeO] and [StCaDeD] texts before the remarks.
db::StatementDef stkHeader()
{
    return {.id = QStringLiteral("WVER.STKCAB"),
            .module = Module,
            .mode = db::ReadMode::FirstRowOnly,
            .sql = QStringLiteral(
                "SELECT [StCaTip], [StCaNro], [StCaSis], [StCaFec], [StCaDeO], [StCaDeD], [StCaObs] FROM [STKCAB] "
                "WITH (NOLOCK) WHERE [StCaTip] = ? AND [StCaNro] = ? ORDER BY [StCaTip], [StCaNro]"),
            .params = {ParamDef::text(4), ParamDef::longInt()},
            .columns = {ColumnDef::text(4), ColumnDef::longInt(), ColumnDef::text(3), ColumnDef::date(),
                        ColumnDef::text(20), ColumnDef::text(20), ColumnDef::text(60)}};
}
const QList<Field> stkFields{{"Comprobante", F::Text},  {"Número", F::Integer}, {"Sistema", F::Text},
                             {"Fecha", F::Date},        {"Origen", F::Text},    {"Destino", F::Text},
                             {"Observaciones", F::Text}};

// ---- tables

db::StatementDef venLines()
{
    // The amount is worked out by the server for each line as quantity times price, so 2.5 units
    // at 10 give 25. The product number is read as a double and shown through the Integer format,
    // which drops the decimals.
    return {.id = QStringLiteral("WVER.VENLIN"),
            .module = Module,
            .mode = db::ReadMode::AllRows,
            .rowsPerFetch = RowsPerFetch,
            .sql = QStringLiteral(
                "SELECT [VeLiLin], [VeLiPro], [VeLiDes], [VeLiCan], [VeLiPre], [VeLiCan] * [VeLiPre] AS [VeLiImp], "
                "[VeLiLot] FROM [VENLIN] WITH (NOLOCK) WHERE [VeLiTip] = ? AND [VeLiNro] = ? ORDER BY [VeLiLin]"),
            .params = {ParamDef::text(7), ParamDef::longInt()},
            .columns = {ColumnDef::shortInt(), ColumnDef::doubleNum(), ColumnDef::text(40), ColumnDef::doubleNum(),
                        ColumnDef::doubleNum(), ColumnDef::doubleNum(), ColumnDef::text(15)}};
}
db::StatementDef comLines()
{
    // Returns the same seven columns in the same order as venLines(), which is what lets both
    // share lineColumns. The account has to be part of the condition, otherwise the lines of
    // another account's voucher with the same type and number would be mixed in.
    return {.id = QStringLiteral("WVER.COMLIN"),
            .module = Module,
            .mode = db::ReadMode::AllRows,
            .rowsPerFetch = RowsPerFetch,
            .sql = QStringLiteral(
                "SELECT [CoLiLin], [CoLiPro], [CoLiDes], [CoLiCan], [CoLiPre], [CoLiCan] * [CoLiPre] AS [CoLiImp], "
                "[CoLiLot] FROM [COMLIN] WITH (NOLOCK) WHERE [CoLiTip] = ? AND [CoLiNro] = ? AND [CoLiCta] = ? "
                "ORDER BY [CoLiLin]"),
            .params = {ParamDef::text(7), ParamDef::longInt(), ParamDef::longInt()},
            .columns = {ColumnDef::shortInt(), ColumnDef::doubleNum(), ColumnDef::text(40), ColumnDef::doubleNum(),
                        ColumnDef::doubleNum(), ColumnDef::doubleNum(), ColumnDef::text(15)}};
}
// Price and amount are both rounded to two decimals for display, but the amount comes from the
// unrounded price. A line of 1000 units at 1.234 shows a price of 1.23 and an amount of 1234.00,
// so the figures on screen need not multiply out exactly.
const QList<Field> lineColumns{{"Línea", F::Integer},     {"Producto", F::Integer}, {"Descripción", F::Text},
                               {"Cantidad", F::Quantity}, {"Precio", F::Money},     {"Importe", F::Money},
                               {"Lote", F::Text}};

// One list serves the sales and the purchase due-date reads, so both must return their columns at
// the positions DueColumn gives. Reordering the entries here changes nothing on screen; the enum
// decides the place.
const QList<Field> dueColumns = byColumn<dossierreads::DueColumn>({{DueInstalment, {"Cuota", F::Integer}},
                                                                   {DueDate, {"Vencimiento", F::Date}},
                                                                   {DueAmount, {"Importe", F::Money}},
                                                                   {DueBalance, {"Saldo", F::Money}}});

// One row per delivery, in [VeEnOrd] order and not by date. [VeEnLin] ties the delivery to a line
// of the voucher, so a line delivered in several parts appears several times, each with its own
// quantity.
db::StatementDef venDeliveries()
{
    return {.id = QStringLiteral("WVER.VENENT"),
            .module = Module,
            .mode = db::ReadMode::AllRows,
            .rowsPerFetch = RowsPerFetch,
            .sql = QStringLiteral(
                "SELECT [VeEnOrd], [VeEnFec], [VeEnLin], [VeEnCan], [VeEnRem] FROM [VENENT] WITH (NOLOCK) "
                "WHERE [VeEnTip] = ? AND [VeEnNro] = ? ORDER BY [VeEnOrd]"),
            .params = {ParamDef::text(7), ParamDef::longInt()},
            .columns = {ColumnDef::shortInt(), ColumnDef::date(), ColumnDef::shortInt(), ColumnDef::doubleNum(),
                        ColumnDef::longInt()}};
}
// Mirrors venDeliveries() column for column so that deliveryColumns fits both, with the account
// added to the condition.
db::StatementDef comDeliveries()
{
    return {.id = QStringLiteral("WVER.COMENT"),
            .module = Module,
            .mode = db::ReadMode::AllRows,
            .rowsPerFetch = RowsPerFetch,
            .sql = QStringLiteral(
                "SELECT [CoEnOrd], [CoEnFec], [CoEnLin], [CoEnCan], [CoEnRem] FROM [COMENT] WITH (NOLOCK) "
                "WHERE [CoEnTip] = ? AND [CoEnNro] = ? AND [CoEnCta] = ? ORDER BY [CoEnOrd]"),
            .params = {ParamDef::text(7), ParamDef::longInt(), ParamDef::longInt()},
            .columns = {ColumnDef::shortInt(), ColumnDef::date(), ColumnDef::shortInt(), ColumnDef::doubleNum(),
                        ColumnDef::longInt()}};
}
// "Comprobante" is a number here, from a long integer column, while in the header lists the same
// label stands for the voucher type and is text.
const QList<Field> deliveryColumns{{"Entrega", F::Integer},
                                   {"Fecha", F::Date},
                                   {"Línea", F::Integer},
                                   {"Cantidad", F::Quantity},
                                   {"Comprobante", F::Integer}};

// Arguments come in the order of the spec's members because the result is filled by position; a
// member added in the middle of DossierViewerSpec shifts everything after it. Each count must
// equal the number of parameters in the statement before it. Leaving out the last four gives a
// viewer with a header alone, for which no table widget is created.
DossierViewerSpec make(const QString &title, db::StatementDef header, QList<Field> fields, int headerParams,
                       const QString &notFound, db::StatementDef table = {}, QList<Field> columns = {},
                       int tableParams = 0, const QString &empty = {})
{
    return {title,    std::move(header), std::move(fields),  headerParams,
            notFound, std::move(table),  std::move(columns), tableParams,
            empty};
}

// Arguments are handed to the statements from the first one on, so every spec relies on the
// caller's order: type, number, then the account for purchases, then the line where there is one.
// Header and table of a spec each take their own count from that same list. insert() replaces an
// existing entry, so using a program twice would silently keep the later spec.
QHash<int, DossierViewerSpec> build()
{
    using P = DossierProgram;
    const QString noSale = QStringLiteral("No se encontró el comprobante de venta.");
    const QString noPurchase = QStringLiteral("No se encontró el comprobante de compra.");
    const QString noStock = QStringLiteral("No se encontró el comprobante de stock.");
    QHash<int, DossierViewerSpec> s;
    // These three show a header alone. The counts 2, 3 and 2 follow the keys: type and number,
    // plus the account for a purchase.
    s.insert(int(P::wvvercab), make("Comprobante de venta", venHeader(), venFields, 2, noSale));
    s.insert(int(P::wcvercab), make("Comprobante de compra", comHeader(), comFields, 3, noPurchase));
    s.insert(int(P::wrvercab), make("Comprobante de stock", stkHeader(), stkFields, 2, noStock));
    // The header statement is written out here because no other viewer uses it. The lines come
    // from the read in dossierreads, so their labels are placed through PaymentLineColumn and
    // follow that enum if the read's columns move.
    s.insert(int(P::wverjpag),
             make("Comprobante de pago",
                  db::StatementDef{
                      .id = QStringLiteral("WVER.CYFCAB"),
                      .module = Module,
                      .mode = db::ReadMode::FirstRowOnly,
                      .sql = QStringLiteral(
                          "SELECT [CyCaTip], [CyCaNro], [CyCaFec], [CyCaCon], [CyCaImp], [CyCaCaj] FROM [CYFCAB] "
                          "WITH (NOLOCK) WHERE [CyCaTip] = ? AND [CyCaNro] = ? ORDER BY [CyCaTip], [CyCaNro]"),
                      .params = {ParamDef::text(4), ParamDef::longInt()},
                      .columns = {ColumnDef::text(4), ColumnDef::longInt(), ColumnDef::date(), ColumnDef::text(40),
                                  ColumnDef::doubleNum(), ColumnDef::text(15)}},
                  {{"Comprobante", F::Text},
                   {"Número", F::Integer},
                   {"Fecha", F::Date},
                   {"Concepto", F::Text},
                   {"Importe", F::Money},
                   {"Caja", F::Text}},
                  2, QStringLiteral("No se encontró el comprobante de pago."), dossierreads::paymentLines(),
                  byColumn<dossierreads::PaymentLineColumn>({{PaymentLineNumber, {"Línea", F::Integer}},
                                                             {PaymentLineCode, {"Documento", F::Text}},
                                                             {PaymentLineReference, {"Referencia", F::Text}},
                                                             {PaymentLineDocument, {"Número", F::Integer}},
                                                             {PaymentLineAmount, {"Importe", F::Money}}}),
                  2, QStringLiteral("El comprobante no tiene documentos.")));
    // The line viewers reuse the voucher headers unchanged. Both statements get the same leading
    // arguments, hence 2 and 2 for the sale and 3 and 3 for the purchase.
    s.insert(int(P::wvverlin), make("Líneas del comprobante de venta", venHeader(), venFields, 2, noSale, venLines(),
                                    lineColumns, 2, QStringLiteral("El comprobante no tiene líneas.")));
    s.insert(int(P::wcverlin), make("Líneas del comprobante de compra", comHeader(), comFields, 3, noPurchase,
                                    comLines(), lineColumns, 3, QStringLiteral("El comprobante no tiene líneas.")));
    // Stock lines have five columns and no price or amount, so lineColumns does not fit. The five
    // LineColumn values named here have to be 1 to 5, or byColumn() has no place for one of them.
    s.insert(int(P::wverlitr),
             make("Líneas del comprobante de stock", stkHeader(), stkFields, 2, noStock, dossierreads::stockLines(),
                  byColumn<dossierreads::LineColumn>({{LineNumber, {"Línea", F::Integer}},
                                                      {LineProduct, {"Producto", F::Integer}},
                                                      {LineDescription, {"Descripción", F::Text}},
                                                      {LineQuantity, {"Cantidad", F::Quantity}},
                                                      {LineLot, {"Lote", F::Text}}}),
                  2, QStringLiteral("El comprobante no tiene líneas.")));
    const QString noDue = QStringLiteral("El comprobante no tiene vencimientos.");
    // This viewer and the next read the same header and the same due dates and differ in title
    // alone. A change to salesDueDates() or dueColumns shows in both.
    s.insert(int(P::wvervafc), make("Vencimientos y aplicaciones de venta", venHeader(), venFields, 2, noSale,
                                    dossierreads::salesDueDates(), dueColumns, 2, noDue));
    s.insert(int(P::wvervenc), make("Vencimientos del comprobante de venta", venHeader(), venFields, 2, noSale,
                                    dossierreads::salesDueDates(), dueColumns, 2, noDue));
    // The purchase pair is built the same way, with the account as third argument to both
    // statements.
    s.insert(int(P::wcvervaf), make("Vencimientos y aplicaciones de compra", comHeader(), comFields, 3, noPurchase,
                                    dossierreads::purchaseDueDates(), dueColumns, 3, noDue));
    s.insert(int(P::wcvervenc), make("Vencimientos del comprobante de compra", comHeader(), comFields, 3, noPurchase,
                                     dossierreads::purchaseDueDates(), dueColumns, 3, noDue));
    const QString noDeliveries = QStringLiteral("No hay entregas registradas.");
    // Order deliveries hang from an ordinary sales voucher, so the header is venHeader(). A
    // voucher without deliveries still opens with its header filled and shows the message under an
    // empty table.
    s.insert(int(P::wpdentr), make("Entregas del pedido", venHeader(), venFields, 2, noSale, venDeliveries(),
                                   deliveryColumns, 2, noDeliveries));
    s.insert(int(P::wocentr), make("Entregas de la orden de compra", comHeader(), comFields, 3, noPurchase,
                                   comDeliveries(), deliveryColumns, 3, noDeliveries));
    // With no header statement the viewer shows its arguments as they came, which is why the
    // header count is 0, there is no not-found text and the number is declared as Text. Three
    // arguments are shown but the table takes the first two: given FAC, 15 and 300, the documents
    // are those whose [DoVaCTi] is FAC and [DoVaCNr] is 15, and 300 is display only.
    s.insert(int(P::pverdoc2015),
             make("Documentos del comprobante", {},
                  {{"Comprobante", F::Text}, {"Número", F::Text}, {"Cuenta o deudor", F::Text}}, 0, {},
                  db::StatementDef{
                      .id = QStringLiteral("WVER.DOCVAL.COMP"),
                      .module = Module,
                      .mode = db::ReadMode::AllRows,
                      .rowsPerFetch = RowsPerFetch,
                      .sql = QStringLiteral(
                          "SELECT [DoVaCod], [DoVaRef], [DoVaNro], [DoVaFec], [DoVaVto], [DoVaBco], [DoVaImp], "
                          "[DoVaEst] FROM [DOCVAL] WITH (NOLOCK) WHERE [DoVaCTi] = ? AND [DoVaCNr] = ? "
                          "ORDER BY [DoVaCod], [DoVaRef], [DoVaNro]"),
                      .params = {ParamDef::text(7), ParamDef::longInt()},
                      .columns = {ColumnDef::text(4), ColumnDef::text(12), ColumnDef::longInt(), ColumnDef::date(),
                                  ColumnDef::date(), ColumnDef::text(20), ColumnDef::doubleNum(), ColumnDef::text(12)}},
                  {{"Documento", F::Text},
                   {"Referencia", F::Text},
                   {"Número", F::Integer},
                   {"Fecha", F::Date},
                   {"Vencimiento", F::Date},
                   {"Banco", F::Text},
                   {"Importe", F::Money},
                   {"Estado", F::Text}},
                  2, QStringLiteral("El comprobante no tiene documentos.")));
    // A document is identified by code, reference and number together, and both statements take
    // those three in that order. The header's last three columns name the voucher the document
    // belongs to; the table lists its movements by [DoMoSec], each with a voucher of its own. The
    // debtor sits eighth, before the status, so this field list cannot be swapped with the
    // eight-column one of the previous viewer.
    s.insert(
        int(P::wverdocu),
        make("Documento",
             db::StatementDef{
                 .id = QStringLiteral("WVER.DOCVAL"),
                 .module = Module,
                 .mode = db::ReadMode::FirstRowOnly,
                 .sql = QStringLiteral(
                     "SELECT [DoVaCod], [DoVaRef], [DoVaNro], [DoVaFec], [DoVaVto], [DoVaBco], [DoVaImp], [DoVaDeu], "
                     "[DoVaEst], [DoVaSis], [DoVaCTi], [DoVaCNr] FROM [DOCVAL] WITH (NOLOCK) WHERE [DoVaCod] = ? "
                     "AND [DoVaRef] = ? AND [DoVaNro] = ? ORDER BY [DoVaCod], [DoVaRef], [DoVaNro]"),
                 .params = {ParamDef::text(4), ParamDef::text(12), ParamDef::longInt()},
                 .columns = {ColumnDef::text(4), ColumnDef::text(12), ColumnDef::longInt(), ColumnDef::date(),
                             ColumnDef::date(), ColumnDef::text(20), ColumnDef::doubleNum(), ColumnDef::longInt(),
                             ColumnDef::text(12), ColumnDef::text(3), ColumnDef::text(7), ColumnDef::longInt()}},
             {{"Documento", F::Text},
              {"Referencia", F::Text},
              {"Número", F::Integer},
              {"Fecha", F::Date},
              {"Vencimiento", F::Date},
              {"Banco", F::Text},
              {"Importe", F::Money},
              {"Deudor", F::Integer},
              {"Estado", F::Text},
              {"Sistema", F::Text},
              {"Comprobante", F::Text},
              {"Número de comprobante", F::Integer}},
             3, QStringLiteral("No se encontró el documento."),
             db::StatementDef{
                 .id = QStringLiteral("WVER.DOCMOV"),
                 .module = Module,
                 .mode = db::ReadMode::AllRows,
                 .rowsPerFetch = RowsPerFetch,
                 .sql = QStringLiteral(
                     "SELECT [DoMoSec], [DoMoFec], [DoMoDes], [DoMoSis], [DoMoCTi], [DoMoCNr] FROM [DOCMOV] "
                     "WITH (NOLOCK) WHERE [DoMoCod] = ? AND [DoMoRef] = ? AND [DoMoNro] = ? ORDER BY [DoMoSec]"),
                 .params = {ParamDef::text(4), ParamDef::text(12), ParamDef::longInt()},
                 .columns = {ColumnDef::shortInt(), ColumnDef::date(), ColumnDef::text(40), ColumnDef::text(3),
                             ColumnDef::text(7), ColumnDef::longInt()}},
             {{"Paso", F::Integer},
              {"Fecha", F::Date},
              {"Movimiento", F::Text},
              {"Sistema", F::Text},
              {"Comprobante", F::Text},
              {"Número", F::Integer}},
             3, QStringLiteral("El documento no tiene movimientos.")));
    // Shared by the sale and purchase line viewers, whose header statements both select nine
    // columns in this order. The purchase one filters by account but does not select it; adding it
    // there would shift every later label.
    const QList<Field> lineInfo{{"Comprobante", F::Text}, {"Número", F::Integer},   {"Línea", F::Integer},
                                {"Producto", F::Integer}, {"Descripción", F::Text}, {"Cantidad", F::Quantity},
                                {"Precio", F::Money},     {"Lote", F::Text},        {"Información", F::Text}};
    // Both lot statements return these four columns, taken from [LOTES] and not from the voucher
    // line.
    const QList<Field> lotColumns{
        {"Lote", F::Text}, {"Elaboración", F::Date}, {"Vencimiento", F::Date}, {"Observaciones", F::Text}};
    // These two cover different cases: noLine is for a header without its row, noLot for a line
    // that exists but has no matching row in [LOTES].
    const QString noLine = QStringLiteral("No se encontró la línea del comprobante.");
    const QString noLot = QStringLiteral("La línea no tiene lote registrado.");
    // The line number is the third argument here. The lot is joined on product and lot code
    // together, because the same code under products 10 and 20 means two different lots. The join
    // drops a line whose pair is not in [LOTES], so the header can show a lot code taken from the
    // line while the table stays empty and shows noLot.
    s.insert(
        int(P::pvmasinf),
        make("Información de la línea de venta",
             db::StatementDef{
                 .id = QStringLiteral("WVER.VENLIN.UNA"),
                 .module = Module,
                 .mode = db::ReadMode::FirstRowOnly,
                 .sql = QStringLiteral(
                     "SELECT [VeLiTip], [VeLiNro], [VeLiLin], [VeLiPro], [VeLiDes], [VeLiCan], [VeLiPre], [VeLiLot], "
                     "[VeLiInf] FROM [VENLIN] WITH (NOLOCK) WHERE [VeLiTip] = ? AND [VeLiNro] = ? AND [VeLiLin] = ? "
                     "ORDER BY [VeLiTip], [VeLiNro], [VeLiLin]"),
                 .params = {ParamDef::text(7), ParamDef::longInt(), ParamDef::shortInt(3)},
                 .columns = {ColumnDef::text(7), ColumnDef::longInt(), ColumnDef::shortInt(), ColumnDef::doubleNum(),
                             ColumnDef::text(40), ColumnDef::doubleNum(), ColumnDef::doubleNum(), ColumnDef::text(15),
                             ColumnDef::text(60)}},
             lineInfo, 3, noLine,
             db::StatementDef{
                 .id = QStringLiteral("WVER.VENLIN.LOTE"),
                 .module = Module,
                 .mode = db::ReadMode::AllRows,
                 .rowsPerFetch = RowsPerFetch,
                 .sql = QStringLiteral(
                     "SELECT T2.[LoteCod], T2.[LoteFec], T2.[LoteVto], T2.[LoteObs] FROM [VENLIN] T1 WITH (NOLOCK) "
                     "JOIN [LOTES] T2 WITH (NOLOCK) ON T2.[LoteProd] = T1.[VeLiPro] AND T2.[LoteCod] = T1.[VeLiLot] "
                     "WHERE T1.[VeLiTip] = ? AND T1.[VeLiNro] = ? AND T1.[VeLiLin] = ? ORDER BY T2.[LoteCod]"),
                 .params = {ParamDef::text(7), ParamDef::longInt(), ParamDef::shortInt(3)},
                 .columns = {ColumnDef::text(15), ColumnDef::date(), ColumnDef::date(), ColumnDef::text(40)}},
             lotColumns, 3, noLot));
    // Works as the sale viewer does, with the account between number and line, so the line is the
    // fourth argument and both counts are 4. An argument list made for a sale line would put the
    // line number where the account is expected.
    s.insert(
        int(P::pcmasinf),
        make("Información de la línea de compra",
             db::StatementDef{
                 .id = QStringLiteral("WVER.COMLIN.UNA"),
                 .module = Module,
                 .mode = db::ReadMode::FirstRowOnly,
                 .sql = QStringLiteral(
                     "SELECT [CoLiTip], [CoLiNro], [CoLiLin], [CoLiPro], [CoLiDes], [CoLiCan], [CoLiPre], [CoLiLot], "
                     "[CoLiInf] FROM [COMLIN] WITH (NOLOCK) WHERE [CoLiTip] = ? AND [CoLiNro] = ? AND [CoLiCta] = ? "
                     "AND [CoLiLin] = ? ORDER BY [CoLiTip], [CoLiNro], [CoLiLin]"),
                 .params = {ParamDef::text(7), ParamDef::longInt(), ParamDef::longInt(), ParamDef::shortInt(3)},
                 .columns = {ColumnDef::text(7), ColumnDef::longInt(), ColumnDef::shortInt(), ColumnDef::doubleNum(),
                             ColumnDef::text(40), ColumnDef::doubleNum(), ColumnDef::doubleNum(), ColumnDef::text(15),
                             ColumnDef::text(60)}},
             lineInfo, 4, noLine,
             db::StatementDef{
                 .id = QStringLiteral("WVER.COMLIN.LOTE"),
                 .module = Module,
                 .mode = db::ReadMode::AllRows,
                 .rowsPerFetch = RowsPerFetch,
                 .sql = QStringLiteral(
                     "SELECT T2.[LoteCod], T2.[LoteFec], T2.[LoteVto], T2.[LoteObs] FROM [COMLIN] T1 WITH (NOLOCK) "
                     "JOIN [LOTES] T2 WITH (NOLOCK) ON T2.[LoteProd] = T1.[CoLiPro] AND T2.[LoteCod] = T1.[CoLiLot] "
                     "WHERE T1.[CoLiTip] = ? AND T1.[CoLiNro] = ? AND T1.[CoLiCta] = ? AND T1.[CoLiLin] = ? "
                     "ORDER BY T2.[LoteCod]"),
                 .params = {ParamDef::text(7), ParamDef::longInt(), ParamDef::longInt(), ParamDef::shortInt(3)},
                 .columns = {ColumnDef::text(15), ColumnDef::date(), ColumnDef::date(), ColumnDef::text(40)}},
             lotColumns, 4, noLot));
    return s;
}

} // namespace

// Gives back a reference into storage that lives until the program ends and is not changed after
// it is built, so callers may keep it without copying.
const DossierViewerSpec &dossierViewerSpec(DossierProgram program)
{
    // Built once, on the first call; the language makes concurrent first calls wait for it to
    // finish.
    static const QHash<int, DossierViewerSpec> specs = build();
    // Returned for a program with no viewer. It has no title, fields or statements, and a
    // DossierViewer made from it would still report found() as true, so an empty title is the sign
    // to test for.
    static const DossierViewerSpec none;
    auto it = specs.constFind(int(program));
    // Dereferencing the iterator gives the stored spec itself and not a copy, which keeps the
    // returned reference valid.
    return it == specs.constEnd() ? none : *it;
}
