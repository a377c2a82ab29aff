#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

class Dialogs;
class FormulaSource;
class QTableWidget;
class TableExport;
namespace db {
class Connection;
}

// The formula's TS command (wnewts): "totales de la fórmula". The formula is exploded as the explorer
// shows it, its sub-formulas those in force at the explorer's date, and the window lists how much of
// each raw material (in the unit its lines give) and how many hours of each activity one unit of the
// product takes, quantities multiplied level by level. A sub-formula that contains itself is counted
// once and named. The one-blank option asks for one unit; it is kept for other modes to come.
class FormulaTotalsDialog : public QDialog
{
    Q_OBJECT
public:
    struct Total
    {
        double code = 0;
        QString name;
        double quantity = 0;
        QString unit;
    };

    // `start` is the formula's own start date, `date` the explorer's (empty: the latest formulas).
    FormulaTotalsDialog(db::Connection &connection, FormulaSource &source, double product, const QDate &start,
                        const QDate &date, const QString &option, QWidget *parent = nullptr);

    const QList<Total> &materials() const { return m_materials; }
    const QList<Total> &hours() const { return m_hours; }
    const QStringList &repeated() const { return m_repeated; }
    QString heading() const { return m_heading; }

    QTableWidget *materialsTable() const { return m_materialsTable; }
    QTableWidget *hoursTable() const { return m_hoursTable; }

    // Both lists as one table, raw materials first.
    TableExport exported() const;
    // Who the exports name in their header.
    void setSignature(const QString &company, const QString &user);
    // Where a file that cannot be written is reported.
    void setDialogs(Dialogs *dialogs) { m_dialogs = dialogs; }

private:
    void add(QList<Total> &totals, double code, const QString &name, double quantity, const QString &unit);

    QList<Total> m_materials;
    QList<Total> m_hours;
    QStringList m_repeated;
    QString m_heading;
    bool m_truncated = false;
    QString m_company;
    QString m_user;
    Dialogs *m_dialogs = nullptr;
    QTableWidget *m_materialsTable = nullptr;
    QTableWidget *m_hoursTable = nullptr;
};
