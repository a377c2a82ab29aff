#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class QPrinter;

// A table as the user takes it out of a screen: a title, who and when it was printed for, column
// names and rows of texts. Rows of a tree carry their depth, written as a leading "Nivel" column in
// CSV and as an indent in print.
class TableExport
{
public:
    struct Row
    {
        QStringList cells;
        int level = 0;
    };

    QString title;
    QString company;
    QDateTime printedAt = QDateTime::currentDateTime();
    QString printedBy;
    QStringList columns;
    std::vector<Row> rows;
    bool tree = false;

    void addRow(const QStringList &cells, int level = 0) { rows.push_back(Row{cells, level}); }

    // UTF-8, fields quoted when they hold a comma, a quote, CR or LF, CRLF line ends.
    QByteArray csv() const;
    QString html() const;
    void print(QPrinter &printer) const;

    // False with the reason in *error (Spanish, for the user) when the file cannot be written.
    bool writeCsv(const QString &path, QString *error = nullptr) const;
    bool writePdf(const QString &path, QString *error = nullptr) const;

    static QByteArray csvField(const QString &text);
};
