/*
 * Turns one formula into a document that can be read in the window, exported, previewed, printed
 * or saved as PDF. The constructor does all the reading: buildHead() queries the database, returns
 * the opening HTML and leaves the sub-formula tree in m_structure, which structureHtml() renders
 * into m_html and fillView() writes into the view. Paper, preview and PDF all go through
 * printOn(), which paints a copy of the view's document. A stop during preparation travels as a
 * Cancelled exception to the constructor, which empties the results; exec() then reports it
 * instead of opening the window.
 */
#include "programs/formula/formulaprintdialog.h"

#include "programs/formula/formulaexplosion.h"
#include "programs/formula/formulahours.h"
#include "components/dialogs.h"
#include "db/command.h"
#include "services/formulaformats.h"
#include "report/exportbuttons.h"
#include "services/processtext.h"
#include "framework/longwork.h"
#include "framework/sessionsettings.h"

#include <QAbstractTextDocumentLayout>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QVBoxLayout>

#include <memory>

namespace {

// The values are positions in a result row, so their order has to follow the SELECT list below.
enum HeaderColumn { HeaderReference, HeaderDays, HeaderHours, HeaderMinutes, HeaderObservations };
// The two dates form a half-open range, the first included and the second not. For a start of 5
// March this takes a row stored at 5 March 14:30 and leaves out one stored at 6 March 00:00.
const QString HeaderSql = QStringLiteral(
    "SELECT [PrPrPrev], [PrPrDias], [PrPrHoras], [PrPrMinuto], [PrPrObs] FROM [PRPROM] "
    "WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' AND [PrPrInicio] >= ? AND [PrPrInicio] < ?");

enum PartColumn { PartProduct, PartName, PartReference, PartQuantity, PartCriterion, PartSurcharge };
// The LEFT JOIN keeps a raw material whose code has no row in PRODUC; its description then comes
// as null and prints as an empty cell.
const QString PartsSql = QStringLiteral(
    "SELECT T1.[PrPrMatP], T2.[Des_prod], T1.[PrPrMPRef], T1.[PrPrMPCant], T1.[PrPrMPCrit], "
    "T1.[PrPrMPReca] FROM [PRMP] T1 LEFT JOIN [PRODUC] T2 ON T2.[Cod_prod] = T1.[PrPrMatP] "
    "WHERE T1.[PrPrProd] = ? AND T1.[PrPrTipo] = 'X' AND T1.[PrPrInicio] >= ? AND T1.[PrPrInicio] < ? "
    "ORDER BY T1.[PrPrMatP]");

const QString CancelledText = QStringLiteral("Impresión cancelada; no se imprimió nada.");

// Thrown out of the preparation when the user cancels it.
struct Cancelled
{
};

// Turns the user's stop into an exception, so the loops of the preparation need no return codes.
// buildHead() passes no value because the number of rows is not known yet. Call it only under the
// constructor's try.
void next(LongWork &work, int value = -1)
{
    if (!work.step(value))
        throw Cancelled{};
}

QString dateText(const QDate &date)
{
    return date.isValid() ? QStringLiteral("al ") + SessionSettings::formatDate(date)
                          : QStringLiteral("con las últimas fórmulas");
}

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// Prepares everything before the window is on screen, which is why the progress hangs from the
// parent and not from this dialog. Only Cancelled is caught: a database failure leaves the
// constructor, and the caller has to handle it as FormulaProcedures::wproceso() does. The buttons
// are built after a stop too, so the object is complete either way.
FormulaPrintDialog::FormulaPrintDialog(db::Connection &connection, Dialogs &dialogs, FormulaSource &source,
                                       double product, const QDate &start, const QDate &date, QWidget *parent)
    : QDialog(parent), m_db(connection), m_dialogs(dialogs), m_product(product), m_start(start), m_date(date)
{
    setWindowTitle(QStringLiteral("Imprimir fórmula"));
    setModal(true);
    m_view = new QTextBrowser(this);
    LongWork work(parent, QStringLiteral("Preparando la impresión de la fórmula…"), true);
    try {
        const QString head = buildHead(source, work);
        // each row of the structure counts twice: into the HTML and into the view
        work.setMaximum(int(m_structure.rows.size()) * 2);
        // One counter runs through both passes: with 10 rows structureHtml() reports 1 to 10 and
        // fillView() 11 to 20, out of a maximum of 20.
        int done = 0;
        m_html = head + structureHtml(work, done) + QStringLiteral("</body></html>");
        fillView(head, work, done);
    } catch (const Cancelled &) {
        m_cancelled = true;
        m_html.clear();
        m_structure = TableExport();
        m_view->clear();
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Cerrar"));
    auto *previewButton = buttons->addButton(QStringLiteral("&Vista previa..."), QDialogButtonBox::ActionRole);
    auto *printButton = buttons->addButton(QStringLiteral("&Imprimir..."), QDialogButtonBox::ActionRole);
    auto *pdfButton = buttons->addButton(QStringLiteral("Guardar &PDF..."), QDialogButtonBox::ActionRole);
    // The structure is read when the export asks for it; a copy taken here would lack the names
    // that setSignature() stores after construction.
    addExportButtons(
        *buttons, QStringLiteral("estructura-%1").arg(QString::number(m_product, 'f', 0)),
        [this] { return m_structure; }, [this](const QString &error) { m_dialogs.error(error); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(previewButton, &QPushButton::clicked, this, &FormulaPrintDialog::preview);
    connect(printButton, &QPushButton::clicked, this, [this] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted && !printOn(printer))
            m_dialogs.message(CancelledText);
    });
    connect(pdfButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(
            this, QStringLiteral("Guardar PDF"),
            QStringLiteral("formula-%1.pdf").arg(QString::number(m_product, 'f', 0)), QStringLiteral("PDF (*.pdf)"));
        if (!path.isEmpty())
            writePdf(path);
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);
    resize(640, 560);
}

// Returns HTML that is still open: the constructor closes it after the structure, and fillView()
// closes its own use of it. A stop in the last loop leaves m_structure half filled until the
// constructor clears it.
QString FormulaPrintDialog::buildHead(FormulaSource &source, LongWork &work)
{
    bool known = false;
    const QString name = source.productName(m_product, &known).trimmed();
    QString html = QStringLiteral("<html><body><h2>Fórmula de producción %1</h2>").arg(dateText(m_date));
    // Codes are doubles: the 'f' format keeps them whole, where the default one would show 1234567
    // as 1.23457e+06. All values go into a single arg() call, so a "%1" inside a product name is
    // not taken for a placeholder.
    html += QStringLiteral("<p><b>Producto:</b> %1 - %2<br><b>Vigente desde:</b> %3</p>")
                .arg(QString::number(m_product, 'f', 0), esc(known ? name : QStringLiteral("(no existe)")),
                     SessionSettings::formatDate(m_start));

    // on the start's day: a start may have been stored with a time of day
    const QVariantList params{m_product, m_start, m_start.addDays(1)};
    db::Command header(m_db, HeaderSql);
    const QList<QVariantList> head = header.rows(params);
    if (!head.isEmpty()) {
        const QVariantList &r = head.first();
        const ProcessData data{long(r.value(HeaderReference).toLongLong()), int(r.value(HeaderDays).toLongLong()),
                               int(r.value(HeaderHours).toLongLong()), int(r.value(HeaderMinutes).toLongLong()),
                               r.value(HeaderObservations).toString()};
        html += QStringLiteral("<p>%1</p>").arg(esc(processText(data, QStringLiteral(" - "))));
    }

    html += QStringLiteral(
        "<h3>Materias primas</h3><table border=1 cellspacing=0 cellpadding=3>"
        "<tr><th>Producto</th><th>Descripción</th><th>Ref.</th><th>Cant.</th><th>Criterio</th><th>Recargo</th></tr>");
    db::Command parts(m_db, PartsSql);
    for (const QVariantList &r : parts.rows(params)) {
        next(work);
        html += QStringLiteral("<tr><td align=right>%1</td><td>%2</td><td align=right>%3</td><td align=right>%4</td>"
                               "<td>%5</td><td align=right>%6</td></tr>")
                    .arg(QString::number(r.value(PartProduct).toDouble(), 'f', 0),
                         esc(r.value(PartName).toString().trimmed()),
                         formulaformat::ninePlaces(r.value(PartReference).toDouble()),
                         formulaformat::ninePlaces(r.value(PartQuantity).toDouble()),
                         esc(r.value(PartCriterion).toString()),
                         formulaformat::percent(r.value(PartSurcharge).toDouble()));
    }
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h3>Horas de mano de obra</h3><table border=1 cellspacing=0 cellpadding=3>"
                           "<tr><th>Actividad</th><th>Ref.</th><th>Cant.</th><th>Increm.</th></tr>");
    db::Command hours(m_db, formulahours::sqlOnTheDay());
    for (const QVariantList &r : hours.rows(params)) {
        next(work);
        html += QStringLiteral(
                    "<tr><td>%1 %2</td><td align=right>%3</td><td align=right>%4</td><td align=right>%5</td></tr>")
                    .arg(QString::number(r.value(formulahours::Activity).toLongLong()),
                         esc(r.value(formulahours::Name).toString().trimmed()),
                         formulaformat::ninePlaces(r.value(formulahours::Reference).toDouble()),
                         formulaformat::ninePlaces(r.value(formulahours::Quantity).toDouble()),
                         formulaformat::percent(r.value(formulahours::Increment).toDouble()));
    }
    html += QStringLiteral("</table>");

    // The callback hands the user's stop to the explosion, which reports it through cancelled().
    // That has to be asked before the rows are used, or a tree cut short would be printed as a
    // whole one.
    FormulaExplosion explosion(source);
    explosion.setStep([&work](int) { return work.step(); });
    const std::vector<FormulaTreeRow> rows = explosion.explodeFormula(m_product, m_start, m_date, false);
    if (explosion.cancelled())
        throw Cancelled{};
    m_structure = TableExport();
    m_structure.title = QStringLiteral("Estructura de la fórmula %1 - %2 %3")
                            .arg(QString::number(m_product, 'f', 0), known ? name : QString(), dateText(m_date));
    m_structure.tree = true;
    m_structure.columns = {QStringLiteral("Producto"),         QStringLiteral("Código"),
                           QStringLiteral("Cant. por unidad"), QStringLiteral("Recargo"),
                           QStringLiteral("Cant. acumulada"),  QStringLiteral("Unidad")};
    for (const size_t i : FormulaExplosion::treeOrder(rows)) {
        next(work);
        const FormulaTreeRow &r = rows[i];
        if (r.key.isEmpty()) { // the note of a tree cut for its size
            // This row has one cell only, so readers of the structure must go by cells.size() and
            // not by the number of columns.
            m_structure.addRow({r.text}, r.level);
            continue;
        }
        m_structure.addRow({r.text, QString::number(r.product, 'f', 0), formulaformat::exact(r.quantity),
                            formulaformat::percent(r.surcharge), formulaformat::exact(r.accumulated), r.unit},
                           r.level);
    }
    return html;
}

// Serves m_html only; the window gets its own rendering from fillView(), so a change to the
// columns or the indent belongs in both.
QString FormulaPrintDialog::structureHtml(LongWork &work, int &done) const
{
    if (m_structure.rows.empty())
        return {};
    QString html = QStringLiteral("<h3>Estructura</h3><table border=1 cellspacing=0 cellpadding=3><tr><th>Nivel</th>");
    for (const QString &column : m_structure.columns)
        html += QStringLiteral("<th>%1</th>").arg(esc(column));
    html += QStringLiteral("</tr>");
    for (const TableExport::Row &row : m_structure.rows) {
        next(work, ++done);
        // Levels count from 0 in the data and from 1 on paper: a row of level 2 prints as 3, and
        // its first cell is indented by 4 * 2 = 8 non-breaking spaces, since HTML folds ordinary
        // ones together.
        html += QStringLiteral("<tr><td align=right>%1</td>").arg(row.level + 1);
        for (qsizetype c = 0; c < row.cells.size(); ++c)
            html += QStringLiteral("<td%1>%2%3</td>")
                        .arg(c == 0 ? QString() : QStringLiteral(" align=right"),
                             c == 0 ? QStringLiteral("&nbsp;").repeated(4 * row.level) : QString(), esc(row.cells[c]));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// Writes inside one edit block, so the document is laid out once at the end and not after each
// cell.
void FormulaPrintDialog::fillView(const QString &head, LongWork &work, int &done)
{
    QTextCursor cursor(m_view->document());
    cursor.beginEditBlock();
    cursor.insertHtml(head + QStringLiteral("</body></html>"));
    bool stopped = false;
    if (!m_structure.rows.empty()) {
        cursor.insertHtml(QStringLiteral("<h3>Estructura</h3>"));
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setCellSpacing(0);
        format.setCellPadding(3);
        format.setHeaderRowCount(1);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        const int columns = int(m_structure.columns.size()) + 1;
        QTextTable *table = cursor.insertTable(int(m_structure.rows.size()) + 1, columns, format);
        QTextBlockFormat left;
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        QTextBlockFormat centre;
        centre.setAlignment(Qt::AlignHCenter);
        QTextCharFormat plain;
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        const auto put = [table](int row, int column, const QString &text, const QTextBlockFormat &block,
                                 const QTextCharFormat &chars) {
            QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
            cell.setBlockFormat(block);
            cell.insertText(text, chars);
        };
        put(0, 0, QStringLiteral("Nivel"), centre, bold);
        // Column 0 holds the level, so table column 1 takes structure column 0, and so on.
        for (int c = 1; c < columns; ++c)
            put(0, c, m_structure.columns.value(c - 1), centre, bold);
        int line = 0;
        for (const TableExport::Row &row : m_structure.rows) {
            // next() would throw past endEditBlock() and leave the edit block open, so the stop is
            // only noted here and thrown once the block is closed.
            if (!work.step(++done)) {
                stopped = true;
                break;
            }
            ++line;
            put(line, 0, QString::number(row.level + 1), right, plain);
            for (qsizetype c = 0; c < row.cells.size(); ++c)
                put(line, int(c) + 1, c == 0 ? QString(4 * row.level, QChar::Nbsp) + row.cells[c] : row.cells[c],
                    c == 0 ? left : right, plain);
        }
    }
    cursor.endEditBlock();
    if (stopped)
        throw Cancelled{};
}

bool FormulaPrintDialog::writePdf(const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    if (!printOn(printer)) {
        QFile::remove(path);
        m_dialogs.message(CancelledText);
        return false;
    }
    // printOn() also answers true when the painter could not start, so its result alone does not
    // prove that a file was written.
    if (!QFileInfo(path).exists() || QFileInfo(path).size() == 0) {
        m_dialogs.error(QStringLiteral("No se pudo escribir el archivo %1").arg(path));
        return false;
    }
    return true;
}

bool FormulaPrintDialog::printOn(QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return true; // nothing was printed, and the caller sees it
    LongWork work(this, QStringLiteral("Imprimiendo la fórmula…"), true);
    // laid out for the printer as QTextDocument::print() does it: a copy in the printer's resolution,
    // 2 cm margins (given in the screen's resolution, which the layout scales), the page number at the foot
    std::unique_ptr<QTextDocument> copy(document()->clone());
    // Page size and margins go into the copy only; set on the view's own document they would
    // change what the window shows.
    copy->documentLayout()->setPaintDevice(painter.device());
    const qreal screenDpi = m_view->logicalDpiY();
    // 2 cm in screen pixels: at 96 dpi, 2 / 2.54 * 96 is about 75.6.
    const qreal margin = 2 / 2.54 * screenDpi;
    QTextFrameFormat root = copy->rootFrame()->frameFormat();
    root.setMargin(margin);
    copy->rootFrame()->setFrameFormat(root);
    const QRectF body(0, 0, printer.width(), printer.height());
    copy->setPageSize(body.size());
    const QFont font = copy->defaultFont();
    const qreal dpi = painter.device()->logicalDpiY();
    // The same 2 cm in printer dots: at 1200 dpi, 75.6 * 1200 / 96 is about 945.
    const qreal deviceMargin = margin * dpi / screenDpi;
    // The right end and baseline of the page number: on the right margin, and below the bottom one
    // by the font's ascent plus 5 points, which keeps the digits clear of the text.
    const QPointF numberAt(body.width() - deviceMargin, body.height() - deviceMargin +
                                                            QFontMetrics(font, painter.device()).ascent() +
                                                            5 * dpi / 72.0);
    const int pages = copy->pageCount();
    work.setMaximum(pages);
    for (int page = 0; page < pages; ++page) {
        if (!work.step(page + 1)) {
            painter.end();
            printer.abort();
            return false;
        }
        // The printer already stands on its first page; asking for a new one there would put a
        // blank sheet in front.
        if (page > 0)
            printer.newPage();
        // The copy is one tall strip of pages. With a body 1000 high, the page of index 2 covers
        // 2000 to 3000, and the translation by -2000 brings that band to the top of the sheet. The
        // clip is set after it, so it is in the strip's coordinates.
        const QRectF view(0, page * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(body.left(), body.top() - view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        // Without this the text would take the application's palette, where a dark theme has light
        // letters.
        context.palette.setColor(QPalette::Text, Qt::black);
        copy->documentLayout()->draw(&painter, context);
        painter.setClipping(false);
        painter.setFont(font);
        const QString number = QString::number(page + 1);
        // The painter is still shifted by the page's offset, so view.top() is added to cancel it.
        painter.drawText(qRound(numberAt.x() - painter.fontMetrics().horizontalAdvance(number)),
                         qRound(numberAt.y() + view.top()), number);
        painter.restore();
    }
    return true;
}

// Qt asks for the pages again when the user changes the paper or its orientation. printOn() can be
// repeated because it lays out a new copy on each call.
void FormulaPrintDialog::preview()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) { printOn(*target); });
    dialog.exec();
}

QTextDocument *FormulaPrintDialog::document() const
{
    return m_view->document();
}

// After a stop there is no document to show, so the message takes the window's place and the
// caller gets the same answer as for a closed dialog.
int FormulaPrintDialog::exec()
{
    if (m_cancelled) {
        m_dialogs.message(CancelledText);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void FormulaPrintDialog::setSignature(const QString &company, const QString &user)
{
    m_structure.company = company;
    m_structure.printedBy = user;
}
