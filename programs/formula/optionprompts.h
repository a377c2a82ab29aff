#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

namespace db {
class Connection;
}
class QComboBox;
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

// Asks for a dossier (type and number) or a voucher (system, type, number, account) to explore.
class DossierPrompt : public QDialog
{
    Q_OBJECT
public:
    explicit DossierPrompt(QWidget *parent = nullptr);

    QComboBox *kindField() const { return m_kind; }     // 0 dossier, 1 voucher
    QLineEdit *systemField() const { return m_system; } // voucher only
    QLineEdit *typeField() const { return m_type; }
    QLineEdit *numberField() const { return m_number; }
    QLineEdit *accountField() const { return m_account; }
    QString problem() const { return m_problem; }

    // What WExpCarp receives.
    QString SisCod, StkMTi, CarpTip;
    double StkMNr = 0, StkMCu = 0, CarpNro = 0;

    void accept() override;

private:
    void kindChanged();

    QComboBox *m_kind = nullptr;
    QLineEdit *m_system = nullptr;
    QLineEdit *m_type = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_account = nullptr;
    QLabel *m_message = nullptr;
    QString m_problem;
};
