#include "programs/dossier/dossierkeys.h"

#include "components/fixedwidth.h"

using fixedwidth::text;

namespace dossierkeys {

QString dossier(const QString &tipo, long long numero)
{
    return QStringLiteral("FO") + text(tipo, 4) + fixedwidth::number(numero, 9);
}

QString salesVoucher(const QString &tipo, long long numero)
{
    return QStringLiteral("CV") + text(tipo, 7) + fixedwidth::number(numero, 7);
}

QString salesLine(const QString &tipo, long long numero, long long linea)
{
    return QStringLiteral("LV") + text(tipo, 7) + fixedwidth::number(numero, 7) + fixedwidth::number(linea, 3);
}

QString purchaseVoucher(const QString &tipo, long long numero, long long cuenta)
{
    return QStringLiteral("CC") + text(tipo, 7) + fixedwidth::number(numero, 7) + fixedwidth::number(cuenta, 6);
}

QString purchaseLine(const QString &tipo, long long numero, long long cuenta, long long linea)
{
    return QStringLiteral("LC") + text(tipo, 7) + fixedwidth::number(numero, 7) + fixedwidth::number(cuenta, 7) + fixedwidth::number(linea, 3);
}

QString stockVoucher(const QString &tipo, long long numero)
{
    return QStringLiteral("CT") + text(tipo, 4) + fixedwidth::number(numero, 6);
}

QString paymentVoucher(const QString &tipo, long long numero)
{
    return QStringLiteral("CJ") + text(tipo, 4) + fixedwidth::number(numero, 6);
}

QString dated(const QString &tipo, long long numero, const QDate &fecha)
{
    const QString date = fecha.isValid() ? fecha.toString(QStringLiteral("ddMMyyyy")) : QString(8, QLatin1Char(' '));
    return QStringLiteral("CA") + text(tipo, 4) + fixedwidth::number(numero, 9) + date;
}

QString twoNumbers(const QString &tipo, long long numero, long long segundo)
{
    return QStringLiteral("CG") + text(tipo, 4) + fixedwidth::number(numero, 9) + fixedwidth::number(segundo, 6);
}

QString number(long long numero)
{
    return QStringLiteral("CR") + fixedwidth::number(numero, 6);
}

QString document(const QString &cod, const QString &ref, long long numero)
{
    return QStringLiteral("DP") + text(cod, 4) + text(ref, 12) + fixedwidth::number(numero, 6);
}

QString lot(long long producto, const QString &lote)
{
    return QStringLiteral("LO") + fixedwidth::number(producto, 15) + text(lote, 15);
}

} // namespace dossierkeys
