#pragma once

#include "programs/session/preparedcommand.h"

#include <QDate>
#include <QDialog>

#include <optional>

class Dialogs;
class QLineEdit;
namespace db {
class Connection;
}

// Copies a formula (process data, raw materials and labour hours) to a new start date (wzcopy), in
// one transaction. The new date must be a real date on which the product has no formula yet. Starts
// are compared on the day, so a formula stored with a time of day is found and copied.
class FormulaCopyDialog : public QDialog
{
    Q_OBJECT
public:
    // The copy's statements, kept by whoever outlives the dialogs so that they stay prepared.
    struct Statements
    {
        explicit Statements(db::Connection &connection);
        PreparedCommand processRows, partRows, hourRows;
        PreparedCommand copyProcess, copyParts, copyHours;
    };

    // Without `statements` the dialog prepares its own.
    FormulaCopyDialog(db::Connection &connection, Dialogs &dialogs, double product, const QString &type,
                      const QDate &start, QWidget *parent = nullptr, Statements *statements = nullptr);

    QLineEdit *dateField() const { return m_date; }
    // Checks and copies; shows what is wrong and answers false otherwise.
    bool copy();
    QDate copiedTo() const { return m_copied; }

    void accept() override;

private:
    db::Connection &m_db;
    Dialogs &m_dialogs;
    std::optional<Statements> m_ownStatements;
    Statements &m_statements;
    double m_product;
    QString m_type;
    QDate m_start;
    QDate m_copied;
    QLineEdit *m_date = nullptr;
};
