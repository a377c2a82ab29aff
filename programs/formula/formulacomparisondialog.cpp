/*
 * Shows the comparison of one product's formula at two dates in a table that can be exported.
 * compare() reads the dates and fills m_rows with every line. fill() then derives m_shown from
 * those rows and the check box, and rebuilds the summary and the table. Toggling the check box
 * runs fill() alone, so it does not query the formulas again. The export takes its rows from
 * m_shown and uses the same heading and cell helpers as the table.
 */
#include "programs/formula/formulacomparisondialog.h"

#include "programs/formula/formuladbsource.h"
#include "programs/formula/formulaexplosion.h"
#include "components/dialogs.h"
#include "framework/sessionsettings.h"
#include "report/exportbuttons.h"
#include "services/formulaformats.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// These nine titles must keep the order in which cells() lays out its texts: three for the line,
// then three for each date. The bare % in the percentage titles survives arg(), which replaces
// only a % followed by a number.
QStringList headings(const QDate &first, const QDate &second)
{
    const QString a = SessionSettings::formatDate(first);
    const QString b = SessionSettings::formatDate(second);
    return {QStringLiteral("Cambio"),
            QStringLiteral("En"),
            QStringLiteral("Línea"),
            QStringLiteral("Fórmula del (%1)").arg(a),
            QStringLiteral("Cant. (%1)").arg(a),
            QStringLiteral("% (%1)").arg(a),
            QStringLiteral("Fórmula del (%1)").arg(b),
            QStringLiteral("Cant. (%1)").arg(b),
            QStringLiteral("% (%1)").arg(b)};
}

// A side that is absent still returns three texts, all empty. With fewer, the second date's values
// would slide into the first date's columns when only the second has the line.
QStringList side(const ComparisonRow::Side &s)
{
    if (!s.present)
        return {QString(), QString(), QString()};
    return {SessionSettings::formatDate(s.start), formulaformat::exact(s.quantity) + QLatin1Char(' ') + s.unit,
            formulaformat::percent(s.percent)};
}

// The "Horas: " prefix tells an activity from a product with the same name, as the table has no
// column of its own for the kind of line.
QStringList cells(const ComparisonRow &r)
{
    return QStringList{ComparisonRow::changeText(r.change), r.path,
                       r.hours ? QStringLiteral("Horas: ") + r.item : r.item} +
           side(r.first) + side(r.second);
}

} // namespace

FormulaComparisonDialog::FormulaComparisonDialog(db::Connection &connection, Dialogs &dialogs, FormulaDbSource &source,
                                                 double product, const QDate &first, const QDate &second,
                                                 const QString &company, const QString &user, QWidget *parent)
    : QDialog(parent), m_db(connection), m_source(source), m_product(product), m_company(company), m_user(user)
{
    // The name is read once and reused in the title at each comparison. A product that is not
    // found gets a substitute text, so the dialog still opens.
    bool known = false;
    m_name = source.productName(product, &known).trimmed();
    if (!known)
        m_name = FormulaExplosion::missingProductText(product);
    setModal(true);

    // An invalid date from the caller becomes today's, so both fields start with a date that can
    // be compared.
    m_first = new QDateEdit(first.isValid() ? first : QDate::currentDate(), this);
    m_second = new QDateEdit(second.isValid() ? second : QDate::currentDate(), this);
    for (QDateEdit *edit : {m_first, m_second}) {
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edit->setCalendarPopup(true);
    }
    auto *compareButton = new QPushButton(QStringLiteral("C&omparar"), this);
    m_showSame = new QCheckBox(QStringLiteral("Mostrar también las líneas &sin cambios"), this);
    connect(compareButton, &QPushButton::clicked, this, &FormulaComparisonDialog::compare);
    connect(m_showSame, &QCheckBox::toggled, this, &FormulaComparisonDialog::fill);

    m_summary = new QLabel(this);
    m_table = new QTableWidget(this);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_table->setWordWrap(false);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Cerrar"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The table is built when the lambda is called, not here, so an export follows the rows shown
    // at that moment. The error lambda refers to the caller's Dialogs object, which must outlive
    // these buttons.
    addExportButtons(
        *buttons, QStringLiteral("comparacion-%1").arg(QString::number(product, 'f', 0)), [this] { return exported(); },
        [&dialogs](const QString &error) { dialogs.error(error); });

    auto *dates = new QHBoxLayout;
    for (const auto &[caption, edit] : {std::pair{QStringLiteral("&Primera fecha:"), m_first},
                                        std::pair{QStringLiteral("S&egunda fecha:"), m_second}}) {
        // The buddy lets the shortcut letter in the caption move the focus to its date field.
        auto *label = new QLabel(caption, this);
        label->setBuddy(edit);
        dates->addWidget(label);
        dates->addWidget(edit);
    }
    dates->addWidget(compareButton);
    dates->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(m_heading);
    layout->addLayout(dates);
    layout->addWidget(m_showSame);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    resize(1180, 560);
    // This comes last because compare() and fill() write to the heading, the summary and the
    // table, which must all exist by then.
    compare();
}

void FormulaComparisonDialog::compare()
{
    FormulaComparison comparison(m_source);
    m_rows = comparison.compare(m_product, m_first->date(), m_second->date());
    // The four values go in through a single arg() call, so a product name that contains something
    // like "%3" is not taken for a place marker, as it would be in a chain of calls.
    setWindowTitle(QStringLiteral("Comparar la fórmula de %1 - %2 al %3 y al %4")
                       .arg(QString::number(m_product, 'f', 0), m_name, SessionSettings::formatDate(m_first->date()),
                            SessionSettings::formatDate(m_second->date())));
    m_heading->setText(windowTitle());
    fill();
}

void FormulaComparisonDialog::fill()
{
    m_shown = m_showSame->isChecked() ? m_rows : FormulaComparison::changesOnly(m_rows);
    // Indexed by the numeric value of Change, so the size must grow with that enum. The count runs
    // over m_rows, not m_shown: with 2 added and 10 equal lines the summary says so even while the
    // equal ones are hidden.
    int counts[4] = {};
    for (const ComparisonRow &r : m_rows)
        ++counts[int(r.change)];
    m_summary->setText(QStringLiteral("%1 agregadas, %2 quitadas, %3 cambiadas, %4 sin cambios")
                           .arg(counts[int(ComparisonRow::Change::Added)])
                           .arg(counts[int(ComparisonRow::Change::Removed)])
                           .arg(counts[int(ComparisonRow::Change::Changed)])
                           .arg(counts[int(ComparisonRow::Change::Same)]));
    const QStringList heads = headings(m_first->date(), m_second->date());
    // clear() deletes the old items and the header texts too, so the headings are set again each
    // time. The column count comes before them because labels go only to columns that exist.
    m_table->clear();
    m_table->setColumnCount(int(heads.size()));
    m_table->setHorizontalHeaderLabels(heads);
    m_table->setRowCount(int(m_shown.size()));
    for (int i = 0; i < int(m_shown.size()); ++i) {
        const QStringList texts = cells(m_shown[size_t(i)]);
        for (int c = 0; c < texts.size(); ++c)
            m_table->setItem(i, c, new QTableWidgetItem(texts[c]));
    }
    m_table->resizeColumnsToContents();
    // long paths are cut (the tooltip has them whole) so the two dates stay side by side in view
    m_table->setColumnWidth(1, qMin(m_table->columnWidth(1), 300));
    // Each row has had all its cells set above, so the item in the path column is never null here.
    for (int i = 0; i < m_table->rowCount(); ++i)
        m_table->item(i, 1)->setToolTip(m_table->item(i, 1)->text());
}

TableExport FormulaComparisonDialog::exported() const
{
    TableExport out;
    out.title = windowTitle();
    out.company = m_company;
    out.printedBy = m_user;
    out.columns = headings(m_first->date(), m_second->date());
    for (const ComparisonRow &r : m_shown)
        out.addRow(cells(r));
    return out;
}
