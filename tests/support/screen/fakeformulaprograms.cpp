/*
 * Answers the tree and start-date procedures from data a test has stored, and lets the window
 * programs change their caller's variables. Each procedure records its incoming arguments before
 * it writes to any of them, so the log shows what the caller sent. The window programs then share
 * one helper, which runs the test's hook and hands back the preset values.
 */
#include "tests/support/screen/fakeformulaprograms.h"

#include "components/treerowtable.h"

namespace {

// Key shared by setTree and parbolproceso: 12.0 with " S " gives "12/S". Products that round to
// the same whole number share a key.
QString treeId(double prod, const QString &raiz)
{
    return QString::number(prod, 'f', 0) + QLatin1Char('/') + raiz.trimmed();
}

} // namespace

void FakeFormulaPrograms::setTree(double prod, const QString &raiz, const QList<TreeRow> &rows)
{
    m_trees.insert(treeId(prod, raiz), rows);
}

void FakeFormulaPrograms::parbolproceso(double &Prod, QDate &Fecha, QString &Raiz, array &Arbol, int &Tope)
{
    record(QStringLiteral("parbolproceso"), {Prod, Fecha, Raiz});
    const QList<TreeRow> rows = m_trees.value(treeId(Prod, Raiz));
    // At least one row is requested even when no tree is stored, so a caller must go by Tope,
    // which is then 0.
    Arbol = newTreeRowTable(qMax(1, int(rows.size())));
    for (int i = 0; i < rows.size(); ++i) {
        const TreeRow &r = rows.at(i);
        // Table rows count from 1 and the list from 0: rows.at(0) lands in row 1.
        putTreeRow(Arbol, i + 1, {r.text, r.icon, r.bold != 0, r.key, r.parent});
    }
    Tope = int(rows.size());
}

void FakeFormulaPrograms::pgetproceso(double &Prod, QDate &Fecha, QDate &Resultado)
{
    record(QStringLiteral("pgetproceso"), {Prod, Fecha, Resultado});
    std::optional<QDate> best;
    // With starts on 1 March and 1 May, 15 April gives 1 March. When nothing fits, best stays
    // empty and Resultado becomes an invalid date.
    for (const QDate &start : formulaStarts.value(Prod))
        if ((!Fecha.isValid() || start <= Fecha) && (!best || start > *best))
            best = start;
    Resultado = best.value_or(QDate());
}

void FakeFormulaPrograms::windowProgram(const QString &name, double &Prod, QDate &Fecha)
{
    // The hook runs before the arguments change, so it can still set returnProd or returnFecha for
    // this same call.
    if (during)
        during(name);
    if (returnProd)
        Prod = *returnProd;
    if (returnFecha)
        Fecha = *returnFecha;
}

void FakeFormulaPrograms::tzproce(double &Prod, QDate &Fecha)
{
    record(QStringLiteral("tzproce"), {Prod, Fecha});
    windowProgram(QStringLiteral("tzproce"), Prod, Fecha);
}

void FakeFormulaPrograms::tzhoras(double &Prod, QDate &Fecha)
{
    record(QStringLiteral("tzhoras"), {Prod, Fecha});
    windowProgram(QStringLiteral("tzhoras"), Prod, Fecha);
}

void FakeFormulaPrograms::wzcopy(double &Prod, QString &Tipo, QDate &Fecha)
{
    // Tipo is recorded but not passed on, so it comes back unchanged.
    record(QStringLiteral("wzcopy"), {Prod, Tipo, Fecha});
    windowProgram(QStringLiteral("wzcopy"), Prod, Fecha);
}

void FakeFormulaPrograms::wproceso(double &Prod, QDate &Fecha)
{
    record(QStringLiteral("wproceso"), {Prod, Fecha});
    windowProgram(QStringLiteral("wproceso"), Prod, Fecha);
}

void FakeFormulaPrograms::wnewts(double &Prod, QDate &Fecha, QString &Opcion)
{
    record(QStringLiteral("wnewts"), {Prod, Fecha, Opcion});
    windowProgram(QStringLiteral("wnewts"), Prod, Fecha);
}
