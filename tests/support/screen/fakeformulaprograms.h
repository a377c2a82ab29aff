#pragma once

#include "services/formulaprograms.h"
#include "tests/support/screen/fakeservices.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Formula programs that record every call with its arguments on the way in, and answer with what
// the test set up. Programs that open windows do nothing but may change their arguments.
class FakeFormulaPrograms : public FormulaPrograms, public CallRecorder
{
public:
    struct TreeRow
    {
        QString text;
        QString icon;
        int bold = 0;
        QString key;
        int parent = 0;
    };

    // parbolproceso's answer for a product and root flag; none set: no rows.
    void setTree(double prod, const QString &raiz, const QList<TreeRow> &rows);
    // Start dates of a product's formulas, for pgetproceso (the latest not after the date; the
    // latest of all for the empty date).
    QHash<double, QList<QDate>> formulaStarts;

    // What the window programs give back in their by-reference arguments (unchanged when unset),
    // and a hook run inside the call (e.g. to change the trees as an edit would).
    std::optional<double> returnProd;
    std::optional<QDate> returnFecha;
    std::function<void(const QString &program)> during;

    void parbolproceso(double &Prod, QDate &Fecha, QString &Raiz, array &Arbol, int &Tope) override;
    void pgetproceso(double &Prod, QDate &Fecha, QDate &Resultado) override;
    void tzproce(double &Prod, QDate &Fecha) override;
    void tzhoras(double &Prod, QDate &Fecha) override;
    void wzcopy(double &Prod, QString &Tipo, QDate &Fecha) override;
    void wproceso(double &Prod, QDate &Fecha) override;
    void wnewts(double &Prod, QDate &Fecha, QString &Opcion) override;

private:
    void windowProgram(const QString &name, double &Prod, QDate &Fecha);

    QHash<QString, QList<TreeRow>> m_trees;
};
