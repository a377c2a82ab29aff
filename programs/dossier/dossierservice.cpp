/*
 * Translates the explorer's calls, which pass flags as text and numbers as doubles, into calls on
 * the tree builder or on one generic viewer. The tree procedures hand the caller's array and row
 * count through to be filled. The viewer programs only pack their arguments into a list and go
 * through view(), which looks up the program's specification, builds the window and shows it or
 * reports that nothing was found. That list is positional, so its order has to agree with the
 * specification.
 */
#include "programs/dossier/dossierservice.h"

#include "programs/dossier/dossierviewer.h"
#include "programs/dossier/dossierviewers.h"
#include "components/array.h"
#include "components/dialogs.h"

#include <QApplication>

namespace {

// Only a capital S, with or without blanks around it, means yes; an empty flag or a small s means
// no.
bool yes(const QString &flag)
{
    return flag.trimmed() == QLatin1String("S");
}

// The order is documents, lines, deliveries, due dates. Callers whose program has no flag for a
// part pass an empty string, which switches that part off.
DossierTrees::Parts parts(const QString &documents, const QString &lines, const QString &deliveries,
                          const QString &dueDates)
{
    return {yes(documents), yes(lines), yes(deliveries), yes(dueDates)};
}

// Rounds rather than truncates, so a double of 1234.9999 gives 1235 and not 1234. The result has
// to fit in an int.
int whole(double v)
{
    return int(qRound64(v));
}

} // namespace

DossierService::DossierService(db::Connection &connection, Dialogs &dialogs)
    : m_db(connection), m_dialogs(dialogs), m_trees(connection)
{
}

bool DossierService::view(DossierProgram program, const QVariantList &args)
{
    const DossierViewerSpec &spec = dossierViewerSpec(program);
    // A program without a title in its specification has no viewer: the call ends silently, unlike
    // a header that is not found, which is reported.
    if (spec.title.isEmpty())
        return false;
    DossierViewer viewer(m_db, spec, args, QApplication::activeWindow());
    if (!viewer.found()) {
        m_dialogs.error(spec.notFound);
        return false;
    }
    // The viewer lives on this stack frame, so a presenter must be finished with it when it
    // returns and must not keep the reference.
    if (m_present)
        m_present(viewer);
    else
        viewer.exec();
    return true;
}

// ---------------------------------------------------------------- tree-building procedures

void DossierService::ptreecar(QString &CarpTip, double &CarpNro, QString &Raiz, array &Arbol, int &Filas)
{
    // The load stands first in the condition, so it runs whatever Raiz says. A failure is told to
    // the user only when the dossier is the root of the tree; below another root it passes without
    // a message.
    if (!m_trees.dossier(CarpTip, qRound64(CarpNro), yes(Raiz), Arbol, Filas) && yes(Raiz))
        m_dialogs.message(QStringLiteral("Carga cancelada: la carpeta %1 %2 no se cargó. Renovar (F5) la carga de "
                                         "nuevo.")
                              .arg(CarpTip.trimmed())
                              .arg(qRound64(CarpNro)));
}

void DossierService::ptreeav(QString &Tipo, double &Numero, QString &Raiz, QString &IncDas, QString &IncLin,
                             QString &IncEnt, QString &IncVen, array &Arbol, int &Filas)
{
    m_trees.sale(Tipo, qRound64(Numero), yes(Raiz), parts(IncDas, IncLin, IncEnt, IncVen), Arbol, Filas);
}

void DossierService::ptreeac(QString &Tipo, double &Numero, double &Cuenta, QString &Raiz, QString &IncDas,
                             QString &IncLin, QString &IncEnt, QString &IncVen, array &Arbol, int &Filas)
{
    m_trees.purchase(Tipo, qRound64(Numero), qRound64(Cuenta), yes(Raiz), parts(IncDas, IncLin, IncEnt, IncVen), Arbol,
                     Filas);
}

void DossierService::ptreeat(QString &Tipo, double &Numero, QString &, QString &Raiz, QString &IncDas, QString &IncLin,
                             array &Arbol, int &Filas)
{
    // The unnamed option is ignored, and a stock voucher has no flags for deliveries or due dates,
    // so both are off.
    m_trees.stock(Tipo, qRound64(Numero), yes(Raiz), parts(IncDas, IncLin, QString(), QString()), Arbol, Filas);
}

void DossierService::ptreeap(QString &Tipo, double &Numero, QString &Raiz, QString &IncLin, array &Arbol, int &Filas)
{
    m_trees.payment(Tipo, qRound64(Numero), yes(Raiz), parts(QString(), IncLin, QString(), QString()), Arbol, Filas);
}

void DossierService::ptreeaa(QString &Tipo, double &Numero, QDate &Fecha, QString &, QString &IncLin, array &Arbol,
                             int &Filas)
{
    // The date is passed along with type and number to pick the entry. Neither the option nor a
    // root flag plays a part here.
    m_trees.journalEntry(Tipo, qRound64(Numero), Fecha, parts(QString(), IncLin, QString(), QString()), Arbol, Filas);
}

void DossierService::ptreeofmov(QString &DocCod, QString &DocRef, double &DocNro, array &Arbol, int &Filas)
{
    m_trees.documentMovements(DocCod, DocRef, qRound64(DocNro), Arbol, Filas);
}

// ---------------------------------------------------------------- viewers

void DossierService::wvvercab(QString &Tipo, double &Numero)
{
    // The result of view() can be dropped here and in the programs below, since a missing header
    // has already been reported by then.
    view(DossierProgram::wvvercab, {Tipo, whole(Numero)});
}
void DossierService::wcvercab(QString &Tipo, double &Numero, double &Cuenta)
{
    // Purchase programs add the account as the third argument, because type and number alone do
    // not identify a supplier's voucher.
    view(DossierProgram::wcvercab, {Tipo, whole(Numero), whole(Cuenta)});
}
void DossierService::wrvercab(QString &Tipo, double &Numero)
{
    view(DossierProgram::wrvercab, {Tipo, whole(Numero)});
}
void DossierService::wverjpag(QString &Tipo, double &Numero)
{
    view(DossierProgram::wverjpag, {Tipo, whole(Numero)});
}
void DossierService::wvverlin(QString &Tipo, double &Numero)
{
    view(DossierProgram::wvverlin, {Tipo, whole(Numero)});
}
void DossierService::wcverlin(QString &Tipo, double &Numero, double &Cuenta)
{
    view(DossierProgram::wcverlin, {Tipo, whole(Numero), whole(Cuenta)});
}
void DossierService::wverlitr(QString &Tipo, double &Numero)
{
    view(DossierProgram::wverlitr, {Tipo, whole(Numero)});
}
void DossierService::wvervafc(QString &Tipo, double &Numero)
{
    view(DossierProgram::wvervafc, {Tipo, whole(Numero)});
}
void DossierService::wvervenc(QString &Tipo, double &Numero)
{
    view(DossierProgram::wvervenc, {Tipo, whole(Numero)});
}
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
    // The last parameter, the mode, is ignored: the viewer opens the same way for each value.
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
    // Blanks and leading zeros do no harm: 00000000001234 gives 1234. Text such as 12A, or digits
    // too large for an int, fails the conversion and is passed on as -1.
    const int number = Numero.trimmed().toInt(&ok);
    view(DossierProgram::pverdoc2015, {Tipo, ok ? number : -1, whole(Deudor)});
}
void DossierService::wverdocu(QString &DocCod, QString &DocRef, double &DocNro)
{
    view(DossierProgram::wverdocu, {DocCod, DocRef, whole(DocNro)});
}
void DossierService::pvmasinf(QString &Tipo, double &Numero, double &Linea)
{
    // The line number goes last, after the values that identify the voucher; the purchase variant
    // below puts the account between them.
    view(DossierProgram::pvmasinf, {Tipo, whole(Numero), whole(Linea)});
}
void DossierService::pcmasinf(QString &Tipo, double &Numero, double &Cuenta, double &Linea)
{
    view(DossierProgram::pcmasinf, {Tipo, whole(Numero), whole(Cuenta), whole(Linea)});
}
