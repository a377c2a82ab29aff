#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

namespace db {
class Connection;
}
class DateField;
class PreparedCommand;
class QCompleter;
class QLabel;
class QLineEdit;

// Asks which product's formula to explore and at which date. The product is typed as its code or
// looked up by a part of its name (a list of the products that match opens as the user types);
// the date is typed the session's way or picked from a calendar, and may stay blank.
class ProductDatePrompt : public QDialog
{
    Q_OBJECT
public:
    // `products`, when given, reads the products (productsSql()) and stays prepared with its owner.
    explicit ProductDatePrompt(db::Connection &connection, QWidget *parent = nullptr,
                               PreparedCommand *products = nullptr);

    // Every product's code and name.
    static QString productsSql();

    QLineEdit *productField() const { return m_product; }
    QLineEdit *dateField() const;
    DateField *dateEditor() const { return m_date; }
    QCompleter *productCompleter() const { return m_completer; }
    // The name of the product typed, shown under the field; empty while it names none.
    QString productName() const;
    QString problem() const { return m_problem; }
    double product() const { return m_productValue; }
    QDate date() const { return m_dateValue; }

    void accept() override;

private:
    struct Product
    {
        double code;
        QString name;
    };
    void loadProducts(PreparedCommand *products);
    void showName();
    // The product the text names: a code, or a name or part of one that only one product has.
    // Sets m_problem when there is none.
    bool resolveProduct(const QString &text);

    db::Connection &m_db;
    QLineEdit *m_product = nullptr;
    QLabel *m_productName = nullptr;
    QCompleter *m_completer = nullptr;
    DateField *m_date = nullptr;
    QLabel *m_message = nullptr;
    QList<Product> m_products;
    bool m_productsRead = false;
    QString m_problem;
    double m_productValue = 0;
    QDate m_dateValue;
};
