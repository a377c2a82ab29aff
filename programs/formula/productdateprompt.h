#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

namespace db {
class Connection;
}
class QLineEdit;
class QLabel;

// Asks which product's formula to explore and at which date.
class ProductDatePrompt : public QDialog
{
    Q_OBJECT
public:
    explicit ProductDatePrompt(db::Connection &connection, QWidget *parent = nullptr);

    QLineEdit *productField() const { return m_product; }
    QLineEdit *dateField() const { return m_date; }
    QString problem() const { return m_problem; }
    double product() const { return m_productValue; }
    QDate date() const { return m_dateValue; }

    void accept() override;

private:
    db::Connection &m_db;
    QLineEdit *m_product = nullptr;
    QLineEdit *m_date = nullptr;
    QLabel *m_message = nullptr;
    QString m_problem;
    double m_productValue = 0;
    QDate m_dateValue;
};
