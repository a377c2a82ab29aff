#pragma once

#include "services/dossierprograms.h"
#include "tests/support/screen/fakeservices.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <tuple>

// Dossier programs that record every call with its arguments on the way in. The tree-building
// procedures answer with the rows a test set up for them; the viewers do nothing but may change
// their arguments through `during`.
class FakeDossierPrograms : public DossierPrograms, public CallRecorder
{
public:
    struct TreeRow
    {
        QString text{};
        QString icon{};
        int bold = 0;
        QString key{};
        int parent = 0;
    };
    struct Tree
    {
        QList<TreeRow> rows{};
        std::optional<int> count{}; // the count handed back when it should not be the number of rows
    };

    // What a procedure answers for a root flag ("S" or "N"); with `object` given, only for the call
    // whose first two arguments join to it as "type|number" (the number without decimals), e.g.
    // "FACTA  |10". A call with no tree set gets no rows.
    void setTree(const QString &procedure, const QString &raiz, const Tree &tree, const QString &object = {});

    // Run inside every call after it was recorded, with the call's name and its arguments by
    // reference (in the order of the call), so a test can change what comes back.
    std::function<void(const QString &name, QList<QVariant *> &args)> during;

    void ptreecar(QString &CarpTip, double &CarpNro, QString &Raiz, array &Arbol, int &Filas) override;
    void ptreeav(QString &Tipo, double &Numero, QString &Raiz, QString &IncDas, QString &IncLin, QString &IncEnt,
                 QString &IncVen, array &Arbol, int &Filas) override;
    void ptreeac(QString &Tipo, double &Numero, double &Cuenta, QString &Raiz, QString &IncDas, QString &IncLin,
                 QString &IncEnt, QString &IncVen, array &Arbol, int &Filas) override;
    void ptreeat(QString &Tipo, double &Numero, QString &Opcion, QString &Raiz, QString &IncDas, QString &IncLin,
                 array &Arbol, int &Filas) override;
    void ptreeap(QString &Tipo, double &Numero, QString &Raiz, QString &IncLin, array &Arbol, int &Filas) override;
    void ptreeaa(QString &Tipo, double &Numero, QDate &Fecha, QString &Opcion, QString &IncLin, array &Arbol,
                 int &Filas) override;
    void ptreeofmov(QString &DocCod, QString &DocRef, double &DocNro, array &Arbol, int &Filas) override;

    void wvvercab(QString &Tipo, double &Numero) override;
    void wcvercab(QString &Tipo, double &Numero, double &Cuenta) override;
    void wrvercab(QString &Tipo, double &Numero) override;
    void wverjpag(QString &Tipo, double &Numero) override;
    void wvverlin(QString &Tipo, double &Numero) override;
    void wcverlin(QString &Tipo, double &Numero, double &Cuenta) override;
    void wverlitr(QString &Tipo, double &Numero) override;
    void wvervafc(QString &Tipo, double &Numero) override;
    void wvervenc(QString &Tipo, double &Numero) override;
    void wcvervaf(QString &Tipo, double &Numero, double &Cuenta) override;
    void wcvervenc(QString &Tipo, double &Numero, double &Cuenta) override;
    void wpdentr(QString &Tipo, double &Numero, double &Modo) override;
    void wocentr(QString &Tipo, double &Numero, double &Cuenta, double &Modo) override;
    void pverdoc2015(QString &Tipo, QString &Numero, double &Deudor) override;
    void wverdocu(QString &DocCod, QString &DocRef, double &DocNro) override;
    void pvmasinf(QString &Tipo, double &Numero, double &Linea) override;
    void pcmasinf(QString &Tipo, double &Numero, double &Cuenta, double &Linea) override;

    // Names of the tree-building procedures called so far, in order.
    QStringList procedureCalls() const;

private:
    template<class... A>
    void call(const QString &name, A &...args);
    void answer(const QString &name, const QString &raiz, const QString &object, array &Arbol, int &Filas);

    QHash<QString, Tree> m_trees;
};
