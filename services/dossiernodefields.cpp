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
    if (field.size() != 8)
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
    f.tipo = key.left(2);
    const QString &t = f.tipo;
    if (t == QLatin1String("FO")) {
        f.carpTip = text(key, 3, 4);
        f.carpNro = number(key, 7, 9);
    } else if (t == QLatin1String("CV")) {
        f.tipCom = text(key, 3, 7);
        f.nroCom = number(key, 10, 7);
    } else if (t == QLatin1String("LV")) {
        f.tipCom = text(key, 3, 7);
        f.nroCom = number(key, 10, 7);
        f.linea = number(key, 17, 3);
    } else if (t == QLatin1String("CC")) {
        f.tipCom = text(key, 3, 7);
        f.nroCom = number(key, 10, 7);
        f.cuenta = number(key, 17, 6);
    } else if (t == QLatin1String("LC")) {
        f.tipCom = text(key, 3, 7);
        f.nroCom = number(key, 10, 7);
        f.cuenta = number(key, 17, 7);
        f.linea = number(key, 24, 3);
    } else if (t == QLatin1String("CT") || t == QLatin1String("CJ")) {
        f.tipCom = text(key, 3, 4);
        f.nroCom = number(key, 7, 6);
    } else if (t == QLatin1String("CA")) {
        f.tipCom = text(key, 3, 4);
        f.nroCom = number(key, 7, 9);
        f.fecha = date(key, 16);
    } else if (t == QLatin1String("CG")) {
        f.tipCom = text(key, 3, 4);
        f.nroCom = number(key, 7, 9);
        f.numero2 = number(key, 16, 6);
    } else if (t == QLatin1String("CR")) {
        f.nroCom = number(key, 3, 6);
    } else if (t == QLatin1String("DP")) {
        f.docCod = text(key, 3, 4);
        f.docRef = text(key, 7, 12);
        f.docNro = number(key, 19, 6);
    } else if (t == QLatin1String("LO")) {
        f.prodCod = number(key, 3, 15);
        f.lote = text(key, 18, 15);
    }
}

bool hasPlaceholder(QStringView tipo)
{
    // Called once per node of every load, so no list and no allocation.
    if (tipo.size() != 2)
        return false;
    const char16_t a = tipo[0].unicode(), b = tipo[1].unicode();
    switch (a) {
    case u'C':
        return b == u'V' || b == u'C' || b == u'T' || b == u'J' || b == u'A';
    case u'D':
        return b == u'P';
    case u'F':
        return b == u'O';
    default:
        return false;
    }
}

bool isOpenable(QStringView tipo)
{
    return hasPlaceholder(tipo) || tipo == u"CG" || tipo == u"CR";
}
