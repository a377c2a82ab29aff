#pragma once

#include "report/tableexport.h"

#include <functional>

class QDialogButtonBox;
class QWidget;

// Asks where to write `table` (as PDF or CSV, the file name offered first) and writes it. False
// when the user gave no file, or when it could not be written (the reason in *error).
bool exportTable(QWidget *parent, const TableExport &table, const QString &fileName, bool pdf,
                 QString *error = nullptr);

// "Exportar CSV..." and "Exportar PDF..." on a window's buttons: each asks where to write the table
// `table` gives at that moment; a file that cannot be written is passed to `failed` with the reason.
void addExportButtons(QDialogButtonBox &buttons, const QString &fileName, std::function<TableExport()> table,
                      std::function<void(const QString &)> failed);
