#pragma once

#include <QDate>
#include <QDialog>

#include "report/tableexport.h"

class Dialogs;
class FormulaSource;
class LongWork;
class QPrinter;
class QTextBrowser;
class QTextDocument;
namespace db {
class Connection;
}

// Prints a formula (wproceso): its process data, raw materials, labour hours and the tree of its
// sub-formulas as the explorer shows it at its date, as a document shown in the window and sent to
// the print preview, a printer or a PDF file. Preparing a large formula shows progress and may be
// cancelled; a cancelled dialog shows nothing and says so when it is run.
class FormulaPrintDialog : public QDialog
{
    Q_OBJECT
public:
    // `start` is the formula's own start date, `date` the explorer's (empty: the latest formulas).
    FormulaPrintDialog(db::Connection &connection, Dialogs &dialogs, FormulaSource &source, double product,
                       const QDate &start, const QDate &date, QWidget *parent = nullptr);

    // True when the user stopped the preparation: html() and structure() are then empty.
    bool cancelled() const { return m_cancelled; }
    QString html() const { return m_html; }
    // The document as the window shows it and as it is printed.
    QTextDocument *document() const;
    // The tree of sub-formulas, each row under its parent, as printed.
    const TableExport &structure() const { return m_structure; }
    // Who the exports of the structure name in their header.
    void setSignature(const QString &company, const QString &user);
    // Writes the document as PDF; false (and the reason shown) when the file cannot be written or
    // the user stopped the writing, which leaves no file.
    bool writePdf(const QString &path);
    void preview();

    int exec() override;

private:
    // The document up to the structure, which it puts in m_structure.
    QString buildHead(FormulaSource &source, LongWork &work);
    QString structureHtml(LongWork &work, int &done) const;
    // The structure goes into the view's document cell by cell, not as HTML: parsing HTML takes
    // seconds on a large formula, with no chance to show progress or to stop.
    void fillView(const QString &head, LongWork &work, int &done);
    // Page by page, with progress; false when the user stopped it and the printer's job was dropped.
    bool printOn(QPrinter &printer);

    db::Connection &m_db;
    Dialogs &m_dialogs;
    double m_product;
    QDate m_start;
    QDate m_date;
    bool m_cancelled = false;
    QString m_html;
    TableExport m_structure;
    QTextBrowser *m_view = nullptr;
};
