/*
 * Runs the dossier service against demo data and keeps what it shows in plain values for tests to
 * compare. dossierScript supplies the SQL for the database in DossierDemo, whose presenter
 * callback copies each viewer it is given into strings, so checks need no live window. readRows
 * and keysOf do the same for tree row tables, and the PrintTo overloads make googletest print Qt
 * strings readably in failures.
 */
#pragma once

#include "demo/demodatabase.h"
#include "programs/dossier/dossierservice.h"
#include "programs/dossier/dossierviewer.h"
#include "components/array.h"
#include "components/treerowtable.h"
#include "tests/support/screen/scripteddialogs.h"
#include "tests/support/db/testdatabase.h"

#include <QStringList>
#include <QTableWidget>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "[" << l.join("|").toStdString() << "]";
}

// The dossier demo data alone, on a real SQLite file through ODBC.
inline QString dossierScript()
{
    for (const auto &script : DemoDatabase::scripts())
        if (script.first == QLatin1String("40_dossier.sql"))
            return script.second;
    return {};
}

// One row of a tree row table, as a test reads it back.
struct ReadRow
{
    QString text;
    QString icon;
    bool bold;
    QString key;
    int parent;
};

inline QList<ReadRow> readRows(const array &table, int count)
{
    QList<ReadRow> rows;
    // Table rows count from 1, so row i lands at index i - 1 of the list.
    for (int i = 1; i <= count; ++i)
        rows.append({xget(table, i, treerow::Text).toText(), xget(table, i, treerow::Icon).toText(),
                     !xget(table, i, treerow::Bold).isEmpty(), xget(table, i, treerow::Key).toText(),
                     int(xget(table, i, treerow::ParentRow).toInt())});
    return rows;
}

inline QStringList keysOf(const QList<ReadRow> &rows)
{
    QStringList keys;
    for (const ReadRow &r : rows)
        keys << r.key;
    return keys;
}

struct DossierDemo
{
    DossierDemo() : fx(dossierScript()), service(fx.connection(), dialogs)
    {
        // Titles pile up in shown, while header, rows and note are replaced each time and describe
        // the last viewer only.
        service.setPresenter([this](DossierViewer &v) {
            shown.append(v.windowTitle());
            lastHeader.clear();
            for (const QString &label : v.headerLabels())
                lastHeader.insert(label, v.headerValue(label));
            lastRows.clear();
            for (int r = 0; r < v.rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < v.table()->columnCount(); ++c)
                    cells << v.cell(r, c);
                lastRows.append(cells);
            }
            lastNote = v.note();
        });
    }

    // The order matters: service is built from fx and dialogs, so both must be declared before it
    // and outlive it.
    TestDatabase fx;
    ScriptedDialogs dialogs;
    DossierService service;
    QStringList shown;
    QHash<QString, QString> lastHeader;
    QList<QStringList> lastRows;
    QString lastNote;
};
