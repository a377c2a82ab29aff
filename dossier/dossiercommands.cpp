/*
 * Decides what an explorer command does for the selected node, using tables of rows instead of
 * branches. A command name leads to a DossierCommand, commandTable gives that command's rows, and
 * chooseRow returns the first one that fits the node's type and voucher type. A row only describes
 * the outcome, a program to run or a message to show; carrying it out is left to the caller.
 * Within a table, narrow rows must stand before general ones, and the refusal for all other nodes
 * comes last.
 */
#include "dossier/dossiercommands.h"

#include "components/textcompare.h"
#include "dossier/wexpcarpevents.h"

namespace {

const QString NoVoucherText = QStringLiteral("Debe seleccionar un comprobante.");
const QString NoPaymentText = QStringLiteral("Debe seleccionar un PAGO, SEÑA, CCDO o DEVO.");
const QStringList PaymentTypes{QStringLiteral("PAGO"), QStringLiteral("SEÑA"), QStringLiteral("CCDO"),
                               QStringLiteral("DEVO")};

CommandRow run(const QString &type, DossierProgram p, TypeMatch m = TypeMatch::Any, QStringList codes = {})
{
    return {type, m, std::move(codes), CommandAction::Run, p, {}};
}

CommandRow refuse(const QString &type, const QString &message, TypeMatch m = TypeMatch::Any, QStringList codes = {})
{
    return {type, m, std::move(codes), CommandAction::Message, DossierProgram::None, message};
}

// The node type is tested first, then the voucher type in the way the row asks for. A voucher type
// shorter than the prefix is compared as it is, so it fits only a code of that same short length.
bool matches(const CommandRow &row, const NodeFields &f)
{
    if (!row.nodeType.isEmpty() && row.nodeType != f.type)
        return false;
    switch (row.match) {
    case TypeMatch::Any: return true;
    case TypeMatch::First2: return row.codes.contains(f.voucherType.left(2));
    case TypeMatch::First4: return row.codes.contains(f.voucherType.left(4));
    case TypeMatch::Whole:
        // Whole codes go through sameCode, so the text comparison mode applies to them; the prefix
        // cases above compare exactly, including upper and lower case.
        for (const QString &code : row.codes) {
            if (sameCode(f.voucherType, code))
                return true;
        }
        return false;
    }
    return false;
}

} // namespace

bool sameCode(const QString &field, const QString &code)
{
    return textEquals(field, code);
}

// The list is built on the first call and lives until the program ends, so the reference can be
// kept. It has one entry for each DossierCommand, in the order of the enum.
const QList<CommandName> &dossierCommandNames()
{
    static const QList<CommandName> names{
        {QStringLiteral("Panel Id On/Off"), QString::fromLatin1(wexpcarpevents::PanelIdOnOff), DossierCommand::PanelId},
        {QStringLiteral("Id_renovar"), QString::fromLatin1(wexpcarpevents::ID_RENOVAR), DossierCommand::Renew},
        {QStringLiteral("Id_cabezal"), QString::fromLatin1(wexpcarpevents::ID_CABEZAL), DossierCommand::Header},
        {QStringLiteral("Id_lineas"), QString::fromLatin1(wexpcarpevents::ID_LINEAS), DossierCommand::Lines},
        {QStringLiteral("Id_vencimientos"), QString::fromLatin1(wexpcarpevents::ID_VENCIMIENTOS),
         DossierCommand::DueDates},
        {QStringLiteral("Id_entregas"), QString::fromLatin1(wexpcarpevents::ID_ENTREGAS), DossierCommand::Deliveries},
        {QStringLiteral("Id_documentos"), QString::fromLatin1(wexpcarpevents::ID_DOCUMENTOS),
         DossierCommand::Documents},
        {QStringLiteral("Id_ver_documento"), QString::fromLatin1(wexpcarpevents::ID_VER_DOCUMENTO),
         DossierCommand::ViewDocument},
        {QStringLiteral("Id_mas_info"), QString::fromLatin1(wexpcarpevents::ID_MAS_INFO), DossierCommand::MoreInfo},
    };
    return names;
}

// The tables are static because callers receive references into them: chooseRow hands out a single
// row, which must outlive the call.
const QList<CommandRow> &commandTable(DossierCommand c)
{
    using P = DossierProgram;
    static const QList<CommandRow> none;
    static const QList<CommandRow> header{run("CV", P::wvvercab), run("CC", P::wcvercab), run("CT", P::wrvercab),
                                          run("CJ", P::wverjpag), refuse({}, NoVoucherText)};
    // Unlike the header table this one has no row for CJ, so a CJ node gets the refusal.
    static const QList<CommandRow> lines{run("CV", P::wvverlin), run("CC", P::wcverlin), run("CT", P::wverlitr),
                                         refuse({}, NoVoucherText)};
    // For a CV node, PAGO starts with PA and runs wvervafc, while FACGEN starts with FA and falls
    // to wvervenc. With the general row first, the prefix row would never be reached. The code
    // lists of CV and CC differ, so they can't be merged.
    static const QList<CommandRow> dueDates{
        run("CV", P::wvervafc, TypeMatch::First2, {"PA", "SE", "CC", "OC", "NC", "RE"}), run("CV", P::wvervenc),
        run("CC", P::wcvervaf, TypeMatch::First2, {"PA", "SE", "CC", "OP", "NC"}), run("CC", P::wcvervenc),
        refuse({}, NoVoucherText)};
    // The second row of each pair catches vouchers of the right node type but the wrong voucher
    // type, to name what should be selected. PEDI is a prefix, so longer types starting with it
    // pass; ORDC must be the whole type.
    static const QList<CommandRow> deliveries{
        run("CV", P::wpdentr, TypeMatch::First4, {"PEDI"}), refuse("CV", QStringLiteral("Debe seleccionar un pedido.")),
        run("CC", P::wocentr, TypeMatch::Whole, {"ORDC"}), refuse("CC", QStringLiteral("Debe seleccionar una orden.")),
        refuse({}, NoVoucherText)};
    // All three accepted cases name the same program and differ in the action, which tells the
    // caller how to obtain its argument. PAGO followed by more letters is accepted for CV, which
    // looks at four characters, but refused for CC, which compares the whole type.
    static const QList<CommandRow> documents{
        {"CV", TypeMatch::First4, PaymentTypes, CommandAction::DocumentsLookup, P::pverdoc2015, {}},
        refuse("CV", NoPaymentText),
        {"CC", TypeMatch::Whole, PaymentTypes, CommandAction::DocumentsAccount, P::pverdoc2015, {}},
        refuse("CC", NoPaymentText),
        {"CJ", TypeMatch::Any, {}, CommandAction::DocumentsZero, P::pverdoc2015, {}},
        refuse({}, NoPaymentText)};
    static const QList<CommandRow> viewDocument{run("DP", P::wverdocu),
                                                refuse({}, QStringLiteral("Debe seleccionar un documento."))};
    static const QList<CommandRow> moreInfo{
        run("LV", P::pvmasinf), run("LC", P::pcmasinf),
        refuse({}, QStringLiteral("Debe seleccionar una línea de un comprobante."))};

    switch (c) {
    case DossierCommand::Header: return header;
    case DossierCommand::Lines: return lines;
    case DossierCommand::DueDates: return dueDates;
    case DossierCommand::Deliveries: return deliveries;
    case DossierCommand::Documents: return documents;
    case DossierCommand::ViewDocument: return viewDocument;
    case DossierCommand::MoreInfo: return moreInfo;
    // These two have no rows and get the empty table.
    case DossierCommand::PanelId:
    case DossierCommand::Renew: break;
    }
    return none;
}

// For Documents on a CV node of type FACGEN, the first row fails on FACG and the second matches,
// giving the payment message. The reference stays valid after the call.
const CommandRow &chooseRow(DossierCommand c, const NodeFields &f)
{
    static const CommandRow nothing;
    const QList<CommandRow> &rows = commandTable(c);
    for (const CommandRow &row : rows) {
        if (matches(row, f))
            return row;
    }
    // A command without a table yields a default row: action Message, no program and an empty
    // text, so callers should handle PanelId and Renew before coming here.
    return rows.isEmpty() ? nothing : rows.last();
}
