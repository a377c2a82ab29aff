#pragma once

#include <QDate>
#include <QDialog>

#include "report/tableexport.h"

class Dialogs;
class FormulaSource;
class QTextBrowser;
namespace db {
class Connection;
}

// Prints a formula (wproceso): its process data, raw materials, labour hours and the tree of its
// sub-formulas as the explorer shows it at its date, as a document shown in the window and sent to
// the print preview, a printer or a PDF file.
class FormulaPrintDialog : public QDialog
{
    Q_OBJECT
public:
    // `start` is the formula's own start date, `date` the explorer's (empty: the latest formulas).
    FormulaPrintDialog(db::Connection &connection, Dialogs &dialogs, FormulaSource &source, double product,
                       const QDate &start, const QDate &date, QWidget *parent = nullptr);

    QString html() const { return m_html; }
    // The tree of sub-formulas, each row under its parent, as printed.
    const TableExport &structure() const { return m_structure; }
    // Who the exports of the structure name in their header.
    void setSignature(const QString &company, const QString &user);
    // Writes the document as PDF; false (and the reason shown) when the file cannot be written.
    bool writePdf(const QString &path);
    void preview();

private:
    QString buildHtml(FormulaSource &source);

    db::Connection &m_db;
    Dialogs &m_dialogs;
    double m_product;
    QDate m_start;
    QDate m_date;
    QString m_html;
    TableExport m_structure;
    QTextBrowser *m_view = nullptr;
};
