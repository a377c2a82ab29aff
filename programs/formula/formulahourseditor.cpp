/*
 * Lets the user edit the labour hours of one formula in a table and replaces the stored lines as a
 * block. The constructor finds the formula's exact stored start, then loads the lines, keeping
 * behind each cell both the text shown and the value read. Saving runs problems(), which checks
 * the table and fills m_lines on the way, and only an empty result leads to the delete and the
 * inserts. Cells whose text is unchanged skip the checks and go back with their original value.
 * m_filling is raised while the code itself writes cells, so that the change signal does not start
 * name lookups.
 */
#include "programs/formula/formulahourseditor.h"

#include "components/dialogs.h"
#include "db/command.h"
#include "db/error.h"
#include "db/transaction.h"
#include "framework/failuremessage.h"
#include "framework/sessionsettings.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Positions in the SELECT below, which must keep the same order. They differ from the table's own
// columns, where the activity's name sits in between.
enum HoursColumn { HoursActivity, HoursReference, HoursQuantity, HoursIncrement };
// The day is a half-open range: a start stored as 2024-03-01 08:30 is found with 2024-03-01 and
// 2024-03-02 as its limits.
const QString HoursSql = QStringLiteral(
    "SELECT [ActiCod], [PrPrHabRef], [PrPrHabCan], [PrPrHabPct] FROM [ZHORAS] "
    "WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' AND [PrPrInicio] >= ? AND [PrPrInicio] < ? ORDER BY [ActiCod]");

// The starts stored on one day in a table (parameters: the product, the day, the day after): a start
// may carry a time of day.
QString startsOnTheDay(const char *table)
{
    // A table name cannot be a bound parameter, so it is put into the text; callers pass fixed
    // names. The order makes the first row the earliest start of the day.
    return QStringLiteral("SELECT [PrPrInicio] FROM [%1] WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' "
                          "AND [PrPrInicio] >= ? AND [PrPrInicio] < ? ORDER BY 1")
        .arg(QLatin1String(table));
}

// On each cell read from the database: the text it showed, and the stored value behind it.
const int ShownRole = Qt::UserRole;
// Lines added by hand never get this role, which is how keptCell() tells them from lines read.
const int StoredRole = Qt::UserRole + 1;

// Reads a number with a decimal point. Blank text counts as 0, so each caller's range decides
// whether a blank is allowed. The value may be overwritten even on failure and means something
// only when the result is true.
bool parseNumber(const QString &text, double *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = 0;
        return true;
    }
    // Any comma is refused, so "1,5" is reported to the user instead of being interpreted.
    if (t.contains(QLatin1Char(',')))
        return false;
    bool ok = false;
    *value = QLocale::c().toDouble(t, &ok);
    // Infinity and NaN can come out of a conversion that reports success, so they are excluded
    // here.
    return ok && std::isfinite(*value);
}

} // namespace

FormulaHoursEditor::FormulaHoursEditor(db::Connection &connection, Dialogs &dialogs, double product, const QDate &start,
                                       QWidget *parent)
    : QDialog(parent), m_db(connection), m_dialogs(dialogs), m_product(product), m_start(start)
{
    setWindowTitle(QStringLiteral("Horas de mano de obra"));
    setModal(true);
    const QVariant name = db::Command::value(
        m_db, QStringLiteral("SELECT [Des_prod] FROM [PRODUC] WHERE [Cod_prod] = ?"), {product});
    // Serves both the start lookups and the loading of the lines, whose statements take the same
    // three parameters.
    const QVariantList day{product, start, start.addDays(1)};
    const auto firstStart = [&](const char *table) {
        db::Command starts(m_db, startsOnTheDay(table));
        const QList<QVariantList> rows = starts.rows(day);
        return rows.isEmpty() ? QDateTime() : rows.first().value(0).toDateTime();
    };
    QDateTime formula;
    // PRMP is asked only when PRPROM has no start on that day; a formula in either table is
    // enough.
    if (start.isValid()) {
        formula = firstStart("PRPROM");
        if (!formula.isValid())
            formula = firstStart("PRMP");
    }
    m_found = formula.isValid();
    // the hours keep their own start; the first ones take the formula's
    if (m_found) {
        const QDateTime hours = firstStart("ZHORAS");
        m_storedStart = hours.isValid() ? hours : formula;
    } else {
        m_storedStart = start.startOfDay();
    }

    auto *title = new QLabel(
        QStringLiteral("Producto %1 - %2, fórmula del %3")
            .arg(QString::number(product, 'f', 0), name.toString().trimmed(), SessionSettings::formatDate(start)),
        this);
    m_hours = new QTableWidget(0, ColumnCount, this);
    m_hours->setHorizontalHeaderLabels({QStringLiteral("Actividad"), QStringLiteral("Descripción"),
                                        QStringLiteral("Ref."), QStringLiteral("Cant."), QStringLiteral("Increm. %")});
    m_hours->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    // The signal also fires for cells the code fills in. Only a change of activity by the user
    // calls for a new name.
    connect(m_hours, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (column == Activity && !m_filling)
            showName(row);
    });
    auto *add = new QPushButton(QStringLiteral("&Agregar actividad"), this);
    auto *remove = new QPushButton(QStringLiteral("&Quitar actividad"), this);
    connect(add, &QPushButton::clicked, this, [this] { addLine(); });
    // The line leaves the table only; the database keeps it until the user saves. With no current
    // cell the row is -1 and nothing happens.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_hours->currentRow() >= 0)
            m_hours->removeRow(m_hours->currentRow());
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("&Guardar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FormulaHoursEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FormulaHoursEditor::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_hours, 1);
    layout->addWidget(add);
    layout->addWidget(remove);
    layout->addWidget(buttons);
    resize(560, 360);

    db::Command rows(m_db, HoursSql);
    for (const QVariantList &r : rows.rows(day)) {
        // Fifteen significant digits hide binary noise: 0.30000000000000004 is shown as 0.3. The
        // stored value set below keeps what the text loses.
        const auto real = [&r](int column) { return QString::number(r.value(column).toDouble(), 'g', 15); };
        const int row = addLine(QString::number(r.value(HoursActivity).toLongLong()), real(HoursReference),
                                real(HoursQuantity), real(HoursIncrement));
        const std::pair<int, int> cells[] = {{Activity, HoursActivity},
                                             {Reference, HoursReference},
                                             {Quantity, HoursQuantity},
                                             {Increment, HoursIncrement}};
        // The name is left out because it is looked up from the activity and never written back.
        for (const auto &[column, stored] : cells) {
            QTableWidgetItem *item = m_hours->item(row, column);
            item->setData(ShownRole, item->text());
            item->setData(StoredRole, r.value(stored));
        }
    }
}

bool FormulaHoursEditor::keptCell(int row, int column, QVariant *stored) const
{
    const QTableWidgetItem *item = m_hours->item(row, column);
    if (!item || !item->data(StoredRole).isValid() ||
        item->text().trimmed() != item->data(ShownRole).toString().trimmed())
        return false;
    *stored = item->data(StoredRole);
    return true;
}

// Without a formula the dialog is never shown: the user gets the message and the caller gets
// Rejected.
int FormulaHoursEditor::exec()
{
    if (!m_found) {
        m_dialogs.error(QStringLiteral("No existe la fórmula del producto %1 que empieza el %2")
                            .arg(QString::number(m_product, 'f', 0), SessionSettings::formatDate(m_start)));
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// Appends a line and returns its row index. Every cell gets an item before showName() runs, since
// that method uses the name's item without checking that it exists.
int FormulaHoursEditor::addLine(const QString &activity, const QString &reference, const QString &quantity,
                                const QString &increment)
{
    m_filling = true;
    const int row = m_hours->rowCount();
    m_hours->insertRow(row);
    // Ordered as the Column enum, because the loop uses the column number as the index. The name
    // starts empty and is filled at the end.
    const QString texts[ColumnCount] = {activity, QString(), reference, quantity, increment};
    for (int c = 0; c < ColumnCount; ++c) {
        auto *item = new QTableWidgetItem(texts[c]);
        if (c == Name)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_hours->setItem(row, c, item);
    }
    m_filling = false;
    showName(row);
    return row;
}

QString FormulaHoursEditor::cell(int row, int column) const
{
    const QTableWidgetItem *item = m_hours->item(row, column);
    return item ? item->text().trimmed() : QString();
}

bool FormulaHoursEditor::activityName(int code, QString *name)
{
    const QVariant found = db::Command::value(
        m_db, QStringLiteral("SELECT [ActiDes] FROM [ACTIVI] WHERE [ActiCod] = ?"), {code});
    if (name)
        *name = found.toString().trimmed();
    // A null description counts as a missing activity, just as no result does.
    return found.isValid() && !found.isNull();
}

// An activity that is blank or not a whole number, such as "12a", leaves the name empty; a number
// without an activity gets the "no existe" text.
void FormulaHoursEditor::showName(int row)
{
    bool ok = false;
    const int code = cell(row, Activity).toInt(&ok);
    QString name;
    try {
        if (ok && !activityName(code, &name))
            name = QStringLiteral("(no existe)");
    } catch (const db::Error &) {
        // the line stays as typed; saving checks it again and says why it cannot
        name = QStringLiteral("(no se pudo leer)");
    }
    m_filling = true;
    m_hours->item(row, Name)->setText(name);
    m_filling = false;
}

// Collects a message for each fault found and rebuilds m_lines along the way. The lines are fit to
// be written only when the returned list is empty, as they may be partly filled otherwise.
QStringList FormulaHoursEditor::problems()
{
    QStringList out;
    m_lines.clear();
    // a changed line may not take the activity of a line left as it was read
    QHash<int, int> seen;
    for (int row = 0; row < m_hours->rowCount(); ++row) {
        QVariant activity;
        if (keptCell(row, Activity, &activity) && !seen.contains(activity.toInt()))
            seen.insert(activity.toInt(), row + 1);
    }
    for (int row = 0; row < m_hours->rowCount(); ++row) {
        const QString where = QStringLiteral("Línea %1: ").arg(row + 1);
        // A line with its four editable cells blank is skipped, so emptying a stored line deletes
        // it on saving.
        if (cell(row, Activity).isEmpty() && cell(row, Reference).isEmpty() && cell(row, Quantity).isEmpty() &&
            cell(row, Increment).isEmpty())
            continue;
        Line line;
        if (!keptCell(row, Activity, &line.activity)) {
            bool ok = false;
            const int activity = cell(row, Activity).toInt(&ok);
            if (!ok || activity < 1 || activity > 999) {
                out << where + QStringLiteral("la actividad debe ser un número entero entre 1 y 999");
                // The rest of the line is left unchecked here, whereas an unknown or repeated
                // activity still lets the other cells be examined.
                continue;
            }
            line.activity = activity;
            if (!activityName(activity, nullptr))
                out << where + QStringLiteral("la actividad %1 no existe").arg(activity);
            else if (seen.contains(activity))
                out << where + QStringLiteral("la actividad %1 ya figura en la línea %2")
                                   .arg(activity)
                                   .arg(seen.value(activity));
            else
                seen.insert(activity, row + 1);
        }
        double value = 0;
        if (!keptCell(row, Reference, &line.reference)) {
            if (parseNumber(cell(row, Reference), &value) && value >= 0 && value <= 999999.99)
                line.reference = value;
            else
                out << where +
                           QStringLiteral("la referencia debe ser un número entre 0 y 999999.99 (con punto decimal)");
        }
        if (!keptCell(row, Quantity, &line.quantity)) {
            // Blank reads as 0 and fails here, while a blank reference or increment is accepted as
            // 0.
            if (parseNumber(cell(row, Quantity), &value) && value > 0 && value < 1000000)
                line.quantity = value;
            else
                out << where + QStringLiteral("la cantidad de horas debe ser un número mayor que cero y menor que "
                                              "1000000 (con punto decimal)");
        }
        if (!keptCell(row, Increment, &line.increment)) {
            if (parseNumber(cell(row, Increment), &value) && value >= 0 && value <= 999.99)
                line.increment = value;
            else
                out << where +
                           QStringLiteral("el incremento debe ser un porcentaje entre 0 y 999.99 (con punto decimal)");
        }
        m_lines.append(line);
    }
    return out;
}

// Returns true only once everything is committed. Each failure is shown to the user here, so the
// caller has nothing to report.
bool FormulaHoursEditor::save()
{
    QStringList found;
    // The checks query the activities, so they can fail on the database as well; nothing has been
    // written at this point.
    try {
        found = problems();
    } catch (...) {
        m_dialogs.error(QStringLiteral("No se pudieron comprobar las horas; no se guardó nada.\n") +
                        failureMessage(std::current_exception()));
        return false;
    }
    if (!found.isEmpty()) {
        // Only the first problem is shown; the others come up on later attempts.
        m_dialogs.error(found.first());
        return false;
    }
    try {
        db::Transaction transaction(m_db);
        // Deleting by day and inserting again covers changed, added and removed lines alike. With
        // no lines left, the formula ends up without hours.
        db::Command::exec(
            m_db,
            QStringLiteral("DELETE FROM [ZHORAS] WHERE [PrPrProd] = ? AND [PrPrTipo] = 'X' AND [PrPrInicio] >= ? "
                           "AND [PrPrInicio] < ?"),
            {m_product, m_start, m_start.addDays(1)});
        db::Command insert(m_db,
                           QStringLiteral("INSERT INTO [ZHORAS] ([PrPrProd], [PrPrTipo], [PrPrInicio], [ActiCod], "
                                          "[PrPrHabRef], [PrPrHabCan], [PrPrHabPct]) VALUES (?, 'X', ?, ?, ?, ?, ?)"));
        // Each line goes in under the one stored start. For a formula stored at 08:30 that had no
        // hours yet, the new lines also get 08:30, not midnight.
        for (const Line &line : std::as_const(m_lines))
            insert.execute({m_product, m_storedStart, line.activity, line.reference, line.quantity, line.increment});
        transaction.commit();
    } catch (...) {
        m_dialogs.error(QStringLiteral("No se pudieron guardar las horas; no se cambió nada.\n") +
                        failureMessage(std::current_exception()));
        return false;
    }
    return true;
}

// The dialog closes only after a successful save; otherwise it stays open with what the user
// typed.
void FormulaHoursEditor::accept()
{
    if (save())
        QDialog::accept();
}
