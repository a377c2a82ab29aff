#pragma once

#include "programs/audit/auditlog.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The audit list of the viewer: the first block when a log is set, one more block each time the
// view asks for more (as the user scrolls to the end). A read that fails is told once and ends the list.
class AuditModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int BlockRows = 200;

    explicit AuditModel(QObject *parent = nullptr);
    ~AuditModel() override;

    // Starts again with `log` (nullptr: an empty list) and reads its first block.
    void setLog(std::unique_ptr<AuditLog> log);
    void setFailureHandler(std::function<void(const QString &)> failed) { m_failed = std::move(failed); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    const AuditLog::Entry &entry(int row) const { return m_entries.at(size_t(row)); }

    // The columns as shown and exported.
    static QStringList columnTitles();
    static QStringList cells(const AuditLog::Entry &entry);

private:
    std::unique_ptr<AuditLog> m_log;
    std::vector<AuditLog::Entry> m_entries;
    std::vector<QStringList> m_cells; // as shown, made once when the block comes in
    std::function<void(const QString &)> m_failed;
};
