#pragma once

#include <QDate>
#include <QString>

class array;

// The programs the explorer's commands open; the explorer names them, the programs serve them.
enum class DossierProgram {
    None,
    wvvercab,
    wcvercab,
    wrvercab,
    wverjpag,
    wvverlin,
    wcverlin,
    wverlitr,
    wvervafc,
    wvervenc,
    wcvervaf,
    wcvervenc,
    wpdentr,
    wocentr,
    pverdoc2015,
    wverdocu,
    pvmasinf,
    pcmasinf,
};

QString programName(DossierProgram p);

// The programs and procedures the dossier explorer calls. Every argument is passed by reference;
// a callee may change it and the explorer copies it back (and only keeps what comes back in the
// inclusion flags and, in a full dossier load, in the dossier type and number).
//
// The tree-building procedures hand back a tree row table in their last two arguments: `Arbol`
// (six columns: text, icon key, bold flag, node key, parent row, node number) and its row count.
// Root flag "S" asks for the explored object as row 1 with its contents below it; "N" for what lies
// below the object only.
class DossierPrograms
{
public:
    virtual ~DossierPrograms() = default;

    // ---- tree-building procedures
    virtual void ptreecar(QString &CarpTip, double &CarpNro, QString &Raiz, array &Arbol, int &Filas) = 0;
    virtual void ptreeav(QString &Tipo, double &Numero, QString &Raiz, QString &IncDas, QString &IncLin,
                         QString &IncEnt, QString &IncVen, array &Arbol, int &Filas) = 0;
    virtual void ptreeac(QString &Tipo, double &Numero, double &Cuenta, QString &Raiz, QString &IncDas, QString &IncLin,
                         QString &IncEnt, QString &IncVen, array &Arbol, int &Filas) = 0;
    // `Opcion` is always "N".
    virtual void ptreeat(QString &Tipo, double &Numero, QString &Opcion, QString &Raiz, QString &IncDas,
                         QString &IncLin, array &Arbol, int &Filas) = 0;
    virtual void ptreeap(QString &Tipo, double &Numero, QString &Raiz, QString &IncLin, array &Arbol, int &Filas) = 0;
    // Always a partial load; `Opcion` is always "N".
    virtual void ptreeaa(QString &Tipo, double &Numero, QDate &Fecha, QString &Opcion, QString &IncLin, array &Arbol,
                         int &Filas) = 0;
    // Always a partial load: what a document went through.
    virtual void ptreeofmov(QString &DocCod, QString &DocRef, double &DocNro, array &Arbol, int &Filas) = 0;

    // ---- viewers: voucher headers
    virtual void wvvercab(QString &Tipo, double &Numero) = 0;
    virtual void wcvercab(QString &Tipo, double &Numero, double &Cuenta) = 0;
    virtual void wrvercab(QString &Tipo, double &Numero) = 0;
    virtual void wverjpag(QString &Tipo, double &Numero) = 0;

    // ---- voucher lines
    virtual void wvverlin(QString &Tipo, double &Numero) = 0;
    virtual void wcverlin(QString &Tipo, double &Numero, double &Cuenta) = 0;
    virtual void wverlitr(QString &Tipo, double &Numero) = 0;

    // ---- due dates
    virtual void wvervafc(QString &Tipo, double &Numero) = 0;
    virtual void wvervenc(QString &Tipo, double &Numero) = 0;
    virtual void wcvervaf(QString &Tipo, double &Numero, double &Cuenta) = 0;
    virtual void wcvervenc(QString &Tipo, double &Numero, double &Cuenta) = 0;

    // ---- deliveries of a sales order or a purchase order (`Modo` is always 1)
    virtual void wpdentr(QString &Tipo, double &Numero, double &Modo) = 0;
    virtual void wocentr(QString &Tipo, double &Numero, double &Cuenta, double &Modo) = 0;

    // ---- documents
    // `Tipo` is 7 characters, `Numero` the voucher number right-aligned in 14, `Deudor` an account
    // or debtor number.
    virtual void pverdoc2015(QString &Tipo, QString &Numero, double &Deudor) = 0;
    virtual void wverdocu(QString &DocCod, QString &DocRef, double &DocNro) = 0;

    // ---- more on a voucher line
    virtual void pvmasinf(QString &Tipo, double &Numero, double &Linea) = 0;
    virtual void pcmasinf(QString &Tipo, double &Numero, double &Cuenta, double &Linea) = 0;
};
