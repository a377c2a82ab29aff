/*
 * Stands in for the dossier programs in tests: calls are recorded, and the tree builders fill
 * their table from trees set beforehand. Each program method goes through call, which records the
 * incoming values and then lets during change them by reference. The tree methods next go to
 * answer, which looks up m_trees by procedure, root flag and object. They work out the flag and
 * object before call, so changes made in during reach the caller but not the key looked up.
 */
#include "tests/support/screen/fakedossierprograms.h"

#include "components/array.h"

namespace {

// For example "ptreecar/S/FACTA  |10". The root flag is trimmed but the object is not, so padding
// in the type must match exactly.
QString treeId(const QString &procedure, const QString &raiz, const QString &object)
{
    return procedure + QLatin1Char('/') + raiz.trimmed() + QLatin1Char('/') + object;
}

// Fixed notation with no decimals gives "10" for 10.0 and never an exponent, which large numbers
// would otherwise get.
QString objectOf(const QString &type, double number)
{
    return type + QLatin1Char('|') + QString::number(number, 'f', 0);
}

// Boxes a by-reference argument so `during` can change it, and puts the change back.
template<class T>
struct Boxed
{
    // The destructor writes the box back into target; a box holding something that does not
    // convert to T yields a default T.
    T &target;
    QVariant box;
    explicit Boxed(T &t) : target(t), box(QVariant::fromValue(t)) {}
    ~Boxed() { target = box.value<T>(); }
};

} // namespace

template<class... A>
void FakeDossierPrograms::call(const QString &name, A &...args)
{
    record(name, {QVariant::fromValue(args)...});
    if (!during)
        return;
    // Each tuple element is a copy of a temporary Boxed, and the temporary also writes back when
    // it dies. That changes nothing, because it happens before during runs, with the values still
    // as they came in. The elements themselves write back when call returns.
    auto boxes = std::make_tuple(Boxed<A>(args)...);
    QList<QVariant *> refs;
    std::apply([&refs](auto &...b) { (refs.append(&b.box), ...); }, boxes);
    during(name, refs);
}

void FakeDossierPrograms::setTree(const QString &procedure, const QString &raiz, const Tree &tree,
                                  const QString &object)
{
    m_trees.insert(treeId(procedure, raiz, object), tree);
}

void FakeDossierPrograms::answer(const QString &name, const QString &raiz, const QString &object, array &Arbol,
                                 int &Filas)
{
    Tree tree;
    // A tree set for this very object wins over one set for the flag alone, which is stored with
    // an empty object, as in "ptreecar/S/".
    const QString exact = treeId(name, raiz, object);
    if (m_trees.contains(exact))
        tree = m_trees.value(exact);
    else
        tree = m_trees.value(treeId(name, raiz, {}));
    // The table has at least one row even when no tree was set; Filas then says 0.
    Arbol = array(int(std::max<qsizetype>(1, tree.rows.size())), 6);
    for (int i = 0; i < tree.rows.size(); ++i) {
        const TreeRow &r = tree.rows.at(i);
        Arbol.assign(i + 1, {Value(r.text), Value(r.icon), Value(r.bold), Value(r.key), Value(r.parent), Value(0)});
    }
    Filas = tree.count.value_or(int(tree.rows.size()));
}

QStringList FakeDossierPrograms::procedureCalls() const
{
    QStringList names;
    for (const RecordedCall &c : calls()) {
        if (c.name.startsWith(QLatin1String("ptree")))
            names << c.name;
    }
    return names;
}

void FakeDossierPrograms::ptreecar(QString &CarpTip, double &CarpNro, QString &Raiz, array &Arbol, int &Filas)
{
    const QString object = objectOf(CarpTip, CarpNro);
    const QString raiz = Raiz;
    call(QStringLiteral("ptreecar"), CarpTip, CarpNro, Raiz);
    answer(QStringLiteral("ptreecar"), raiz, object, Arbol, Filas);
}

void FakeDossierPrograms::ptreeav(QString &Tipo, double &Numero, QString &Raiz, QString &IncDas, QString &IncLin,
                                  QString &IncEnt, QString &IncVen, array &Arbol, int &Filas)
{
    const QString object = objectOf(Tipo, Numero);
    const QString raiz = Raiz;
    call(QStringLiteral("ptreeav"), Tipo, Numero, Raiz, IncDas, IncLin, IncEnt, IncVen);
    answer(QStringLiteral("ptreeav"), raiz, object, Arbol, Filas);
}

void FakeDossierPrograms::ptreeac(QString &Tipo, double &Numero, double &Cuenta, QString &Raiz, QString &IncDas,
                                  QString &IncLin, QString &IncEnt, QString &IncVen, array &Arbol, int &Filas)
{
    // Cuenta is recorded but takes no part in the key, so calls that differ only in it get the
    // same tree.
    const QString object = objectOf(Tipo, Numero);
    const QString raiz = Raiz;
    call(QStringLiteral("ptreeac"), Tipo, Numero, Cuenta, Raiz, IncDas, IncLin, IncEnt, IncVen);
    answer(QStringLiteral("ptreeac"), raiz, object, Arbol, Filas);
}

void FakeDossierPrograms::ptreeat(QString &Tipo, double &Numero, QString &Opcion, QString &Raiz, QString &IncDas,
                                  QString &IncLin, array &Arbol, int &Filas)
{
    const QString object = objectOf(Tipo, Numero);
    const QString raiz = Raiz;
    call(QStringLiteral("ptreeat"), Tipo, Numero, Opcion, Raiz, IncDas, IncLin);
    answer(QStringLiteral("ptreeat"), raiz, object, Arbol, Filas);
}

void FakeDossierPrograms::ptreeap(QString &Tipo, double &Numero, QString &Raiz, QString &IncLin, array &Arbol,
                                  int &Filas)
{
    const QString object = objectOf(Tipo, Numero);
    const QString raiz = Raiz;
    call(QStringLiteral("ptreeap"), Tipo, Numero, Raiz, IncLin);
    answer(QStringLiteral("ptreeap"), raiz, object, Arbol, Filas);
}

void FakeDossierPrograms::ptreeaa(QString &Tipo, double &Numero, QDate &Fecha, QString &Opcion, QString &IncLin,
                                  array &Arbol, int &Filas)
{
    // There is no root flag argument, so the key uses "N": a tree set under "S" is never found
    // here.
    const QString object = objectOf(Tipo, Numero);
    call(QStringLiteral("ptreeaa"), Tipo, Numero, Fecha, Opcion, IncLin);
    answer(QStringLiteral("ptreeaa"), QStringLiteral("N"), object, Arbol, Filas);
}

void FakeDossierPrograms::ptreeofmov(QString &DocCod, QString &DocRef, double &DocNro, array &Arbol, int &Filas)
{
    // The key joins the first and third arguments; DocRef is recorded only.
    const QString object = objectOf(DocCod, DocNro);
    call(QStringLiteral("ptreeofmov"), DocCod, DocRef, DocNro);
    answer(QStringLiteral("ptreeofmov"), QStringLiteral("N"), object, Arbol, Filas);
}

// From here on the methods only go through call, so unless during changes an argument the caller
// gets its values back as they were.
void FakeDossierPrograms::wvvercab(QString &Tipo, double &Numero)
{
    call("wvvercab", Tipo, Numero);
}
void FakeDossierPrograms::wcvercab(QString &Tipo, double &Numero, double &Cuenta)
{
    call("wcvercab", Tipo, Numero, Cuenta);
}
void FakeDossierPrograms::wrvercab(QString &Tipo, double &Numero)
{
    call("wrvercab", Tipo, Numero);
}
void FakeDossierPrograms::wverjpag(QString &Tipo, double &Numero)
{
    call("wverjpag", Tipo, Numero);
}
void FakeDossierPrograms::wvverlin(QString &Tipo, double &Numero)
{
    call("wvverlin", Tipo, Numero);
}
void FakeDossierPrograms::wcverlin(QString &Tipo, double &Numero, double &Cuenta)
{
    call("wcverlin", Tipo, Numero, Cuenta);
}
void FakeDossierPrograms::wverlitr(QString &Tipo, double &Numero)
{
    call("wverlitr", Tipo, Numero);
}
void FakeDossierPrograms::wvervafc(QString &Tipo, double &Numero)
{
    call("wvervafc", Tipo, Numero);
}
void FakeDossierPrograms::wvervenc(QString &Tipo, double &Numero)
{
    call("wvervenc", Tipo, Numero);
}
void FakeDossierPrograms::wcvervaf(QString &Tipo, double &Numero, double &Cuenta)
{
    call("wcvervaf", Tipo, Numero, Cuenta);
}
void FakeDossierPrograms::wcvervenc(QString &Tipo, double &Numero, double &Cuenta)
{
    call("wcvervenc", Tipo, Numero, Cuenta);
}
void FakeDossierPrograms::wpdentr(QString &Tipo, double &Numero, double &Modo)
{
    call("wpdentr", Tipo, Numero, Modo);
}
void FakeDossierPrograms::wocentr(QString &Tipo, double &Numero, double &Cuenta, double &Modo)
{
    call("wocentr", Tipo, Numero, Cuenta, Modo);
}
// Numero is text in this method, so its box holds a QString, unlike the double in wocentr above.
void FakeDossierPrograms::pverdoc2015(QString &Tipo, QString &Numero, double &Deudor)
{
    call("pverdoc2015", Tipo, Numero, Deudor);
}
void FakeDossierPrograms::wverdocu(QString &DocCod, QString &DocRef, double &DocNro)
{
    call("wverdocu", DocCod, DocRef, DocNro);
}
void FakeDossierPrograms::pvmasinf(QString &Tipo, double &Numero, double &Linea)
{
    call("pvmasinf", Tipo, Numero, Linea);
}
// Linea is the fourth argument here but the third in pvmasinf, so a during shared by both must
// choose the index by name.
void FakeDossierPrograms::pcmasinf(QString &Tipo, double &Numero, double &Cuenta, double &Linea)
{
    call("pcmasinf", Tipo, Numero, Cuenta, Linea);
}
