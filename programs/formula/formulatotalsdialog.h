#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

class FormulaSource;
class QTableWidget;
namespace db {
class Connection;
}

// The formula's TS command (wnewts): "totales de la fórmula". The formula is broken down through all
// its sub-formulas (each the one in force at the formula's start date) to the raw materials, and the
// window lists how much of each raw material and how many hours of each activity one unit of the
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
    };

    FormulaTotalsDialog(db::Connection &connection, FormulaSource &source, double product, const QDate &start,
                        const QString &option, QWidget *parent = nullptr);

    const QList<Total> &materials() const { return m_materials; }
    const QList<Total> &hours() const { return m_hours; }
    const QStringList &repeated() const { return m_repeated; }

    QTableWidget *materialsTable() const { return m_materialsTable; }
    QTableWidget *hoursTable() const { return m_hoursTable; }

private:
    void walk(double product, const QDate &start, double factor, QList<double> path);
    void add(QList<Total> &totals, double code, const QString &name, double quantity);

    db::Connection &m_db;
    FormulaSource &m_source;
    QDate m_date;
    QList<Total> m_materials;
    QList<Total> m_hours;
    QStringList m_repeated;
    QTableWidget *m_materialsTable = nullptr;
    QTableWidget *m_hoursTable = nullptr;
};
