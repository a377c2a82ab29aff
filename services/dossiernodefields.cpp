#include "services/dossiernodefields.h"

#include "components/fixedwidth.h"

namespace {

// Characters pos..pos+len-1 (from 1), blank-padded to len when the key ends early.
QString text(const QString &key, int pos, int len)
{
    return fixedwidth::text(fixedwidth::mid(key, pos, len), len);
}

double number(const QString &key, int pos, int len)
{
    return double(fixedwidth::numberAt(key, pos, len));
}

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
    const QDate d(field.mid(4, 4).toInt(), field.mid(2, 2).toInt(), field.left(2).toInt());
    return d.isValid() ? d : QDate();
}

} // namespace

void Clave(const QString &key, NodeFields &f)
{
    f.type = fixedwidth::mid(key, 1, 2);
    const QString &t = f.type;
    if (t == QLatin1String("FO")) {
        f.dossierType = text(key, 3, 4);
        f.dossierNumber = number(key, 7, 9);
    } else if (t == QLatin1String("CV")) {
        f.voucherType = text(key, 3, 7);
        f.voucherNumber = number(key, 10, 7);
    } else if (t == QLatin1String("LV")) {
        f.voucherType = text(key, 3, 7);
        f.voucherNumber = number(key, 10, 7);
        f.line = number(key, 17, 3);
    } else if (t == QLatin1String("CC")) {
        f.voucherType = text(key, 3, 7);
        f.voucherNumber = number(key, 10, 7);
        f.account = number(key, 17, 6);
    } else if (t == QLatin1String("LC")) {
        f.voucherType = text(key, 3, 7);
        f.voucherNumber = number(key, 10, 7);
        f.account = number(key, 17, 7);
        f.line = number(key, 24, 3);
    } else if (t == QLatin1String("CT") || t == QLatin1String("CJ")) {
        f.voucherType = text(key, 3, 4);
        f.voucherNumber = number(key, 7, 6);
    } else if (t == QLatin1String("CA")) {
        f.voucherType = text(key, 3, 4);
        f.voucherNumber = number(key, 7, 9);
        f.date = date(key, 16);
    } else if (t == QLatin1String("CG")) {
        f.voucherType = text(key, 3, 4);
        f.voucherNumber = number(key, 7, 9);
        f.secondNumber = number(key, 16, 6);
    } else if (t == QLatin1String("CR")) {
        f.voucherNumber = number(key, 3, 6);
    } else if (t == QLatin1String("DP")) {
        f.documentCode = text(key, 3, 4);
        f.documentReference = text(key, 7, 12);
        f.documentNumber = number(key, 19, 6);
    } else if (t == QLatin1String("LO")) {
        f.productCode = number(key, 3, 15);
        f.lot = text(key, 18, 15);
    }
}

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
    return hasPlaceholder(type) || type == u"CG" || type == u"CR";
}
