#include "programs/dossier/dossierkeys.h"

#include "components/fixedwidth.h"

using fixedwidth::text;

namespace dossierkeys {

QString dossier(const QString &type, long long number)
{
    return QStringLiteral("FO") + text(type, 4) + fixedwidth::number(number, 9);
}

QString salesVoucher(const QString &type, long long number)
{
    return QStringLiteral("CV") + text(type, 7) + fixedwidth::number(number, 7);
}

QString salesLine(const QString &type, long long number, long long line)
{
    return QStringLiteral("LV") + text(type, 7) + fixedwidth::number(number, 7) + fixedwidth::number(line, 3);
}

QString purchaseVoucher(const QString &type, long long number, long long account)
{
    return QStringLiteral("CC") + text(type, 7) + fixedwidth::number(number, 7) + fixedwidth::number(account, 6);
}

QString purchaseLine(const QString &type, long long number, long long account, long long line)
{
    return QStringLiteral("LC") + text(type, 7) + fixedwidth::number(number, 7) + fixedwidth::number(account, 7) +
           fixedwidth::number(line, 3);
}

QString stockVoucher(const QString &type, long long number)
{
    return QStringLiteral("CT") + text(type, 4) + fixedwidth::number(number, 6);
}

QString paymentVoucher(const QString &type, long long number)
{
    return QStringLiteral("CJ") + text(type, 4) + fixedwidth::number(number, 6);
}

QString dated(const QString &type, long long number, const QDate &date)
{
    const QString day = date.isValid() ? date.toString(QStringLiteral("ddMMyyyy")) : QString(8, QLatin1Char(' '));
    return QStringLiteral("CA") + text(type, 4) + fixedwidth::number(number, 9) + day;
}

QString twoNumbers(const QString &type, long long number, long long second)
{
    return QStringLiteral("CG") + text(type, 4) + fixedwidth::number(number, 9) + fixedwidth::number(second, 6);
}

QString number(long long number)
{
    return QStringLiteral("CR") + fixedwidth::number(number, 6);
}

QString document(const QString &code, const QString &reference, long long number)
{
    return QStringLiteral("DP") + text(code, 4) + text(reference, 12) + fixedwidth::number(number, 6);
}

QString lot(long long product, const QString &lot)
{
    return QStringLiteral("LO") + fixedwidth::number(product, 15) + text(lot, 15);
}

} // namespace dossierkeys
