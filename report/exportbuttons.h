#pragma once

#include "report/tableexport.h"

#include <functional>

class QDialogButtonBox;

// "Exportar CSV..." and "Exportar PDF..." on a window's buttons: each asks where to write the table
// `table` gives at that moment; a file that cannot be written is passed to `failed` with the reason.
void addExportButtons(QDialogButtonBox &buttons, const QString &fileName, std::function<TableExport()> table,
                      std::function<void(const QString &)> failed);
