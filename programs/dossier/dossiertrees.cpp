/*
 * Builds the rows of a tree of dossiers, vouchers, journal entries and documents from the
 * database, one level per call. Each public load runs the statement definitions declared first,
 * turns their records into a text, an icon and a key, collects them in a Rows object and finally
 * copies that into the caller's table and row count. The key names the record behind a node, and a
 * row's parent is the 1-based number of a row added before it, or 0 at the top level. A caller
 * that already has the node on screen passes withRoot as false and gets its children at the top
 * level. Loading a dossier is the one load with progress and cancelling; it gathers its links
 * first, completes their texts and only then adds rows.
 */
#include "programs/dossier/dossiertrees.h"

#include "programs/dossier/dossierkeys.h"
#include "programs/dossier/dossierreads.h"
#include "components/array.h"
#include "components/treerowtable.h"
#include "db/reader.h"
#include "framework/longwork.h"
#include "framework/sessionsettings.h"

#include <QApplication>
#include <QHash>
#include <QList>

namespace {

using db::ColumnDef;
using db::ParamDef;
using enum dossierreads::DueColumn;
using enum dossierreads::LineColumn;
using enum dossierreads::PaymentLineColumn;

// Copied into every definition below. Those are statics inside functions, so each is built on its
// first call and shared by later ones, rather than at program start alongside this object.
const QString Module = QStringLiteral("PTREECAR");
// Rows transferred per fetch by the reads of every row.
constexpr int RowsPerFetch = 50;

// Each read's columns are named by an enum, as db::Row numbers them (from 1); reads of one layout
// over the tables of different systems share theirs. The reads the viewers run as well are in
// dossierreads.

enum DossierColumn { DossierDescription = 1, DossierDate, DossierTypeDescription };
// The type is joined with a LEFT JOIN, so a dossier whose type has no row in CARPTI is still
// found, with an empty type description; dossier() then shows the type code instead. WITH
// (NOLOCK), here and in the other reads, keeps a load from waiting on writers, at the price that
// it may see uncommitted data.
const db::StatementDef &carpet()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.CARPET"),
        .module = Module,
        .mode = db::ReadMode::FirstRowOnly,
        .sql = QStringLiteral("SELECT T1.[CarpDes], T1.[CarpFec], T2.[CarpTipoDe] FROM [CARPET] T1 WITH (NOLOCK) "
                              "LEFT JOIN [CARPTI] T2 WITH (NOLOCK) ON T2.[CarpTipo] = T1.[CarpTip] "
                              "WHERE T1.[CarpTip] = ? AND T1.[CarpNro] = ? ORDER BY T1.[CarpTip], T1.[CarpNro]"),
        .params = {ParamDef::text(4), ParamDef::longInt()},
        .columns = {ColumnDef::text(40), ColumnDef::date(), ColumnDef::text(30)}};
    return d;
}

// The header columns are those of the voucher's own system: its join is the only one that finds a
// row, the others give NULL. Name is the party of a sale or a purchase, the note of a stock
// voucher, the concept of a payment; currency only for sales and purchases.
enum LinkColumn {
    // The order must stay that of the SELECT list and of the .columns list in links(): a column
    // put in the middle of one has to be put at the same place in all three.
    LinkSystem = 1,
    LinkVoucherType,
    LinkVoucherNumber,
    LinkAccount,
    LinkDate,
    HeaderFound,
    HeaderDate,
    HeaderName,
    HeaderCurrency,
    HeaderAmount,
    LinkCount
};
// The vouchers of a dossier with their headers, in one read: a dossier may hold thousands, and a
// look-up per voucher is a round trip each on a server.
const db::StatementDef &links()
{
    // Each LEFT JOIN tests the link's system in its ON clause rather than in WHERE, so a link
    // without a header still gives a row and HeaderFound tells the two cases apart. A purchase is
    // joined on the account as well as type and number. COUNT(*) OVER () repeats the total on
    // every row, which lets the first one set the length of the progress bar. The name column is
    // 60 wide for the stock note, the longest of the four texts it may hold.
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.CARCOM.CAB"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT T1.[CaCoSis], T1.[CaCoCTi], T1.[CaCoCNr], T1.[CaCoCta], T1.[CaCoFec], "
            "CASE WHEN COALESCE(T2.[VeCaNro], T3.[CoCaNro], T4.[StCaNro], T5.[CyCaNro]) IS NULL THEN 0 ELSE 1 END, "
            "COALESCE(T2.[VeCaFec], T3.[CoCaFec], T4.[StCaFec], T5.[CyCaFec]), "
            "COALESCE(T2.[VeCaNom], T3.[CoCaNom], T4.[StCaObs], T5.[CyCaCon]), "
            "COALESCE(T2.[VeCaMon], T3.[CoCaMon]), COALESCE(T2.[VeCaTot], T3.[CoCaTot], T5.[CyCaImp]), "
            "COUNT(*) OVER () "
            "FROM [CARCOM] T1 WITH (NOLOCK) "
            "LEFT JOIN [VENCAB] T2 WITH (NOLOCK) ON T1.[CaCoSis] = 'VEN' AND T2.[VeCaTip] = T1.[CaCoCTi] "
            "AND T2.[VeCaNro] = T1.[CaCoCNr] "
            "LEFT JOIN [COMCAB] T3 WITH (NOLOCK) ON T1.[CaCoSis] = 'COM' AND T3.[CoCaTip] = T1.[CaCoCTi] "
            "AND T3.[CoCaNro] = T1.[CaCoCNr] AND T3.[CoCaCta] = T1.[CaCoCta] "
            "LEFT JOIN [STKCAB] T4 WITH (NOLOCK) ON T1.[CaCoSis] LIKE 'ST%' AND T4.[StCaTip] = T1.[CaCoCTi] "
            "AND T4.[StCaNro] = T1.[CaCoCNr] "
            "LEFT JOIN [CYFCAB] T5 WITH (NOLOCK) ON T1.[CaCoSis] = 'CYF' AND T5.[CyCaTip] = T1.[CaCoCTi] "
            "AND T5.[CyCaNro] = T1.[CaCoCNr] "
            "WHERE T1.[CaCoTip] = ? AND T1.[CaCoNro] = ? ORDER BY T1.[CaCoOrd]"),
        .params = {ParamDef::text(4), ParamDef::longInt()},
        .columns = {ColumnDef::text(3), ColumnDef::text(7), ColumnDef::longInt(), ColumnDef::longInt(),
                    ColumnDef::date(), ColumnDef::shortInt(), ColumnDef::date(), ColumnDef::text(60),
                    ColumnDef::text(3), ColumnDef::doubleNum(), ColumnDef::longInt()}};
    return d;
}

// The journal entries a dossier holds; matched to their links by day in the code, as an entry is
// known by its date too.
enum DossierEntryColumn { DossierEntryType = 1, DossierEntryNumber, DossierEntryDate, DossierEntryDescription };
// Kept out of links() because type and number may fit entries of several days, which would
// multiply the links there. Here the repetition does no harm: two links to entry 7 of one type,
// with entries 7 on two days, give four rows, and dossier() keeps one text per day. An entry that
// is missing gives no row, and its link falls back to a plain text.
const db::StatementDef &dossierEntries()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.CARCOM.ASIENT"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT T2.[AsieTip], T2.[AsieNro], T2.[AsieFec], T2.[AsieDes] FROM [CARCOM] T1 WITH (NOLOCK) "
            "JOIN [ASIENT] T2 WITH (NOLOCK) ON T2.[AsieTip] = T1.[CaCoCTi] AND T2.[AsieNro] = T1.[CaCoCNr] "
            "WHERE T1.[CaCoTip] = ? AND T1.[CaCoNro] = ? AND T1.[CaCoSis] = 'CON' "
            "ORDER BY T2.[AsieTip], T2.[AsieNro], T2.[AsieFec]"),
        .params = {ParamDef::text(4), ParamDef::longInt()},
        .columns = {ColumnDef::text(4), ColumnDef::longInt(), ColumnDef::date(), ColumnDef::text(40)}};
    return d;
}

enum OwnerColumn { OwnerType = 1, OwnerNumber, OwnerDescription };
// The reverse of links(): from a voucher to the dossiers that hold it. The LEFT JOIN keeps a
// dossier that is linked but has no row in CARPET; it is listed with an empty description.
const db::StatementDef &dossiersOfVoucher()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.CARCOM.COMP"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT T1.[CaCoTip], T1.[CaCoNro], T2.[CarpDes] FROM [CARCOM] T1 WITH (NOLOCK) "
            "LEFT JOIN [CARPET] T2 WITH (NOLOCK) ON T2.[CarpTip] = T1.[CaCoTip] AND T2.[CarpNro] = T1.[CaCoNro] "
            "WHERE T1.[CaCoSis] = ? AND T1.[CaCoCTi] = ? AND T1.[CaCoCNr] = ? ORDER BY T1.[CaCoTip], T1.[CaCoNro]"),
        .params = {ParamDef::text(3), ParamDef::text(7), ParamDef::longInt()},
        .columns = {ColumnDef::text(4), ColumnDef::longInt(), ColumnDef::text(40)}};
    return d;
}

enum DocumentColumn {
    DocumentCode = 1,
    DocumentReference,
    DocumentNumber,
    DocumentAmount,
    DocumentState,
    DocumentBank
};
// The number is read for the key of the document's node; documentsOf() does not show it in the
// text.
const db::StatementDef &documentsOfVoucher()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.DOCVAL.COMP"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT [DoVaCod], [DoVaRef], [DoVaNro], [DoVaImp], [DoVaEst], [DoVaBco] FROM [DOCVAL] WITH (NOLOCK) "
            "WHERE [DoVaSis] = ? AND [DoVaCTi] = ? AND [DoVaCNr] = ? ORDER BY [DoVaCod], [DoVaRef], [DoVaNro]"),
        .params = {ParamDef::text(3), ParamDef::text(7), ParamDef::longInt()},
        .columns = {ColumnDef::text(4), ColumnDef::text(12), ColumnDef::longInt(), ColumnDef::doubleNum(),
                    ColumnDef::text(12), ColumnDef::text(20)}};
    return d;
}

// Also the columns of comCab().
enum PartyHeaderColumn { PartyDate = 1, PartyName, PartyCurrency, PartyTotal };
// Reads one header, for a voucher that is the root of its own load. The links of a dossier get the
// same four values from the joins of links() instead.
const db::StatementDef &venCab()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.VENCAB"),
        .module = Module,
        .mode = db::ReadMode::FirstRowOnly,
        .sql = QStringLiteral("SELECT [VeCaFec], [VeCaNom], [VeCaMon], [VeCaTot] FROM [VENCAB] WITH (NOLOCK) "
                              "WHERE [VeCaTip] = ? AND [VeCaNro] = ? ORDER BY [VeCaTip], [VeCaNro]"),
        .params = {ParamDef::text(7), ParamDef::longInt()},
        .columns = {ColumnDef::date(), ColumnDef::text(40), ColumnDef::text(3), ColumnDef::doubleNum()}};
    return d;
}

// A purchase takes the account as a third part of its identity. The columns keep the types and
// order of venCab(), because one lambda in voucherText() reads the result of either.
const db::StatementDef &comCab()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.COMCAB"),
        .module = Module,
        .mode = db::ReadMode::FirstRowOnly,
        .sql = QStringLiteral("SELECT [CoCaFec], [CoCaNom], [CoCaMon], [CoCaTot] FROM [COMCAB] WITH (NOLOCK) "
                              "WHERE [CoCaTip] = ? AND [CoCaNro] = ? AND [CoCaCta] = ? ORDER BY [CoCaTip], [CoCaNro]"),
        .params = {ParamDef::text(7), ParamDef::longInt(), ParamDef::longInt()},
        .columns = {ColumnDef::date(), ColumnDef::text(40), ColumnDef::text(3), ColumnDef::doubleNum()}};
    return d;
}

enum StockHeaderColumn { StockDate = 1, StockNote };
const db::StatementDef &stkCab()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.STKCAB"),
        .module = Module,
        .mode = db::ReadMode::FirstRowOnly,
        .sql = QStringLiteral(
            "SELECT [StCaFec], [StCaObs] FROM [STKCAB] WITH (NOLOCK) WHERE [StCaTip] = ? AND [StCaNro] = ? "
            "ORDER BY [StCaTip], [StCaNro]"),
        .params = {ParamDef::text(4), ParamDef::longInt()},
        .columns = {ColumnDef::date(), ColumnDef::text(60)}};
    return d;
}

enum PaymentHeaderColumn { PaymentDate = 1, PaymentConcept, PaymentAmount };
const db::StatementDef &cyfCab()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.CYFCAB"),
        .module = Module,
        .mode = db::ReadMode::FirstRowOnly,
        .sql = QStringLiteral(
            "SELECT [CyCaFec], [CyCaCon], [CyCaImp] FROM [CYFCAB] WITH (NOLOCK) WHERE [CyCaTip] = ? AND [CyCaNro] = ? "
            "ORDER BY [CyCaTip], [CyCaNro]"),
        .params = {ParamDef::text(4), ParamDef::longInt()},
        .columns = {ColumnDef::date(), ColumnDef::text(40), ColumnDef::doubleNum()}};
    return d;
}

enum EntryHeaderColumn { EntryDate = 1, EntryDescription };
// The day is given as a half-open range, from its midnight up to but not including the next, so an
// entry stored with a time is found too. Of several on one day, the order by date gives the
// earliest.
const db::StatementDef &asiCab()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.ASIENT"),
        .module = Module,
        .mode = db::ReadMode::FirstRowOnly,
        .sql = QStringLiteral(
            "SELECT [AsieFec], [AsieDes] FROM [ASIENT] WITH (NOLOCK) WHERE [AsieTip] = ? AND [AsieNro] = ? "
            "AND [AsieFec] >= ? AND [AsieFec] < ? ORDER BY [AsieTip], [AsieNro], [AsieFec]"),
        .params = {ParamDef::text(4), ParamDef::longInt(), ParamDef::date(), ParamDef::date()},
        .columns = {ColumnDef::date(), ColumnDef::text(40)}};
    return d;
}

// Read by dossierreads::LineColumn, as are comLin() and dossierreads::stockLines().
const db::StatementDef &venLin()
{
    // The product is read as a double and turned into a whole number where a lot's key is built.
    // The columns must keep the layout of LineColumn, since lineText() reads the rows of sales,
    // purchases and stock alike.
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.VENLIN"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT [VeLiLin], [VeLiPro], [VeLiDes], [VeLiCan], [VeLiLot] FROM [VENLIN] WITH (NOLOCK) "
            "WHERE [VeLiTip] = ? AND [VeLiNro] = ? ORDER BY [VeLiLin]"),
        .params = {ParamDef::text(7), ParamDef::longInt()},
        .columns = {ColumnDef::shortInt(), ColumnDef::doubleNum(), ColumnDef::text(40), ColumnDef::doubleNum(),
                    ColumnDef::text(15)}};
    return d;
}

// Also the columns of comEnt().
enum DeliveryColumn { DeliveryNote = 1, DeliveryDate };
const db::StatementDef &venEnt()
{
    // The order matters beyond display: sale() keeps the first row of a repeated delivery note, so
    // VeEnOrd decides which date is shown for it. The same holds for comEnt() and purchase().
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.VENENT"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT [VeEnRem], [VeEnFec] FROM [VENENT] WITH (NOLOCK) WHERE [VeEnTip] = ? AND [VeEnNro] = ? "
            "ORDER BY [VeEnOrd]"),
        .params = {ParamDef::text(7), ParamDef::longInt()},
        .columns = {ColumnDef::longInt(), ColumnDef::date()}};
    return d;
}

const db::StatementDef &comLin()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.COMLIN"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT [CoLiLin], [CoLiPro], [CoLiDes], [CoLiCan], [CoLiLot] FROM [COMLIN] WITH (NOLOCK) "
            "WHERE [CoLiTip] = ? AND [CoLiNro] = ? AND [CoLiCta] = ? ORDER BY [CoLiLin]"),
        .params = {ParamDef::text(7), ParamDef::longInt(), ParamDef::longInt()},
        .columns = {ColumnDef::shortInt(), ColumnDef::doubleNum(), ColumnDef::text(40), ColumnDef::doubleNum(),
                    ColumnDef::text(15)}};
    return d;
}

const db::StatementDef &comEnt()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.COMENT"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT [CoEnRem], [CoEnFec] FROM [COMENT] WITH (NOLOCK) WHERE [CoEnTip] = ? AND [CoEnNro] = ? "
            "AND [CoEnCta] = ? ORDER BY [CoEnOrd]"),
        .params = {ParamDef::text(7), ParamDef::longInt(), ParamDef::longInt()},
        .columns = {ColumnDef::longInt(), ColumnDef::date()}};
    return d;
}

enum EntryLineColumn { EntryLineNumber = 1, EntryLineAccount, EntryLineDescription, EntryLineDebit, EntryLineCredit };
const db::StatementDef &asiLin()
{
    // Takes its parameters in the same order as asiCab(), type, number, start and end of the day,
    // so that dayParams() serves both.
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.ASILIN"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT [AsLiLin], [AsLiCta], [AsLiDes], [AsLiDeb], [AsLiHab] FROM [ASILIN] WITH (NOLOCK) "
            "WHERE [AsLiTip] = ? AND [AsLiNro] = ? AND [AsLiFec] >= ? AND [AsLiFec] < ? "
            "ORDER BY [AsLiFec], [AsLiLin]"),
        .params = {ParamDef::text(4), ParamDef::longInt(), ParamDef::date(), ParamDef::date()},
        .columns = {ColumnDef::shortInt(), ColumnDef::longInt(), ColumnDef::text(40), ColumnDef::doubleNum(),
                    ColumnDef::doubleNum()}};
    return d;
}

enum MovementColumn {
    MovementSequence = 1,
    MovementDate,
    MovementDescription,
    MovementSystem,
    MovementVoucherType,
    MovementVoucherNumber,
    MovementAccount
};
// Every movement carries the system, type, number and account of the voucher behind it, which is
// what voucherKey() needs to make the row lead to that voucher.
const db::StatementDef &docMov()
{
    static const db::StatementDef d{
        .id = QStringLiteral("PTREE.DOCMOV"),
        .module = Module,
        .mode = db::ReadMode::AllRows,
        .rowsPerFetch = RowsPerFetch,
        .sql = QStringLiteral(
            "SELECT [DoMoSec], [DoMoFec], [DoMoDes], [DoMoSis], [DoMoCTi], [DoMoCNr], [DoMoCta] FROM [DOCMOV] "
            "WITH (NOLOCK) WHERE [DoMoCod] = ? AND [DoMoRef] = ? AND [DoMoNro] = ? ORDER BY [DoMoSec]"),
        .params = {ParamDef::text(4), ParamDef::text(12), ParamDef::longInt()},
        .columns = {ColumnDef::shortInt(), ColumnDef::date(), ColumnDef::text(40), ColumnDef::text(3),
                    ColumnDef::text(7), ColumnDef::longInt(), ColumnDef::longInt()}};
    return d;
}

QString moneyText(double v)
{
    return SessionSettings::formatNumber(v, 2);
}
// Whole quantities are shown without decimals and others with three: 12.0 is formatted with 0
// decimals, 12.5 with 3. The test compares the value with itself cut to an integer.
QString quantityText(double v)
{
    return SessionSettings::formatNumber(v, v == double(qint64(v)) ? 0 : 3);
}
QString dateText(const QDate &d)
{
    return SessionSettings::formatDate(d);
}

// The day of a voucher in its text; nothing for a voucher without one.
QString onDay(const QDate &d)
{
    return d.isValid() ? QStringLiteral(" del ") + dateText(d) : QString();
}

// An entry is known by its day, whatever time of it is stored. The legacy data writes "no date"
// as 1753-01-01, which reads back as the empty date: an entry of that date is sought on it.
QVariantList dayParams(const QString &type, long long number, const QDate &date)
{
    static const QDate NoDate(1753, 1, 1);
    const QDate day = date.isValid() ? date : NoDate;
    return {type, int(number), day, day.addDays(1)};
}

// Used both for the joined headers in dossier() and for the single look-up in voucherText(), so
// that a voucher reads the same in either place. The same goes for stockText(), paymentText() and
// entryText(); a change of wording belongs here and not in the callers.
QString partyText(const QString &head, const QDate &date, const QString &name, const QString &currency, double total)
{
    return head + onDay(date) + QStringLiteral(" - ") + name.trimmed() + QStringLiteral(" - ") + currency.trimmed() +
           QLatin1Char(' ') + moneyText(total);
}
QString stockText(const QString &head, const QDate &date, const QString &note)
{
    return head + onDay(date) + QStringLiteral(" - ") + note.trimmed();
}
QString paymentText(const QString &head, const QDate &date, const QString &purpose, double amount)
{
    return head + onDay(date) + QStringLiteral(" - ") + purpose.trimmed() + QStringLiteral(" - ") + moneyText(amount);
}
// The word in front is repeated by the two fallbacks for an entry that is not found, in
// voucherText() and in dossier(); all three have to change together.
QString entryText(const QString &head, const QDate &date, const QString &description)
{
    return QStringLiteral("Asiento ") + head + onDay(date) + QStringLiteral(" - ") + description.trimmed();
}
// The shortest text a voucher can have, and the one it keeps when its header is not found. It
// holds at least a space and the number, so it is not empty, which dossier() relies on to tell a
// finished text from one still to be looked up.
QString voucherHead(const QString &type, long long number)
{
    return type.trimmed() + QLatin1Char(' ') + QString::number(number);
}

// A code outside the table is shown as it is, trimmed, so a new kind of document still gets a
// readable row.
QString documentName(const QString &code)
{
    static const QHash<QString, QString> names{{"CHEQ", QStringLiteral("Cheque")},
                                               {"TRAN", QStringLiteral("Transferencia")},
                                               {"PAGA", QStringLiteral("Pagaré")}};
    return names.value(code.trimmed(), code.trimmed());
}

// Stock goes by the first two letters and not by one code, in step with the LIKE 'ST%' of links().
// Narrowing one without the other would leave links whose header is joined but not used, or the
// reverse.
bool isStock(const QString &system)
{
    return system.left(2) == QLatin1String("ST");
}

// Stock and payment headers and entries are looked up by the first four characters of the type;
// the dossier's reads join them on the whole type (and on the system as stored), which is the same
// unless the type is longer. Such a link, if one ever occurs, has its header looked up alone.
bool joinsWhole(const QString &system, const QString &type)
{
    // Only what follows the fourth character counts, and blanks there do no harm: "RECI" and "RECI
    // " pass, while "RECIB" leaves a "B" and fails. The system is tested untrimmed, as the joins
    // see it. Sales and purchases give false here, because dossier() accepts them before it asks.
    return type.mid(4).trimmed().isEmpty() &&
           (isStock(system) || system.startsWith(QLatin1String("CYF")) || system.startsWith(QLatin1String("CON")));
}

// The line number is filled in first and the other two values in one arg() call. That call
// replaces its markers together, so a description that itself contains something like %3 is shown
// as written and not filled with the quantity.
QString lineText(const db::Row &r)
{
    return QStringLiteral("Línea %1: %2 x %3")
        .arg(r.integer(LineNumber))
        .arg(r.text(LineDescription).trimmed(), quantityText(r.number(LineQuantity)));
}

QString dueText(const db::Row &r)
{
    return QStringLiteral("Vencimiento %1: %2 - %3 (saldo %4)")
        .arg(r.integer(DueInstalment))
        .arg(dateText(r.date(DueDate)), moneyText(r.number(DueAmount)), moneyText(r.number(DueBalance)));
}

} // namespace

// The rows of one load, in table order.
class DossierTrees::Rows
{
public:
    // Returns the 1-based number of the new row, which is what its children pass as parent. A
    // parent must therefore be added before its children; 0 stands for no parent.
    int add(const QString &text, const QString &icon, bool bold, const QString &key, int parent)
    {
        m_rows.append({text, icon, bold, key, parent});
        return int(m_rows.size());
    }
    // The table is made with at least one row even when there is nothing to show, so the row
    // count, which is then 0, is what tells the caller that the load is empty. Table rows count
    // from 1 and the list from 0, hence the i + 1.
    void into(array &table, int &rowCount) const
    {
        table = newTreeRowTable(int(std::max<qsizetype>(1, m_rows.size())));
        for (int i = 0; i < m_rows.size(); ++i)
            putTreeRow(table, i + 1, m_rows.at(i));
        rowCount = int(m_rows.size());
    }

private:
    QList<TreeRow> m_rows;
};

DossierTrees::DossierTrees(db::Connection &connection) : m_db(connection) {}

// The account matters only for a purchase and the date only for a journal entry; the other systems
// ignore them, which is why callers may pass 0 and an empty date. A system not listed here gives
// an empty key, and dossier() and documentMovements() leave such a row out, since it would lead
// nowhere.
QString DossierTrees::voucherKey(const QString &system, const QString &type, long long number, long long account,
                                 const QDate &date) const
{
    const QString s = system.trimmed();
    if (s == QLatin1String("VEN"))
        return dossierkeys::salesVoucher(type, number);
    if (s == QLatin1String("COM"))
        return dossierkeys::purchaseVoucher(type, number, account);
    if (isStock(s))
        return dossierkeys::stockVoucher(type, number);
    if (s == QLatin1String("CYF"))
        return dossierkeys::paymentVoucher(type, number);
    if (s == QLatin1String("CON"))
        return dossierkeys::dated(type, number, date);
    return {};
}

// Runs one query per call, so it serves roots and the few links whose header the joined reads
// could not give. The text starts as the bare type and number and is replaced only when a header
// row arrives, so a voucher without a header is still named.
QString DossierTrees::voucherText(const QString &system, const QString &type, long long number, long long account,
                                  const QDate &date)
{
    const QString s = system.trimmed();
    const QString head = voucherHead(type, number);
    QString text = head;
    // Shared by sales and purchases, which differ only in statement and parameters; it depends on
    // both statements following PartyHeaderColumn.
    auto party = [&](const db::StatementDef &def, const QVariantList &params) {
        db::StatementHandle h;
        db::read(m_db, h, def, params, [&](const db::Row &r) {
            text = partyText(head, r.date(PartyDate), r.text(PartyName), r.text(PartyCurrency), r.number(PartyTotal));
        });
    };
    if (s == QLatin1String("VEN")) {
        party(venCab(), {type, int(number)});
    } else if (s == QLatin1String("COM")) {
        party(comCab(), {type, int(number), int(account)});
    } else if (isStock(s)) {
        db::StatementHandle h;
        db::read(m_db, h, stkCab(), {type, int(number)},
                 [&](const db::Row &r) { text = stockText(head, r.date(StockDate), r.text(StockNote)); });
    } else if (s == QLatin1String("CYF")) {
        db::StatementHandle h;
        db::read(m_db, h, cyfCab(), {type, int(number)}, [&](const db::Row &r) {
            text = paymentText(head, r.date(PaymentDate), r.text(PaymentConcept), r.number(PaymentAmount));
        });
    } else if (s == QLatin1String("CON")) {
        db::StatementHandle h;
        // Set before the read, so that an entry that is not found is still announced as an entry
        // and not just by type and number.
        text = QStringLiteral("Asiento ") + head;
        db::read(m_db, h, asiCab(), dayParams(type, number, date),
                 [&](const db::Row &r) { text = entryText(head, r.date(EntryDate), r.text(EntryDescription)); });
    }
    return text;
}

namespace {

// The system is tested before the type, so a payment or journal entry has its icon whatever its
// type. For the rest the start of the type decides: a sale of type "REMITO" gets the delivery
// note, one whose type begins with "RECI" the payment, and anything unlisted, such as "FACT", the
// invoice.
QString voucherIcon(const QString &system, const QString &type)
{
    const QString s = system.trimmed();
    if (s == QLatin1String("CYF"))
        return QStringLiteral("pago");
    if (s == QLatin1String("CON"))
        return QStringLiteral("report");
    if (s.left(2) == QLatin1String("ST") || type.startsWith(QLatin1String("REM")))
        return QStringLiteral("remito");
    static const QStringList payments{"PAGO", "SEÑA", "CCDO", "RECI", "OPAG"};
    if (payments.contains(type.left(4)))
        return QStringLiteral("pago");
    return QStringLiteral("factura");
}

} // namespace

// Works in stages: the optional root, all links with their joined headers, the texts of journal
// entries, then the rows in link order. The links are buffered because the entry texts come from a
// second read and single look-ups run further queries; adding rows during the first read would fix
// their texts too early. Returns false when cancelled, with the table and row count set in that
// case too.
bool DossierTrees::dossier(const QString &type, long long number, bool withRoot, array &table, int &rowCount)
{
    // Read-only, so it may be cancelled; a cancelled load hands back no part of the dossier.
    LongWork work(QApplication::activeWindow(),
                  QStringLiteral("Cargando la carpeta %1 %2…").arg(type.trimmed()).arg(number), true);
    // Counts the links read so far; 0 marks the first row, which carries the total.
    int step = 0;
    Rows rows;
    int parent = 0;
    if (withRoot) {
        // This text stands if the read below finds no dossier; a row replaces it whole. The root
        // is therefore added either way and the links have a parent.
        QString text = QStringLiteral("Carpeta ") + type.trimmed() + QLatin1Char(' ') + QString::number(number) +
                       QStringLiteral(" (no registrada)");
        db::StatementHandle h;
        db::read(m_db, h, carpet(), {type, int(number)}, [&](const db::Row &r) {
            const QString kind = r.text(DossierTypeDescription).trimmed().isEmpty()
                                     ? type.trimmed()
                                     : r.text(DossierTypeDescription).trimmed();
            text = QStringLiteral("Carpeta ") + kind + QLatin1Char(' ') + QString::number(number) +
                   QStringLiteral(" - ") + r.text(DossierDescription).trimmed() + QStringLiteral(" (") +
                   dateText(r.date(DossierDate)) + QLatin1Char(')');
        });
        // The first row added, so parent becomes 1 here; without a root it stays 0 and the links
        // go to the top level.
        parent = rows.add(text, QStringLiteral("carpeta"), true, dossierkeys::dossier(type, number), 0);
    }
    struct Link
    {
        QString system, type;
        long long number, account;
        QDate date;
        QString text; // empty: its header is looked up on its own
    };
    QList<Link> found;
    // Set when at least one link can use the second read, so a dossier without journal entries is
    // spared that query.
    bool entries = false;
    db::StatementHandle h;
    // The callback's result decides whether reading goes on. Progress is reported once per
    // RowsPerFetch rows: with 120 links, work.step() is called at 50 and at 100, and the rows
    // between go on without asking. A cancel is thus noticed at the end of a block, and whatever
    // was gathered is dropped further down.
    db::readWhile(m_db, h, links(), {type, int(number)}, [&](const db::Row &r) {
        if (step == 0)
            work.setMaximum(int(r.integer(LinkCount)));
        Link l{r.text(LinkSystem),     r.text(LinkVoucherType), r.integer(LinkVoucherNumber),
               r.integer(LinkAccount), r.date(LinkDate),        {}};
        const QString s = l.system.trimmed();
        const QString head = voucherHead(l.type, l.number);
        const bool party = s == QLatin1String("VEN") || s == QLatin1String("COM");
        // Decides which links take their text from the joined columns. A stock or payment link
        // with a type longer than four characters is left with an empty text, since the join on
        // the whole type may miss a header that the look-up by four characters finds. Journal
        // entries stay empty here too and get theirs from the second read.
        if (party || ((isStock(s) || s == QLatin1String("CYF")) && joinsWhole(l.system, l.type))) {
            const QDate day = r.date(HeaderDate);
            const QString name = r.text(HeaderName);
            // No header found is an answer in itself: the bare type and number go in as the text,
            // so the last loop does not query for this voucher again.
            if (!r.integer(HeaderFound))
                l.text = head;
            else if (party)
                l.text = partyText(head, day, name, r.text(HeaderCurrency), r.number(HeaderAmount));
            else if (isStock(s))
                l.text = stockText(head, day, name);
            else
                l.text = paymentText(head, day, name, r.number(HeaderAmount));
        }
        // Entries with a longer type do not count, as the second read joins on the whole type;
        // they are looked up singly in the last loop.
        entries = entries || (s == QLatin1String("CON") && joinsWhole(l.system, l.type));
        found.append(l);
        // Once a block: the bar repaints on every step.
        return ++step % RowsPerFetch != 0 || work.step(step);
    });
    // After a cancel the second read is skipped altogether, as its result would be thrown away.
    if (entries && !work.cancelled()) {
        QHash<QString, QString> entryTexts;
        db::StatementHandle e;
        db::readWhile(m_db, e, dossierEntries(), {type, int(number)}, [&](const db::Row &r) {
            // Type, number and day joined by bars, for example DIA|7|2024-03-05. The time of day
            // is left out, and an empty date gives an empty last part, so an undated link meets an
            // undated entry. The id made from the link below must be built in exactly the same
            // way, or no entry would match.
            const QString id = r.text(DossierEntryType).trimmed() + QLatin1Char('|') +
                               QString::number(r.integer(DossierEntryNumber)) + QLatin1Char('|') +
                               r.date(DossierEntryDate).toString(Qt::ISODate);
            // The same entry may come more than once, when several links share its type and
            // number. The first is kept; as the rows are ordered by date, that is the earliest of
            // the day, the one asiCab() would give.
            if (!entryTexts.contains(id))
                entryTexts.insert(id, entryText(voucherHead(r.text(DossierEntryType), r.integer(DossierEntryNumber)),
                                                r.date(DossierEntryDate), r.text(DossierEntryDescription)));
            return work.step();
        });
        for (Link &l : found) {
            // Other systems already have their text or are looked up on their own, as are entries
            // with a type that is too long for the join.
            if (l.system.trimmed() != QLatin1String("CON") || !joinsWhole(l.system, l.type))
                continue;
            const QString id = l.type.trimmed() + QLatin1Char('|') + QString::number(l.number) + QLatin1Char('|') +
                               l.date.toString(Qt::ISODate);
            // An entry that was not read gets the same fallback text as in voucherText(). It is
            // not empty, so no further query is made for it.
            l.text = entryTexts.value(id, QStringLiteral("Asiento ") + voucherHead(l.type, l.number));
        }
    }
    for (const Link &l : found) {
        const QString key = voucherKey(l.system, l.type, l.number, l.account, l.date);
        // The order of the tests matters. A link without a key is dropped before it costs a step.
        // A step is taken only for a link with an empty text, because a query of its own follows;
        // once work.step() refuses, the remaining queries are skipped. Links that have their text
        // pass without a step.
        if (key.isEmpty() || (l.text.isEmpty() && !work.step()))
            continue;
        rows.add(l.text.isEmpty() ? voucherText(l.system, l.type, l.number, l.account, l.date) : l.text,
                 voucherIcon(l.system, l.type), false, key, parent);
    }
    // Tested after the last loop, so a cancel at any stage ends here, including one during the
    // single look-ups that left some links out. The rows gathered so far are not handed over.
    if (work.cancelled()) {
        // Opened as a node, it is left with a placeholder of its own, so opening it again loads it.
        Rows none;
        // With a root asked for, the table comes back with a row count of 0 and the false result
        // is the only sign of the cancel.
        if (!withRoot)
            none.add(QStringLiteral("Carga cancelada: cierre y vuelva a abrir la carpeta para cargarla"),
                     QStringLiteral("none"), false, QStringLiteral("DUMMY"), 0);
        none.into(table, rowCount);
        return false;
    }
    rows.into(table, rowCount);
    return true;
}

// Appends to the rows of the caller's load under the given parent, so the place of the call fixes
// where the dossiers stand among the other children.
void DossierTrees::dossiersOf(const QString &system, const QString &type, long long number, int parent, Rows &rows)
{
    db::StatementHandle h;
    db::read(m_db, h, dossiersOfVoucher(), {system, type, int(number)}, [&](const db::Row &r) {
        rows.add(
            QStringLiteral("Carpeta ") + r.text(OwnerType).trimmed() + QLatin1Char(' ') +
                QString::number(r.integer(OwnerNumber)) + QStringLiteral(" - ") + r.text(OwnerDescription).trimmed(),
            QStringLiteral("carpeta"), false, dossierkeys::dossier(r.text(OwnerType), r.integer(OwnerNumber)), parent);
    });
}

// Like dossiersOf(), adds to a load in progress. The bank is optional and appears with its
// separator only when filled in, so that a document without one does not show an empty part
// between dashes.
void DossierTrees::documentsOf(const QString &system, const QString &type, long long number, int parent, Rows &rows)
{
    db::StatementHandle h;
    db::read(m_db, h, documentsOfVoucher(), {system, type, int(number)}, [&](const db::Row &r) {
        QString text = documentName(r.text(DocumentCode)) + QLatin1Char(' ') + r.text(DocumentReference).trimmed();
        if (!r.text(DocumentBank).trimmed().isEmpty())
            text += QStringLiteral(" - ") + r.text(DocumentBank).trimmed();
        text += QStringLiteral(" - ") + moneyText(r.number(DocumentAmount)) + QStringLiteral(" (") +
                r.text(DocumentState).trimmed() + QLatin1Char(')');
        rows.add(text, QStringLiteral("doc"), false,
                 dossierkeys::document(r.text(DocumentCode), r.text(DocumentReference), r.integer(DocumentNumber)),
                 parent);
    });
}

// Each requested part adds its children in turn, so the order of the blocks is the order in the
// tree: lines, due dates, deliveries, documents, dossiers. Parts not asked for cost no query. With
// the root asked for and every part off, the result is the root alone.
void DossierTrees::sale(const QString &type, long long number, bool withRoot, const Parts &parts, array &table,
                        int &rowCount)
{
    Rows rows;
    int parent = 0;
    if (withRoot)
        parent = rows.add(voucherText("VEN", type, number, 0, {}), voucherIcon("VEN", type), true,
                          dossierkeys::salesVoucher(type, number), 0);
    if (parts.lines) {
        db::StatementHandle h;
        db::read(m_db, h, venLin(), {type, int(number)}, [&](const db::Row &r) {
            // The row number is kept because the lot goes below its line and not below the
            // voucher. With a root, the first line is row 2 with parent 1, and its lot is row 3
            // with parent 2; a second line is then row 4, again with parent 1.
            const int line = rows.add(lineText(r), QStringLiteral("work"), false,
                                      dossierkeys::salesLine(type, number, r.integer(LineNumber)), parent);
            if (!r.text(LineLot).trimmed().isEmpty())
                rows.add(QStringLiteral("Lote ") + r.text(LineLot).trimmed(), QStringLiteral("lote"), false,
                         dossierkeys::lot(qint64(r.number(LineProduct)), r.text(LineLot)), line);
        });
    }
    if (parts.dueDates) {
        db::StatementHandle h;
        db::read(m_db, h, dossierreads::salesDueDates(), {type, int(number)}, [&](const db::Row &r) {
            // The key is made of the voucher number and the instalment, which tells the due dates
            // of one voucher apart.
            rows.add(dueText(r), QStringLiteral("reloj"), false,
                     dossierkeys::twoNumbers(QStringLiteral("VTO"), number, r.integer(DueInstalment)), parent);
        });
    }
    if (parts.deliveries) {
        // One delivery note may be recorded several times, and each note is to give one node.
        // Notes 0, 15, 15 and 16 give two rows, for 15 and 16: values of 0 or less mean there is
        // no note to open, and the second 15 is skipped, so the date shown is that of its first
        // record.
        QList<long long> seen;
        db::StatementHandle h;
        db::read(m_db, h, venEnt(), {type, int(number)}, [&](const db::Row &r) {
            const long long note = r.integer(DeliveryNote);
            if (note <= 0 || seen.contains(note))
                return;
            seen.append(note);
            // The key is that of a sales voucher of type REMITO, whatever the type of this sale,
            // so the node opens the delivery note as a voucher in its own right.
            rows.add(QStringLiteral("Entrega del %1: REMITO %2").arg(dateText(r.date(DeliveryDate))).arg(note),
                     QStringLiteral("remito"), false, dossierkeys::salesVoucher(QStringLiteral("REMITO"), note),
                     parent);
        });
    }
    // This one part covers two groups: the documents of the voucher and the dossiers that hold it.
    if (parts.documents) {
        documentsOf(QStringLiteral("VEN"), type, number, parent, rows);
        dossiersOf(QStringLiteral("VEN"), type, number, parent, rows);
    }
    rows.into(table, rowCount);
}

// Follows the course of sale(), with the account as an extra part of the identity in the header,
// lines, due dates and receptions, and in the keys of the voucher and its lines.
void DossierTrees::purchase(const QString &type, long long number, long long account, bool withRoot, const Parts &parts,
                            array &table, int &rowCount)
{
    Rows rows;
    int parent = 0;
    if (withRoot)
        parent = rows.add(voucherText("COM", type, number, account, {}), voucherIcon("COM", type), true,
                          dossierkeys::purchaseVoucher(type, number, account), 0);
    if (parts.lines) {
        db::StatementHandle h;
        db::read(m_db, h, comLin(), {type, int(number), int(account)}, [&](const db::Row &r) {
            const int line = rows.add(lineText(r), QStringLiteral("work"), false,
                                      dossierkeys::purchaseLine(type, number, account, r.integer(LineNumber)), parent);
            if (!r.text(LineLot).trimmed().isEmpty())
                rows.add(QStringLiteral("Lote ") + r.text(LineLot).trimmed(), QStringLiteral("lote"), false,
                         dossierkeys::lot(qint64(r.number(LineProduct)), r.text(LineLot)), line);
        });
    }
    if (parts.dueDates) {
        db::StatementHandle h;
        db::read(m_db, h, dossierreads::purchaseDueDates(), {type, int(number), int(account)}, [&](const db::Row &r) {
            rows.add(dueText(r), QStringLiteral("reloj"), false,
                     dossierkeys::twoNumbers(QStringLiteral("VTO"), number, r.integer(DueInstalment)), parent);
        });
    }
    if (parts.deliveries) {
        // Notes of 0 or less and repeats are left out as in sale(), the first record giving the
        // date.
        QList<long long> seen;
        db::StatementHandle h;
        db::read(m_db, h, comEnt(), {type, int(number), int(account)}, [&](const db::Row &r) {
            const long long note = r.integer(DeliveryNote);
            if (note <= 0 || seen.contains(note))
                return;
            seen.append(note);
            // A reception is keyed by its bare number, unlike the deliveries of a sale, whose key
            // is that of a voucher.
            rows.add(QStringLiteral("Recepción %1 del %2").arg(note).arg(dateText(r.date(DeliveryDate))),
                     QStringLiteral("remito"), false, dossierkeys::number(note), parent);
        });
    }
    if (parts.documents) {
        documentsOf(QStringLiteral("COM"), type, number, parent, rows);
        dossiersOf(QStringLiteral("COM"), type, number, parent, rows);
    }
    rows.into(table, rowCount);
}

// Handles lines and, under the documents part, the dossiers that hold the voucher. The flags for
// due dates and deliveries have no effect here.
void DossierTrees::stock(const QString &type, long long number, bool withRoot, const Parts &parts, array &table,
                         int &rowCount)
{
    Rows rows;
    int parent = 0;
    if (withRoot)
        parent = rows.add(voucherText("STK", type, number, 0, {}), voucherIcon("STK", type), true,
                          dossierkeys::stockVoucher(type, number), 0);
    if (parts.lines) {
        db::StatementHandle h;
        db::read(m_db, h, dossierreads::stockLines(), {type, int(number)}, [&](const db::Row &r) {
            // The lot is written into the line's own text and the row carries the lot's key, so a
            // stock line has no child row for its lot, unlike a line of a sale or a purchase.
            QString text = lineText(r);
            if (!r.text(LineLot).trimmed().isEmpty())
                text += QStringLiteral(" - lote ") + r.text(LineLot).trimmed();
            rows.add(text, QStringLiteral("lote"), false,
                     dossierkeys::lot(qint64(r.number(LineProduct)), r.text(LineLot)), parent);
        });
    }
    if (parts.documents)
        dossiersOf(QStringLiteral("STK"), type, number, parent, rows);
    rows.into(table, rowCount);
}

// Of the parts only the lines count here; the other flags add nothing. The lines of a payment are
// the documents it moves.
void DossierTrees::payment(const QString &type, long long number, bool withRoot, const Parts &parts, array &table,
                           int &rowCount)
{
    Rows rows;
    int parent = 0;
    if (withRoot)
        parent = rows.add(voucherText("CYF", type, number, 0, {}), QStringLiteral("pago"), true,
                          dossierkeys::paymentVoucher(type, number), 0);
    if (parts.lines) {
        db::StatementHandle h;
        db::read(m_db, h, dossierreads::paymentLines(), {type, int(number)}, [&](const db::Row &r) {
            // The key is built from code, reference and document number just as in documentsOf(),
            // so a document has the same key whether it is reached through a payment or through
            // the voucher it belongs to.
            rows.add(QStringLiteral("%1 %2 - %3")
                         .arg(documentName(r.text(PaymentLineCode)), r.text(PaymentLineReference).trimmed(),
                              moneyText(r.number(PaymentLineAmount))),
                     QStringLiteral("doc"), false,
                     dossierkeys::document(r.text(PaymentLineCode), r.text(PaymentLineReference),
                                           r.integer(PaymentLineDocument)),
                     parent);
        });
    }
    rows.into(table, rowCount);
}

// Gives the lines of the entry and no root, so they go to the top level. The date is part of the
// identity: type and number alone may fit entries of other days.
void DossierTrees::journalEntry(const QString &type, long long number, const QDate &date, const Parts &parts,
                                array &table, int &rowCount)
{
    Rows rows;
    if (parts.lines) {
        db::StatementHandle h;
        db::read(m_db, h, asiLin(), dayParams(type, number, date), [&](const db::Row &r) {
            const double debit = r.number(EntryLineDebit);
            // One side is shown per line, the debit when it is not zero and the credit otherwise.
            // A debit of 0 with a credit of 150 reads as "Haber" with 150, and a line with both at
            // zero as "Haber" with zero.
            const QString side = debit != 0 ? QStringLiteral("Debe ") + moneyText(debit)
                                            : QStringLiteral("Haber ") + moneyText(r.number(EntryLineCredit));
            rows.add(QStringLiteral("Cuenta %1 %2 - %3")
                         .arg(r.integer(EntryLineAccount))
                         .arg(r.text(EntryLineDescription).trimmed(), side),
                     QStringLiteral("report"), false, dossierkeys::twoNumbers(type, number, r.integer(EntryLineNumber)),
                     0);
        });
    }
    rows.into(table, rowCount);
}

// Lists the history of a document, in sequence order. Each row describes the movement but carries
// the key and icon of the voucher that caused it, so opening the row leads on to that voucher.
void DossierTrees::documentMovements(const QString &code, const QString &reference, long long number, array &table,
                                     int &rowCount)
{
    Rows rows;
    db::StatementHandle h;
    db::read(m_db, h, docMov(), {code, reference, int(number)}, [&](const db::Row &r) {
        const QString system = r.text(MovementSystem);
        const QString type = r.text(MovementVoucherType);
        // Worked out before the row is added, because a movement whose system voucherKey() does
        // not know has nothing to open and is left out of the list.
        const QString key = voucherKey(system, type, r.integer(MovementVoucherNumber), r.integer(MovementAccount), {});
        if (key.isEmpty())
            return;
        rows.add(QStringLiteral("%1 %2: %3 %4")
                     .arg(dateText(r.date(MovementDate)), r.text(MovementDescription).trimmed(), type.trimmed())
                     .arg(r.integer(MovementVoucherNumber)),
                 voucherIcon(system, type), false, key, 0);
    });
    rows.into(table, rowCount);
}
