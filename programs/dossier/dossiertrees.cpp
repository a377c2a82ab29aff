#include "programs/dossier/dossiertrees.h"

#include "programs/dossier/dossierkeys.h"
#include "components/array.h"
#include "components/treerowtable.h"
#include "db/reader.h"
#include "framework/sessionsettings.h"

#include <QHash>
#include <QList>

namespace {

using db::ColumnDef;
using db::ParamDef;

const QString kModule = QStringLiteral("PTREECAR");

db::StatementDef first(const char *id, const char *sql, std::vector<ParamDef> params, std::vector<ColumnDef> columns)
{
    return {QString::fromLatin1(id), kModule, db::ReadMode::FirstRowOnly, 1, QString::fromUtf8(sql),
            std::move(params), std::move(columns)};
}

db::StatementDef all(const char *id, const char *sql, std::vector<ParamDef> params, std::vector<ColumnDef> columns)
{
    return {QString::fromLatin1(id), kModule, db::ReadMode::AllRows, 50, QString::fromUtf8(sql), std::move(params),
            std::move(columns)};
}

const ColumnDef T(int n) { return ColumnDef::text(n); }
const ColumnDef L = ColumnDef::longInt();
const ColumnDef S = ColumnDef::shortInt();
const ColumnDef D = ColumnDef::doubleNum();
const ColumnDef F = ColumnDef::date();
const ParamDef PT(int n) { return ParamDef::text(n); }
const ParamDef PL = ParamDef::longInt();
const ParamDef PD = ParamDef::date();

const db::StatementDef &carpet()
{
    static const db::StatementDef d = first(
        "PTREE.CARPET",
        "SELECT T1.[CarpDes], T1.[CarpFec], T2.[CarpTipoDe] FROM [CARPET] T1 WITH (NOLOCK) "
        "LEFT JOIN [CARPTI] T2 WITH (NOLOCK) ON T2.[CarpTipo] = T1.[CarpTip] "
        "WHERE T1.[CarpTip] = ? AND T1.[CarpNro] = ? ORDER BY T1.[CarpTip], T1.[CarpNro]",
        {PT(4), PL}, {T(40), F, T(30)});
    return d;
}

const db::StatementDef &links()
{
    static const db::StatementDef d = all(
        "PTREE.CARCOM",
        "SELECT [CaCoSis], [CaCoCTi], [CaCoCNr], [CaCoCta], [CaCoFec] FROM [CARCOM] WITH (NOLOCK) "
        "WHERE [CaCoTip] = ? AND [CaCoNro] = ? ORDER BY [CaCoOrd]",
        {PT(4), PL}, {T(3), T(7), L, L, F});
    return d;
}

const db::StatementDef &dossiersOfVoucher()
{
    static const db::StatementDef d = all(
        "PTREE.CARCOM.COMP",
        "SELECT T1.[CaCoTip], T1.[CaCoNro], T2.[CarpDes] FROM [CARCOM] T1 WITH (NOLOCK) "
        "LEFT JOIN [CARPET] T2 WITH (NOLOCK) ON T2.[CarpTip] = T1.[CaCoTip] AND T2.[CarpNro] = T1.[CaCoNro] "
        "WHERE T1.[CaCoSis] = ? AND T1.[CaCoCTi] = ? AND T1.[CaCoCNr] = ? ORDER BY T1.[CaCoTip], T1.[CaCoNro]",
        {PT(3), PT(7), PL}, {T(4), L, T(40)});
    return d;
}

const db::StatementDef &documentsOfVoucher()
{
    static const db::StatementDef d = all(
        "PTREE.DOCVAL.COMP",
        "SELECT [DoVaCod], [DoVaRef], [DoVaNro], [DoVaImp], [DoVaEst], [DoVaBco] FROM [DOCVAL] WITH (NOLOCK) "
        "WHERE [DoVaSis] = ? AND [DoVaCTi] = ? AND [DoVaCNr] = ? ORDER BY [DoVaCod], [DoVaRef], [DoVaNro]",
        {PT(3), PT(7), PL}, {T(4), T(12), L, D, T(12), T(20)});
    return d;
}

const db::StatementDef &venCab()
{
    static const db::StatementDef d = first(
        "PTREE.VENCAB",
        "SELECT [VeCaFec], [VeCaNom], [VeCaMon], [VeCaTot] FROM [VENCAB] WITH (NOLOCK) "
        "WHERE [VeCaTip] = ? AND [VeCaNro] = ? ORDER BY [VeCaTip], [VeCaNro]",
        {PT(7), PL}, {F, T(40), T(3), D});
    return d;
}

const db::StatementDef &comCab()
{
    static const db::StatementDef d = first(
        "PTREE.COMCAB",
        "SELECT [CoCaFec], [CoCaNom], [CoCaMon], [CoCaTot] FROM [COMCAB] WITH (NOLOCK) "
        "WHERE [CoCaTip] = ? AND [CoCaNro] = ? AND [CoCaCta] = ? ORDER BY [CoCaTip], [CoCaNro]",
        {PT(7), PL, PL}, {F, T(40), T(3), D});
    return d;
}

const db::StatementDef &stkCab()
{
    static const db::StatementDef d = first(
        "PTREE.STKCAB",
        "SELECT [StCaFec], [StCaObs] FROM [STKCAB] WITH (NOLOCK) WHERE [StCaTip] = ? AND [StCaNro] = ? "
        "ORDER BY [StCaTip], [StCaNro]",
        {PT(4), PL}, {F, T(60)});
    return d;
}

const db::StatementDef &cyfCab()
{
    static const db::StatementDef d = first(
        "PTREE.CYFCAB",
        "SELECT [CyCaFec], [CyCaCon], [CyCaImp] FROM [CYFCAB] WITH (NOLOCK) WHERE [CyCaTip] = ? AND [CyCaNro] = ? "
        "ORDER BY [CyCaTip], [CyCaNro]",
        {PT(4), PL}, {F, T(40), D});
    return d;
}

const db::StatementDef &asiCab()
{
    static const db::StatementDef d = first(
        "PTREE.ASIENT",
        "SELECT [AsieFec], [AsieDes] FROM [ASIENT] WITH (NOLOCK) WHERE [AsieTip] = ? AND [AsieNro] = ? "
        "AND [AsieFec] = ? ORDER BY [AsieTip], [AsieNro]",
        {PT(4), PL, PD}, {F, T(40)});
    return d;
}

const db::StatementDef &venLin()
{
    static const db::StatementDef d = all(
        "PTREE.VENLIN",
        "SELECT [VeLiLin], [VeLiPro], [VeLiDes], [VeLiCan], [VeLiLot] FROM [VENLIN] WITH (NOLOCK) "
        "WHERE [VeLiTip] = ? AND [VeLiNro] = ? ORDER BY [VeLiLin]",
        {PT(7), PL}, {S, D, T(40), D, T(15)});
    return d;
}

const db::StatementDef &venVto()
{
    static const db::StatementDef d = all(
        "PTREE.VENVTO",
        "SELECT [VeVeCuo], [VeVeFec], [VeVeImp], [VeVeSal] FROM [VENVTO] WITH (NOLOCK) "
        "WHERE [VeVeTip] = ? AND [VeVeNro] = ? ORDER BY [VeVeCuo]",
        {PT(7), PL}, {S, F, D, D});
    return d;
}

const db::StatementDef &venEnt()
{
    static const db::StatementDef d = all(
        "PTREE.VENENT",
        "SELECT [VeEnRem], [VeEnFec] FROM [VENENT] WITH (NOLOCK) WHERE [VeEnTip] = ? AND [VeEnNro] = ? "
        "ORDER BY [VeEnOrd]",
        {PT(7), PL}, {L, F});
    return d;
}

const db::StatementDef &comLin()
{
    static const db::StatementDef d = all(
        "PTREE.COMLIN",
        "SELECT [CoLiLin], [CoLiPro], [CoLiDes], [CoLiCan], [CoLiLot] FROM [COMLIN] WITH (NOLOCK) "
        "WHERE [CoLiTip] = ? AND [CoLiNro] = ? AND [CoLiCta] = ? ORDER BY [CoLiLin]",
        {PT(7), PL, PL}, {S, D, T(40), D, T(15)});
    return d;
}

const db::StatementDef &comVto()
{
    static const db::StatementDef d = all(
        "PTREE.COMVTO",
        "SELECT [CoVeCuo], [CoVeFec], [CoVeImp], [CoVeSal] FROM [COMVTO] WITH (NOLOCK) "
        "WHERE [CoVeTip] = ? AND [CoVeNro] = ? AND [CoVeCta] = ? ORDER BY [CoVeCuo]",
        {PT(7), PL, PL}, {S, F, D, D});
    return d;
}

const db::StatementDef &comEnt()
{
    static const db::StatementDef d = all(
        "PTREE.COMENT",
        "SELECT [CoEnRem], [CoEnFec] FROM [COMENT] WITH (NOLOCK) WHERE [CoEnTip] = ? AND [CoEnNro] = ? "
        "AND [CoEnCta] = ? ORDER BY [CoEnOrd]",
        {PT(7), PL, PL}, {L, F});
    return d;
}

const db::StatementDef &stkLin()
{
    static const db::StatementDef d = all(
        "PTREE.STKLIN",
        "SELECT [StLiLin], [StLiPro], [StLiDes], [StLiCan], [StLiLot] FROM [STKLIN] WITH (NOLOCK) "
        "WHERE [StLiTip] = ? AND [StLiNro] = ? ORDER BY [StLiLin]",
        {PT(4), PL}, {S, D, T(40), D, T(15)});
    return d;
}

const db::StatementDef &cyfLin()
{
    static const db::StatementDef d = all(
        "PTREE.CYFLIN",
        "SELECT [CyLiLin], [CyLiCod], [CyLiRef], [CyLiDNr], [CyLiImp] FROM [CYFLIN] WITH (NOLOCK) "
        "WHERE [CyLiTip] = ? AND [CyLiNro] = ? ORDER BY [CyLiLin]",
        {PT(4), PL}, {S, T(4), T(12), L, D});
    return d;
}

const db::StatementDef &asiLin()
{
    static const db::StatementDef d = all(
        "PTREE.ASILIN",
        "SELECT [AsLiLin], [AsLiCta], [AsLiDes], [AsLiDeb], [AsLiHab] FROM [ASILIN] WITH (NOLOCK) "
        "WHERE [AsLiTip] = ? AND [AsLiNro] = ? AND [AsLiFec] = ? ORDER BY [AsLiLin]",
        {PT(4), PL, PD}, {S, L, T(40), D, D});
    return d;
}

const db::StatementDef &docMov()
{
    static const db::StatementDef d = all(
        "PTREE.DOCMOV",
        "SELECT [DoMoSec], [DoMoFec], [DoMoDes], [DoMoSis], [DoMoCTi], [DoMoCNr], [DoMoCta] FROM [DOCMOV] "
        "WITH (NOLOCK) WHERE [DoMoCod] = ? AND [DoMoRef] = ? AND [DoMoNro] = ? ORDER BY [DoMoSec]",
        {PT(4), PT(12), PL}, {S, F, T(40), T(3), T(7), L, L});
    return d;
}

QString money(double v) { return SessionSettings::formatNumber(v, 2); }
QString qty(double v) { return SessionSettings::formatNumber(v, v == double(qint64(v)) ? 0 : 3); }
QString date(const QDate &d) { return SessionSettings::formatDate(d); }

QString documentName(const QString &cod)
{
    static const QHash<QString, QString> names{{"CHEQ", QStringLiteral("Cheque")},
                                               {"TRAN", QStringLiteral("Transferencia")},
                                               {"PAGA", QStringLiteral("Pagaré")}};
    return names.value(cod.trimmed(), cod.trimmed());
}

bool isStock(const QString &sis) { return sis.left(2) == QLatin1String("ST"); }

} // namespace

// The rows of one load, in table order.
class DossierTrees::Rows
{
public:
    int add(const QString &text, const QString &icon, bool bold, const QString &key, int parent)
    {
        m_rows.append({text, icon, bold, key, parent});
        return int(m_rows.size());
    }
    void into(array &arbol, int &filas) const
    {
        arbol = newTreeRowTable(int(std::max<qsizetype>(1, m_rows.size())));
        for (int i = 0; i < m_rows.size(); ++i)
            putTreeRow(arbol, i + 1, m_rows.at(i));
        filas = int(m_rows.size());
    }

private:
    QList<TreeRow> m_rows;
};

DossierTrees::DossierTrees(db::Connection &connection) : m_db(connection) {}

QString DossierTrees::voucherKey(const QString &sis, const QString &tipo, long long numero, long long cuenta,
                                 const QDate &fecha) const
{
    const QString s = sis.trimmed();
    if (s == QLatin1String("VEN"))
        return dossierkeys::salesVoucher(tipo, numero);
    if (s == QLatin1String("COM"))
        return dossierkeys::purchaseVoucher(tipo, numero, cuenta);
    if (isStock(s))
        return dossierkeys::stockVoucher(tipo, numero);
    if (s == QLatin1String("CYF"))
        return dossierkeys::paymentVoucher(tipo, numero);
    if (s == QLatin1String("CON"))
        return dossierkeys::dated(tipo, numero, fecha);
    return {};
}

QString DossierTrees::voucherText(const QString &sis, const QString &tipo, long long numero, long long cuenta,
                                  const QDate &fecha)
{
    const QString s = sis.trimmed();
    const QString head = tipo.trimmed() + QLatin1Char(' ') + QString::number(numero);
    QString text = head;
    auto party = [&](const db::StatementDef &def, const QVariantList &params) {
        db::StatementHandle h;
        db::read(m_db, h, def, params, [&](const db::Row &r) {
            text = head + QStringLiteral(" del ") + date(r.date(1)) + QStringLiteral(" - ") + r.text(2).trimmed() +
                   QStringLiteral(" - ") + r.text(3).trimmed() + QLatin1Char(' ') + money(r.number(4));
        });
    };
    if (s == QLatin1String("VEN")) {
        party(venCab(), {tipo, int(numero)});
    } else if (s == QLatin1String("COM")) {
        party(comCab(), {tipo, int(numero), int(cuenta)});
    } else if (isStock(s)) {
        db::StatementHandle h;
        db::read(m_db, h, stkCab(), {tipo, int(numero)}, [&](const db::Row &r) {
            text = head + QStringLiteral(" del ") + date(r.date(1)) + QStringLiteral(" - ") + r.text(2).trimmed();
        });
    } else if (s == QLatin1String("CYF")) {
        db::StatementHandle h;
        db::read(m_db, h, cyfCab(), {tipo, int(numero)}, [&](const db::Row &r) {
            text = head + QStringLiteral(" del ") + date(r.date(1)) + QStringLiteral(" - ") + r.text(2).trimmed() +
                   QStringLiteral(" - ") + money(r.number(3));
        });
    } else if (s == QLatin1String("CON")) {
        db::StatementHandle h;
        text = QStringLiteral("Asiento ") + head;
        db::read(m_db, h, asiCab(), {tipo, int(numero), fecha}, [&](const db::Row &r) {
            text = QStringLiteral("Asiento ") + head + QStringLiteral(" del ") + date(r.date(1)) +
                   QStringLiteral(" - ") + r.text(2).trimmed();
        });
    }
    return text;
}

namespace {

QString voucherIcon(const QString &sis, const QString &tipo)
{
    const QString s = sis.trimmed();
    if (s == QLatin1String("CYF"))
        return QStringLiteral("pago");
    if (s == QLatin1String("CON"))
        return QStringLiteral("report");
    if (s.left(2) == QLatin1String("ST") || tipo.startsWith(QLatin1String("REM")))
        return QStringLiteral("remito");
    static const QStringList payments{"PAGO", "SEÑA", "CCDO", "RECI", "OPAG"};
    if (payments.contains(tipo.left(4)))
        return QStringLiteral("pago");
    return QStringLiteral("factura");
}

} // namespace

void DossierTrees::carpeta(const QString &tipo, long long numero, bool raiz, array &arbol, int &filas)
{
    Rows rows;
    int parent = 0;
    if (raiz) {
        QString text = QStringLiteral("Carpeta ") + tipo.trimmed() + QLatin1Char(' ') + QString::number(numero) +
                       QStringLiteral(" (no registrada)");
        db::StatementHandle h;
        db::read(m_db, h, carpet(), {tipo, int(numero)}, [&](const db::Row &r) {
            const QString kind = r.text(3).trimmed().isEmpty() ? tipo.trimmed() : r.text(3).trimmed();
            text = QStringLiteral("Carpeta ") + kind + QLatin1Char(' ') + QString::number(numero) +
                   QStringLiteral(" - ") + r.text(1).trimmed() + QStringLiteral(" (") + date(r.date(2)) +
                   QLatin1Char(')');
        });
        parent = rows.add(text, QStringLiteral("carpeta"), true, dossierkeys::dossier(tipo, numero), 0);
    }
    struct Link { QString sis, tipo; long long nro, cta; QDate fecha; };
    QList<Link> found;
    db::StatementHandle h;
    db::read(m_db, h, links(), {tipo, int(numero)}, [&](const db::Row &r) {
        found.append({r.text(1), r.text(2), r.integer(3), r.integer(4), r.date(5)});
    });
    for (const Link &l : found) {
        const QString key = voucherKey(l.sis, l.tipo, l.nro, l.cta, l.fecha);
        if (key.isEmpty())
            continue;
        rows.add(voucherText(l.sis, l.tipo, l.nro, l.cta, l.fecha), voucherIcon(l.sis, l.tipo), false, key, parent);
    }
    rows.into(arbol, filas);
}

void DossierTrees::dossiersOf(const QString &sis, const QString &tipo, long long numero, int parent, Rows &rows)
{
    db::StatementHandle h;
    db::read(m_db, h, dossiersOfVoucher(), {sis, tipo, int(numero)}, [&](const db::Row &r) {
        rows.add(QStringLiteral("Carpeta ") + r.text(1).trimmed() + QLatin1Char(' ') + QString::number(r.integer(2)) +
                     QStringLiteral(" - ") + r.text(3).trimmed(),
                 QStringLiteral("carpeta"), false, dossierkeys::dossier(r.text(1), r.integer(2)), parent);
    });
}

void DossierTrees::documentsOf(const QString &sis, const QString &tipo, long long numero, int parent, Rows &rows)
{
    db::StatementHandle h;
    db::read(m_db, h, documentsOfVoucher(), {sis, tipo, int(numero)}, [&](const db::Row &r) {
        QString text = documentName(r.text(1)) + QLatin1Char(' ') + r.text(2).trimmed();
        if (!r.text(6).trimmed().isEmpty())
            text += QStringLiteral(" - ") + r.text(6).trimmed();
        text += QStringLiteral(" - ") + money(r.number(4)) + QStringLiteral(" (") + r.text(5).trimmed() +
                QLatin1Char(')');
        rows.add(text, QStringLiteral("doc"), false, dossierkeys::document(r.text(1), r.text(2), r.integer(3)),
                 parent);
    });
}

void DossierTrees::venta(const QString &tipo, long long numero, bool raiz, const Flags &flags, array &arbol,
                         int &filas)
{
    Rows rows;
    int parent = 0;
    if (raiz)
        parent = rows.add(voucherText("VEN", tipo, numero, 0, {}), voucherIcon("VEN", tipo), true,
                          dossierkeys::salesVoucher(tipo, numero), 0);
    if (flags.lin) {
        db::StatementHandle h;
        db::read(m_db, h, venLin(), {tipo, int(numero)}, [&](const db::Row &r) {
            const int line = rows.add(QStringLiteral("Línea %1: %2 x %3").arg(r.integer(1)).arg(r.text(3).trimmed(),
                                                                                            qty(r.number(4))),
                                      QStringLiteral("work"), false,
                                      dossierkeys::salesLine(tipo, numero, r.integer(1)), parent);
            if (!r.text(5).trimmed().isEmpty())
                rows.add(QStringLiteral("Lote ") + r.text(5).trimmed(), QStringLiteral("lote"), false,
                         dossierkeys::lot(qint64(r.number(2)), r.text(5)), line);
        });
    }
    if (flags.ven) {
        db::StatementHandle h;
        db::read(m_db, h, venVto(), {tipo, int(numero)}, [&](const db::Row &r) {
            rows.add(QStringLiteral("Vencimiento %1: %2 - %3 (saldo %4)")
                         .arg(r.integer(1))
                         .arg(date(r.date(2)), money(r.number(3)), money(r.number(4))),
                     QStringLiteral("reloj"), false, dossierkeys::twoNumbers(QStringLiteral("VTO"), numero, r.integer(1)),
                     parent);
        });
    }
    if (flags.ent) {
        QList<long long> seen;
        db::StatementHandle h;
        db::read(m_db, h, venEnt(), {tipo, int(numero)}, [&](const db::Row &r) {
            const long long rem = r.integer(1);
            if (rem <= 0 || seen.contains(rem))
                return;
            seen.append(rem);
            rows.add(QStringLiteral("Entrega del %1: REMITO %2").arg(date(r.date(2))).arg(rem),
                     QStringLiteral("remito"), false, dossierkeys::salesVoucher(QStringLiteral("REMITO"), rem), parent);
        });
    }
    if (flags.das) {
        documentsOf(QStringLiteral("VEN"), tipo, numero, parent, rows);
        dossiersOf(QStringLiteral("VEN"), tipo, numero, parent, rows);
    }
    rows.into(arbol, filas);
}

void DossierTrees::compra(const QString &tipo, long long numero, long long cuenta, bool raiz, const Flags &flags,
                          array &arbol, int &filas)
{
    Rows rows;
    int parent = 0;
    if (raiz)
        parent = rows.add(voucherText("COM", tipo, numero, cuenta, {}), voucherIcon("COM", tipo), true,
                          dossierkeys::purchaseVoucher(tipo, numero, cuenta), 0);
    if (flags.lin) {
        db::StatementHandle h;
        db::read(m_db, h, comLin(), {tipo, int(numero), int(cuenta)}, [&](const db::Row &r) {
            const int line = rows.add(QStringLiteral("Línea %1: %2 x %3").arg(r.integer(1)).arg(r.text(3).trimmed(),
                                                                                            qty(r.number(4))),
                                      QStringLiteral("work"), false,
                                      dossierkeys::purchaseLine(tipo, numero, cuenta, r.integer(1)), parent);
            if (!r.text(5).trimmed().isEmpty())
                rows.add(QStringLiteral("Lote ") + r.text(5).trimmed(), QStringLiteral("lote"), false,
                         dossierkeys::lot(qint64(r.number(2)), r.text(5)), line);
        });
    }
    if (flags.ven) {
        db::StatementHandle h;
        db::read(m_db, h, comVto(), {tipo, int(numero), int(cuenta)}, [&](const db::Row &r) {
            rows.add(QStringLiteral("Vencimiento %1: %2 - %3 (saldo %4)")
                         .arg(r.integer(1))
                         .arg(date(r.date(2)), money(r.number(3)), money(r.number(4))),
                     QStringLiteral("reloj"), false, dossierkeys::twoNumbers(QStringLiteral("VTO"), numero, r.integer(1)),
                     parent);
        });
    }
    if (flags.ent) {
        QList<long long> seen;
        db::StatementHandle h;
        db::read(m_db, h, comEnt(), {tipo, int(numero), int(cuenta)}, [&](const db::Row &r) {
            const long long rem = r.integer(1);
            if (rem <= 0 || seen.contains(rem))
                return;
            seen.append(rem);
            rows.add(QStringLiteral("Recepción %1 del %2").arg(rem).arg(date(r.date(2))), QStringLiteral("remito"),
                     false, dossierkeys::number(rem), parent);
        });
    }
    if (flags.das) {
        documentsOf(QStringLiteral("COM"), tipo, numero, parent, rows);
        dossiersOf(QStringLiteral("COM"), tipo, numero, parent, rows);
    }
    rows.into(arbol, filas);
}

void DossierTrees::stock(const QString &tipo, long long numero, bool raiz, const Flags &flags, array &arbol, int &filas)
{
    Rows rows;
    int parent = 0;
    if (raiz)
        parent = rows.add(voucherText("STK", tipo, numero, 0, {}), voucherIcon("STK", tipo), true,
                          dossierkeys::stockVoucher(tipo, numero), 0);
    if (flags.lin) {
        db::StatementHandle h;
        db::read(m_db, h, stkLin(), {tipo, int(numero)}, [&](const db::Row &r) {
            QString text = QStringLiteral("Línea %1: %2 x %3").arg(r.integer(1)).arg(r.text(3).trimmed(), qty(r.number(4)));
            if (!r.text(5).trimmed().isEmpty())
                text += QStringLiteral(" - lote ") + r.text(5).trimmed();
            rows.add(text, QStringLiteral("lote"), false, dossierkeys::lot(qint64(r.number(2)), r.text(5)), parent);
        });
    }
    if (flags.das)
        dossiersOf(QStringLiteral("STK"), tipo, numero, parent, rows);
    rows.into(arbol, filas);
}

void DossierTrees::pago(const QString &tipo, long long numero, bool raiz, const Flags &flags, array &arbol, int &filas)
{
    Rows rows;
    int parent = 0;
    if (raiz)
        parent = rows.add(voucherText("CYF", tipo, numero, 0, {}), QStringLiteral("pago"), true,
                          dossierkeys::paymentVoucher(tipo, numero), 0);
    if (flags.lin) {
        db::StatementHandle h;
        db::read(m_db, h, cyfLin(), {tipo, int(numero)}, [&](const db::Row &r) {
            rows.add(QStringLiteral("%1 %2 - %3").arg(documentName(r.text(2)), r.text(3).trimmed(), money(r.number(5))),
                     QStringLiteral("doc"), false, dossierkeys::document(r.text(2), r.text(3), r.integer(4)), parent);
        });
    }
    rows.into(arbol, filas);
}

void DossierTrees::asiento(const QString &tipo, long long numero, const QDate &fecha, const Flags &flags, array &arbol,
                           int &filas)
{
    Rows rows;
    if (flags.lin) {
        db::StatementHandle h;
        db::read(m_db, h, asiLin(), {tipo, int(numero), fecha}, [&](const db::Row &r) {
            const double debe = r.number(4);
            const QString side = debe != 0 ? QStringLiteral("Debe ") + money(debe)
                                           : QStringLiteral("Haber ") + money(r.number(5));
            rows.add(QStringLiteral("Cuenta %1 %2 - %3").arg(r.integer(2)).arg(r.text(3).trimmed(), side),
                     QStringLiteral("report"), false, dossierkeys::twoNumbers(tipo, numero, r.integer(1)), 0);
        });
    }
    rows.into(arbol, filas);
}

void DossierTrees::movimientos(const QString &cod, const QString &ref, long long numero, array &arbol, int &filas)
{
    Rows rows;
    db::StatementHandle h;
    db::read(m_db, h, docMov(), {cod, ref, int(numero)}, [&](const db::Row &r) {
        const QString sis = r.text(4);
        const QString key = voucherKey(sis, r.text(5), r.integer(6), r.integer(7), {});
        if (key.isEmpty())
            return;
        rows.add(QStringLiteral("%1 %2: %3 %4")
                     .arg(date(r.date(2)), r.text(3).trimmed(), r.text(5).trimmed())
                     .arg(r.integer(6)),
                 voucherIcon(sis, r.text(5)), false, key, 0);
    });
    rows.into(arbol, filas);
}
