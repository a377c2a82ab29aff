#pragma once

#include "db/reader.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantList>

class QFormLayout;
class QLabel;
class QLineEdit;
class QTableWidget;

// One read-only viewer of the dossier explorer, as data: a header read from one row and a table of
// rows, each from its own statement, both given the viewer's arguments as parameters.
struct DossierViewerSpec
{
    enum class Format { Text, Integer, Money, Quantity, Date };
    struct Field
    {
        QString label;
        Format format = Format::Text;
    };

    QString title;
    // Header: one row; without a statement the header shows the arguments themselves, one per field.
    db::StatementDef header;
    QList<Field> headerFields;
    int headerParams = 0; // how many of the arguments the header statement takes, from the first
    QString notFound;     // error box text when the header finds no row
    // Table: every row; none when the statement has no text.
    db::StatementDef table;
    QList<Field> tableColumns;
    int tableParams = 0;
    QString emptyTable; // shown under the table when it has no row
};

// The window every dossier viewer is: header fields over a table, nothing editable.
class DossierViewer : public QDialog
{
    Q_OBJECT
public:
    // Reads both statements with `args`; found() tells whether the header had its row.
    DossierViewer(db::Connection &connection, const DossierViewerSpec &spec, const QVariantList &args,
                  QWidget *parent = nullptr);

    bool found() const { return m_found; }
    // Header values as shown, by label.
    QString headerValue(const QString &label) const;
    QStringList headerLabels() const;
    QTableWidget *table() const { return m_table; }
    // Cell text of the table, row and column from 0.
    QString cell(int row, int column) const;
    int rowCount() const;
    QString note() const;

    static QString format(DossierViewerSpec::Format format, const db::Row &row, int position);

private:
    bool m_found = false;
    QFormLayout *m_form = nullptr;
    QList<QPair<QString, QLineEdit *>> m_fields;
    QTableWidget *m_table = nullptr;
    QLabel *m_note = nullptr;
};
