#pragma once

#include <QDate>
#include <QDialog>

class Dialogs;
class QLineEdit;
namespace db {
class Connection;
}

// Copies a formula (process data, raw materials and labour hours) to a new start date (wzcopy), in
// one transaction. The new date must be a real date on which the product has no formula yet.
class FormulaCopyDialog : public QDialog
{
    Q_OBJECT
public:
    FormulaCopyDialog(db::Connection &connection, Dialogs &dialogs, double product, const QString &type,
                      const QDate &start, QWidget *parent = nullptr);

    QLineEdit *dateField() const { return m_date; }
    // Checks and copies; shows what is wrong and answers false otherwise.
    bool copy();
    QDate copiedTo() const { return m_copied; }

    void accept() override;

private:
    db::Connection &m_db;
    Dialogs &m_dialogs;
    double m_product;
    QString m_type;
    QDate m_start;
    QDate m_copied;
    QLineEdit *m_date = nullptr;
};
