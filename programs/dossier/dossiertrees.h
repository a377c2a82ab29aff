#pragma once

#include <QDate>
#include <QString>

class array;
namespace db {
class Connection;
}

// The dossier explorer's tree-building procedures over the demo schema. Each fills a tree row
// table: with `raiz` the explored object is row 1 and what it holds hangs from it; without, only
// what it holds, at the top. Rows of expandable types carry nothing below them (they are loaded
// when opened); lines may carry their lots.
class DossierTrees
{
public:
    // Which parts of a voucher go into its tree ("S" includes, anything else leaves out).
    struct Flags
    {
        bool das = true; // documents and the dossiers the voucher belongs to
        bool lin = true; // lines (with their lots)
        bool ent = true; // deliveries
        bool ven = true; // due dates
    };

    explicit DossierTrees(db::Connection &connection);

    void carpeta(const QString &tipo, long long numero, bool raiz, array &arbol, int &filas);
    void venta(const QString &tipo, long long numero, bool raiz, const Flags &flags, array &arbol, int &filas);
    void compra(const QString &tipo, long long numero, long long cuenta, bool raiz, const Flags &flags, array &arbol,
                int &filas);
    void stock(const QString &tipo, long long numero, bool raiz, const Flags &flags, array &arbol, int &filas);
    void pago(const QString &tipo, long long numero, bool raiz, const Flags &flags, array &arbol, int &filas);
    void asiento(const QString &tipo, long long numero, const QDate &fecha, const Flags &flags, array &arbol,
                 int &filas);
    void movimientos(const QString &cod, const QString &ref, long long numero, array &arbol, int &filas);

    // Node text of a voucher of one of the systems ("VEN", "COM", a code beginning with "ST",
    // "CYF", "CON"), and its key; an empty key for a system it does not know.
    QString voucherKey(const QString &sis, const QString &tipo, long long numero, long long cuenta,
                       const QDate &fecha) const;
    QString voucherText(const QString &sis, const QString &tipo, long long numero, long long cuenta,
                        const QDate &fecha);

private:
    class Rows;
    void dossiersOf(const QString &sis, const QString &tipo, long long numero, int parent, Rows &rows);
    void documentsOf(const QString &sis, const QString &tipo, long long numero, int parent, Rows &rows);

    db::Connection &m_db;
};
