#pragma once

#include "programs/formula/formulawhereused.h"
#include "report/tableexport.h"

#include <QDate>
#include <QDialog>

class Dialogs;
class FormulaDbSource;
class QTreeWidget;

// Where a product is used, at a date: the tree of the formulas that use it up to the finished
// products, with how much of it each takes, exportable.
class FormulaWhereUsedDialog : public QDialog
{
    Q_OBJECT
public:
    FormulaWhereUsedDialog(db::Connection &connection, Dialogs &dialogs, double product, const QDate &date,
                           const QString &company, const QString &user, QWidget *parent = nullptr,
                           FormulaDbSource *names = nullptr);

    const std::vector<WhereUsedRow> &rows() const { return m_rows; }
    QTreeWidget *tree() const { return m_tree; }
    // The tree in reading order, each row under the one it uses.
    TableExport exported() const;

private:
    std::vector<WhereUsedRow> m_rows;
    QDate m_date;
    QString m_company;
    QString m_user;
    QTreeWidget *m_tree = nullptr;
};
