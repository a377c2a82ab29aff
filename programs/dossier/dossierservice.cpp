#include "programs/dossier/dossierservice.h"

#include "services/menubarcatalog.h"
#include "programs/dossier/dossierviewer.h"
#include "programs/dossier/dossierviewers.h"
#include "components/array.h"
#include "components/dialogs.h"
#include "services/menubarbuilder.h"
#include "services/services.h"

#include <QApplication>

namespace {

bool yes(const QString &flag) { return flag.trimmed() == QLatin1String("S"); }

DossierTrees::Flags flags(const QString &das, const QString &lin, const QString &ent, const QString &ven)
{
    return {yes(das), yes(lin), yes(ent), yes(ven)};
}

int whole(double v) { return int(qRound64(v)); }

} // namespace

DossierService::DossierService(db::Connection &connection, Dialogs &dialogs)
    : m_db(connection), m_dialogs(dialogs), m_trees(connection)
{
}

bool DossierService::view(DossierProgram program, const QVariantList &args)
{
    const DossierViewerSpec &spec = dossierViewerSpec(program);
    if (spec.title.isEmpty())
        return false;
    DossierViewer viewer(m_db, spec, args, QApplication::activeWindow());
    if (!viewer.found()) {
        m_dialogs.error(spec.notFound);
        return false;
    }
    if (m_present)
        m_present(viewer);
    else
        viewer.exec();
    return true;
}

// ---------------------------------------------------------------- tree-building procedures

void DossierService::ptreecar(QString &CarpTip, double &CarpNro, QString &Raiz, array &Arbol, int &Filas)
{
    m_trees.carpeta(CarpTip, qRound64(CarpNro), yes(Raiz), Arbol, Filas);
}

void DossierService::ptreeav(QString &Tipo, double &Numero, QString &Raiz, QString &IncDas, QString &IncLin,
                             QString &IncEnt, QString &IncVen, array &Arbol, int &Filas)
{
    m_trees.venta(Tipo, qRound64(Numero), yes(Raiz), flags(IncDas, IncLin, IncEnt, IncVen), Arbol, Filas);
}

void DossierService::ptreeac(QString &Tipo, double &Numero, double &Cuenta, QString &Raiz, QString &IncDas,
                             QString &IncLin, QString &IncEnt, QString &IncVen, array &Arbol, int &Filas)
{
    m_trees.compra(Tipo, qRound64(Numero), qRound64(Cuenta), yes(Raiz), flags(IncDas, IncLin, IncEnt, IncVen), Arbol,
                   Filas);
}

void DossierService::ptreeat(QString &Tipo, double &Numero, QString &, QString &Raiz, QString &IncDas,
                             QString &IncLin, array &Arbol, int &Filas)
{
    m_trees.stock(Tipo, qRound64(Numero), yes(Raiz), flags(IncDas, IncLin, QString(), QString()), Arbol, Filas);
}

void DossierService::ptreeap(QString &Tipo, double &Numero, QString &Raiz, QString &IncLin, array &Arbol, int &Filas)
{
    m_trees.pago(Tipo, qRound64(Numero), yes(Raiz), flags(QString(), IncLin, QString(), QString()), Arbol, Filas);
}

void DossierService::ptreeaa(QString &Tipo, double &Numero, QDate &Fecha, QString &, QString &IncLin, array &Arbol,
                             int &Filas)
{
    m_trees.asiento(Tipo, qRound64(Numero), Fecha, flags(QString(), IncLin, QString(), QString()), Arbol, Filas);
}

void DossierService::ptreeofmov(QString &DocCod, QString &DocRef, double &DocNro, array &Arbol, int &Filas)
{
    m_trees.movimientos(DocCod, DocRef, qRound64(DocNro), Arbol, Filas);
}

// ---------------------------------------------------------------- viewers

void DossierService::wvvercab(QString &Tipo, double &Numero) { view(DossierProgram::wvvercab, {Tipo, whole(Numero)}); }
void DossierService::wcvercab(QString &Tipo, double &Numero, double &Cuenta)
{
    view(DossierProgram::wcvercab, {Tipo, whole(Numero), whole(Cuenta)});
}
void DossierService::wrvercab(QString &Tipo, double &Numero) { view(DossierProgram::wrvercab, {Tipo, whole(Numero)}); }
void DossierService::wverjpag(QString &Tipo, double &Numero) { view(DossierProgram::wverjpag, {Tipo, whole(Numero)}); }
void DossierService::wvverlin(QString &Tipo, double &Numero) { view(DossierProgram::wvverlin, {Tipo, whole(Numero)}); }
void DossierService::wcverlin(QString &Tipo, double &Numero, double &Cuenta)
{
    view(DossierProgram::wcverlin, {Tipo, whole(Numero), whole(Cuenta)});
}
void DossierService::wverlitr(QString &Tipo, double &Numero) { view(DossierProgram::wverlitr, {Tipo, whole(Numero)}); }
void DossierService::wvervafc(QString &Tipo, double &Numero) { view(DossierProgram::wvervafc, {Tipo, whole(Numero)}); }
void DossierService::wvervenc(QString &Tipo, double &Numero) { view(DossierProgram::wvervenc, {Tipo, whole(Numero)}); }
void DossierService::wcvervaf(QString &Tipo, double &Numero, double &Cuenta)
{
    view(DossierProgram::wcvervaf, {Tipo, whole(Numero), whole(Cuenta)});
}
void DossierService::wcvervenc(QString &Tipo, double &Numero, double &Cuenta)
{
    view(DossierProgram::wcvervenc, {Tipo, whole(Numero), whole(Cuenta)});
}
void DossierService::wpdentr(QString &Tipo, double &Numero, double &)
{
    view(DossierProgram::wpdentr, {Tipo, whole(Numero)});
}
void DossierService::wocentr(QString &Tipo, double &Numero, double &Cuenta, double &)
{
    view(DossierProgram::wocentr, {Tipo, whole(Numero), whole(Cuenta)});
}
void DossierService::pverdoc2015(QString &Tipo, QString &Numero, double &Deudor)
{
    // The number arrives as text of 14; a text that is no number finds no documents.
    bool ok = false;
    const int numero = Numero.trimmed().toInt(&ok);
    view(DossierProgram::pverdoc2015, {Tipo, ok ? numero : -1, whole(Deudor)});
}
void DossierService::wverdocu(QString &DocCod, QString &DocRef, double &DocNro)
{
    view(DossierProgram::wverdocu, {DocCod, DocRef, whole(DocNro)});
}
void DossierService::pvmasinf(QString &Tipo, double &Numero, double &Linea)
{
    view(DossierProgram::pvmasinf, {Tipo, whole(Numero), whole(Linea)});
}
void DossierService::pcmasinf(QString &Tipo, double &Numero, double &Cuenta, double &Linea)
{
    view(DossierProgram::pcmasinf, {Tipo, whole(Numero), whole(Cuenta), whole(Linea)});
}

// ---------------------------------------------------------------- wiring

void bexpcarpMenuBar(int, MenuBarBuilder &window)
{
    window.clearMenuBar();
    window.addMenu(QStringLiteral("&Archivo"));
    window.addCommand(QStringLiteral("&Renovar"), QStringLiteral("Id_renovar"), QStringLiteral("Ctrl+R"));
    window.addSeparator();
    window.addCommand(QStringLiteral("&Cerrar"), QStringLiteral("Close"));
    window.addMenu(QStringLiteral("&Ver"));
    window.addCommand(QStringLiteral("&Cabezal del comprobante"), QStringLiteral("Id_cabezal"), QStringLiteral("Ctrl+K"));
    window.addCommand(QStringLiteral("&Líneas del comprobante"), QStringLiteral("Id_lineas"), QStringLiteral("Ctrl+L"));
    window.addCommand(QStringLiteral("&Vencimientos"), QStringLiteral("Id_vencimientos"));
    window.addCommand(QStringLiteral("&Entregas"), QStringLiteral("Id_entregas"));
    window.addSeparator();
    window.addCommand(QStringLiteral("&Documentos del comprobante"), QStringLiteral("Id_documentos"));
    window.addCommand(QStringLiteral("Ver &documento"), QStringLiteral("Id_ver_documento"), QStringLiteral("Ctrl+D"));
    window.addCommand(QStringLiteral("&Más información de la línea"), QStringLiteral("Id_mas_info"));
    window.addMenu(QStringLiteral("A&yuda"));
    window.addCommand(QStringLiteral("&Ayuda"), QStringLiteral("Help"));
    window.addCommand(QStringLiteral("Identificación del &programa"), QStringLiteral("Panel Id On/Off"));
}

std::unique_ptr<DossierService> installDossierPrograms(db::Connection &connection, Dialogs &dialogs,
                                                       Services &services, AppMenuBars &menuBars)
{
    auto programs = std::make_unique<DossierService>(connection, dialogs);
    services.dossier = programs.get();
    menuBars.setDossierLoader(&bexpcarpMenuBar);
    return programs;
}
