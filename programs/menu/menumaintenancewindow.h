#pragma once

#include "programs/menu/menuoptioncheck.h"

#include <QDialog>
#include <QList>
#include <QSet>

namespace db {
class Connection;
}
class Dialogs;
class imagelist;
class QLabel;
class QPushButton;
class QTableWidget;

// Maintenance of the options of one menu: the supervisor adds, edits and removes options; nothing
// reaches the database until "Grabar", and then every change goes in one transaction or none does.
class RightsAudit;

class MenuMaintenanceWindow : public QDialog
{
    Q_OBJECT
public:
    enum Column { OptColumn, PrgColumn, NomColumn, HlpColumn, IcoColumn, ColumnCount };

    // `audit`, when given, records the rights the saving gives and takes.
    MenuMaintenanceWindow(db::Connection &connection, Dialogs &dialogs, imagelist *icons, int menuCod,
                          QWidget *parent = nullptr, RightsAudit *audit = nullptr);

    int menuCod() const { return m_menuCod; }
    QTableWidget *table() const { return m_table; }
    QPushButton *saveButton() const { return m_save; }

    // The rows as edited now, in table order.
    QList<MenuOptionRow> rows() const;
    // Adds an empty row with the next free option number, ready to be typed in; its index.
    int addRow();
    void setRow(int index, const MenuOptionRow &row);
    void removeRow(int index);
    // Checks every field and writes; false (with an error box) when a check or the database refused.
    bool save();
    bool hasChanges() const;
    void reload();

protected:
    void reject() override;

private:
    void setCell(int row, int column, const QString &text, bool editable = true);

    db::Connection &m_db;
    Dialogs &m_dialogs;
    int m_menuCod;
    RightsAudit *m_audit = nullptr;
    QSet<QString> m_iconKeys;
    QList<MenuOptionRow> m_loaded; // as read, to know what was removed and changed
    bool m_removedSome = false;
    QTableWidget *m_table = nullptr;
    QPushButton *m_save = nullptr;
};
