/*
 * Node keys are fixed-width strings: two characters of type, then fields whose widths depend on
 * that type. These tests feed keys to Clave, which writes into a NodeFields passed by the caller,
 * and compare the result. A table covers single keys parsed into fresh fields, including cut,
 * damaged and overflowing ones. Separate tests parse several keys into one object, because fields
 * that a key does not have keep their earlier values. The last test covers the two predicates that
 * classify node types.
 */
#include "services/dossiernodefields.h"

#include <gtest/gtest.h>

#include <ostream>

// It stands outside the anonymous namespace because googletest finds it through the namespace of
// NodeFields. Text is quoted so that padding blanks, which count in the comparison, show up in a
// failure message.
void PrintTo(const NodeFields &f, std::ostream *os)
{
    *os << "{type='" << f.type.toStdString() << "' dossierType='" << f.dossierType.toStdString()
        << "' dossierNumber=" << f.dossierNumber << " voucherType='" << f.voucherType.toStdString()
        << "' voucherNumber=" << f.voucherNumber << " account=" << f.account << " line=" << f.line
        << " date=" << f.date.toString(Qt::ISODate).toStdString() << " secondNumber=" << f.secondNumber
        << " documentCode='" << f.documentCode.toStdString() << "' documentReference='"
        << f.documentReference.toStdString() << "' documentNumber=" << f.documentNumber
        << " productCode=" << f.productCode << " lot='" << f.lot.toStdString()
        << "' numberDoesNotFit=" << f.numberDoesNotFit << "}";
}

namespace {

struct ClaveCase
{
    // Becomes the last part of the test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    QString key;
    // Members left out of the initializer keep their defaults, so a case also states which fields
    // the key must not touch.
    NodeFields expected;
};

// Only the name is printed, as the default output for the whole struct would be hard to read.
void PrintTo(const ClaveCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClaveTest : public testing::TestWithParam<ClaveCase>
{
};

// Widths follow the type. In "LVFACTA    12345  7" the type is LV, the next seven characters are
// "FACTA  ", the next seven hold 12345 and the last three hold 7. Text keeps its padding, and a
// key cut inside a text field is padded back to full width: "CVFAC" gives "FAC    ". In "LCORDC
// 45612" the account field is cut short and still reads as 12.
TEST_P(ClaveTest, ParsesEveryFieldOfItsType)
{
    NodeFields f;
    // Where asterisks fill a number field, the values after the bars are used up from left to
    // right, one for each such field. In "LCORDC   *******    801***|12345678|1000" the voucher
    // number takes 12345678, the account reads 801 from its own place and the line takes 1000. If
    // no usable value is left, as with "CJRECI******", numberDoesNotFit is set and the number
    // keeps its default.
    Clave(GetParam().key, f);
    // The whole object is compared, so a stray write to a field of another type fails too. An
    // impossible date must come out null: 31022024 would be 31 February, so that case expects no
    // date.
    EXPECT_EQ(f, GetParam().expected);
}

// clang-format off
const ClaveCase ClaveCases[] = {
    {"dossier", "FOIMPO      123", {.type = "FO", .dossierType = "IMPO", .dossierNumber = 123}},
    {"sales_voucher", "CVFACTA    12345", {.type = "CV", .voucherType = "FACTA  ", .voucherNumber = 12345}},
    {"sales_line", "LVFACTA    12345  7",
     {.type = "LV", .voucherType = "FACTA  ", .voucherNumber = 12345, .line = 7}},
    // The account of a purchase voucher has six places in its own key and seven in a line's key.
    {"purchase_voucher_six_place_account", "CCORDC       4561234567",
     {.type = "CC", .voucherType = "ORDC   ", .voucherNumber = 456, .account = 123456}},
    {"purchase_line_seven_place_account", "LCORDC       4561234567 12",
     {.type = "LC", .voucherType = "ORDC   ", .voucherNumber = 456, .account = 1234567, .line = 12}},
    {"stock_voucher", "CTREMI   789", {.type = "CT", .voucherType = "REMI", .voucherNumber = 789}},
    {"payment_voucher", "CJRECI000042", {.type = "CJ", .voucherType = "RECI", .voucherNumber = 42}},
    {"dated_node", "CAAJUS      55515032024",
     {.type = "CA", .voucherType = "AJUS", .voucherNumber = 555, .date = QDate(2024, 3, 15)}},
    {"dated_node_impossible_date", "CAAJUS      55531022024",
     {.type = "CA", .voucherType = "AJUS", .voucherNumber = 555}},
    {"dated_node_month_13", "CAAJUS      55501132024", {.type = "CA", .voucherType = "AJUS", .voucherNumber = 555}},
    {"dated_node_date_cut_short", "CAAJUS      5551503202",
     {.type = "CA", .voucherType = "AJUS", .voucherNumber = 555}},
    {"dated_node_blank_date", "CAAJUS      555        ", {.type = "CA", .voucherType = "AJUS", .voucherNumber = 555}},
    {"dated_node_separators", "CAAJUS      55515/03/24", {.type = "CA", .voucherType = "AJUS", .voucherNumber = 555}},
    {"two_number_node", "CGGRUP        9    77",
     {.type = "CG", .voucherType = "GRUP", .voucherNumber = 9, .secondNumber = 77}},
    {"number_node", "CR   321", {.type = "CR", .voucherNumber = 321}},
    {"document", "DPCHEQREF-0001      100",
     {.type = "DP", .documentCode = "CHEQ", .documentReference = "REF-0001    ", .documentNumber = 100}},
    {"lot_fifteen_digit_product", "LO123456789012345LOTE-A         ",
     {.type = "LO", .productCode = 123456789012345.0, .lot = "LOTE-A         "}},
    {"text_field_keeps_inner_blanks", "CVNC  A      1", {.type = "CV", .voucherType = "NC  A  ", .voucherNumber = 1}},
    // Reading a number stops at the first character that cannot belong to it.
    {"number_stops_at_garbage", "CVFACTA   12AB34", {.type = "CV", .voucherType = "FACTA  ", .voucherNumber = 12}},
    {"number_all_garbage", "CVFACTA  ABC1234", {.type = "CV", .voucherType = "FACTA  ", .voucherNumber = 0}},
    {"number_does_not_run_into_next_field", "LVFACTA  00000099999",
     {.type = "LV", .voucherType = "FACTA  ", .voucherNumber = 9, .line = 999}},
    {"key_cut_inside_text_field", "CVFAC", {.type = "CV", .voucherType = "FAC    "}},
    {"key_cut_inside_number_field", "LCORDC       45612",
     {.type = "LC", .voucherType = "ORDC   ", .voucherNumber = 456, .account = 12}},
    {"type_only", "DP", {.type = "DP", .documentCode = "    ", .documentReference = "            "}},
    {"accented_text_counts_characters", "CVSEÑA       77",
     {.type = "CV", .voucherType = "SEÑA   ", .voucherNumber = 77}},
    // A number too wide for its field stands there as asterisks and is carried whole after the
    // fixed fields, in field order.
    {"wide_number_carried", "CVFACTA  *******|12345678",
     {.type = "CV", .voucherType = "FACTA  ", .voucherNumber = 12345678}},
    {"wide_line_after_a_number_that_fits", "LVFACTA    12345***|1000",
     {.type = "LV", .voucherType = "FACTA  ", .voucherNumber = 12345, .line = 1000}},
    {"wide_number_and_line_carried_in_field_order", "LCORDC   *******    801***|12345678|1000",
     {.type = "LC", .voucherType = "ORDC   ", .voucherNumber = 12345678, .account = 801, .line = 1000}},
    {"wide_account_and_line", "LCORDC       456**********|12345678|1000",
     {.type = "LC", .voucherType = "ORDC   ", .voucherNumber = 456, .account = 12345678, .line = 1000}},
    {"wide_number_before_a_date", "CAAJUS*********15032024|1234567890",
     {.type = "CA", .voucherType = "AJUS", .voucherNumber = 1234567890, .date = QDate(2024, 3, 15)}},
    // Asterisks with no whole number carried for them (a key from elsewhere, or damaged) are said, never read as 0.
    {"asterisks_with_nothing_carried", "CJRECI******",
     {.type = "CJ", .voucherType = "RECI", .numberDoesNotFit = true}},
    {"asterisks_with_no_number_carried", "DPPAGAREF         ******|12x",
     {.type = "DP", .documentCode = "PAGA", .documentReference = "REF         ", .numberDoesNotFit = true}},
    {"empty_key", "", {}},
    {"placeholder_key", "DUMMY", {.type = "DU"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Keys, ClaveTest, testing::ValuesIn(ClaveCases),
                         [](const testing::TestParamInfo<ClaveCase> &i) { return std::string(i.param.name); });

TEST(ClaveFields, AKeyKeepsTheFieldsOfOtherTypes)
{
    NodeFields f;
    Clave("FOIMPO      123", f);
    Clave("LVFACTA    12345  7", f);
    Clave("DPCHEQREF-0001      100", f);
    EXPECT_EQ(f.type, "DP");
    EXPECT_EQ(f.dossierType, "IMPO");
    EXPECT_EQ(f.dossierNumber, 123);
    EXPECT_EQ(f.voucherType, "FACTA  ");
    EXPECT_EQ(f.line, 7);
    EXPECT_EQ(f.documentNumber, 100);
}

TEST(ClaveFields, AnUnknownTypeChangesNothingButTheType)
{
    NodeFields f;
    Clave("CAAJUS      55515032024", f);
    NodeFields before = f;
    // The rest of this key is laid out like a CA key, with number 999 and date 31 December 2030.
    // If an unknown type were parsed by that layout, both would differ from the copy taken before.
    Clave("XXAJUS      99931122030", f);
    EXPECT_EQ(f.type, "XX");
    // The type is the one expected change, so it is set in the copy and everything else can be
    // compared at once.
    before.type = "XX";
    EXPECT_EQ(f, before);
}

TEST(ClaveFields, AnInvalidDateReplacesAnEarlierValidOne)
{
    NodeFields f;
    Clave("CAAJUS      55515032024", f);
    // Day 00 and month 00 make no date. The date of 15 March 2024 from the first key must be
    // cleared, as a stale one would look like part of the new node.
    Clave("CAAJUS      55500002024", f);
    EXPECT_TRUE(f.date.isNull());
}

// In these rows a type with a placeholder can also be opened, but not the other way round: CG and
// CR open without having one. Lines, lots, the empty type and unknown types give false for both.
// The lower-case "cv" row shows that case matters.
TEST(ClaveTypes, PlaceholdersAndOpening)
{
    struct Row
    {
        const char *type;
        bool placeholder;
        bool openable;
    };
    const Row rows[] = {
        {"FO", true, true},   {"CV", true, true},   {"CC", true, true},   {"CT", true, true},  {"CJ", true, true},
        {"CA", true, true},   {"DP", true, true},   {"CG", false, true},  {"CR", false, true}, {"LV", false, false},
        {"LC", false, false}, {"LO", false, false}, {"DU", false, false}, {"", false, false},  {"cv", false, false},
    };
    for (const Row &r : rows) {
        // The checks do not stop the loop, so each failing row is reported, with its type in the
        // message.
        EXPECT_EQ(hasPlaceholder(QString::fromLatin1(r.type)), r.placeholder) << r.type;
        EXPECT_EQ(isOpenable(QString::fromLatin1(r.type)), r.openable) << r.type;
    }
}

} // namespace
