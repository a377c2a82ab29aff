#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <QVariant>

class Dialogs;
class QLabel;
class QTableWidget;
namespace db {
class Connection;
}

// The labour hours of one formula (tzhoras): activity, reference, quantity and increment in percent.
// What the user changed is checked before anything is written; a cell he left as it was read is
// written back as it was, whatever it holds. Written in one transaction.
class FormulaHoursEditor : public QDialog
{
    Q_OBJECT
public:
    enum Column { Activity, Name, Reference, Quantity, Increment, ColumnCount };

    FormulaHoursEditor(db::Connection &connection, Dialogs &dialogs, double product, const QDate &start,
                       QWidget *parent = nullptr);

    // False when there is no such formula: the window then only says so.
    bool formulaFound() const { return m_found; }
    QStringList problems();
    bool save();
    QTableWidget *hours() const { return m_hours; }
    int addLine(const QString &activity = {}, const QString &reference = {}, const QString &quantity = {},
                const QString &increment = {});

    void accept() override;
    int exec() override;

private:
    // The values to write for one activity.
    struct Line
    {
        QVariant activity;
        QVariant reference;
        QVariant quantity;
        QVariant increment;
    };
    QString cell(int row, int column) const;
    // The stored value of a cell the user left as it was read.
    bool keptCell(int row, int column, QVariant *stored) const;
    void showName(int row);
    bool activityName(int code, QString *name);

    db::Connection &m_db;
    Dialogs &m_dialogs;
    double m_product;
    QDate m_start;
    QDateTime m_storedStart; // as stored, with its time of day: the hours are written back with it
    bool m_found = false;
    bool m_filling = false;
    QList<Line> m_lines;
    QTableWidget *m_hours = nullptr;
};
