#include "report/exportbuttons.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

void addExportButtons(QDialogButtonBox &buttons, const QString &fileName, std::function<TableExport()> table,
                      std::function<void(const QString &)> failed)
{
    struct Kind
    {
        const char *caption;
        const char *suffix;
        const char *filter;
        bool pdf;
    };
    static const Kind kinds[] = {{"Exportar &CSV...", ".csv", "CSV (*.csv)", false},
                                 {"Exportar P&DF...", ".pdf", "PDF (*.pdf)", true}};
    for (const Kind &kind : kinds) {
        QPushButton *button = buttons.addButton(QString::fromUtf8(kind.caption), QDialogButtonBox::ActionRole);
        QObject::connect(button, &QPushButton::clicked, &buttons, [&buttons, &kind, fileName, table, failed] {
            const QString path = QFileDialog::getSaveFileName(buttons.window(), QStringLiteral("Exportar"),
                                                              fileName + QLatin1String(kind.suffix),
                                                              QString::fromLatin1(kind.filter));
            if (path.isEmpty())
                return;
            QString error;
            const TableExport t = table();
            if (!(kind.pdf ? t.writePdf(path, &error) : t.writeCsv(path, &error)))
                failed(error);
        });
    }
}
