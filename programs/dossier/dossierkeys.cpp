#include "programs/dossier/dossierkeys.h"

#include "components/fixedwidth.h"
#include "services/dossiernodefields.h"

namespace dossierkeys {

namespace {

// Builds a key field by field. A number too wide for its places stands there as asterisks (so the
// fields after it keep their positions) and is carried whole after the fixed fields, one
// OverflowMark and its digits per such number, in field order. A key whose numbers fit is exactly
// the fixed layout.
class Key
{
public:
    explicit Key(const char *type) : m_key(QString::fromLatin1(type)) {}
    Key &text(const QString &value, int width)
    {
        m_key += fixedwidth::text(value, width);
        return *this;
    }
    Key &number(long long value, int places)
    {
        const QString field = fixedwidth::number(value, places);
        m_key += field;
        if (fixedwidth::overflowed(field))
            m_tail += OverflowMark + QString::number(value);
        return *this;
    }
    Key &raw(const QString &field)
    {
        m_key += field;
        return *this;
    }
    operator QString() const { return m_key + m_tail; }

private:
    QString m_key;
    QString m_tail;
};

} // namespace

QString dossier(const QString &type, long long number)
{
    return Key("FO").text(type, 4).number(number, 9);
}

QString salesVoucher(const QString &type, long long number)
{
    return Key("CV").text(type, 7).number(number, 7);
}

QString salesLine(const QString &type, long long number, long long line)
{
    return Key("LV").text(type, 7).number(number, 7).number(line, 3);
}

QString purchaseVoucher(const QString &type, long long number, long long account)
{
    return Key("CC").text(type, 7).number(number, 7).number(account, 6);
}

QString purchaseLine(const QString &type, long long number, long long account, long long line)
{
    return Key("LC").text(type, 7).number(number, 7).number(account, 7).number(line, 3);
}

QString stockVoucher(const QString &type, long long number)
{
    return Key("CT").text(type, 4).number(number, 6);
}

QString paymentVoucher(const QString &type, long long number)
{
    return Key("CJ").text(type, 4).number(number, 6);
}

QString dated(const QString &type, long long number, const QDate &date)
{
    const QString day = date.isValid() ? date.toString(QStringLiteral("ddMMyyyy")) : QString(8, QLatin1Char(' '));
    return Key("CA").text(type, 4).number(number, 9).raw(day);
}

QString twoNumbers(const QString &type, long long number, long long second)
{
    return Key("CG").text(type, 4).number(number, 9).number(second, 6);
}

QString number(long long number)
{
    return Key("CR").number(number, 6);
}

QString document(const QString &code, const QString &reference, long long number)
{
    return Key("DP").text(code, 4).text(reference, 12).number(number, 6);
}

QString lot(long long product, const QString &lot)
{
    return Key("LO").number(product, 15).text(lot, 15);
}

} // namespace dossierkeys
