#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <QVariant>

class Dialogs;
class QLabel;
class QLineEdit;
class QTableWidget;
namespace db {
class Connection;
}

// The formula editor (tzproce): the process data of one formula of type "X" and its raw materials
// with quantity, reference, criterion and surcharge. Opened on a start date that has a formula it
// edits that formula; otherwise it starts a new one there, filled in from the formula in force at
// that date. Every field the user changed is checked before anything is written; a field he did not
// change is written back as it was read, whatever it holds. The formula is written in one
// transaction, so a failure leaves the database as it was.
class FormulaEditor : public QDialog
{
    Q_OBJECT
public:
    enum Column { Product, Name, Quantity, Reference, Criterion, Surcharge, ColumnCount };

    FormulaEditor(db::Connection &connection, Dialogs &dialogs, double product, const QDate &start,
                  QWidget *parent = nullptr);

    // The start date the formula was saved with (the one it was opened with until then).
    QDate savedStart() const { return m_saved; }
    bool isNew() const { return !m_existing; }

    // Every problem with what the fields hold, in Spanish, in field order; empty when it can be saved.
    // Throws db::Error when the database cannot be asked.
    QStringList problems();
    // Checks, then writes; shows the first problem or the database's error and answers false,
    // leaving every field as the user typed it so that it can be saved again.
    bool save();

    QLineEdit *startField() const { return m_start; }
    QLineEdit *referenceField() const { return m_reference; }
    QLineEdit *daysField() const { return m_days; }
    QLineEdit *hoursField() const { return m_hours; }
    QLineEdit *minutesField() const { return m_minutes; }
    QLineEdit *observationsField() const { return m_observations; }
    QTableWidget *materials() const { return m_materials; }
    // Appends a line with these texts (product, quantity, reference, criterion, surcharge).
    int addLine(const QString &product = {}, const QString &quantity = {}, const QString &reference = {},
                const QString &criterion = {}, const QString &surcharge = {});
    void removeLine(int row);

    void accept() override;

private:
    // What a field showed when the editor filled it, and the stored value behind it.
    struct Kept
    {
        QString shown;
        QVariant stored; // invalid: nothing stored, the field is checked like a typed one
    };
    // The values to write for one raw material.
    struct Line
    {
        QVariant product;
        QVariant quantity;
        QVariant reference;
        QVariant criterion;
        QVariant surcharge;
    };

    void load();
    void keep(QLineEdit *field, Kept &kept, const QVariant &stored, const QString &shown);
    static bool untouched(const QLineEdit *field, const Kept &kept);
    // The stored value of a cell the user left as it was filled.
    bool keptCell(int row, int column, QVariant *stored) const;
    void fillLine(int row, const QVariantList &values);
    void showName(int row);
    bool productExists(double product, QString *name = nullptr);
    // The start stored for the product's formula on that day, which may carry a time of day; null
    // when there is no formula that day.
    QDateTime storedStart(const QDate &day);
    QString cell(int row, int column) const;

    db::Connection &m_db;
    Dialogs &m_dialogs;
    double m_product;
    QDate m_opened;
    QDateTime m_openedAt; // the opened formula's start as stored, written back while its day stays
    QDate m_saved;
    bool m_existing = false;
    bool m_filling = false;
    QList<Line> m_lines;   // what problems() found valid, written by save()
    QVariantList m_header; // likewise: reference, days, hours, minutes, observations
    Kept m_keptReference;
    Kept m_keptDays;
    Kept m_keptHours;
    Kept m_keptMinutes;
    Kept m_keptObservations;

    QLabel *m_title = nullptr;
    QLabel *m_basis = nullptr;
    QLineEdit *m_start = nullptr;
    QLineEdit *m_reference = nullptr;
    QLineEdit *m_days = nullptr;
    QLineEdit *m_hours = nullptr;
    QLineEdit *m_minutes = nullptr;
    QLineEdit *m_observations = nullptr;
    QTableWidget *m_materials = nullptr;
};
