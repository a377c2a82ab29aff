#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class Dialogs;
class FormulaDbSource;
class LongWork;
class QTableWidget;
class TableExport;
namespace db {
class Connection;
}

// The formula's TS command (wnewts): "totales de la fórmula". The formula is exploded as the explorer
// shows it, its sub-formulas those in force at the explorer's date, and the window lists how much of
// each raw material (in the unit its lines give) and how many hours of each activity one unit of the
// product takes. A line's quantity is taken with its surcharge, (1 + surcharge / 100) times, and
// that is multiplied level by level: a sub-formula's surcharge is waste of all it is made of, so
// 10% at two levels gives 1.1 x 1.1 = 1.21 of the raw material. Labour hours take their increment
// the same way. A sub-formula that contains itself is counted once and named. The one-blank option
// asks for one unit; it is kept for other modes to come.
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
    struct Totals
    {
        QList<Total> materials;
        QList<Total> hours;
        QStringList repeated;
        bool truncated = false;
    };

    // `start` is the formula's own start date, `date` the explorer's (empty: the latest formulas).
    // With `progress` the work can be cancelled there: then nothing comes back.
    static std::optional<Totals> compute(FormulaDbSource &source, double product, const QDate &start, const QDate &date,
                                         LongWork *progress = nullptr);

    FormulaTotalsDialog(FormulaDbSource &source, double product, const QDate &start, const QDate &date, Totals totals,
                        QWidget *parent = nullptr);
    // Computes them first, without progress.
    FormulaTotalsDialog(db::Connection &connection, FormulaDbSource &source, double product, const QDate &start,
                        const QDate &date, const QString &option, QWidget *parent = nullptr);

    const QList<Total> &materials() const { return m_totals.materials; }
    const QList<Total> &hours() const { return m_totals.hours; }
    const QStringList &repeated() const { return m_totals.repeated; }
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
    Totals m_totals;
    QString m_heading;
    QString m_company;
    QString m_user;
    Dialogs *m_dialogs = nullptr;
    QTableWidget *m_materialsTable = nullptr;
    QTableWidget *m_hoursTable = nullptr;
};
