/*
 * Splits the fixed-position key of a dossier node into the fields its two-letter type uses, and
 * tells which types have a placeholder or can be opened. Clave() picks the layout by type and
 * reads texts, dates and numbers at positions counted from 1. A number too wide for its field
 * shows there as asterisks and travels after the last fixed position instead, so numbers have to
 * be read from left to right.
 */
#include "services/dossiernodefields.h"

#include "components/fixedwidth.h"

#include <QStringList>

namespace {

// Characters pos..pos+len-1 (from 1), blank-padded to len when the key ends early.
QString text(const QString &key, int pos, int len)
{
    return fixedwidth::text(fixedwidth::mid(key, pos, len), len);
}

// The numbers a key carries after its fixed fields (`end` is the last fixed position), in order.
QStringList carried(const QString &key, int end)
{
    const QString tail = fixedwidth::mid(key, end + 1);
    if (!tail.startsWith(OverflowMark))
        return {};
    // The leading mark is removed before the split, so the first item is the first number and not
    // an empty text.
    return tail.mid(OverflowMark.size()).split(OverflowMark);
}

// Reads the number fields of one key in order; a field of asterisks takes the next carried number.
class Numbers
{
public:
    // Keeps references to the key and the fields, so both must outlive it. The flag is cleared
    // here and afterwards only set, so one bad number marks the whole key.
    Numbers(const QString &key, int end, NodeFields &f) : m_key(key), m_carried(carried(key, end)), m_fields(f)
    {
        m_fields.numberDoesNotFit = false;
    }
    // Only an overflowed field moves on to the next carried number. In an LV key whose voucher
    // number fits and whose line does not, the line takes the first one.
    double operator()(int pos, int len)
    {
        const QString field = fixedwidth::mid(m_key, pos, len);
        if (!fixedwidth::overflowed(field))
            return double(fixedwidth::leadingNumber(field));
        bool ok = false;
        // A carried number that is missing or is not a whole number gives 0 and raises the flag.
        const long long whole = m_next < m_carried.size() ? m_carried[m_next++].toLongLong(&ok) : 0;
        if (!ok) {
            m_fields.numberDoesNotFit = true;
            return 0;
        }
        return double(whole);
    }

private:
    const QString &m_key;
    QStringList m_carried;
    qsizetype m_next = 0;
    NodeFields &m_fields;
};

// Eight digits ddmmyyyy; anything that is not a real calendar date is the empty date.
QDate date(const QString &key, int pos)
{
    const QString field = fixedwidth::mid(key, pos, 8);
    if (fixedwidth::length(field) != 8)
        return {};
    for (QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    }
    // "05032024" is 5 March 2024; "31022024" has eight digits but is no real date and comes back
    // empty.
    const QDate d(field.mid(4, 4).toInt(), field.mid(2, 2).toInt(), field.left(2).toInt());
    return d.isValid() ? d : QDate();
}

} // namespace

// Sets the fields that the type carries and leaves the others as the caller passed them, so a
// reused NodeFields keeps old values there.
void Clave(const QString &key, NodeFields &f)
{
    f.type = fixedwidth::mid(key, 1, 2);
    const QString &t = f.type;
    if (t == QLatin1String("FO")) {
        // The end is the last position of the layout: 2 for the type, 4 and 9 make 15, and carried
        // numbers start at 16.
        Numbers number(key, 15, f);
        f.dossierType = text(key, 3, 4);
        f.dossierNumber = number(7, 9);
    } else if (t == QLatin1String("CV")) {
        Numbers number(key, 16, f);
        f.voucherType = text(key, 3, 7);
        f.voucherNumber = number(10, 7);
    } else if (t == QLatin1String("LV")) {
        Numbers number(key, 19, f);
        f.voucherType = text(key, 3, 7);
        f.voucherNumber = number(10, 7);
        f.line = number(17, 3);
    } else if (t == QLatin1String("CC")) {
        Numbers number(key, 22, f);
        f.voucherType = text(key, 3, 7);
        f.voucherNumber = number(10, 7);
        f.account = number(17, 6);
    } else if (t == QLatin1String("LC")) {
        Numbers number(key, 26, f);
        f.voucherType = text(key, 3, 7);
        f.voucherNumber = number(10, 7);
        // The account is one position wider than in CC, which moves the line to 24.
        f.account = number(17, 7);
        f.line = number(24, 3);
    } else if (t == QLatin1String("CT") || t == QLatin1String("CJ")) {
        Numbers number(key, 12, f);
        f.voucherType = text(key, 3, 4);
        f.voucherNumber = number(7, 6);
    } else if (t == QLatin1String("CA")) {
        // The end counts the date too: it fills 16 to 23, although the last number stops at 15.
        Numbers number(key, 23, f);
        f.voucherType = text(key, 3, 4);
        f.voucherNumber = number(7, 9);
        f.date = date(key, 16);
    } else if (t == QLatin1String("CG")) {
        Numbers number(key, 21, f);
        f.voucherType = text(key, 3, 4);
        f.voucherNumber = number(7, 9);
        f.secondNumber = number(16, 6);
    } else if (t == QLatin1String("CR")) {
        Numbers number(key, 8, f);
        f.voucherNumber = number(3, 6);
    } else if (t == QLatin1String("DP")) {
        Numbers number(key, 24, f);
        f.documentCode = text(key, 3, 4);
        f.documentReference = text(key, 7, 12);
        f.documentNumber = number(19, 6);
    } else if (t == QLatin1String("LO")) {
        Numbers number(key, 32, f);
        // Fifteen digits still fit a double exactly.
        f.productCode = number(3, 15);
        f.lot = text(key, 18, 15);
    } else {
        f.numberDoesNotFit = false;
    }
}

// The length test comes first because both characters are then read by index.
bool hasPlaceholder(QStringView type)
{
    // Called once per node of every load, so no list and no allocation.
    if (type.size() != 2)
        return false;
    const char16_t a = type[0].unicode(), b = type[1].unicode();
    switch (a) {
    case u'C': return b == u'V' || b == u'C' || b == u'T' || b == u'J' || b == u'A';
    case u'D': return b == u'P';
    case u'F': return b == u'O';
    default: return false;
    }
}

bool isOpenable(QStringView type)
{
    // Of the types Clave() reads, this leaves out LV, LC and LO.
    return hasPlaceholder(type) || type == u"CG" || type == u"CR";
}
