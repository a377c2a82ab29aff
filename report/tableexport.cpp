/*
 * Writes one table as CSV, as HTML and, through that HTML, to a printer or a PDF file. csv() and
 * html() build the whole document in memory and the writing methods only pass it on, so a change
 * to html() alters both the print and the PDF. The two file writers report failure by returning
 * false and filling the optional error text.
 */
#include "report/tableexport.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>

namespace {

const QString LevelColumn = QStringLiteral("Nivel");
constexpr int IndentSpaces = 4;

QByteArray csvRecord(const QStringList &fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += TableExport::csvField(fields.at(i));
    }
    return line + "\r\n";
}

QString printedAtText(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

void fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

// Quotes are doubled before the field is wrapped: 3" tubo becomes "3"" tubo", while a field with
// no special character goes out bare.
QByteArray TableExport::csvField(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\r') && !bytes.contains('\n'))
        return bytes;
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

QByteArray TableExport::csv() const
{
    QByteArray out;
    out += csvRecord({title});
    out += csvRecord({QStringLiteral("Empresa"), company});
    out += csvRecord({QStringLiteral("Fecha"), printedAtText(printedAt)});
    out += csvRecord({QStringLiteral("Impreso por"), printedBy});
    // The header and the rows test the same flag, so the level column is present in both or in
    // neither and the cells stay under their names.
    out += csvRecord(tree ? QStringList{LevelColumn} + columns : columns);
    for (const Row &row : rows)
        out += csvRecord(tree ? QStringList{QString::number(row.level)} + row.cells : row.cells);
    return out;
}

QString TableExport::html() const
{
    QString out = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>")
                      .arg(title.toHtmlEscaped());
    out += QStringLiteral("<h2>%1</h2>").arg(title.toHtmlEscaped());
    // One arg() call with three texts replaces them in a single pass, so a "%2" inside the company
    // name is not taken for a placeholder.
    out += QStringLiteral("<p><b>Empresa:</b> %1<br><b>Fecha:</b> %2<br><b>Impreso por:</b> %3</p>")
               .arg(company.toHtmlEscaped(), printedAtText(printedAt), printedBy.toHtmlEscaped());
    out += QStringLiteral("<table border=1 cellspacing=0 cellpadding=3><tr>");
    for (const QString &column : columns)
        out += QStringLiteral("<th>%1</th>").arg(column.toHtmlEscaped());
    out += QStringLiteral("</tr>");
    for (const Row &row : rows) {
        out += QStringLiteral("<tr>");
        for (qsizetype i = 0; i < row.cells.size(); ++i) {
            QString cell = row.cells.at(i).toHtmlEscaped();
            // Added after the escaping, or the ampersands would print as text. Level 2 gives 8
            // blanks, in the first cell alone; the level decides this, not the tree flag.
            if (i == 0 && row.level > 0)
                cell.prepend(QStringLiteral("&nbsp;").repeated(row.level * IndentSpaces));
            out += QStringLiteral("<td>%1</td>").arg(cell);
        }
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("</table></body></html>");
    return out;
}

void TableExport::print(QPrinter &printer) const
{
    printer.setDocName(title);
    printer.setCreator(printedBy);
    QTextDocument document;
    document.setHtml(html());
    document.print(&printer);
}

bool TableExport::writeCsv(const QString &path, QString *error) const
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure at any
    // of the three steps leaves an earlier file of that name as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv()) < 0 || !file.commit()) {
        fail(error, QStringLiteral("No se pudo escribir el archivo %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool TableExport::writePdf(const QString &path, QString *error) const
{
    // QPdfWriter reports nothing when it cannot open its file; open it first to have a reason.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(error, QStringLiteral("No se pudo escribir el archivo %1: %2").arg(path, file.errorString()));
        return false;
    }
    {
        // The inner block destroys the writer before the file under it is closed and measured.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(printedBy);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QTextDocument document;
        document.setHtml(html());
        document.print(&writer);
    }
    file.close();
    // The printing returns no result, so the outcome is judged from the file: an error on it or a
    // size of zero counts as failure.
    if (file.error() != QFileDevice::NoError || QFileInfo(path).size() == 0) {
        fail(error, QStringLiteral("No se pudo escribir el archivo %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}
