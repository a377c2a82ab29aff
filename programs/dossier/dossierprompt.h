#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QLabel;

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
