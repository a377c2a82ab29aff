#pragma once

#include "programs/formula/formulacopydialog.h"
#include "services/formulaprograms.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class FormulaDbSource;
struct Services;
class QWidget;
namespace db {
class Connection;
}

// The formula programs over the database: the tree-building procedure and the formula lookup, and
// the windows behind the explorer's commands. None of them lets a failure out: it is reported once
// until the user does something new, and the caller gets an empty tree, no formula, or a window
// that did not open.
class FormulaProcedures : public FormulaPrograms
{
public:
    FormulaProcedures(db::Connection &connection, Dialogs &dialogs);
    ~FormulaProcedures() override;

    void parbolproceso(double &Prod, QDate &Fecha, QString &Raiz, array &Arbol, int &Tope) override;
    void pgetproceso(double &Prod, QDate &Fecha, QDate &Resultado) override;
    void tzproce(double &Prod, QDate &Fecha) override;
    void tzhoras(double &Prod, QDate &Fecha) override;
    void wzcopy(double &Prod, QString &Tipo, QDate &Fecha) override;
    void wproceso(double &Prod, QDate &Fecha) override;
    void wnewts(double &Prod, QDate &Fecha, QString &Opcion) override;
    void setExplorerDate(const std::optional<QDate> &date) override { m_explorerDate = date; }
    void listingMaterials(double product, const QDate &start, const QDate &date) override;
    void materialsListed() override;
    void whereUsed(double &Prod, QDate &Fecha) override;
    void compareDates(double &Prod, QDate &Fecha) override;

    // Where exports find the company and the user (nothing: left blank).
    void setServices(Services *services) { m_services = services; }

    // Reads of the last parbolproceso: formula lookups and formulas read.
    int lastFormulaLookups() const { return m_lookups; }
    int lastComponentReads() const { return m_componentReads; }

    // The product prompt's read, prepared once for the connection.
    PreparedCommand &productsStatement() { return m_products; }

    // Where windows open from (the active window when null).
    void setParentWindow(QWidget *parent) { m_parent = parent; }

private:
    QWidget *parentWindow() const;
    // The date sub-formulas are taken at: the explorer's, or the formula's own start without one.
    QDate explorerDate(const QDate &start) const;
    // Company and user for the header of an export.
    std::pair<QString, QString> signature() const;
    // Runs `work`; a failure is reported as `what` and the failure's message, and answers false.
    bool contained(const QString &what, const std::function<void()> &work);

    db::Connection &m_db;
    Dialogs &m_dialogs;
    std::unique_ptr<FormulaDbSource> m_source;
    FormulaCopyDialog::Statements m_copyStatements;
    PreparedCommand m_products;
    QWidget *m_parent = nullptr;
    std::optional<QDate> m_explorerDate;
    Services *m_services = nullptr;
    int m_lookups = 0;
    int m_componentReads = 0;
    // The formulas of the raw materials of the list being shown, read when it started.
    struct Listing
    {
        QDate date;
        QHash<double, QDate> starts;
    };
    std::optional<Listing> m_listing;
};
