/*
 * Runs the audit dialog: filter fields above a list that reads on as it is scrolled, and an export
 * to CSV. The constructor builds the widgets, then checks the user; for anyone but the supervisor
 * it disables the controls and reads nothing. applyFilter() checks the fields, stores them in
 * m_applied and gives the model a new AuditLog. exportCsv() opens a second log with m_applied, so
 * it starts again from the newest entry, however far the list was scrolled and whatever has since
 * been typed in the fields.
 */
#include "programs/audit/auditviewer.h"

#include "components/dialogs.h"
#include "db/command.h"
#include "db/error.h"
#include "framework/datefield.h"
#include "framework/longwork.h"
#include "programs/audit/auditmodel.h"
#include "report/tableexport.h"
#include "services/session.h"

#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// More than the list's blocks of 200: 10,000 entries take about 10 blocks instead of 50.
constexpr int ExportBlockRows = 1000;

// Used for the window and for the head of the exported file.
const QString Title = QStringLiteral("Auditoría de Opciones y Permisos");

} // namespace

// The last steps depend on their order. The model's signals are connected before the first
// applyFilter(), so showCount() hears of that load, and the users are loaded before it because it
// reads the combo's current item.
AuditViewer::AuditViewer(db::Connection &connection, Dialogs &dialogs, int signedInUser, QWidget *parent)
    : QDialog(parent), m_db(connection), m_dialogs(dialogs), m_userCode(signedInUser)
{
    setWindowTitle(Title);
    setObjectName(QStringLiteral("AuditViewer"));

    // created in the order Tab takes them: the filters as they read, the list, the buttons
    m_user = new QComboBox(this);
    m_user->setAccessibleName(QStringLiteral("Usuario"));
    m_workstation = new QLineEdit(this);
    m_workstation->setPlaceholderText(QStringLiteral("comienzo del nombre"));
    m_workstation->setAccessibleName(QStringLiteral("Puesto"));
    m_workstation->setClearButtonEnabled(true);
    m_from = new DateField(this);
    m_from->lineEdit()->setAccessibleName(QStringLiteral("Desde"));
    m_to = new DateField(this);
    m_to->lineEdit()->setAccessibleName(QStringLiteral("Hasta"));
    m_option = new QLineEdit(this);
    m_option->setPlaceholderText(QStringLiteral("parte del nombre de la opción"));
    m_option->setAccessibleName(QStringLiteral("Opción"));
    m_option->setClearButtonEnabled(true);

    m_user->setMinimumWidth(200);
    m_workstation->setFixedWidth(190);
    for (DateField *date : {m_from, m_to})
        date->setFixedWidth(140);
    // who, where and when on one line, the option below it
    auto *filters = new QVBoxLayout;
    auto *first = new QHBoxLayout;
    auto *second = new QHBoxLayout;
    // The buddy gets the focus when the label's Alt letter is pressed. It is passed apart from the
    // field because a DateField goes into the layout whole, while the focus belongs in its line
    // edit.
    auto addField = [this](QHBoxLayout *line, const QString &text, QWidget *field, QWidget *buddy) {
        auto *label = new QLabel(text, this);
        label->setBuddy(buddy);
        line->addWidget(label);
        line->addWidget(field);
    };
    addField(first, QStringLiteral("&Usuario:"), m_user, m_user);
    first->addSpacing(12);
    addField(first, QStringLiteral("&Puesto:"), m_workstation, m_workstation);
    first->addSpacing(12);
    addField(first, QStringLiteral("&Desde:"), m_from, m_from->lineEdit());
    addField(first, QStringLiteral("&Hasta:"), m_to, m_to->lineEdit());
    first->addStretch();
    addField(second, QStringLiteral("&Opción:"), m_option, m_option);
    filters->addLayout(first);
    filters->addLayout(second);

    m_model = new AuditModel(this);
    // A read started by scrolling has no caller here that could catch its error, so the model
    // passes the text to this handler.
    m_model->setFailureHandler([this](const QString &text) { m_dialogs.error(text); });
    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    // Tab then leaves the list for the next widget instead of going from cell to cell.
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setAccessibleName(QStringLiteral("Registros de auditoría"));
    // Six widths for seven columns: the last one stretches over what is left.
    const int widths[] = {145, 100, 85, 65, 420, 100};
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_table->setColumnWidth(c, widths[c]);

    m_status = new QLabel(this);

    auto *buttons = new QDialogButtonBox(this);
    m_apply = buttons->addButton(QStringLiteral("&Aplicar filtro"), QDialogButtonBox::ActionRole);
    m_export = buttons->addButton(QStringLiteral("E&xportar CSV..."), QDialogButtonBox::ActionRole);
    m_close = buttons->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    // Enter in any filter applies it
    m_apply->setDefault(true);
    m_apply->setAutoDefault(true);
    // Buttons in a dialog are auto-default unless told otherwise, and would take over as the
    // default on getting the focus.
    m_export->setAutoDefault(false);
    m_close->setAutoDefault(false);
    connect(m_apply, &QPushButton::clicked, this, [this] { applyFilter(); });
    connect(m_export, &QPushButton::clicked, this, &AuditViewer::askAndExport);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // setLog() causes a reset and then, if its first block has rows, an insertion; later blocks
    // cause an insertion alone.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &AuditViewer::showCount);
    connect(m_model, &QAbstractItemModel::modelReset, this, &AuditViewer::showCount);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    resize(1060, 600);

    // Comes after the widgets are made because it disables them; the close button stays usable.
    // m_refused makes later calls return without showing the error a second time.
    if (!allowed()) {
        m_refused = true;
        for (QWidget *w : std::initializer_list<QWidget *>{m_user, m_option, m_workstation, m_from, m_to, m_table,
                                                            m_apply, m_export})
            w->setEnabled(false);
        m_status->setText(supervisorOnlyText());
        return;
    }
    loadUsers();
    applyFilter();
    m_user->setFocus();
}

AuditViewer::~AuditViewer() = default;

QString AuditViewer::supervisorOnlyText()
{
    return QStringLiteral("Solo el supervisor puede consultar la auditoría.");
}

// Refuses before building the dialog, so another user sees only the message. exec() returns when
// the dialog is closed, which is why the viewer can live on the stack.
void AuditViewer::run(db::Connection &connection, Dialogs &dialogs, int signedInUser, QWidget *parent)
{
    if (signedInUser != SupervisorCode) {
        dialogs.error(supervisorOnlyText());
        return;
    }
    AuditViewer viewer(connection, dialogs, signedInUser, parent);
    viewer.exec();
}

// Shows the error itself, so callers just return. They test m_refused first to avoid a repeated
// message.
bool AuditViewer::allowed()
{
    if (m_userCode == SupervisorCode)
        return true;
    m_dialogs.error(supervisorOnlyText());
    return false;
}

// Each item carries the user's code as its data. The first carries 0, which AuditLog::Filter takes
// as no filter by user.
void AuditViewer::loadUsers()
{
    m_user->addItem(QStringLiteral("(todos)"), 0);
    try {
        const QList<QVariantList> users = db::Command(m_db, QStringLiteral("SELECT [UsuaCod], [UsuaNom] FROM [USUARI] "
                                                                           "ORDER BY [UsuaNom], [UsuaCod]"))
                                              .rows();
        for (const QVariantList &u : users) {
            const QString name = u.value(1).toString().trimmed();
            const int code = u.value(0).toInt();
            // ANA with code 12 shows as "ANA (12)", which tells users of the same name apart.
            m_user->addItem(name.isEmpty() ? QString::number(code) : QStringLiteral("%1 (%2)").arg(name).arg(code),
                            code);
        }
    } catch (const db::Error &e) {
        // the list still works without the names: the filter is then by all users
        m_dialogs.error(QStringLiteral("No se pudieron leer los usuarios: %1").arg(e.message()));
    }
}

// A failed check leaves both m_applied and the list as they were. An error while reading the first
// block is caught in the model and told through its handler, so true means that the filter was
// accepted, not that rows were read.
bool AuditViewer::applyFilter()
{
    if (m_refused || !allowed())
        return false;
    AuditLog::Filter filter;
    filter.user = m_user->currentData().toInt();
    filter.option = m_option->text().trimmed();
    filter.workstation = m_workstation->text().trimmed();
    bool fromOk = true, toOk = true;
    filter.from = m_from->date(&fromOk);
    filter.to = m_to->date(&toOk);
    // Only one message is shown; when both dates are wrong it is the one for Desde.
    if (!fromOk || !toOk) {
        m_dialogs.error(!fromOk ? QStringLiteral("La fecha Desde no es válida.")
                                : QStringLiteral("La fecha Hasta no es válida."));
        return false;
    }
    // An absent date means no limit, so the order is tested only when both are given. Equal dates
    // pass and select that single day.
    if (filter.from.isValid() && filter.to.isValid() && filter.from > filter.to) {
        m_dialogs.error(QStringLiteral("La fecha Desde es posterior a la fecha Hasta."));
        return false;
    }
    m_applied = filter;
    try {
        m_model->setLog(std::make_unique<AuditLog>(m_db, filter));
    } catch (const db::Error &e) {
        // Empties the list, so that rows of the previous filter do not stand under the new one.
        m_model->setLog(nullptr);
        m_dialogs.error(QStringLiteral("No se pudo leer la auditoría: %1").arg(e.message()));
        return false;
    }
    if (m_model->rowCount() > 0)
        m_table->selectRow(0);
    return true;
}

// The number is of the rows read so far, not of all that match the filter.
void AuditViewer::showCount()
{
    const int rows = m_model->rowCount();
    QString text = rows == 0 ? QStringLiteral("No hay registros con este filtro.")
                             : rows == 1 ? QStringLiteral("1 registro.")
                                         : QStringLiteral("%1 registros.").arg(rows);
    if (m_model->canFetchMore({}))
        text += QStringLiteral(" Hay más: bajando la lista se leen los siguientes.");
    m_status->setText(text);
}

// Returns false with *error untouched when the user is refused or cancels, and askAndExport()
// relies on that to stay silent. The other failures fill it in, if the caller passed one.
bool AuditViewer::exportCsv(const QString &path, QString *error)
{
    if (m_refused || !allowed())
        return false;
    auto cannotWrite = [&](const QSaveFile &file) {
        if (error)
            *error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(path, file.errorString());
        return false;
    };
    // the head as every export has it, then the rows a block at a time: a million rows are never all in memory
    TableExport head;
    head.title = Title;
    head.columns = AuditModel::columnTitles();
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so each early
    // return below leaves an existing file as it was.
    QSaveFile file(path);
    try {
        // With several companies, the one with the lowest EmprCod is named.
        head.company = db::Command::value(m_db, QStringLiteral("SELECT [EmprNom] FROM [EMPRES] ORDER BY [EmprCod]"))
                           .toString()
                           .trimmed();
        head.printedBy = db::Command::value(m_db, QStringLiteral("SELECT [UsuaNom] FROM [USUARI] WHERE [UsuaCod] = ?"),
                                            {m_userCode})
                             .toString()
                             .trimmed();
        // A log of its own, so the read position of the list does not move.
        AuditLog log(m_db, m_applied);
        if (!file.open(QIODevice::WriteOnly) || file.write(head.csv()) < 0)
            return cannotWrite(file);
        LongWork work(this, QStringLiteral("Exportando auditoría…"), true);
        int done = 0;
        while (!log.atEnd()) {
            QByteArray lines;
            for (const AuditLog::Entry &e : log.nextBlock(ExportBlockRows)) {
                const QStringList cells = AuditModel::cells(e);
                for (qsizetype i = 0; i < cells.size(); ++i) {
                    if (i > 0)
                        lines += ',';
                    lines += TableExport::csvField(cells.at(i));
                }
                lines += "\r\n";
                // Called for each entry, so a cancel takes effect inside a block. The lines
                // gathered so far are dropped along with the file.
                if (!work.step(++done)) {
                    file.cancelWriting();
                    return false;
                }
            }
            // The last block can be empty; writing nothing returns 0, which is not an error.
            if (file.write(lines) < 0)
                return cannotWrite(file);
        }
    } catch (const db::Error &e) {
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("No se pudo leer la auditoría: %1").arg(e.message());
        return false;
    }
    // Data still held in buffers is written out here, so a write can fail as late as this.
    if (!file.commit())
        return cannotWrite(file);
    return true;
}

void AuditViewer::askAndExport()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar"), QStringLiteral("auditoria.csv"),
                                                      QStringLiteral("CSV (*.csv)"));
    // An empty path means that the file dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    if (exportCsv(path, &error))
        m_status->setText(QStringLiteral("Auditoría exportada a %1.").arg(QDir::toNativeSeparators(path)));
    else if (!error.isEmpty())
        m_dialogs.error(error);
}
