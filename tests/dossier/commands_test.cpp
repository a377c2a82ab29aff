#include "dossier/dossiercommands.h"
#include "dossier/dossiertexts.h"

#include <gtest/gtest.h>

namespace {

using C = DossierCommand;
using P = DossierProgram;
using A = CommandAction;

const QString kComprobante = "Debe seleccionar un comprobante.";
const QString kDocumentos = "Debe seleccionar un PAGO, SEÑA, CCDO o DEVO.";

struct RowCase
{
    C command;
    QString key;
    A action;
    P program;
    QString message;
};

void PrintTo(const RowCase &c, std::ostream *os)
{
    *os << int(c.command) << " on '" << c.key.toStdString() << "'";
}

class CommandRowTest : public testing::TestWithParam<RowCase>
{
};

TEST_P(CommandRowTest, ChoosesTheRowOfTheNode)
{
    const RowCase &c = GetParam();
    NodeFields f;
    Clave(c.key, f);
    const CommandRow &row = chooseRow(c.command, f);
    EXPECT_EQ(row.action, c.action);
    EXPECT_EQ(row.program, c.program);
    EXPECT_EQ(row.message, c.message);
}

// Keys of every node type.
const QString FO = "FOIMPO        7";
const QString CV = "CVFACTA      10";
const QString LV = "LVFACTA      10  1";
const QString CC = "CCFACTA      10  1234";
const QString LC = "LCFACTA      10   1234  1";
const QString CT = "CTREMI    20";
const QString CJ = "CJRECI    30";
const QString CA = "CAAJUS        501012024";
const QString DP = "DPCHEQ000000012345    55";
const QString LO = "LO            777LOTE-1";

QString cv(const QString &type) { return "CV" + type.leftJustified(7) + "     10"; }
QString cc(const QString &type) { return "CC" + type.leftJustified(7) + "     10  1234"; }

const RowCase kRows[] = {
    {C::Cabezal, CV, A::Run, P::wvvercab, {}},
    {C::Cabezal, CC, A::Run, P::wcvercab, {}},
    {C::Cabezal, CT, A::Run, P::wrvercab, {}},
    {C::Cabezal, CJ, A::Run, P::wverjpag, {}},
    {C::Cabezal, FO, A::Message, P::None, kComprobante},
    {C::Cabezal, LV, A::Message, P::None, kComprobante},
    {C::Cabezal, DP, A::Message, P::None, kComprobante},

    {C::Lineas, CV, A::Run, P::wvverlin, {}},
    {C::Lineas, CC, A::Run, P::wcverlin, {}},
    {C::Lineas, CT, A::Run, P::wverlitr, {}},
    {C::Lineas, CJ, A::Message, P::None, kComprobante},
    {C::Lineas, LC, A::Message, P::None, kComprobante},

    {C::Vencimientos, cv("PAGO"), A::Run, P::wvervafc, {}},
    {C::Vencimientos, cv("SEÑA"), A::Run, P::wvervafc, {}},
    {C::Vencimientos, cv("CCDO"), A::Run, P::wvervafc, {}},
    {C::Vencimientos, cv("OCX"), A::Run, P::wvervafc, {}},
    {C::Vencimientos, cv("NCRED"), A::Run, P::wvervafc, {}},
    {C::Vencimientos, cv("RECIBO"), A::Run, P::wvervafc, {}},
    {C::Vencimientos, cv("FACTA"), A::Run, P::wvervenc, {}},
    {C::Vencimientos, cv("OPAGO"), A::Run, P::wvervenc, {}},
    {C::Vencimientos, cv("P"), A::Run, P::wvervenc, {}},
    {C::Vencimientos, cc("PAGO"), A::Run, P::wcvervaf, {}},
    {C::Vencimientos, cc("SEÑA"), A::Run, P::wcvervaf, {}},
    {C::Vencimientos, cc("CCDO"), A::Run, P::wcvervaf, {}},
    {C::Vencimientos, cc("OPAGO"), A::Run, P::wcvervaf, {}},
    {C::Vencimientos, cc("NCRED"), A::Run, P::wcvervaf, {}},
    {C::Vencimientos, cc("RECIBO"), A::Run, P::wcvervenc, {}},
    {C::Vencimientos, cc("OCOMP"), A::Run, P::wcvervenc, {}},
    {C::Vencimientos, cc("FACTA"), A::Run, P::wcvervenc, {}},
    {C::Vencimientos, CT, A::Message, P::None, kComprobante},
    {C::Vencimientos, CJ, A::Message, P::None, kComprobante},

    {C::Entregas, cv("PEDIDO"), A::Run, P::wpdentr, {}},
    {C::Entregas, cv("PEDI"), A::Run, P::wpdentr, {}},
    {C::Entregas, cv("PED"), A::Message, P::None, "Debe seleccionar un pedido."},
    {C::Entregas, cv("FACTA"), A::Message, P::None, "Debe seleccionar un pedido."},
    {C::Entregas, cc("ORDC"), A::Run, P::wocentr, {}},
    {C::Entregas, cc("ORDCOMP"), A::Message, P::None, "Debe seleccionar una orden."},
    {C::Entregas, cc("ORD"), A::Message, P::None, "Debe seleccionar una orden."},
    {C::Entregas, cc("FACTA"), A::Message, P::None, "Debe seleccionar una orden."},
    {C::Entregas, CT, A::Message, P::None, kComprobante},
    {C::Entregas, CJ, A::Message, P::None, kComprobante},

    {C::Documentos, cv("PAGO"), A::DocumentsLookup, P::pverdoc2015, {}},
    {C::Documentos, cv("SEÑA"), A::DocumentsLookup, P::pverdoc2015, {}},
    {C::Documentos, cv("CCDOC"), A::DocumentsLookup, P::pverdoc2015, {}},
    {C::Documentos, cv("DEVOLUC"), A::DocumentsLookup, P::pverdoc2015, {}},
    {C::Documentos, cv("SENA"), A::Message, P::None, kDocumentos},
    {C::Documentos, cv("FACTA"), A::Message, P::None, kDocumentos},
    {C::Documentos, cc("PAGO"), A::DocumentsAccount, P::pverdoc2015, {}},
    {C::Documentos, cc("SEÑA"), A::DocumentsAccount, P::pverdoc2015, {}},
    {C::Documentos, cc("CCDO"), A::DocumentsAccount, P::pverdoc2015, {}},
    {C::Documentos, cc("DEVO"), A::DocumentsAccount, P::pverdoc2015, {}},
    {C::Documentos, cc("PAGOS"), A::Message, P::None, kDocumentos},
    {C::Documentos, cc("SENA"), A::Message, P::None, kDocumentos},
    {C::Documentos, CJ, A::DocumentsZero, P::pverdoc2015, {}},
    {C::Documentos, CT, A::Message, P::None, kDocumentos},
    {C::Documentos, DP, A::Message, P::None, kDocumentos},

    {C::VerDocumento, DP, A::Run, P::wverdocu, {}},
    {C::VerDocumento, CV, A::Message, P::None, "Debe seleccionar un documento."},
    {C::VerDocumento, LO, A::Message, P::None, "Debe seleccionar un documento."},

    {C::MasInfo, LV, A::Run, P::pvmasinf, {}},
    {C::MasInfo, LC, A::Run, P::pcmasinf, {}},
    {C::MasInfo, CV, A::Message, P::None, "Debe seleccionar una línea de un comprobante."},
    {C::MasInfo, CA, A::Message, P::None, "Debe seleccionar una línea de un comprobante."},
};

INSTANTIATE_TEST_SUITE_P(Tables, CommandRowTest, testing::ValuesIn(kRows));

TEST(CommandTables, EveryViewerCommandEndsWithACatchAllMessage)
{
    for (C c : {C::Cabezal, C::Lineas, C::Vencimientos, C::Entregas, C::Documentos, C::VerDocumento, C::MasInfo}) {
        const QList<CommandRow> &rows = commandTable(c);
        ASSERT_FALSE(rows.isEmpty()) << int(c);
        EXPECT_TRUE(rows.last().nodeType.isEmpty()) << int(c);
        EXPECT_EQ(rows.last().action, A::Message) << int(c);
        // A node of an unknown type lands on the last row.
        NodeFields f;
        Clave("ZZWHATEVER", f);
        EXPECT_EQ(&chooseRow(c, f), &rows.last()) << int(c);
    }
}

TEST(CommandTables, RenewAndPanelIdHaveNoRows)
{
    EXPECT_TRUE(commandTable(C::Renovar).isEmpty());
    EXPECT_TRUE(commandTable(C::PanelId).isEmpty());
}

TEST(CommandTables, SenaHasFourCharacters)
{
    const QString sena = QStringLiteral("SEÑA");
    EXPECT_EQ(sena.size(), 4);
    EXPECT_EQ(sena.at(2), QChar(0x00D1));
    // The sales check looks at four characters only: "SEÑAL" qualifies, "SEÑ" does not.
    NodeFields f;
    Clave(cv("SEÑAL"), f);
    EXPECT_EQ(chooseRow(C::Documentos, f).action, A::DocumentsLookup);
    Clave(cv("SEÑ"), f);
    EXPECT_EQ(chooseRow(C::Documentos, f).action, A::Message);
}

TEST(CommandNames, NamesAndEvents)
{
    const QList<CommandName> &names = dossierCommandNames();
    const QStringList expected{"Panel Id On/Off", "Id_renovar", "Id_cabezal", "Id_lineas", "Id_vencimientos",
                               "Id_entregas", "Id_documentos", "Id_ver_documento", "Id_mas_info"};
    const QStringList events{"Panel Id On/Off", "ID_RENOVAR", "ID_CABEZAL", "ID_LINEAS", "ID_VENCIMIENTOS",
                             "ID_ENTREGAS", "ID_DOCUMENTOS", "ID_VER_DOCUMENTO", "ID_MAS_INFO"};
    ASSERT_EQ(names.size(), expected.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i].name, expected[i]);
        EXPECT_EQ(names[i].event, events[i]);
    }
}

TEST(DocumentArguments, PaddedTypeAndRightAlignedNumber)
{
    struct Row { QString type; double number; QString padded; QString text; };
    const Row rows[] = {
        {"RECI", 42, "RECI   ", "            42"},
        {"SEÑA   ", 1234567, "SEÑA   ", "       1234567"},
        {"", 0, "       ", "             0"},
        {"ABCDEFGHI", 7, "ABCDEFG", "             7"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(dossiertexts::documentType(r.type), r.padded) << r.type.toStdString();
        EXPECT_EQ(dossiertexts::documentNumber(r.number), r.text) << r.number;
        EXPECT_EQ(dossiertexts::documentNumber(r.number).size(), 14);
    }
}

TEST(DossierCaption, TrimsTheDescriptionAndAddsTwoBlanks)
{
    EXPECT_EQ(dossiertexts::dossierCaption("  Importación   ", "      123"),
              "Explorar carpeta Importación        123");
    EXPECT_EQ(dossiertexts::dossierCaption("", "        1"), "Explorar carpeta           1");
}

} // namespace
