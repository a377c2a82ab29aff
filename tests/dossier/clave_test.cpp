#include "services/dossiernodefields.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const NodeFields &f, std::ostream *os)
{
    *os << "{tipo='" << f.tipo.toStdString() << "' carpTip='" << f.carpTip.toStdString() << "' carpNro="
        << f.carpNro << " tipCom='" << f.tipCom.toStdString() << "' nroCom=" << f.nroCom << " cuenta=" << f.cuenta
        << " linea=" << f.linea << " fecha=" << f.fecha.toString(Qt::ISODate).toStdString()
        << " numero2=" << f.numero2 << " docCod='" << f.docCod.toStdString() << "' docRef='"
        << f.docRef.toStdString() << "' docNro=" << f.docNro << " prodCod=" << f.prodCod << " lote='"
        << f.lote.toStdString() << "'}";
}

namespace {

struct ClaveCase
{
    const char *name;
    QString key;
    NodeFields expected;
};

void PrintTo(const ClaveCase &c, std::ostream *os) { *os << c.name; }

class ClaveTest : public testing::TestWithParam<ClaveCase>
{
};

TEST_P(ClaveTest, ParsesEveryFieldOfItsType)
{
    NodeFields f;
    Clave(GetParam().key, f);
    EXPECT_EQ(f, GetParam().expected);
}

const ClaveCase kCases[] = {
    {"dossier", "FOIMPO      123", {.tipo = "FO", .carpTip = "IMPO", .carpNro = 123}},
    {"sales_voucher", "CVFACTA    12345", {.tipo = "CV", .tipCom = "FACTA  ", .nroCom = 12345}},
    {"sales_line", "LVFACTA    12345  7", {.tipo = "LV", .tipCom = "FACTA  ", .nroCom = 12345, .linea = 7}},
    // The account of a purchase voucher has six places in its own key and seven in a line's key.
    {"purchase_voucher_six_place_account", "CCORDC       4561234567",
     {.tipo = "CC", .tipCom = "ORDC   ", .nroCom = 456, .cuenta = 123456}},
    {"purchase_line_seven_place_account", "LCORDC       4561234567 12",
     {.tipo = "LC", .tipCom = "ORDC   ", .nroCom = 456, .cuenta = 1234567, .linea = 12}},
    {"stock_voucher", "CTREMI   789", {.tipo = "CT", .tipCom = "REMI", .nroCom = 789}},
    {"payment_voucher", "CJRECI000042", {.tipo = "CJ", .tipCom = "RECI", .nroCom = 42}},
    {"dated_node", "CAAJUS      55515032024",
     {.tipo = "CA", .tipCom = "AJUS", .nroCom = 555, .fecha = QDate(2024, 3, 15)}},
    {"dated_node_impossible_date", "CAAJUS      55531022024", {.tipo = "CA", .tipCom = "AJUS", .nroCom = 555}},
    {"dated_node_month_13", "CAAJUS      55501132024", {.tipo = "CA", .tipCom = "AJUS", .nroCom = 555}},
    {"dated_node_date_cut_short", "CAAJUS      5551503202", {.tipo = "CA", .tipCom = "AJUS", .nroCom = 555}},
    {"dated_node_blank_date", "CAAJUS      555        ", {.tipo = "CA", .tipCom = "AJUS", .nroCom = 555}},
    {"dated_node_separators", "CAAJUS      55515/03/24", {.tipo = "CA", .tipCom = "AJUS", .nroCom = 555}},
    {"two_number_node", "CGGRUP        9    77", {.tipo = "CG", .tipCom = "GRUP", .nroCom = 9, .numero2 = 77}},
    {"number_node", "CR   321", {.tipo = "CR", .nroCom = 321}},
    {"document", "DPCHEQREF-0001      100", {.tipo = "DP", .docCod = "CHEQ", .docRef = "REF-0001    ", .docNro = 100}},
    {"lot_fifteen_digit_product", "LO123456789012345LOTE-A         ",
     {.tipo = "LO", .prodCod = 123456789012345.0, .lote = "LOTE-A         "}},
    {"text_field_keeps_inner_blanks", "CVNC  A      1", {.tipo = "CV", .tipCom = "NC  A  ", .nroCom = 1}},
    // Reading a number stops at the first character that cannot belong to it.
    {"number_stops_at_garbage", "CVFACTA   12AB34", {.tipo = "CV", .tipCom = "FACTA  ", .nroCom = 12}},
    {"number_all_garbage", "CVFACTA  ABC1234", {.tipo = "CV", .tipCom = "FACTA  ", .nroCom = 0}},
    {"number_does_not_run_into_next_field", "LVFACTA  00000099999",
     {.tipo = "LV", .tipCom = "FACTA  ", .nroCom = 9, .linea = 999}},
    {"key_cut_inside_text_field", "CVFAC", {.tipo = "CV", .tipCom = "FAC    "}},
    {"key_cut_inside_number_field", "LCORDC       45612", {.tipo = "LC", .tipCom = "ORDC   ", .nroCom = 456, .cuenta = 12}},
    {"type_only", "DP", {.tipo = "DP", .docCod = "    ", .docRef = "            "}},
    {"accented_text_counts_characters", "CVSEÑA       77", {.tipo = "CV", .tipCom = "SEÑA   ", .nroCom = 77}},
    {"empty_key", "", {}},
    {"placeholder_key", "DUMMY", {.tipo = "DU"}},
};

INSTANTIATE_TEST_SUITE_P(Keys, ClaveTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ClaveCase> &i) { return std::string(i.param.name); });

TEST(ClaveFields, AKeyKeepsTheFieldsOfOtherTypes)
{
    NodeFields f;
    Clave("FOIMPO      123", f);
    Clave("LVFACTA    12345  7", f);
    Clave("DPCHEQREF-0001      100", f);
    EXPECT_EQ(f.tipo, "DP");
    EXPECT_EQ(f.carpTip, "IMPO");
    EXPECT_EQ(f.carpNro, 123);
    EXPECT_EQ(f.tipCom, "FACTA  ");
    EXPECT_EQ(f.linea, 7);
    EXPECT_EQ(f.docNro, 100);
}

TEST(ClaveFields, AnUnknownTypeChangesNothingButTheType)
{
    NodeFields f;
    Clave("CAAJUS      55515032024", f);
    NodeFields before = f;
    Clave("XXAJUS      99931122030", f);
    EXPECT_EQ(f.tipo, "XX");
    before.tipo = "XX";
    EXPECT_EQ(f, before);
}

TEST(ClaveFields, AnInvalidDateReplacesAnEarlierValidOne)
{
    NodeFields f;
    Clave("CAAJUS      55515032024", f);
    Clave("CAAJUS      55500002024", f);
    EXPECT_TRUE(f.fecha.isNull());
}

TEST(ClaveTypes, PlaceholdersAndOpening)
{
    struct Row { const char *tipo; bool placeholder; bool openable; };
    const Row rows[] = {
        {"FO", true, true}, {"CV", true, true}, {"CC", true, true}, {"CT", true, true}, {"CJ", true, true},
        {"CA", true, true}, {"DP", true, true}, {"CG", false, true}, {"CR", false, true}, {"LV", false, false},
        {"LC", false, false}, {"LO", false, false}, {"DU", false, false}, {"", false, false}, {"cv", false, false},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(hasPlaceholder(QString::fromLatin1(r.tipo)), r.placeholder) << r.tipo;
        EXPECT_EQ(isOpenable(QString::fromLatin1(r.tipo)), r.openable) << r.tipo;
    }
}

} // namespace
