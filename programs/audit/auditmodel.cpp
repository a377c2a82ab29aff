/*
 * Shows an AuditLog as a read-only table that grows block by block. setLog() empties the table and
 * fetchMore() then adds up to BlockRows entries at a time, while canFetchMore() tells the view
 * whether to ask again. Entries and their display texts are kept in two vectors of equal length,
 * so a row number is valid in both. A read error drops the log, which stops further fetching but
 * leaves the rows already shown.
 */
#include "programs/audit/auditmodel.h"

#include "db/error.h"
#include "framework/longwork.h"

namespace {

constexpr int ColumnCount = 7;
constexpr int BranchColumn = 3;
constexpr int OptionColumn = 4;

} // namespace

AuditModel::AuditModel(QObject *parent) : QAbstractTableModel(parent) {}

AuditModel::~AuditModel() = default;

QStringList AuditModel::columnTitles()
{
    return {QStringLiteral("Fecha y hora"), QStringLiteral("Usuario"), QStringLiteral("Puesto"),
            QStringLiteral("Sucursal"),     QStringLiteral("Opción"),  QStringLiteral("Permiso de"),
            QStringLiteral("Cambio")};
}

// The order must match columnTitles(). A user without a name is shown by code, and the last two
// cells are empty for an option run.
QStringList AuditModel::cells(const AuditLog::Entry &e)
{
    auto user = [](int code, const QString &name) { return name.isEmpty() ? QString::number(code) : name; };
    const bool right = e.source == AuditLog::Source::RightChange;
    return {e.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            user(e.user, e.userName),
            e.workstation,
            QString::number(e.branch),
            e.what,
            right ? user(e.rightOf, e.rightOfName) : QString(),
            right ? (e.granted ? QStringLiteral("Otorgado") : QStringLiteral("Quitado")) : QString()};
}

// The fetch waits until the reset is over, because inserting rows sends model signals of its own.
// A read error in it goes to the failure handler, not to the caller.
void AuditModel::setLog(std::unique_ptr<AuditLog> log)
{
    beginResetModel();
    m_entries.clear();
    m_cells.clear();
    m_log = std::move(log);
    endResetModel();
    if (m_log)
        fetchMore({});
}

int AuditModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int AuditModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AuditModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_entries.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_cells[size_t(index.row())].value(index.column());
    // a long option path does not fit its column
    if (role == Qt::ToolTipRole && index.column() == OptionColumn)
        return m_entries[size_t(index.row())].what;
    if (role == Qt::TextAlignmentRole && index.column() == BranchColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant AuditModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columnTitles().value(section);
    return {};
}

bool AuditModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_log && !m_log->atEnd();
}

void AuditModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    std::vector<AuditLog::Entry> block;
    try {
        // one statement per table, no step to show: the busy cursor for a filter that few rows match
        LongWork work(nullptr, QStringLiteral("Leyendo la auditoría…"), false);
        block = m_log->nextBlock(BlockRows);
    } catch (const db::Error &e) {
        // Dropped before the handler runs, so a view that asks again while the message is up finds
        // nothing to fetch.
        m_log.reset();
        if (m_failed)
            m_failed(QStringLiteral("No se pudo leer la auditoría: %1").arg(e.message()));
        return;
    }
    // beginInsertRows() needs a last row that is not before the first, so an empty block must stop
    // here.
    if (block.empty())
        return;
    const int first = int(m_entries.size());
    // With 200 rows present and 200 read, this announces rows 200 to 399.
    beginInsertRows({}, first, first + int(block.size()) - 1);
    for (AuditLog::Entry &e : block) {
        // The texts are made before the entry is moved from.
        m_cells.push_back(cells(e));
        m_entries.push_back(std::move(e));
    }
    endInsertRows();
}
