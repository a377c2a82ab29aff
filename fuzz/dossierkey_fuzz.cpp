// The dossier explorer's node keys: every kind the tree builders write, from any fields, read back to
// the same fields by the explorer; damaged keys fill blanks and zeros, never crash.
#include "components/fixedwidth.h"
#include "fuzz/fuzzinput.h"
#include "programs/dossier/dossierkeys.h"
#include "services/dossiernodefields.h"

namespace {

// What a number field of `places` reads back as: the whole number, whether it fits or not.
double back(long long value, int)
{
    // The number of places is left unused, so a call such as back(n, 9) shows the width but does
    // not enforce it. Past 2^53 the conversion rounds: 9007199254740993 becomes 9007199254740992,
    // so such numbers are compared as doubles and not digit by digit.
    return double(value);
}

// The expected text goes through the same cut and blank padding as a key field, so "AB" at width 4
// is expected back as "AB" and two blanks, not as the bare text.
QString field(const QString &text, int width)
{
    return fixedwidth::text(text, width);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The fields are drawn before the switch whatever the kind is, so changing the kind byte alone
    // does not shift the bytes that the other choices are read from.
    FuzzInput in(data, size);
    // Kinds 0 to 10 have their own case and 11 falls to the default, the lot key. A new kind needs
    // the upper limit raised as well as a case.
    const int kind = in.integer(0, 11);
    // 24 and 40 bytes reach past the widest fields these texts go into (7 and 15 characters), so
    // both padding and cutting are exercised.
    const QString type = in.text(24);
    const QString other = in.text(40);
    // The narrow range gives up to seven digits, which fill a seven-place field and overflow a
    // six-place one; the other range reaches both ends of long long.
    const long long n = in.flag() ? in.number(-999999, 9999999) : in.number(LLONG_MIN, LLONG_MAX);
    const long long m = in.flag() ? in.number(-99, 999999) : in.number(LLONG_MIN, LLONG_MAX);
    const long long l = in.flag() ? in.number(-9, 999) : in.number(LLONG_MIN, LLONG_MAX);
    // Day 31 is drawn for any month, so 31 February and the like also arrive here as an invalid
    // date, besides the plain empty one.
    const QDate date = in.flag() ? QDate(in.integer(1, 9999), in.integer(1, 12), in.integer(1, 31)) : QDate();

    // The designated initialisers below leave the members they don't name at their defaults, so a
    // case lists just the fields its key carries.
    NodeFields expected;
    QString key;
    switch (kind) {
    case 0:
        key = dossierkeys::dossier(type, n);
        expected = {.type = QStringLiteral("FO"), .dossierType = field(type, 4), .dossierNumber = back(n, 9)};
        break;
    case 1:
        key = dossierkeys::salesVoucher(type, n);
        expected = {.type = QStringLiteral("CV"), .voucherType = field(type, 7), .voucherNumber = back(n, 7)};
        break;
    case 2:
        key = dossierkeys::salesLine(type, n, l);
        expected = {.type = QStringLiteral("LV"),
                    .voucherType = field(type, 7),
                    .voucherNumber = back(n, 7),
                    .line = back(l, 3)};
        break;
    case 3:
        key = dossierkeys::purchaseVoucher(type, n, m);
        expected = {.type = QStringLiteral("CC"),
                    .voucherType = field(type, 7),
                    .voucherNumber = back(n, 7),
                    .account = back(m, 6)};
        break;
    case 4:
        key = dossierkeys::purchaseLine(type, n, m, l);
        expected = {.type = QStringLiteral("LC"),
                    .voucherType = field(type, 7),
                    .voucherNumber = back(n, 7),
                    .account = back(m, 7),
                    .line = back(l, 3)};
        break;
    // Stock and payment vouchers share one layout and differ in the two-letter type, so one case
    // covers both builders.
    case 5:
    case 6:
        key = kind == 5 ? dossierkeys::stockVoucher(type, n) : dossierkeys::paymentVoucher(type, n);
        expected = {.type = kind == 5 ? QStringLiteral("CT") : QStringLiteral("CJ"),
                    .voucherType = field(type, 4),
                    .voucherNumber = back(n, 6)};
        break;
    case 7:
        key = dossierkeys::dated(type, n, date);
        // An invalid date is expected back as the empty QDate, which is what a dated key without a
        // real day must read as.
        expected = {.type = QStringLiteral("CA"),
                    .voucherType = field(type, 4),
                    .voucherNumber = back(n, 9),
                    .date = date.isValid() ? date : QDate()};
        break;
    case 8:
        key = dossierkeys::twoNumbers(type, n, m);
        expected = {.type = QStringLiteral("CG"),
                    .voucherType = field(type, 4),
                    .voucherNumber = back(n, 9),
                    .secondNumber = back(m, 6)};
        break;
    case 9:
        key = dossierkeys::number(n);
        expected = {.type = QStringLiteral("CR"), .voucherNumber = back(n, 6)};
        break;
    case 10:
        key = dossierkeys::document(type, other, n);
        expected = {.type = QStringLiteral("DP"),
                    .documentCode = field(type, 4),
                    .documentReference = field(other, 12),
                    .documentNumber = back(n, 6)};
        break;
    // The lot key takes its number first and its text second, the reverse of the document key
    // above.
    default:
        key = dossierkeys::lot(n, other);
        expected = {.type = QStringLiteral("LO"), .productCode = back(n, 15), .lot = field(other, 15)};
        break;
    }
    NodeFields read;
    // Clave fills the object it is given, so `read` starts from defaults and the damaged key below
    // gets an object of its own, free of leftovers.
    Clave(key, read);
    require(read == expected, "a dossier node key reads back to the fields it was built from", shown(key));
    // An implication written as "not, or": nodes without a placeholder pass whatever isOpenable
    // says.
    require(!hasPlaceholder(read.type) || isOpenable(read.type), "a node with a placeholder can be opened", read.type);

    // A damaged key: whatever the type, the fields it fills are blank padded to their widths.
    NodeFields any;
    // This takes what is left of the input. When nothing is left the key is empty, and Clave must
    // cope with that too.
    const QString damaged = in.text(80);
    Clave(damaged, any);
    // Positions count from 1. A one-character key is expected to give a one-character type, as mid
    // does not pad.
    require(any.type == fixedwidth::mid(damaged, 1, 2), "a damaged key's type is its first two characters",
            shown(damaged) + QStringLiteral(" -> ") + shown(any.type));
    // Empty means that the key's type does not carry this field. Once filled, it must have the
    // full width even if the key ended before it.
    require(any.dossierType.isEmpty() || fixedwidth::length(any.dossierType) == 4, "a dossier type has its width",
            shown(damaged));
    require(any.documentReference.isEmpty() || fixedwidth::length(any.documentReference) == 12,
            "a document reference has its width", shown(damaged));
    require(any.lot.isEmpty() || fixedwidth::length(any.lot) == 15, "a lot has its width", shown(damaged));
    require(any.date.isNull() || any.date.isValid(), "a damaged key's date is empty or real", shown(damaged));
    return 0;
}
