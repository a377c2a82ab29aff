#include "dossier/dossiercommands.h"

#include "components/textcompare.h"

namespace {

const QString kComprobante = QStringLiteral("Debe seleccionar un comprobante.");
const QString kDocumentos = QStringLiteral("Debe seleccionar un PAGO, SEÑA, CCDO o DEVO.");
const QStringList kPagos{QStringLiteral("PAGO"), QStringLiteral("SEÑA"), QStringLiteral("CCDO"),
                         QStringLiteral("DEVO")};

CommandRow run(const QString &type, DossierProgram p, TypeMatch m = TypeMatch::Any, QStringList codes = {})
{
    return {type, m, std::move(codes), CommandAction::Run, p, {}};
}

CommandRow refuse(const QString &type, const QString &message, TypeMatch m = TypeMatch::Any,
                  QStringList codes = {})
{
    return {type, m, std::move(codes), CommandAction::Message, DossierProgram::None, message};
}

bool matches(const CommandRow &row, const NodeFields &f)
{
    if (!row.nodeType.isEmpty() && row.nodeType != f.tipo)
        return false;
    switch (row.match) {
    case TypeMatch::Any:
        return true;
    case TypeMatch::First2:
        return row.codes.contains(f.tipCom.left(2));
    case TypeMatch::First4:
        return row.codes.contains(f.tipCom.left(4));
    case TypeMatch::Whole:
        for (const QString &code : row.codes) {
            if (sameCode(f.tipCom, code))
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

const QList<CommandName> &dossierCommandNames()
{
    static const QList<CommandName> names{
        {QStringLiteral("Panel Id On/Off"), QStringLiteral("Panel Id On/Off"), DossierCommand::PanelId},
        {QStringLiteral("Id_renovar"), QStringLiteral("ID_RENOVAR"), DossierCommand::Renovar},
        {QStringLiteral("Id_cabezal"), QStringLiteral("ID_CABEZAL"), DossierCommand::Cabezal},
        {QStringLiteral("Id_lineas"), QStringLiteral("ID_LINEAS"), DossierCommand::Lineas},
        {QStringLiteral("Id_vencimientos"), QStringLiteral("ID_VENCIMIENTOS"), DossierCommand::Vencimientos},
        {QStringLiteral("Id_entregas"), QStringLiteral("ID_ENTREGAS"), DossierCommand::Entregas},
        {QStringLiteral("Id_documentos"), QStringLiteral("ID_DOCUMENTOS"), DossierCommand::Documentos},
        {QStringLiteral("Id_ver_documento"), QStringLiteral("ID_VER_DOCUMENTO"), DossierCommand::VerDocumento},
        {QStringLiteral("Id_mas_info"), QStringLiteral("ID_MAS_INFO"), DossierCommand::MasInfo},
    };
    return names;
}

const QList<CommandRow> &commandTable(DossierCommand c)
{
    using P = DossierProgram;
    static const QList<CommandRow> none;
    static const QList<CommandRow> cabezal{
        run("CV", P::wvvercab), run("CC", P::wcvercab), run("CT", P::wrvercab), run("CJ", P::wverjpag),
        refuse({}, kComprobante)};
    static const QList<CommandRow> lineas{
        run("CV", P::wvverlin), run("CC", P::wcverlin), run("CT", P::wverlitr), refuse({}, kComprobante)};
    static const QList<CommandRow> vencimientos{
        run("CV", P::wvervafc, TypeMatch::First2, {"PA", "SE", "CC", "OC", "NC", "RE"}),
        run("CV", P::wvervenc),
        run("CC", P::wcvervaf, TypeMatch::First2, {"PA", "SE", "CC", "OP", "NC"}),
        run("CC", P::wcvervenc),
        refuse({}, kComprobante)};
    static const QList<CommandRow> entregas{
        run("CV", P::wpdentr, TypeMatch::First4, {"PEDI"}),
        refuse("CV", QStringLiteral("Debe seleccionar un pedido.")),
        run("CC", P::wocentr, TypeMatch::Whole, {"ORDC"}),
        refuse("CC", QStringLiteral("Debe seleccionar una orden.")),
        refuse({}, kComprobante)};
    static const QList<CommandRow> documentos{
        {"CV", TypeMatch::First4, kPagos, CommandAction::DocumentsLookup, P::pverdoc2015, {}},
        refuse("CV", kDocumentos),
        {"CC", TypeMatch::Whole, kPagos, CommandAction::DocumentsAccount, P::pverdoc2015, {}},
        refuse("CC", kDocumentos),
        {"CJ", TypeMatch::Any, {}, CommandAction::DocumentsZero, P::pverdoc2015, {}},
        refuse({}, kDocumentos)};
    static const QList<CommandRow> verDocumento{
        run("DP", P::wverdocu), refuse({}, QStringLiteral("Debe seleccionar un documento."))};
    static const QList<CommandRow> masInfo{
        run("LV", P::pvmasinf), run("LC", P::pcmasinf),
        refuse({}, QStringLiteral("Debe seleccionar una línea de un comprobante."))};

    switch (c) {
    case DossierCommand::Cabezal: return cabezal;
    case DossierCommand::Lineas: return lineas;
    case DossierCommand::Vencimientos: return vencimientos;
    case DossierCommand::Entregas: return entregas;
    case DossierCommand::Documentos: return documentos;
    case DossierCommand::VerDocumento: return verDocumento;
    case DossierCommand::MasInfo: return masInfo;
    case DossierCommand::PanelId:
    case DossierCommand::Renovar:
        break;
    }
    return none;
}

const CommandRow &chooseRow(DossierCommand c, const NodeFields &f)
{
    static const CommandRow nothing;
    const QList<CommandRow> &rows = commandTable(c);
    for (const CommandRow &row : rows) {
        if (matches(row, f))
            return row;
    }
    return rows.isEmpty() ? nothing : rows.last();
}
