/*
 * Adds the two export buttons to a window and runs the export behind them. A click calls the table
 * function at that moment, so the file shows the data as it is then, asks for a path and writes
 * the format of that button.
 */
#include "report/exportbuttons.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

bool exportTable(QWidget *parent, const TableExport &table, const QString &fileName, bool pdf, QString *error)
{
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Exportar"),
                                                      fileName + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv")),
                                                      pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("CSV (*.csv)"));
    // The error stays untouched here, which lets a caller tell a cancelled dialog from a failed
    // write.
    if (path.isEmpty())
        return false;
    return pdf ? table.writePdf(path, error) : table.writeCsv(path, error);
}

void addExportButtons(QDialogButtonBox &buttons, const QString &fileName, std::function<TableExport()> table,
                      std::function<void(const QString &)> failed)
{
    for (const bool pdf : {false, true}) {
        QPushButton *button = buttons.addButton(pdf ? QStringLiteral("Exportar P&DF...") : QStringLiteral("E&xportar CSV..."),
                                                QDialogButtonBox::ActionRole);
        QObject::connect(button, &QPushButton::clicked, &buttons, [&buttons, pdf, fileName, table, failed] {
            QString error;
            // False with an empty text means the user cancelled, so nothing is reported.
            if (!exportTable(buttons.window(), table(), fileName, pdf, &error) && !error.isEmpty())
                failed(error);
        });
    }
}
