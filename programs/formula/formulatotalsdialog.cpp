/*
 * Adds up a formula's whole tree into the raw materials and labour hours needed for one unit of
 * the product. compute() walks the exploded rows and returns plain totals, apart from any window,
 * so a caller can run it with progress, let the user stop it and open the dialog only with a
 * finished result. The dialog shows those totals and does not calculate again; exported() builds
 * its table from the same m_totals, not from the widgets.
 */
#include "programs/formula/formulatotalsdialog.h"

#include "programs/formula/formuladbsource.h"
#include "programs/formula/formulaexplosion.h"
#include "programs/formula/formulahours.h"
#include "components/dialogs.h"
#include "framework/longwork.h"
#include "report/exportbuttons.h"
#include "services/formulaformats.h"
#include "framework/sessionsettings.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// All hours share this unit, so add() in effect groups them by activity code alone.
const QString HoursUnit = QStringLiteral("h");

// Expects three headings and adds the unit's as the fourth; more would not fit the four columns.
// The table takes ownership of its items, and the parent that of the table.
QTableWidget *table(const QList<FormulaTotalsDialog::Total> &totals, const QStringList &headings, QWidget *parent)
{
    auto *t = new QTableWidget(int(totals.size()), 4, parent);
    t->setHorizontalHeaderLabels(headings + QStringList{QStringLiteral("Unidad")});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int i = 0; i < totals.size(); ++i) {
        t->setItem(i, 0, new QTableWidgetItem(QString::number(totals[i].code, 'f', 0)));
        t->setItem(i, 1, new QTableWidgetItem(totals[i].name));
        auto *quantity = new QTableWidgetItem(formulaformat::exact(totals[i].quantity));
        quantity->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(i, 2, quantity);
        t->setItem(i, 3, new QTableWidgetItem(totals[i].unit));
    }
    return t;
}

QString dateText(const QDate &date)
{
    return date.isValid() ? QStringLiteral("al %1").arg(SessionSettings::formatDate(date))
                          : QStringLiteral("con las últimas fórmulas");
}

} // namespace

namespace {

// the same material in two units is two totals: kilos and dozens do not add up
void add(QList<FormulaTotalsDialog::Total> &totals, double code, const QString &name, double quantity,
         const QString &unit)
{
    // A linear search that keeps the order of first appearance and the first name seen. Code 15
    // with 2 and then 0.5 in the same unit gives one total of 2.5; a third entry in another unit
    // starts a new line.
    for (FormulaTotalsDialog::Total &t : totals)
        if (t.code == code && t.unit == unit) {
            t.quantity += quantity;
            return;
        }
    totals.append({code, name, quantity, unit});
}

} // namespace

// Returns nothing when the user stops, so a partial sum cannot be taken for a total. A null
// progress means no step function is set and no stop is asked for.
std::optional<FormulaTotalsDialog::Totals> FormulaTotalsDialog::compute(FormulaDbSource &source, double product,
                                                                        const QDate &start, const QDate &date,
                                                                        LongWork *progress)
{
    FormulaExplosion explosion(source);
    if (progress)
        explosion.setStep([progress](int) { return progress->step(); });
    const std::vector<FormulaTreeRow> rows = explosion.explodeFormula(product, start, date, true);
    if (explosion.cancelled())
        return std::nullopt;
    // The number of rows is known only now; until here the progress could just show that work goes
    // on.
    if (progress)
        progress->setMaximum(int(rows.size()));
    Totals totals;
    for (size_t i = 0; i < rows.size(); ++i) {
        const FormulaTreeRow &row = rows[i];
        if (progress && !progress->step(int(i)))
            return std::nullopt;
        // The row's type decides what it adds: 'M' a material, 'P' the labour hours of a formula,
        // 'R' the name of a product that contains itself. Other rows add nothing and are only
        // checked for the note of a cut tree.
        switch (row.type().unicode()) {
        case 'M': add(totals.materials, row.product, row.text, row.accumulated, row.unit); break;
        case 'R': {
            // The suffix the explosion puts on such rows is cut off to leave the bare name, which
            // is listed once however often it turns up.
            const QString name = row.text.chopped(FormulaExplosion::repeatedSuffix().size());
            if (!totals.repeated.contains(name))
                totals.repeated << name;
            break;
        }
        case 'P':
            // Hours are stored per unit of this sub-formula, so they are scaled by the amount of
            // it that the whole product needs, then raised by the increment in percent. With 2
            // units, 1.5 hours and 10 %, that is 2 * 1.5 * 1.10 = 3.3 hours. This reads the source
            // for each 'P' row, which is why the loop reports progress.
            for (const QVariantList &r : source.hours(row.product, row.start))
                add(totals.hours, r.value(formulahours::Activity).toDouble(),
                    r.value(formulahours::Name).toString().trimmed(),
                    row.accumulated * r.value(formulahours::Quantity).toDouble() *
                        (1.0 + r.value(formulahours::Increment).toDouble() / 100.0),
                    HoursUnit);
            break;
        // Once set, the flag stays set whatever rows follow.
        default: totals.truncated = totals.truncated || row.text == FormulaExplosion::truncatedText();
        }
    }
    return totals;
}

// Calculates without progress, while the window is being constructed; the connection and the text
// are not used.
FormulaTotalsDialog::FormulaTotalsDialog(db::Connection &, FormulaDbSource &source, double product, const QDate &start,
                                         const QDate &date, const QString &, QWidget *parent)
    : FormulaTotalsDialog(source, product, start, date, *compute(source, product, start, date), parent)
{
}

// The totals are moved into m_totals, so the body has to read the member: the parameter of the
// same content is left emptied. product, start and date only go into the texts and must be those
// the totals were computed with.
FormulaTotalsDialog::FormulaTotalsDialog(FormulaDbSource &source, double product, const QDate &start, const QDate &date,
                                         Totals totals, QWidget *parent)
    : QDialog(parent), m_totals(std::move(totals))
{
    setWindowTitle(QStringLiteral("Totales de la fórmula %1").arg(dateText(date)));
    setModal(true);

    bool known = false;
    const QString name = source.productName(product, &known).trimmed();
    m_heading = QStringLiteral("Para producir una unidad de %1 - %2 (fórmula del %3, %4):")
                    .arg(QString::number(product, 'f', 0), name, SessionSettings::formatDate(start), dateText(date));
    auto *title = new QLabel(m_heading, this);
    m_materialsTable = table(
        m_totals.materials,
        {QStringLiteral("Materia prima"), QStringLiteral("Descripción"), QStringLiteral("Cantidad")}, this);
    m_hoursTable = table(m_totals.hours,
                         {QStringLiteral("Actividad"), QStringLiteral("Descripción"), QStringLiteral("Horas")}, this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Cerrar"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Both callbacks work when they are called, so a signature or a Dialogs set after construction
    // still counts. Until setDialogs() is called m_dialogs may be null, and an export error is
    // then not shown.
    addExportButtons(
        *buttons, QStringLiteral("totales-%1").arg(QString::number(product, 'f', 0)), [this] { return exported(); },
        [this](const QString &error) {
            if (m_dialogs)
                m_dialogs->error(error);
        });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_materialsTable, 2);
    layout->addWidget(new QLabel(QStringLiteral("Horas de mano de obra:"), this));
    layout->addWidget(m_hoursTable, 1);
    if (!m_totals.repeated.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("Se contienen a sí mismas (contadas una vez): ") +
                                         m_totals.repeated.join(QStringLiteral(", ")),
                                     this));
    if (m_totals.truncated)
        layout->addWidget(
            new QLabel(QStringLiteral("La fórmula es demasiado grande: los totales están incompletos"), this));
    layout->addWidget(buttons);
    resize(600, 480);
}

void FormulaTotalsDialog::setSignature(const QString &company, const QString &user)
{
    m_company = company;
    m_user = user;
}

// Puts both lists into one table, materials first, with the first column telling them apart. The
// title joins the window's title, which has the date, to the heading, which has the product.
TableExport FormulaTotalsDialog::exported() const
{
    TableExport out;
    out.title = windowTitle() + QLatin1String(" - ") + m_heading;
    out.company = m_company;
    out.printedBy = m_user;
    out.columns = {QStringLiteral("Tipo"), QStringLiteral("Código"), QStringLiteral("Descripción"),
                   QStringLiteral("Cantidad"), QStringLiteral("Unidad")};
    // The pairs hold pointers to the two lists, which avoids copying them.
    for (const auto &[kind, totals] : {std::pair{QStringLiteral("Materia prima"), &m_totals.materials},
                                       std::pair{QStringLiteral("Horas"), &m_totals.hours}})
        for (const Total &t : *totals)
            out.addRow({kind, QString::number(t.code, 'f', 0), t.name, formulaformat::exact(t.quantity), t.unit});
    return out;
}
