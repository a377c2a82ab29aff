/*
 * Builds a whole dialog in its constructor from a spec and an argument list: title first, then the
 * header fields, then the table with its note. Both reads run there, header before table, and pass
 * their columns through format(), so the accessors later return the text on screen and not raw
 * values. When the header finds no row the window is still built and its table still read; found()
 * is how a caller tells.
 */
#include "programs/dossier/dossierviewer.h"

#include "framework/sessionsettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A double is written in fixed notation without decimals, so 12345678 shows all its digits and no
// exponent.
QString argumentText(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 0);
    return v.toString().trimmed();
}

} // namespace

// Positions count from 1 as in the select list, so callers pass their field index plus 1.
QString DossierViewer::format(DossierViewerSpec::Format format, const db::Row &row, int position)
{
    using F = DossierViewerSpec::Format;
    switch (format) {
    case F::Text: return row.text(position).trimmed();
    // The cast cuts towards zero: 12.9 shows as 12.
    case F::Integer: return QString::number(qint64(row.number(position)));
    case F::Money: return SessionSettings::formatNumber(row.number(position), 2);
    case F::Quantity: {
        const double v = row.number(position);
        // Decimals depend on the value: 5 gets none, 2.5 gets three.
        return SessionSettings::formatNumber(v, v == double(qint64(v)) ? 0 : 3);
    }
    case F::Date: return SessionSettings::formatDate(row.date(position));
    }
    return {};
}

DossierViewer::DossierViewer(db::Connection &connection, const DossierViewerSpec &spec, const QVariantList &args,
                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dossierViewer"));
    QStringList titleParts{spec.title};
    // The spec's title is the first part, so at most two arguments join it: with FAC, 15 and 300
    // the 300 is left out. A blank argument is skipped without using up a place.
    for (const QVariant &a : args)
        if (!argumentText(a).isEmpty() && titleParts.size() < 3)
            titleParts << argumentText(a);
    setWindowTitle(titleParts.join(QLatin1Char(' ')));
    setModal(true);
    resize(720, 420);

    auto *layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    auto addField = [this](const QString &label, const QString &value) {
        auto *edit = new QLineEdit(value, this);
        edit->setReadOnly(true);
        m_form->addRow(label, edit);
        m_fields.append({label, edit});
    };

    // Field formats play no part here. args.value(i) gives an invalid QVariant past the end of the
    // list, so a missing argument leaves its field blank.
    if (spec.header.sql.isEmpty()) {
        m_found = true;
        for (int i = 0; i < spec.headerFields.size(); ++i)
            addField(spec.headerFields[i].label, argumentText(args.value(i)));
    } else {
        db::StatementHandle h;
        // With no row the callback never runs: m_found stays false and the form gets no fields.
        db::read(connection, h, spec.header, args.mid(0, spec.headerParams), [&](const db::Row &row) {
            m_found = true;
            for (int i = 0; i < spec.headerFields.size(); ++i)
                addField(spec.headerFields[i].label, format(spec.headerFields[i].format, row, i + 1));
        });
    }

    if (!spec.table.sql.isEmpty()) {
        m_table = new QTableWidget(0, int(spec.tableColumns.size()), this);
        m_table->setObjectName(QStringLiteral("viewerTable"));
        QStringList headings;
        for (const auto &c : spec.tableColumns)
            headings << c.label;
        m_table->setHorizontalHeaderLabels(headings);
        m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_table->verticalHeader()->hide();
        db::StatementHandle h;
        db::read(connection, h, spec.table, args.mid(0, spec.tableParams), [&](const db::Row &row) {
            const int r = m_table->rowCount();
            m_table->insertRow(r);
            for (int i = 0; i < spec.tableColumns.size(); ++i) {
                const auto f = spec.tableColumns[i].format;
                auto *item = new QTableWidgetItem(format(f, row, i + 1));
                if (f == DossierViewerSpec::Format::Money || f == DossierViewerSpec::Format::Quantity ||
                    f == DossierViewerSpec::Format::Integer)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_table->setItem(r, i, item);
            }
        });
        // Has to follow the read, since the widths are taken from the cells present now.
        m_table->resizeColumnsToContents();
        layout->addWidget(m_table, 1);
        m_note = new QLabel(m_table->rowCount() == 0 ? spec.emptyTable : QString(), this);
        layout->addWidget(m_note);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Cerrar"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString DossierViewer::headerValue(const QString &label) const
{
    // The first match wins. An unknown label gives an empty string, just as a blank field does.
    for (const auto &f : m_fields)
        if (f.first == label)
            return f.second->text();
    return {};
}

QStringList DossierViewer::headerLabels() const
{
    QStringList labels;
    for (const auto &f : m_fields)
        labels << f.first;
    return labels;
}

QString DossierViewer::cell(int row, int column) const
{
    if (!m_table)
        return {};
    // item() returns null outside the table, so a wrong row or column gives empty text.
    const QTableWidgetItem *item = m_table->item(row, column);
    return item ? item->text() : QString();
}

int DossierViewer::rowCount() const
{
    return m_table ? m_table->rowCount() : 0;
}

QString DossierViewer::note() const
{
    return m_note ? m_note->text() : QString();
}
