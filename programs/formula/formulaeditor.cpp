/*
 * Loads one formula into a form, checks what the user typed and writes it back by replacing its
 * rows. load() remembers for each filled field and cell both the text shown and the stored value;
 * problems() passes on the stored value where the text is unchanged and checks the text elsewhere.
 * What it accepts is left in m_header and m_lines, which save() writes straight afterwards in one
 * transaction. m_existing, m_opened and m_openedAt decide whether rows are replaced or only added,
 * and are updated only once the commit has succeeded. m_filling keeps the table's change signal
 * from starting product lookups while code fills cells.
 */
#include "programs/formula/formulaeditor.h"

#include "components/dialogs.h"
#include "db/command.h"
#include "db/error.h"
#include "db/transaction.h"
#include "framework/failuremessage.h"
#include "framework/sessionsettings.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Fifteen digits are below 2^53, so a double holds each such code exactly and codes can be
// compared and used as hash keys.
const double MaxCode = 999999999999999.0;
const QString UnreadNameText = QStringLiteral("(no se pudo leer)");
const QString NotCheckedText = QStringLiteral("No se pudo comprobar la fórmula; no se guardó nada.\n");
const QString NotSavedText = QStringLiteral("No se pudo guardar la fórmula; no se cambió nada.\n");

// On each filled cell: the text it showed, and the stored value behind it.
const int ShownRole = Qt::UserRole;
// Set by fillLine() only. A cell from addLine() has no stored value and is therefore checked as
// typed text.
const int StoredRole = Qt::UserRole + 1;

// The process data of the formula the editor starts from.
enum HeaderColumn { HeaderReference, HeaderDays, HeaderHours, HeaderMinutes, HeaderObservations };
// problems() builds m_header in this same order, and the INSERT into PRPROM in save() depends on
// it.
const QString HeaderSql = QStringLiteral(
    "SELECT [PrPrPrev], [PrPrDias], [PrPrHoras], [PrPrMinuto], [PrPrObs] "
    "FROM [PRPROM] WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' AND [PrPrInicio] >= ? AND [PrPrInicio] < ?");

// Its raw materials, as fillLine() takes them.
enum PartColumn { PartProduct, PartQuantity, PartReference, PartCriterion, PartSurcharge };
// Quantity comes before reference here, while the INSERT into PRMP in save() has them the other
// way round.
const QString PartsSql = QStringLiteral("SELECT T1.[PrPrMatP], T1.[PrPrMPCant], T1.[PrPrMPRef], T1.[PrPrMPCrit], "
                                        "T1.[PrPrMPReca] FROM [PRMP] T1 WHERE T1.[PrPrProd] = ? AND "
                                        "T1.[PrPrTipo] = 'X' AND T1.[PrPrInicio] >= ? AND T1.[PrPrInicio] < ? "
                                        "ORDER BY T1.[PrPrMatP]");

// A formula's rows of one day in a table; parameters: the product, the day, the day after. A start
// may have been stored with a time of day.
QString onTheDay(const char *statement, const char *table)
{
    // The three parameters come last in the statement. A caller whose own text has placeholders,
    // such as the UPDATE in save(), must bind those first.
    return QString::fromLatin1(statement).arg(QLatin1String(table)) +
           QStringLiteral(" WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' AND [PrPrInicio] >= ? AND [PrPrInicio] < ?");
}

// Fixed notation keeps a long code free of an exponent: 123456789012 stays in digits, which
// parseWhole() requires.
QString code(double product)
{
    return QString::number(product, 'f', 0);
}

// A null, as MAX gives over no rows, becomes an invalid date, which load() takes to mean that
// there is no earlier formula.
QDate dateOf(const QVariant &value)
{
    if (value.userType() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.userType() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// Fifteen digits show 0.1 as "0.1" without binary noise. A tiny value may take an exponent
// (0.00001 shows as "1e-05"), which parseNumber() can read back.
QString number(double value)
{
    return QString::number(value, 'g', 15);
}

// A number as the session writes it: "." as the decimal point; a thousands separator is refused
// because "1,500" could mean either.
bool parseNumber(const QString &text, double *value)
{
    const QString t = text.trimmed();
    // A blank is refused here, so callers for which a blank means zero test for it first.
    if (t.isEmpty() || t.contains(QLatin1Char(',')))
        return false;
    bool ok = false;
    *value = QLocale::c().toDouble(t, &ok);
    // Words such as "inf" can be read as numbers, and "nan" would slip through range checks
    // written as rejections; only finite values pass.
    return ok && std::isfinite(*value);
}

// A blank counts as zero and passes only when zero is allowed: blank hours are saved as 0, but a
// blank product code, with a minimum of 1, fails. `value` may have been changed even when the
// answer is false.
bool parseWhole(const QString &text, double minimum, double maximum, double *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = 0;
        return minimum <= 0;
    }
    for (const QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    bool ok = false;
    *value = t.toDouble(&ok);
    return ok && *value >= minimum && *value <= maximum;
}

} // namespace

FormulaEditor::FormulaEditor(db::Connection &connection, Dialogs &dialogs, double product, const QDate &start,
                             QWidget *parent)
    : QDialog(parent), m_db(connection), m_dialogs(dialogs), m_product(product), m_opened(start), m_saved(start)
{
    setWindowTitle(QStringLiteral("Fórmula de producción"));
    setModal(true);

    m_title = new QLabel(this);
    m_basis = new QLabel(this);
    m_start = new QLineEdit(this);
    m_start->setPlaceholderText(QStringLiteral("dd/mm/aa"));
    m_start->setMaxLength(10);
    // no length limits: they would cut a wider stored value as it is shown; what the user types
    // is checked on saving
    m_reference = new QLineEdit(this);
    m_days = new QLineEdit(this);
    m_hours = new QLineEdit(this);
    m_minutes = new QLineEdit(this);
    m_observations = new QLineEdit(this);

    auto *time = new QHBoxLayout;
    time->addWidget(m_days);
    time->addWidget(new QLabel(QStringLiteral("días"), this));
    time->addWidget(m_hours);
    time->addWidget(new QLabel(QStringLiteral("horas"), this));
    time->addWidget(m_minutes);
    time->addWidget(new QLabel(QStringLiteral("minutos"), this));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Fecha de inicio:"), m_start);
    form->addRow(QStringLiteral("Referencia:"), m_reference);
    form->addRow(QStringLiteral("Tiempo de proceso:"), time);
    form->addRow(QStringLiteral("Observaciones:"), m_observations);

    m_materials = new QTableWidget(0, ColumnCount, this);
    // The labels follow the order of the Column enum, which also indexes the cells.
    m_materials->setHorizontalHeaderLabels({QStringLiteral("Producto"), QStringLiteral("Descripción"),
                                            QStringLiteral("Cantidad"), QStringLiteral("Ref."),
                                            QStringLiteral("Criterio"), QStringLiteral("Recargo %")});
    m_materials->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    m_materials->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The signal also fires when code sets a cell. Without the m_filling test, addLine() would
    // reach showName() as soon as the product cell is set, before the row has a name cell to write
    // to.
    connect(m_materials, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (column == Product && !m_filling)
            showName(row);
    });

    auto *add = new QPushButton(QStringLiteral("&Agregar materia prima"), this);
    auto *remove = new QPushButton(QStringLiteral("&Quitar materia prima"), this);
    // Opens the new product cell for typing at once; the name is looked up when the edit is
    // committed.
    connect(add, &QPushButton::clicked, this, [this] {
        const int row = addLine();
        m_materials->setCurrentCell(row, Product);
        m_materials->editItem(m_materials->item(row, Product));
    });
    // With no current cell the row is -1, which removeLine() ignores.
    connect(remove, &QPushButton::clicked, this, [this] { removeLine(m_materials->currentRow()); });
    auto *lineButtons = new QHBoxLayout;
    lineButtons->addWidget(add);
    lineButtons->addWidget(remove);
    lineButtons->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("&Guardar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    // Goes to the accept() override, so the dialog closes only after a successful save.
    connect(buttons, &QDialogButtonBox::accepted, this, &FormulaEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FormulaEditor::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_basis);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Materias primas:"), this));
    layout->addWidget(m_materials, 1);
    layout->addLayout(lineButtons);
    layout->addWidget(buttons);
    resize(680, 480);

    // Comes last because it fills the widgets created above. A database error raised here is not
    // caught and leaves the constructor.
    load();
}

// A null description counts as not existing, just like a missing row. `name` is set in either case
// and is empty when nothing was found.
bool FormulaEditor::productExists(double product, QString *name)
{
    const QVariant found = db::Command::value(
        m_db, QStringLiteral("SELECT [Des_prod] FROM [PRODUC] WHERE [Cod_prod] = ?"), {product});
    if (name)
        *name = found.toString().trimmed();
    return found.isValid() && !found.isNull();
}

// PRPROM is asked first and PRMP only if it has no row that day, so a formula made of raw
// materials alone is still found. Given 5 March, a start stored as 5 March 08:00 comes back with
// its time. Should a table hold several starts that day, the earliest is returned.
QDateTime FormulaEditor::storedStart(const QDate &day)
{
    if (!day.isValid())
        return {};
    for (const char *table : {"PRPROM", "PRMP"}) {
        db::Command starts(m_db, onTheDay("SELECT [PrPrInicio] FROM [%1]", table) + QStringLiteral(" ORDER BY 1"));
        const QList<QVariantList> rows = starts.rows({m_product, day, day.addDays(1)});
        if (!rows.isEmpty())
            return rows.first().value(0).toDateTime();
    }
    return {};
}

// Settles first whether this is an edit or a new formula, then fills the form from `source`. When
// editing, that is the opened day; otherwise it is an earlier start whose values are only a
// proposal, and its rows are never changed. m_opened keeps the date asked for, not the date copied
// from.
void FormulaEditor::load()
{
    QString name;
    const bool known = productExists(m_product, &name);
    m_title->setText(known ? QStringLiteral("Producto %1 - %2").arg(code(m_product), name)
                           : QStringLiteral("Producto %1 (no existe en productos)").arg(code(m_product)));

    // the formula starting on the date given, or else the one in force then, as a starting point
    QDate source;
    // An invalid date finds nothing, so an editor opened without one starts a new formula.
    m_openedAt = storedStart(m_opened);
    m_existing = m_openedAt.isValid();
    if (m_existing) {
        source = m_opened;
    } else {
        const QString sql =
            m_opened.isValid()
                ? QStringLiteral("SELECT MAX([PrPrInicio]) FROM [PRPROM] WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' "
                                 "AND [PrPrInicio] < ?")
                : QStringLiteral("SELECT MAX([PrPrInicio]) FROM [PRPROM] WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X'");
        // The day after is the limit, so a start on the opened day itself would count whatever its
        // time.
        const QVariantList params = m_opened.isValid() ? QVariantList{m_product, m_opened.addDays(1)}
                                                       : QVariantList{m_product};
        source = dateOf(db::Command::value(m_db, sql, params));
    }
    // Only the field proposes today; m_opened stays invalid, and save() takes the date from the
    // field.
    const QDate shown = m_opened.isValid() ? m_opened : QDate::currentDate();
    m_start->setText(SessionSettings::formatDate(shown));
    if (m_existing)
        m_basis->setText(
            QStringLiteral("Modificación de la fórmula que empieza el %1").arg(SessionSettings::formatDate(m_opened)));
    else if (source.isValid())
        m_basis->setText(
            QStringLiteral("Fórmula nueva, copiada de la que empieza el %1").arg(SessionSettings::formatDate(source)));
    else
        m_basis->setText(QStringLiteral("Fórmula nueva"));

    // Sets every field before any row is read, so that a formula without process data, or with no
    // source at all, still shows zeros. The invalid stored value makes problems() check these
    // fields as typed.
    const QString zero = QStringLiteral("0");
    keep(m_reference, m_keptReference, {}, zero);
    keep(m_days, m_keptDays, {}, zero);
    keep(m_hours, m_keptHours, {}, zero);
    keep(m_minutes, m_keptMinutes, {}, zero);
    keep(m_observations, m_keptObservations, {}, {});
    if (!source.isValid())
        return;

    db::Command header(m_db, HeaderSql);
    // The same three parameters serve both queries, since each limits its rows to one product and
    // one day.
    const QVariantList day{m_product, source, source.addDays(1)};
    const QList<QVariantList> rows = header.rows(day);
    if (!rows.isEmpty()) {
        const QVariantList &r = rows.first();
        // Only the display is made whole. The value as read goes into Kept beside it, so an
        // unchanged field loses nothing.
        const auto whole = [&r](int column) { return QString::number(r.value(column).toLongLong()); };
        keep(m_reference, m_keptReference, r.value(HeaderReference), whole(HeaderReference));
        keep(m_days, m_keptDays, r.value(HeaderDays), whole(HeaderDays));
        keep(m_hours, m_keptHours, r.value(HeaderHours), whole(HeaderHours));
        keep(m_minutes, m_keptMinutes, r.value(HeaderMinutes), whole(HeaderMinutes));
        keep(m_observations, m_keptObservations, r.value(HeaderObservations),
             r.value(HeaderObservations).toString().trimmed());
    }
    db::Command parts(m_db, PartsSql);
    // addLine() has to run first: it creates the cells that fillLine() then writes to.
    for (const QVariantList &r : parts.rows(day))
        fillLine(addLine(), r);
}

// Sets the text and its record together, so a field with a valid stored value starts out as
// untouched.
void FormulaEditor::keep(QLineEdit *field, Kept &kept, const QVariant &stored, const QString &shown)
{
    kept = {shown, stored};
    field->setText(shown);
}

// Compares texts, not the history of edits: a 7 changed to 5 and back to 7 counts as untouched. A
// field with no stored value never does, even if it still shows its default.
bool FormulaEditor::untouched(const QLineEdit *field, const Kept &kept)
{
    return kept.stored.isValid() && field->text().trimmed() == kept.shown.trimmed();
}

void FormulaEditor::fillLine(int row, const QVariantList &values)
{
    // Takes two indexes because the table has a name column that the query does not: quantity is
    // column 2 of the table but value 1 of the row.
    const auto fill = [this, row, &values](int column, int part, const QString &shown) {
        QTableWidgetItem *item = m_materials->item(row, column);
        item->setText(shown);
        item->setData(ShownRole, shown);
        item->setData(StoredRole, values.value(part));
    };
    // Without this the product cell would start a lookup of its own, in addition to the one at the
    // end.
    m_filling = true;
    fill(Product, PartProduct, code(values.value(PartProduct).toDouble()));
    fill(Quantity, PartQuantity, number(values.value(PartQuantity).toDouble()));
    fill(Reference, PartReference, number(values.value(PartReference).toDouble()));
    fill(Criterion, PartCriterion, values.value(PartCriterion).toString().trimmed());
    fill(Surcharge, PartSurcharge, number(values.value(PartSurcharge).toDouble()));
    m_filling = false;
    showName(row);
}

// When the answer is false, `stored` is left alone. problems() relies on this to pass a member of
// the line directly and fill it afterwards only if needed.
bool FormulaEditor::keptCell(int row, int column, QVariant *stored) const
{
    const QTableWidgetItem *item = m_materials->item(row, column);
    if (!item || !item->data(StoredRole).isValid() ||
        item->text().trimmed() != item->data(ShownRole).toString().trimmed())
        return false;
    *stored = item->data(StoredRole);
    return true;
}

int FormulaEditor::addLine(const QString &product, const QString &quantity, const QString &reference,
                           const QString &criterion, const QString &surcharge)
{
    // Covers the time in which the row has only some of its cells; showName() runs once they all
    // exist.
    m_filling = true;
    const int row = m_materials->rowCount();
    m_materials->insertRow(row);
    // In the order of Column. The name is left blank because showName() derives it from the
    // product code.
    const QString texts[ColumnCount] = {product, QString(), quantity, reference, criterion, surcharge};
    for (int c = 0; c < ColumnCount; ++c) {
        auto *item = new QTableWidgetItem(texts[c]);
        // The name follows from the code, so the user may select it but not type over it.
        if (c == Name)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        if (c == Quantity || c == Reference || c == Surcharge)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_materials->setItem(row, c, item);
    }
    m_filling = false;
    showName(row);
    return row;
}

// Changes the table only. The stored row goes with the next save, which deletes the formula's
// materials and inserts those still listed.
void FormulaEditor::removeLine(int row)
{
    if (row >= 0 && row < m_materials->rowCount())
        m_materials->removeRow(row);
}

// Needs the row's name cell to exist. A code that is not a whole number from 1 up clears the name,
// so no old description stays beside a code being changed.
void FormulaEditor::showName(int row)
{
    double product = 0;
    QString name;
    if (parseWhole(cell(row, Product), 1, MaxCode, &product)) {
        try {
            name = productExists(product, &name) ? name : QStringLiteral("(no existe)");
        } catch (const db::Error &) {
            // the line stays as typed; saving checks it again and says why it cannot
            name = UnreadNameText;
        }
    }
    // Writing the name also fires the change signal. The earlier value is not restored but set to
    // false, so callers end their own filling before they call this.
    m_filling = true;
    m_materials->item(row, Name)->setText(name);
    m_filling = false;
}

// A cell without an item reads as blank, and all checks see trimmed text.
QString FormulaEditor::cell(int row, int column) const
{
    const QTableWidgetItem *item = m_materials->item(row, column);
    return item ? item->text().trimmed() : QString();
}

// Collects every problem instead of stopping at the first, and rebuilds m_lines and m_header on
// each call. These are complete only when the list comes back empty: a header field with a problem
// is left out, and a line may have been added with a value missing.
QStringList FormulaEditor::problems()
{
    QStringList out;
    m_lines.clear();
    // a stored formula keeps its product even once the product has left the catalogue
    if (!m_existing && !productExists(m_product))
        out << QStringLiteral("El producto %1 no existe").arg(code(m_product));

    bool ok = false;
    // An edited formula may keep its own day, which is why the search for another one is skipped
    // then. Moving it from 5 to 9 March is refused if a formula starts at any time on the 9th.
    const QDate start = SessionSettings::parseDate(m_start->text(), &ok);
    if (!ok || !start.isValid())
        out << QStringLiteral("La fecha de inicio no es válida: escríbala como dd/mm/aa");
    else if ((!m_existing || start != m_opened) && storedStart(start).isValid())
        out << QStringLiteral("Ya hay una fórmula de este producto que empieza el %1")
                   .arg(SessionSettings::formatDate(start));

    // a field left as it was read is written back as it was, even beyond what may be typed
    m_header.clear();
    // Listed in the order in which the values must enter m_header.
    const struct
    {
        const QLineEdit *field;
        const Kept &kept;
        double maximum;
        QString problem;
    } wholes[] = {
        {m_reference, m_keptReference, 9999999,
         QStringLiteral("La referencia debe ser un número entero entre 0 y 9999999")},
        {m_days, m_keptDays, 999, QStringLiteral("Los días deben ser un número entero entre 0 y 999")},
        {m_hours, m_keptHours, 23, QStringLiteral("Las horas deben ser un número entero entre 0 y 23")},
        {m_minutes, m_keptMinutes, 59, QStringLiteral("Los minutos deben ser un número entero entre 0 y 59")},
    };
    for (const auto &w : wholes) {
        double value = 0;
        // With 30 hours stored, an untouched field writes 30 back, while a typed 24 is over the
        // limit of 23 and is reported.
        if (untouched(w.field, w.kept))
            m_header << w.kept.stored;
        else if (parseWhole(w.field->text(), 0, w.maximum, &value))
            m_header << qlonglong(value);
        else
            out << w.problem;
    }
    // The limit of 40 characters applies to typed text only; a longer stored text that was not
    // changed goes back whole.
    if (untouched(m_observations, m_keptObservations))
        m_header << m_keptObservations.stored;
    else if (m_observations->text().trimmed().size() > 40)
        out << QStringLiteral("Las observaciones no pueden pasar de 40 caracteres");
    else
        m_header << m_observations->text().trimmed();

    // a changed line may not take the product of a line left as it was read
    QHash<double, int> seen;
    for (int row = 0; row < m_materials->rowCount(); ++row) {
        QVariant product;
        if (keptCell(row, Product, &product) && !seen.contains(product.toDouble()))
            seen.insert(product.toDouble(), row + 1);
    }
    for (int row = 0; row < m_materials->rowCount(); ++row) {
        const int lineNo = row + 1;
        // The name is not counted, since the user cannot fill it. A line with nothing in the other
        // cells is skipped, so an added line left empty does not stop the save, and a stored line
        // that has been emptied is not written again. Line numbers still count it.
        bool blank = true;
        for (int c : {int(Product), int(Quantity), int(Reference), int(Criterion), int(Surcharge)})
            blank = blank && cell(row, c).isEmpty();
        if (blank)
            continue;
        Line line;
        const QString where = QStringLiteral("Línea %1: ").arg(lineNo);
        double value = 0;
        // An unchanged code skips the catalogue and duplicate checks, so a formula can be saved
        // after one of its materials has left PRODUC.
        if (!keptCell(row, Product, &line.product)) {
            if (!parseWhole(cell(row, Product), 1, MaxCode, &value)) {
                out << where + QStringLiteral("el código de producto debe ser un número entero mayor que cero");
                // Without a usable code the other cells of the line are not checked. The problems
                // found further down do not stop the line, so it can add several messages.
                continue;
            }
            line.product = value;
            if (!productExists(value))
                out << where + QStringLiteral("el producto %1 no existe").arg(code(value));
            else if (seen.contains(value))
                out << where + QStringLiteral("el producto %1 ya figura en la línea %2")
                                   .arg(code(value))
                                   .arg(seen.value(value));
            else
                seen.insert(value, lineNo);
        }
        if (!keptCell(row, Quantity, &line.quantity)) {
            // Both ends are excluded: 0 and 1000000 are refused, and so is a blank, because
            // parseNumber() rejects it.
            if (parseNumber(cell(row, Quantity), &value) && value > 0 && value < 1000000)
                line.quantity = value;
            else
                out << where + QStringLiteral("la cantidad debe ser un número mayor que cero y menor que 1000000 "
                                              "(con punto decimal)");
        }
        if (!keptCell(row, Reference, &line.reference)) {
            // A blank means zero and has to be tested before parseNumber(), which would refuse it.
            if (cell(row, Reference).isEmpty())
                line.reference = 0.0;
            else if (parseNumber(cell(row, Reference), &value) && value >= 0 && value <= 999999.99)
                line.reference = value;
            else
                out << where +
                           QStringLiteral("la referencia debe ser un número entre 0 y 999999.99 (con punto decimal)");
        }
        // Blank is allowed and is written as an empty text.
        if (!keptCell(row, Criterion, &line.criterion)) {
            line.criterion = cell(row, Criterion);
            if (cell(row, Criterion).size() > 4)
                out << where + QStringLiteral("el criterio no puede pasar de 4 caracteres");
        }
        if (!keptCell(row, Surcharge, &line.surcharge)) {
            // A blank surcharge also means zero; 999.99 is the highest percentage that may be
            // typed.
            if (cell(row, Surcharge).isEmpty())
                line.surcharge = 0.0;
            else if (parseNumber(cell(row, Surcharge), &value) && value >= 0 && value <= 999.99)
                line.surcharge = value;
            else
                out << where + QStringLiteral("el recargo debe ser un porcentaje entre 0 y 999.99 (con punto decimal)");
        }
        m_lines.append(line);
    }
    return out;
}

// Runs problems() right before writing, so m_header and m_lines match what the fields show. Errors
// of the check and of the writing are caught separately, because the message tells the user which
// step failed.
bool FormulaEditor::save()
{
    QStringList found;
    try {
        found = problems();
    } catch (...) {
        m_dialogs.error(NotCheckedText + failureMessage(std::current_exception()));
        return false;
    }
    if (!found.isEmpty()) {
        // Only the first problem is shown; the next one appears when the user saves again.
        m_dialogs.error(found.first());
        return false;
    }
    bool ok = false;
    // problems() has already accepted this text, so the date is valid here.
    const QDate start = SessionSettings::parseDate(m_start->text(), &ok);
    // kept while the day is: the user types a date, never a time
    const QDateTime written = m_existing && start == m_opened ? m_openedAt : start.startOfDay();
    try {
        db::Transaction transaction(m_db);
        if (m_existing) {
            // Built from the opened day, not the new one: these are the rows to remove or move.
            // They are deleted before the inserts so that old and new rows of the same start never
            // stand side by side.
            const QVariantList old{m_product, m_opened, m_opened.addDays(1)};
            db::Command::exec(m_db, onTheDay("DELETE FROM [%1]", "PRMP"), old);
            db::Command::exec(m_db, onTheDay("DELETE FROM [%1]", "PRPROM"), old);
            // The labour hours are not edited here, so their rows are moved to the new start
            // instead of being rewritten; otherwise they would stay behind on the old day. The new
            // start is bound first because SET precedes WHERE.
            if (start != m_opened)
                db::Command::exec(m_db, onTheDay("UPDATE [%1] SET [PrPrInicio] = ?", "ZHORAS"),
                                  QVariantList{written} + old);
        }
        // Written even when the formula had only raw materials before. m_header supplies the last
        // five values in the order of the column list.
        db::Command::exec(
            m_db,
            QStringLiteral("INSERT INTO [PRPROM] ([PrPrProd], [PrPrTipo], [PrPrInicio], [PrPrPrev], [PrPrDias], "
                           "[PrPrHoras], [PrPrMinuto], [PrPrObs]) VALUES (?, 'X', ?, ?, ?, ?, ?, ?)"),
            QVariantList{m_product, written} + m_header);
        db::Command insert(m_db, QStringLiteral("INSERT INTO [PRMP] ([PrPrProd], [PrPrTipo], [PrPrInicio], [PrPrMatP], "
                                                "[PrPrMPRef], [PrPrMPCant], [PrPrMPCrit], [PrPrMPReca]) "
                                                "VALUES (?, 'X', ?, ?, ?, ?, ?, ?)"));
        // The arguments follow the column list above, with reference before quantity. With no
        // lines, nothing is inserted and the PRPROM row alone stands for the formula.
        for (const Line &line : std::as_const(m_lines))
            insert.execute(
                {m_product, written, line.product, line.reference, line.quantity, line.criterion, line.surcharge});
        transaction.commit();
    } catch (...) {
        m_dialogs.error(NotSavedText + failureMessage(std::current_exception()));
        return false;
    }
    // Reached only after the commit, so a failed save leaves the editor on the formula it had
    // opened. From here on a new formula counts as existing: saving again replaces these rows
    // instead of reporting its own start date as taken.
    m_saved = start;
    m_opened = start;
    m_openedAt = written;
    m_existing = true;
    return true;
}

// A failed save has already shown its message; the dialog then stays open with the fields as
// typed.
void FormulaEditor::accept()
{
    if (save())
        QDialog::accept();
}
