#pragma once

#include <QDate>
#include <QDialog>

class Dialogs;
class FormulaSource;
class QTextBrowser;
namespace db {
class Connection;
}

// Prints a formula (wproceso): its process data, raw materials, labour hours and the tree of its
// sub-formulas, as a document shown in the window and sent to the print preview, a printer or a
// PDF file.
class FormulaPrintDialog : public QDialog
{
    Q_OBJECT
public:
    FormulaPrintDialog(db::Connection &connection, Dialogs &dialogs, FormulaSource &source, double product,
                       const QDate &start, QWidget *parent = nullptr);

    QString html() const { return m_html; }
    // Writes the document as PDF; false (and the reason shown) when the file cannot be written.
    bool writePdf(const QString &path);
    void preview();

private:
    QString buildHtml(FormulaSource &source);

    db::Connection &m_db;
    Dialogs &m_dialogs;
    double m_product;
    QDate m_start;
    QString m_html;
    QTextBrowser *m_view = nullptr;
};
