// Values of any storage class in the cells of a SQLite file, one column of each declared type the
// schema uses, read through the real ODBC driver manager and driver with db::read. However bad the
// value, the read must not crash, report the same error twice or hand over a value out of its kind;
// values that are fine must come back as written.
#include "components/fixedwidth.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/reader.h"
#include "demo/demodatabase.h"
#include "fuzz/fuzzinput.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Counts the columns after [Nro]. The same column has three numbers: from 0 in the arrays here,
// from 1 when read from a row, and from 2 in the insert.
constexpr int DataColumns = 7;
// The column order is relied on by Matching, the insert, the SELECT and the column numbers in
// keepsIntegers and keepsTexts; a change here has to be made in those too.
const char *const CreateTable = "CREATE TABLE [VALORS] ([Nro] INTEGER, [Corto] SMALLINT, [Largo] INTEGER, "
                                "[Importe] DECIMAL(15,2), [Cantidad] FLOAT, [Codigo] CHAR(10), [Nombre] VARCHAR(30), "
                                "[Fecha] TIMESTAMP)";
// The kind each column is read as by the screens.
const db::ColumnDef Matching[DataColumns] = {
    db::ColumnDef::shortInt(), db::ColumnDef::longInt(), db::ColumnDef::doubleNum(), db::ColumnDef::doubleNum(),
    db::ColumnDef::text(10),   db::ColumnDef::text(30),  db::ColumnDef::date()};

// The five storage classes of SQLite. A cell may hold any of them whatever type its column
// declares, which is how a bad value gets into a column.
enum class Storage { Null, Integer, Real, Text, Blob };

// `storage` says which of the other members counts; the rest keep their defaults. Text and blob
// share `bytes`.
struct Cell
{
    Storage storage = Storage::Null;
    long long integer = 0;
    double real = 0;
    QByteArray bytes;
};

// The directory object removes its folder when destroyed, so it is kept beside the path and the
// handle that depend on it.
struct Database
{
    QTemporaryDir dir;
    QString path;
    sqlite3 *handle = nullptr;
};

// Made on the first call and kept for the whole process, so successive inputs share one file and
// one table; write() must therefore empty it first.
Database &database()
{
    static Database d = [] {
        Database made;
        made.path = made.dir.filePath(QStringLiteral("valores.db"));
        require(sqlite3_open(made.path.toUtf8().constData(), &made.handle) == SQLITE_OK, "the SQLite file opens");
        require(sqlite3_exec(made.handle, CreateTable, nullptr, nullptr, nullptr) == SQLITE_OK, "the table is made");
        // Spares the wait for the disk at each insert. The result goes unchecked because the
        // values read back do not depend on it.
        sqlite3_exec(made.handle, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        return made;
    }();
    return d;
}

// A text the date rule may or may not take: fields of any size around the ISO separators.
QByteArray dateLike(FuzzInput &in)
{
    // The ranges step just outside the calendar: year 10000 has five digits, and month 13, day 0
    // and day 32 do not exist.
    QString text = QStringLiteral("%1-%2-%3")
                       .arg(in.integer(-1, 10000), 4, 10, QLatin1Char('0'))
                       .arg(in.integer(0, 13), 2, 10, QLatin1Char('0'))
                       .arg(in.integer(0, 32), 2, 10, QLatin1Char('0'));
    // The time parts are not zero padded, so "5:07" style hours, which isoDate does not accept,
    // turn up beside two-digit ones.
    if (in.flag())
        text += QStringLiteral(" %1:%2:%3.%4")
                    .arg(in.integer(0, 25))
                    .arg(in.integer(0, 61))
                    .arg(in.integer(0, 61))
                    .arg(in.integer(0, 999));
    // Up to 8 stray bytes may follow, so a good date can end in rubbish; with none, it stays as
    // built.
    return text.toUtf8() + in.bytes(8);
}

// Choice 0 keeps the default, so once the input runs out the remaining cells are NULL.
Cell anyCell(FuzzInput &in)
{
    Cell c;
    switch (in.integer(0, 6)) {
    case 0: break;
    case 1:
        c.storage = Storage::Integer;
        // The narrow range lies around the 16-bit limits, so a SMALLINT column often gets values
        // just inside and just outside what it can hold.
        c.integer = in.flag() ? in.number(-70000, 70000) : in.number(LLONG_MIN, LLONG_MAX);
        break;
    case 2:
        c.storage = Storage::Real;
        // Any bit pattern may come. SQLite stores a NaN as NULL, and check() claims nothing about
        // the value of one.
        c.real = in.real();
        break;
    case 3:
        c.storage = Storage::Text;
        c.bytes = in.bytes(60);
        break;
    case 4:
        c.storage = Storage::Text;
        // Up to 20 bytes repeated 300 times make 6000, far more than the widest text column read
        // here, at a small cost in input.
        c.bytes = in.bytes(20).repeated(in.integer(1, 300));
        break;
    case 5:
        c.storage = Storage::Text;
        c.bytes = dateLike(in);
        break;
    default:
        c.storage = Storage::Blob;
        c.bytes = in.bytes(40);
        break;
    }
    return c;
}

// Positions count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the
// cell need not outlive the statement. The length is passed explicitly, so a NUL inside a text
// does not end it.
void bind(sqlite3_stmt *stmt, int position, const Cell &c)
{
    switch (c.storage) {
    case Storage::Null: sqlite3_bind_null(stmt, position); break;
    case Storage::Integer: sqlite3_bind_int64(stmt, position, c.integer); break;
    case Storage::Real: sqlite3_bind_double(stmt, position, c.real); break;
    case Storage::Text:
        sqlite3_bind_text(stmt, position, c.bytes.constData(), int(c.bytes.size()), SQLITE_TRANSIENT);
        break;
    case Storage::Blob:
        sqlite3_bind_blob(stmt, position, c.bytes.constData(), int(c.bytes.size()), SQLITE_TRANSIENT);
        break;
    }
}

// Replaces the rows of the previous input. The inserts run outside a transaction, so each is
// committed at its step and visible to the ODBC connection opened afterwards.
void write(const std::vector<std::vector<Cell>> &rows)
{
    sqlite3 *h = database().handle;
    require(sqlite3_exec(h, "DELETE FROM [VALORS]", nullptr, nullptr, nullptr) == SQLITE_OK, "the table empties");
    sqlite3_stmt *stmt = nullptr;
    require(sqlite3_prepare_v2(h, "INSERT INTO [VALORS] VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &stmt, nullptr) ==
                SQLITE_OK,
            "the insert prepares");
    for (size_t r = 0; r < rows.size(); ++r) {
        // [Nro] is the row's place in `rows`, counted from 1. The SELECT orders by it, which lets
        // the reader match the nth row delivered to the nth one written.
        sqlite3_bind_int(stmt, 1, int(r + 1));
        for (int col = 0; col < DataColumns; ++col)
            bind(stmt, col + 2, rows[r][size_t(col)]);
        require(sqlite3_step(stmt) == SQLITE_DONE, "a row is written", QString::fromUtf8(sqlite3_errmsg(h)));
        // A statement must be reset before it can be bound again. The old bindings survive the
        // reset, but the next round overwrites each of them.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

// Valid UTF-8 without NUL or other control characters: a text whose characters are known.
std::optional<QString> plainText(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // later call. The decoding happens on conversion to QString, so hasError() has to be asked
    // after that.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(bytes);
    if (decode.hasError())
        return std::nullopt;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    return text;
}

// The date of a text in the form the driver writes, when it is a real day and time.
std::optional<QDate> isoDate(const QByteArray &bytes)
{
    // Latin-1 maps one byte to one character, so bytes that are not ASCII stay visible to the
    // pattern and make it fail.
    const QString text = QString::fromLatin1(bytes);
    // \z is used because $ would also accept a trailing newline. The time is optional as a whole,
    // but once present needs hours, minutes and seconds of two digits.
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?: (\\d{2}):(\\d{2}):(\\d{2})(?:\\.\\d{1,3})?)?\\z"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern alone would take 2023-02-31.
    if (!d.isValid())
        return std::nullopt;
    // Hour 25 or second 60 has the right form but is no time, so such a text is left without an
    // expected date.
    if (m.hasCaptured(4) && !QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()).isValid())
        return std::nullopt;
    // The two kinds of nothing differ for the caller: nullopt makes no claim, while a null QDate
    // demands an empty date. 1753-01-01 gives the latter, as it stands for no date.
    return d == QDate(1753, 1, 1) ? QDate() : d;
}

// Holds one value as handed over; the column's kind decides which member is filled and which one
// check() looks at.
struct Read
{
    QString text;
    double number = 0;
    QDate date;
};

QString described(const Cell &c)
{
    // Bytes are given in hex and reals to 17 digits, so a failing value can be written again
    // exactly from the message.
    switch (c.storage) {
    case Storage::Null: return QStringLiteral(" written NULL");
    case Storage::Integer: return QStringLiteral(" written integer ") + QString::number(c.integer);
    case Storage::Real: return QStringLiteral(" written real ") + QString::number(c.real, 'g', 17);
    case Storage::Text: return QStringLiteral(" written text ") + QString::fromLatin1(c.bytes.toHex(' '));
    case Storage::Blob: return QStringLiteral(" written blob ") + QString::fromLatin1(c.bytes.toHex(' '));
    }
    return {};
}

// SQLite's column affinity: SMALLINT, INTEGER, DECIMAL and TIMESTAMP keep an integer as written
// (FLOAT makes it a real); only CHAR and VARCHAR keep a text that looks like a number as a text.
bool keepsIntegers(int column)
{
    // Columns count from 1, so 4 is [Cantidad]. The text columns store 123 as the digits "123",
    // and reading those as an integer is expected to give 123 again.
    return column != 4;
}

bool keepsTexts(int column)
{
    // [Codigo] and [Nombre]. Elsewhere "007" would be stored as the number 7 and its zeros lost.
    return column == 5 || column == 6;
}

// The checks go by the kind the column is read as, which need not match its declared type. Some
// hold for any cell; those on the exact value apply where storage class and affinity leave no
// doubt about it.
void check(const Cell &c, int column, const db::ColumnDef &def, const Read &got, const QString &at)
{
    const QString where = at + described(c) + QStringLiteral(", read ");
    switch (def.kind) {
    case db::ColumnKind::Text: {
        // The length is in whole characters, so a character made of two UTF-16 units counts as one
        // and size() may be larger.
        require(fixedwidth::length(got.text) == def.length, "a text has its column's length in characters",
                where + shown(got.text));
        require(!got.text.contains(QChar(0)), "no NUL is handed over as text", where + shown(got.text));
        for (qsizetype i = 0; i < got.text.size(); ++i)
            if (got.text.at(i).isHighSurrogate())
                require(i + 1 < got.text.size() && got.text.at(i + 1).isLowSurrogate(),
                        "a text never ends inside a character", where + shown(got.text));
        if (c.storage == Storage::Null)
            require(got.text.trimmed().isEmpty(), "NULL reads as blanks", where + shown(got.text));
        // plainText gives nothing for broken UTF-8 or control characters. Such texts still have to
        // pass the checks above, but no exact result is expected.
        if (c.storage == Storage::Text && keepsTexts(column))
            if (const auto plain = plainText(c.bytes))
                require(got.text == fixedwidth::text(*plain, def.length), "a text reads back as written, cut or padded",
                        where + shown(got.text) + QStringLiteral(" for ") + shown(*plain));
        break;
    }
    case db::ColumnKind::Short:
    case db::ColumnKind::Long: {
        const long long lo = def.kind == db::ColumnKind::Short ? std::numeric_limits<qint16>::min()
                                                               : std::numeric_limits<qint32>::min();
        const long long hi = def.kind == db::ColumnKind::Short ? std::numeric_limits<qint16>::max()
                                                               : std::numeric_limits<qint32>::max();
        // Both limits are exact as doubles. Comparing with trunc refuses a fraction, and a NaN
        // fails the range test.
        require(got.number >= double(lo) && got.number <= double(hi) && got.number == std::trunc(got.number),
                "an integer column gives a whole number of its size", where + QString::number(got.number));
        if (c.storage == Storage::Null)
            require(got.number == 0, "NULL reads as 0", where);
        // 40000 must read as 0 in a Short column and as 40000 in a Long one. A cell from the FLOAT
        // column is skipped because it was stored as a real.
        if (c.storage == Storage::Integer && keepsIntegers(column))
            require(got.number == ((c.integer >= lo && c.integer <= hi) ? double(c.integer) : 0.0),
                    "an integer reads back, or as 0 when it does not fit", where + QString::number(got.number));
        break;
    }
    case db::ColumnKind::Double:
        if (c.storage == Storage::Null)
            require(got.number == 0, "NULL reads as 0", where);
        // 15 digits: the codes and amounts the columns hold
        if (c.storage == Storage::Integer && std::llabs(c.integer) < 1000000000000000LL)
            require(got.number == double(c.integer), "an integer reads back as a number",
                    where + QString::number(got.number, 'g', 17));
        // The tolerance is relative: 100000 may be off by 1e-9. Zero and magnitudes outside the
        // two limits are not compared.
        if (c.storage == Storage::Real && std::isfinite(c.real) && std::fabs(c.real) < 1e15 &&
            std::fabs(c.real) > 1e-15)
            require(std::fabs(got.number - c.real) <= std::fabs(c.real) * 1e-14, "a real reads back to 15 digits",
                    where + QString::number(got.number, 'g', 17));
        break;
    case db::ColumnKind::Date:
        require(got.date.isNull() || got.date.isValid(), "a date is empty or real", where + got.date.toString());
        if (c.storage == Storage::Null)
            require(got.date.isNull(), "NULL reads as the empty date", where);
        // A text with dashes does not look like a number, so it is stored as text under any
        // affinity and the rule holds for whichever column is read as a date.
        if (c.storage == Storage::Text)
            if (const auto iso = isoDate(c.bytes))
                require(got.date == *iso, "a date written as the driver writes it reads back",
                        where + got.date.toString(Qt::ISODate) + QStringLiteral(" for ") +
                            QString::fromLatin1(c.bytes));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    const int rowCount = in.integer(1, 3);
    // True for one value in four, among them the zero of an exhausted input.
    const bool firstOnly = in.integer(0, 3) == 0;
    // Blocks of 1 to 4 against 1 to 3 rows cover a block smaller than the result, equal to it and
    // larger, where the last fetch comes back part filled.
    const int rowsPerFetch = in.integer(1, 4);
    // A copy, because the kinds may be redrawn below while Matching serves the next input
    // unchanged.
    std::vector<db::ColumnDef> columns(Matching, Matching + DataColumns);
    if (in.integer(0, 3) == 0) {
        // A screen whose statement reads a column as another kind, as a database of another shape would make it.
        for (db::ColumnDef &def : columns) {
            // Drawn per column, so one statement can mix kinds that fit the table with others that
            // do not. Text widths go up to 300, ten times the widest declared column.
            const int kind = in.integer(0, 4);
            def = kind == 0   ? db::ColumnDef::shortInt()
                  : kind == 1 ? db::ColumnDef::longInt()
                  : kind == 2 ? db::ColumnDef::doubleNum()
                  : kind == 3 ? db::ColumnDef::date()
                              : db::ColumnDef::text(in.integer(1, 300));
        }
    }
    std::vector<std::vector<Cell>> rows(static_cast<size_t>(rowCount), std::vector<Cell>(DataColumns));
    for (auto &row : rows)
        for (Cell &cell : row)
            cell = anyCell(in);
    // The rows must be in the file before the connection below reads it.
    write(rows);

    // The selected columns follow the order of `columns` and leave out [Nro], so column 1 of a row
    // is [Corto].
    const db::StatementDef def{
        .id = QStringLiteral("FUZZ.values"),
        .module = QStringLiteral("WFUZZ"),
        .mode = firstOnly ? db::ReadMode::FirstRowOnly : db::ReadMode::AllRows,
        .rowsPerFetch = rowsPerFetch,
        .sql = QStringLiteral("SELECT [Corto], [Largo], [Importe], [Cantidad], [Codigo], [Nombre], "
                              "[Fecha] FROM [VALORS] WITH (NOLOCK) ORDER BY [Nro]"),
        .params = {},
        .columns = columns};
    try {
        db::Connection connection(DemoDatabase::connectionString(database().path));
        QStringList reports;
        // Errors met while reading are collected, not treated as failures: a bad value may well
        // cause one, and what matters is checked after the read.
        connection.setErrorSink([&](const QString &message) { reports << message; });
        db::StatementHandle handle;
        int delivered = 0;
        db::read(connection, handle, def, {}, [&](const db::Row &row) {
            // Comes before `delivered` is used as an index, so an extra row stops here and does
            // not read past the end of `rows`.
            require(delivered < rowCount, "no more rows than written", QString::number(delivered));
            for (int col = 0; col < DataColumns; ++col) {
                const db::ColumnDef &cd = columns[size_t(col)];
                // A fresh object per cell, filled through the accessor of the column's kind; row
                // columns count from 1.
                Read got;
                if (cd.kind == db::ColumnKind::Text)
                    got.text = row.text(col + 1);
                else if (cd.kind == db::ColumnKind::Date)
                    got.date = row.date(col + 1);
                else
                    got.number = row.number(col + 1);
                check(rows[size_t(delivered)][size_t(col)], col + 1, cd, got,
                      QStringLiteral("row %1 column %2: ").arg(delivered + 1).arg(col + 1));
            }
            ++delivered;
        });
        // removeDuplicates returns how many messages it took out, so 0 means that they were all
        // different.
        require(reports.removeDuplicates() == 0, "an error is reported once", reports.join(QLatin1Char('\n')));
        // After an error the read may have stopped early, so the count is checked just for reads
        // without reports. With firstOnly one row is expected however many were written.
        if (reports.isEmpty())
            require(delivered == (firstOnly ? 1 : rowCount), "without an error every row is read",
                    QStringLiteral("%1 of %2").arg(delivered).arg(rowCount));
    } catch (const db::Error &e) {
        // Bad cells must come through the error sink, so a db::Error that gets this far fails the
        // input, with its message as the detail.
        require(false, "opening the file and reading never throws", e.message());
    }
    return 0;
}
