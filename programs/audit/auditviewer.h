#pragma once

#include "programs/audit/auditlog.h"

#include <QDialog>

namespace db {
class Connection;
}
class AuditModel;
class DateField;
class Dialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The audit trail for the supervisor: option runs and changes of rights together, newest first,
// filtered by user, option, workstation and dates, read in blocks as the list is scrolled, and
// exported to CSV. Only the supervisor (user code 1) who signed in may read it: anybody else is told
// so and sees nothing, however the window was reached.
class AuditViewer : public QDialog
{
    Q_OBJECT
public:
    AuditViewer(db::Connection &connection, Dialogs &dialogs, int signedInUser, QWidget *parent = nullptr);
    ~AuditViewer() override;

    static QString supervisorOnlyText();
    // Opens the viewer for the supervisor and waits until it is closed; anybody else gets the message.
    static void run(db::Connection &connection, Dialogs &dialogs, int signedInUser, QWidget *parent = nullptr);

    // Reads the list again with the filters as typed; false (with the reason told) when a date is wrong.
    bool applyFilter();
    // Every row of the filter last applied, read in blocks, to a CSV file; false with the reason in
    // *error, or with no reason when the user cancelled.
    bool exportCsv(const QString &path, QString *error = nullptr);

    bool refused() const { return m_refused; }
    AuditModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    QComboBox *userField() const { return m_user; }
    QLineEdit *optionField() const { return m_option; }
    QLineEdit *workstationField() const { return m_workstation; }
    DateField *fromField() const { return m_from; }
    DateField *toField() const { return m_to; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *exportButton() const { return m_export; }
    QLabel *statusLabel() const { return m_status; }

private:
    bool allowed();
    void loadUsers();
    void askAndExport();
    void showCount();

    db::Connection &m_db;
    Dialogs &m_dialogs;
    int m_userCode;
    bool m_refused = false;
    AuditLog::Filter m_applied;
    AuditModel *m_model = nullptr;
    QComboBox *m_user = nullptr;
    QLineEdit *m_option = nullptr;
    QLineEdit *m_workstation = nullptr;
    DateField *m_from = nullptr;
    DateField *m_to = nullptr;
    QTableView *m_table = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_status = nullptr;
};
