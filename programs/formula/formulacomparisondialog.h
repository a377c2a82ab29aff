#pragma once

#include "programs/formula/formulacomparison.h"
#include "report/tableexport.h"

#include <QDialog>

class Dialogs;
namespace db {
class Connection;
}
class QCheckBox;
class QDateEdit;
class QLabel;
class QTableWidget;

// A product's formula at two dates side by side: what was added, removed and changed, through the
// sub-formulas, and on request the lines that stayed as they were; exportable.
class FormulaComparisonDialog : public QDialog
{
    Q_OBJECT
public:
    FormulaComparisonDialog(db::Connection &connection, Dialogs &dialogs, FormulaDbSource &source, double product,
                            const QDate &first, const QDate &second, const QString &company, const QString &user,
                            QWidget *parent = nullptr);

    QDateEdit *firstDate() const { return m_first; }
    QDateEdit *secondDate() const { return m_second; }
    QCheckBox *showSame() const { return m_showSame; }
    QTableWidget *table() const { return m_table; }
    // What the table shows.
    const std::vector<ComparisonRow> &shown() const { return m_shown; }

    // Compares the two dates in the fields.
    void compare();
    TableExport exported() const;

private:
    void fill();

    db::Connection &m_db;
    FormulaDbSource &m_source;
    double m_product;
    QString m_name;
    QString m_company;
    QString m_user;
    std::vector<ComparisonRow> m_rows;
    std::vector<ComparisonRow> m_shown;
    QDateEdit *m_first = nullptr;
    QDateEdit *m_second = nullptr;
    QCheckBox *m_showSame = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_summary = nullptr;
    QTableWidget *m_table = nullptr;
};
