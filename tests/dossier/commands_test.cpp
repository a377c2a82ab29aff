/*
 * Each dossier command has a table of rows, and the selected node decides which row applies: the
 * one that runs a program, opens the documents, or shows a message. The tests build node keys,
 * parse them with Clave and pass the fields to chooseRow, then compare the action, program and
 * message of the row returned. Others check the shape of the tables, the order of the command
 * names, and the padded texts built for document arguments and the caption.
 */
#include "dossier/dossiercommands.h"
#include "dossier/dossiertexts.h"

#include <gtest/gtest.h>

namespace {

using C = DossierCommand;
using P = DossierProgram;
using A = CommandAction;

// The wording is spelled out here and not taken from the code under test, so a changed message
// shows up as a failure.
const QString NoVoucher = "Debe seleccionar un comprobante.";
const QString NoPayment = "Debe seleccionar un PAGO, SEÑA, CCDO o DEVO.";

struct RowCase
{
    C command;
    QString key;
    A action;
    P program;
    // Empty for rows that run or open something. Rows with the Message action carry the text here
    // and have no program.
    QString message;
};

// These cases have no name, so the command number and the key are what identifies a failing one.
void PrintTo(const RowCase &c, std::ostream *os)
{
    *os << int(c.command) << " on '" << c.key.toStdString() << "'";
}

class CommandRowTest : public testing::TestWithParam<RowCase>
{
};

// The key is parsed first because chooseRow works on fields, not on the key string. In these cases
// the outcome changes with the command, the node type and the voucher type; the numbers in the
// keys only fill their places.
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

// The type is padded to the seven places of its field, so "PAGO" gives "PAGO   " followed by a
// seven-place number. leftJustified does not cut longer text: a type of more than seven characters
// would spill into the number.
QString cv(const QString &type)
{
    return "CV" + type.leftJustified(7) + "     10";
}
// Same start as a sales key, followed by the six-place account that a purchase voucher carries in
// its own key.
QString cc(const QString &type)
{
    return "CC" + type.leftJustified(7) + "     10  1234";
}

// Sales and purchase rows do not match voucher types alike. For deliveries, sales takes whatever
// begins with PEDI, so PEDIDO runs and PED is refused, while purchases take ORDC but not ORDCOMP.
// For documents, sales accepts CCDOC by its first four characters, while purchases refuse PAGOS
// although they accept PAGO. Due dates split differently too: OPAGO opens wvervenc for sales but
// wcvervaf for purchases, and RECIBO opens wvervafc for sales but wcvervenc for purchases. SENA
// without the tilde is refused on both sides.
const RowCase RowCases[] = {
    {C::Header, CV, A::Run, P::wvvercab, {}},
    {C::Header, CC, A::Run, P::wcvercab, {}},
    {C::Header, CT, A::Run, P::wrvercab, {}},
    {C::Header, CJ, A::Run, P::wverjpag, {}},
    {C::Header, FO, A::Message, P::None, NoVoucher},
    {C::Header, LV, A::Message, P::None, NoVoucher},
    {C::Header, DP, A::Message, P::None, NoVoucher},

    {C::Lines, CV, A::Run, P::wvverlin, {}},
    {C::Lines, CC, A::Run, P::wcverlin, {}},
    {C::Lines, CT, A::Run, P::wverlitr, {}},
    {C::Lines, CJ, A::Message, P::None, NoVoucher},
    {C::Lines, LC, A::Message, P::None, NoVoucher},

    {C::DueDates, cv("PAGO"), A::Run, P::wvervafc, {}},
    {C::DueDates, cv("SEÑA"), A::Run, P::wvervafc, {}},
    {C::DueDates, cv("CCDO"), A::Run, P::wvervafc, {}},
    {C::DueDates, cv("OCX"), A::Run, P::wvervafc, {}},
    {C::DueDates, cv("NCRED"), A::Run, P::wvervafc, {}},
    {C::DueDates, cv("RECIBO"), A::Run, P::wvervafc, {}},
    {C::DueDates, cv("FACTA"), A::Run, P::wvervenc, {}},
    {C::DueDates, cv("OPAGO"), A::Run, P::wvervenc, {}},
    {C::DueDates, cv("P"), A::Run, P::wvervenc, {}},
    {C::DueDates, cc("PAGO"), A::Run, P::wcvervaf, {}},
    {C::DueDates, cc("SEÑA"), A::Run, P::wcvervaf, {}},
    {C::DueDates, cc("CCDO"), A::Run, P::wcvervaf, {}},
    {C::DueDates, cc("OPAGO"), A::Run, P::wcvervaf, {}},
    {C::DueDates, cc("NCRED"), A::Run, P::wcvervaf, {}},
    {C::DueDates, cc("RECIBO"), A::Run, P::wcvervenc, {}},
    {C::DueDates, cc("OCOMP"), A::Run, P::wcvervenc, {}},
    {C::DueDates, cc("FACTA"), A::Run, P::wcvervenc, {}},
    {C::DueDates, CT, A::Message, P::None, NoVoucher},
    {C::DueDates, CJ, A::Message, P::None, NoVoucher},

    {C::Deliveries, cv("PEDIDO"), A::Run, P::wpdentr, {}},
    {C::Deliveries, cv("PEDI"), A::Run, P::wpdentr, {}},
    {C::Deliveries, cv("PED"), A::Message, P::None, "Debe seleccionar un pedido."},
    {C::Deliveries, cv("FACTA"), A::Message, P::None, "Debe seleccionar un pedido."},
    {C::Deliveries, cc("ORDC"), A::Run, P::wocentr, {}},
    {C::Deliveries, cc("ORDCOMP"), A::Message, P::None, "Debe seleccionar una orden."},
    {C::Deliveries, cc("ORD"), A::Message, P::None, "Debe seleccionar una orden."},
    {C::Deliveries, cc("FACTA"), A::Message, P::None, "Debe seleccionar una orden."},
    {C::Deliveries, CT, A::Message, P::None, NoVoucher},
    {C::Deliveries, CJ, A::Message, P::None, NoVoucher},

    {C::Documents, cv("PAGO"), A::DocumentsLookup, P::pverdoc2015, {}},
    {C::Documents, cv("SEÑA"), A::DocumentsLookup, P::pverdoc2015, {}},
    {C::Documents, cv("CCDOC"), A::DocumentsLookup, P::pverdoc2015, {}},
    {C::Documents, cv("DEVOLUC"), A::DocumentsLookup, P::pverdoc2015, {}},
    {C::Documents, cv("SENA"), A::Message, P::None, NoPayment},
    {C::Documents, cv("FACTA"), A::Message, P::None, NoPayment},
    {C::Documents, cc("PAGO"), A::DocumentsAccount, P::pverdoc2015, {}},
    {C::Documents, cc("SEÑA"), A::DocumentsAccount, P::pverdoc2015, {}},
    {C::Documents, cc("CCDO"), A::DocumentsAccount, P::pverdoc2015, {}},
    {C::Documents, cc("DEVO"), A::DocumentsAccount, P::pverdoc2015, {}},
    {C::Documents, cc("PAGOS"), A::Message, P::None, NoPayment},
    {C::Documents, cc("SENA"), A::Message, P::None, NoPayment},
    {C::Documents, CJ, A::DocumentsZero, P::pverdoc2015, {}},
    {C::Documents, CT, A::Message, P::None, NoPayment},
    {C::Documents, DP, A::Message, P::None, NoPayment},

    {C::ViewDocument, DP, A::Run, P::wverdocu, {}},
    {C::ViewDocument, CV, A::Message, P::None, "Debe seleccionar un documento."},
    {C::ViewDocument, LO, A::Message, P::None, "Debe seleccionar un documento."},

    {C::MoreInfo, LV, A::Run, P::pvmasinf, {}},
    {C::MoreInfo, LC, A::Run, P::pcmasinf, {}},
    {C::MoreInfo, CV, A::Message, P::None, "Debe seleccionar una línea de un comprobante."},
    {C::MoreInfo, CA, A::Message, P::None, "Debe seleccionar una línea de un comprobante."},
};

// No name generator is given, so googletest numbers the cases by position, and inserting one in
// the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Tables, CommandRowTest, testing::ValuesIn(RowCases));

// An empty nodeType in the last row matches whatever reached it. Without such a row, a node that
// fits none of the others would leave chooseRow with nothing to return.
TEST(CommandTables, EveryViewerCommandEndsWithACatchAllMessage)
{
    for (C c : {C::Header, C::Lines, C::DueDates, C::Deliveries, C::Documents, C::ViewDocument, C::MoreInfo}) {
        const QList<CommandRow> &rows = commandTable(c);
        // This has to stop the test, because last() must not be called on an empty list.
        ASSERT_FALSE(rows.isEmpty()) << int(c);
        EXPECT_TRUE(rows.last().nodeType.isEmpty()) << int(c);
        EXPECT_EQ(rows.last().action, A::Message) << int(c);
        // A node of an unknown type lands on the last row.
        NodeFields f;
        Clave("ZZWHATEVER", f);
        // Addresses are compared, so chooseRow must return the element of the table itself and not
        // an equal copy.
        EXPECT_EQ(&chooseRow(c, f), &rows.last()) << int(c);
    }
}

// These two commands are left out of the catch-all test above because their tables have no last
// row to look at.
TEST(CommandTables, RenewAndPanelIdHaveNoRows)
{
    EXPECT_TRUE(commandTable(C::Renew).isEmpty());
    EXPECT_TRUE(commandTable(C::PanelId).isEmpty());
}

TEST(CommandTables, SenaHasFourCharacters)
{
    // The length and the code point together show that the Ñ is one precomposed character. Written
    // as N plus a combining tilde, or read in the wrong encoding, the text would be longer and
    // four-character checks would miss it.
    const QString sena = QStringLiteral("SEÑA");
    EXPECT_EQ(sena.size(), 4);
    EXPECT_EQ(sena.at(2), QChar(0x00D1));
    // The sales check looks at four characters only: "SEÑAL" qualifies, "SEÑ" does not.
    NodeFields f;
    Clave(cv("SEÑAL"), f);
    EXPECT_EQ(chooseRow(C::Documents, f).action, A::DocumentsLookup);
    // Padding turns this type into "SEÑ    ", so its fourth character is a blank and not an A. The
    // same fields object is reused, which works because the new key replaces the voucher type.
    Clave(cv("SEÑ"), f);
    EXPECT_EQ(chooseRow(C::Documents, f).action, A::Message);
}

// Position matters as well as content, since both lists are compared index by index. The event is
// the name in upper case, except for the first entry, where the two are identical.
TEST(CommandNames, NamesAndEvents)
{
    const QList<CommandName> &names = dossierCommandNames();
    const QStringList expected{"Panel Id On/Off", "Id_renovar",    "Id_cabezal",       "Id_lineas",  "Id_vencimientos",
                               "Id_entregas",     "Id_documentos", "Id_ver_documento", "Id_mas_info"};
    const QStringList events{"Panel Id On/Off", "ID_RENOVAR",    "ID_CABEZAL",       "ID_LINEAS",  "ID_VENCIMIENTOS",
                             "ID_ENTREGAS",     "ID_DOCUMENTOS", "ID_VER_DOCUMENTO", "ID_MAS_INFO"};
    // A wrong count ends the test here, so the loop cannot index past the end of the expected
    // lists.
    ASSERT_EQ(names.size(), expected.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i].name, expected[i]);
        EXPECT_EQ(names[i].event, events[i]);
    }
}

TEST(DocumentArguments, PaddedTypeAndRightAlignedNumber)
{
    struct Row
    {
        QString type;
        double number;
        QString padded;
        QString text;
    };
    // Types come out exactly seven characters long: RECI is padded, an already padded SEÑA is
    // unchanged and ABCDEFGHI is cut to ABCDEFG. Numbers are right-aligned in fourteen places, so
    // 42 gets twelve blanks before it, and 0 is written as a digit, not left blank.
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
    // Only the description is trimmed. The number arrives already padded and keeps its blanks, so
    // the two added ones and the six in "      123" leave eight between the name and 123.
    EXPECT_EQ(dossiertexts::dossierCaption("  Importación   ", "      123"), "Explorar carpeta Importación        123");
    // With no description the fixed blanks remain: one after "carpeta", the two added ones and the
    // eight that come with the number, eleven in all.
    EXPECT_EQ(dossiertexts::dossierCaption("", "        1"), "Explorar carpeta           1");
}

} // namespace
