/*
 * Checks how a table is exported as CSV, HTML and PDF. Most tests fill a shared sample table,
 * export it and read the CSV back with an independent reader, so the data is compared and not just
 * the layout. A CSV starts with title, company, date and user, followed by the column names and
 * the rows. The last test writes real files in a temporary folder and checks the error for a path
 * that cannot be written.
 */
#include "report/tableexport.h"
#include "tests/report/csvreader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The title holds a comma and the company name holds quotes, so even the heading lines need
// quoting. The fixed time gives a predictable date line, "15/03/2024 09:05".
TableExport sample()
{
    TableExport table;
    table.title = QStringLiteral("Fórmula 1001, al 15/03/2024");
    table.company = QStringLiteral("Industrias \"El Ñandú\"");
    table.printedAt = QDateTime(QDate(2024, 3, 15), QTime(9, 5));
    table.printedBy = QStringLiteral("ANA");
    table.columns = {QStringLiteral("Producto"), QStringLiteral("Cantidad")};
    return table;
}

TEST(TableExport, CsvFieldsRoundTripThroughAStrictReader)
{
    // Each text is a way for a field to be damaged: separators, quotes, the three kinds of line
    // break, outer blanks, nothing at all, and characters beyond ASCII.
    const QStringList texts{QStringLiteral("plain"),
                            QStringLiteral("a,b"),
                            QStringLiteral("say \"hi\""),
                            QStringLiteral("two\r\nlines"),
                            QStringLiteral("lf\nonly"),
                            QStringLiteral("cr\ronly"),
                            QStringLiteral("  spaces kept  "),
                            QString(),
                            QStringLiteral("açúcar ñ €")};
    TableExport table = sample();
    // The second cell holds a decimal comma, so it needs quoting in each row as well.
    for (const QString &text : texts)
        table.addRow({text, QStringLiteral("1,5")});

    const std::vector<QStringList> records = readCsv(table.csv());
    // Five records come before the data: four heading lines and the column names. Row i is
    // therefore record 5 + i.
    ASSERT_EQ(records.size(), 5 + size_t(texts.size()));
    EXPECT_EQ(records[0], QStringList{table.title});
    EXPECT_EQ(records[1], (QStringList{QStringLiteral("Empresa"), table.company}));
    EXPECT_EQ(records[2], (QStringList{QStringLiteral("Fecha"), QStringLiteral("15/03/2024 09:05")}));
    EXPECT_EQ(records[3], (QStringList{QStringLiteral("Impreso por"), QStringLiteral("ANA")}));
    EXPECT_EQ(records[4], table.columns);
    for (qsizetype i = 0; i < texts.size(); ++i)
        EXPECT_EQ(records[5 + size_t(i)], (QStringList{texts[i], QStringLiteral("1,5")})) << i;
}

TEST(TableExport, QuotesOnlyFieldsThatNeedIt)
{
    const struct
    {
        QString text;
        // The expected bytes as they stand in the file, including any quotes around the field. The
        // last case shows that a character beyond ASCII becomes UTF-8 but is not a reason for
        // quoting.
        QByteArray field;
    } cases[] = {
        {QStringLiteral("abc"), "abc"},
        {QStringLiteral("a,b"), "\"a,b\""},
        {QStringLiteral("x\"y"), "\"x\"\"y\""},
        {QStringLiteral("a\nb"), "\"a\nb\""},
        {QStringLiteral("a\rb"), "\"a\rb\""},
        {QStringLiteral("ñ"), "\xc3\xb1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TableExport::csvField(c.text), c.field) << c.text.toStdString();
}

TEST(TableExport, TreeRowsCarryTheirLevel)
{
    TableExport table = sample();
    // Makes the export put the level before the cells, under a column of its own named "Nivel".
    table.tree = true;
    table.addRow({QStringLiteral("1001 Pan")}, 0);
    table.addRow({QStringLiteral("2001 Masa")}, 1);
    table.addRow({QStringLiteral("3001 Harina")}, 2);
    const std::vector<QStringList> records = readCsv(table.csv());
    // Four heading lines, the column names and three rows.
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[4], (QStringList{QStringLiteral("Nivel")} + table.columns));
    EXPECT_EQ(records[5], (QStringList{QStringLiteral("0"), QStringLiteral("1001 Pan")}));
    EXPECT_EQ(records[7], (QStringList{QStringLiteral("2"), QStringLiteral("3001 Harina")}));
    // HTML shows the level as indentation: eight hard spaces stand before the row at level 2.
    EXPECT_TRUE(table.html().contains(QStringLiteral("&nbsp;").repeated(8) + QStringLiteral("3001 Harina")));
}

TEST(TableExport, WritesFilesAndNamesTheOneItCannotWrite)
{
    QTemporaryDir dir;
    TableExport table = sample();
    table.addRow({QStringLiteral("3001"), QStringLiteral("0.000125 kg")});

    const QString csvPath = dir.filePath(QStringLiteral("t.csv"));
    ASSERT_TRUE(table.writeCsv(csvPath));
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so its line ends are compared byte for byte.
    EXPECT_EQ(csv.readAll(), table.csv());

    const QString pdfPath = dir.filePath(QStringLiteral("t.pdf"));
    QString error;
    ASSERT_TRUE(table.writePdf(pdfPath, &error)) << error.toStdString();
    QFile pdf(pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The page text is compressed; the document title is kept as UTF-16 in the file's info.
    QByteArray title("\xfe\xff", 2);
    for (QChar c : table.title)
        title += char(c.unicode() >> 8), title += char(c.unicode() & 0xff);
    EXPECT_TRUE(bytes.contains(title));

    // The folders in this path do not exist, so neither format can create its file.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/t"));
    for (bool asPdf : {false, true}) {
        // Emptied on each pass so that the message left by the CSV attempt cannot satisfy the
        // check for the PDF.
        error.clear();
        const bool written = asPdf ? table.writePdf(missing + ".pdf", &error) : table.writeCsv(missing + ".csv", &error);
        EXPECT_FALSE(written);
        EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo escribir el archivo ")) && error.contains(missing))
            << error.toStdString();
    }
}

} // namespace
