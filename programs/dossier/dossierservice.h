#pragma once

#include "programs/dossier/dossiertrees.h"
#include "services/dossierprograms.h"

#include <QVariantList>
#include <functional>

class Dialogs;
class DossierViewer;
namespace db {
class Connection;
}

// The dossier explorer's programs over the database: the tree-building procedures and one generic
// read-only viewer configured per program.
class DossierService : public DossierPrograms
{
public:
    DossierService(db::Connection &connection, Dialogs &dialogs);

    // How a viewer window is shown; by default modally. Tests look at it instead.
    using Presenter = std::function<void(DossierViewer &)>;
    void setPresenter(Presenter presenter) { m_present = std::move(presenter); }

    // Builds the viewer of a program with its arguments and shows it; a header that finds no row is
    // reported in the error box instead. Returns whether a window was shown.
    bool view(DossierProgram program, const QVariantList &args);

    DossierTrees &trees() { return m_trees; }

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

private:
    db::Connection &m_db;
    Dialogs &m_dialogs;
    DossierTrees m_trees;
    Presenter m_present;
};
