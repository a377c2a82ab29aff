/*
 * Keeps a growing table in one flat vector, row after row, and turns every failure of its guarded
 * steps into an ArrayError that describes the table. Operations run their work through guarded,
 * which catches a failure and hands it to Error, where the dimensions, arguments and dump are
 * added. Writers call grow first and requireCell next, and only then compute a position with at,
 * which checks nothing itself. The size of m_cells must stay equal to rows times columns, so the
 * members are updated only after the new cells exist.
 */
#include "components/array.h"

#include "components/textcompare.h"

#include <algorithm>
#include <new>

namespace {

// A failure inside an operation, before the array has described itself.
class Failure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

const char *const OutOfRangeText = "Subíndice fuera de rango";
const char *const NoMemoryText = "Memoria insuficiente para ampliar la matriz";

// Far beyond any table of the application; refusing it beats exhausting the machine.
constexpr long long MaxCells = 10'000'000;

QString failureText(const std::exception &e)
{
    // The what() of bad_alloc is a library text that means nothing to the user, so it is replaced;
    // other exceptions keep their own wording.
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QString::fromUtf8(NoMemoryText);
    return QString::fromUtf8(e.what());
}

// Only zero is replaced. A negative number passes through and is refused by the range check that
// follows.
int orOne(int n)
{
    return n == 0 ? 1 : n;
}

} // namespace

// Runs one step of an operation and sends any failure to Error with the arguments in view.
template<typename Step>
auto guarded(const array &self, const char *method, std::optional<int> fila, std::optional<int> columna, Step &&step)
{
    try {
        return step();
    } catch (const ArrayError &) {
        // Already described, so it goes on unchanged and does not get a second dump appended.
        throw;
    } catch (const std::exception &e) {
        // Error never returns, so this path needs no value even when the step yields one.
        self.Error(failureText(e), method, fila, columna);
    }
}

array::array(int filas, int columnas)
{
    const int r = orOne(filas);
    const int c = orOne(columnas);
    // The members already hold their defaults here, so a refused size is reported with a 1 x 1
    // table.
    guarded(*this, "init", std::nullopt, std::nullopt, [&] {
        if (r < 0 || c < 0)
            throw Failure(OutOfRangeText);
        // Multiplied as long long, because 100,000 x 100,000 would overflow an int before the
        // comparison. Exactly MaxCells is still accepted.
        if (static_cast<long long>(r) * c > MaxCells)
            throw Failure(NoMemoryText);
        m_cells.assign(static_cast<std::size_t>(r) * static_cast<std::size_t>(c), Value());
        rows = r;
        columns = c;
    });
}

// Position in row order: with 5 columns, row 2 column 3 is 1 * 5 + 2 = 7. The caller must have
// checked the range.
std::size_t array::at(int fila, int columna) const
{
    return static_cast<std::size_t>(fila - 1) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(columna - 1);
}

// Checks against rows and not tope, so spare rows created by growth count as valid and read as
// false.
void array::requireCell(int fila, int columna) const
{
    if (fila < 1 || fila > rows || columna < 1 || columna > columns)
        throw Failure(OutOfRangeText);
}

void array::grow(int fila)
{
    if (rows < fila) {
        // Rounds the missing rows up to whole steps. From 1 row with step 10, asking for row 12
        // needs (11 + 9) / 10 = 2 steps and gives 21 rows.
        const long long needed = (static_cast<long long>(fila) - rows + step - 1) / step;
        const long long newRows = rows + needed * step;
        if (step <= 0 || newRows * columns > MaxCells)
            throw Failure(NoMemoryText);
        // The column count is unchanged, so existing cells keep their positions and the new rows
        // simply follow them.
        m_cells.resize(static_cast<std::size_t>(newRows) * static_cast<std::size_t>(columns));
        rows = static_cast<int>(newRows);
    }
    // Raised even when the row already existed, but not reached if growing failed.
    if (tope < fila)
        tope = fila;
}

void array::checksize(int fila)
{
    guarded(*this, "checksize", fila, std::nullopt, [&] { grow(fila); });
}

void array::set(int fila, int columna, const Value &valor)
{
    guarded(*this, "set", fila, columna, [&] {
        // Growth comes before the column check, so a call refused for its column still leaves the
        // row present and tope raised.
        grow(fila);
        requireCell(fila, columna);
        m_cells[at(fila, columna)] = valor;
    });
}

Value array::get(int fila, int columna) const
{
    const int c = orOne(columna);
    return guarded(*this, "get", std::nullopt, std::nullopt, [&] {
        requireCell(fila, c);
        return m_cells[at(fila, c)];
    });
}

void array::assignCells(int fila, const Value *valores, std::size_t count)
{
    // Growing is a separate step so that its failure is reported as checksize with the row, while
    // later ones carry the name assign.
    guarded(*this, "checksize", fila, std::nullopt, [&] { grow(fila); });
    guarded(*this, "assign", std::nullopt, std::nullopt, [&] {
        requireCell(fila, 1);
        // With 5 columns and 3 values, columns 4 and 5 become false; with 7 values, the last two
        // are ignored. Columns past 18 keep their contents.
        const int n = std::min(columns, 18);
        for (int c = 1; c <= n; ++c)
            m_cells[at(fila, c)] = static_cast<std::size_t>(c) <= count ? valores[c - 1] : Value();
    });
}

void array::assign(int fila, std::initializer_list<Value> valores)
{
    assignCells(fila, valores.begin(), valores.size());
}

void array::assign(int fila, const std::vector<Value> &valores)
{
    assignCells(fila, valores.data(), valores.size());
}

void array::addto(int fila, int columna, const Value &valor)
{
    guarded(*this, "checksize", fila, std::nullopt, [&] { grow(fila); });
    guarded(*this, "addto", std::nullopt, std::nullopt, [&] {
        requireCell(fila, columna);
        Value &cell = m_cells[at(fila, columna)];
        // The cell is replaced only once the sum exists, so a failed addition leaves it as it was.
        cell = Value::plus(cell, valor);
    });
}

void array::cprow(int orig, int dest)
{
    guarded(*this, "checksize", dest, std::nullopt, [&] { grow(dest); });
    guarded(*this, "cprow", std::nullopt, std::nullopt, [&] {
        // The source is checked after the growth. In a 1-row table with step 10, copying row 15 to
        // row 12 first grows it to 21 rows, so row 15 is valid and row 12 becomes false.
        requireCell(orig, 1);
        requireCell(dest, 1);
        if (orig == dest)
            return;
        for (int c = 1; c <= columns; ++c)
            m_cells[at(dest, c)] = m_cells[at(orig, c)];
    });
}

int array::find(const Value &valor, int columna, std::optional<int> limite) const
{
    const int limit = limite.value_or(tope);
    const int c = orOne(columna);
    // Stored keys are often blank-padded and a shorter search must never match a longer key,
    // whatever mode the caller works in.
    TextCompareScope exact(TextCompareMode::Exact);
    return guarded(*this, "find", std::nullopt, std::nullopt, [&] {
        int row = 1;
        while (row <= limit) {
            // Checked row by row, so a limit beyond the store fails only if the search gets that
            // far. With 11 rows and limit 20, a match in row 4 returns 4, while no match fails at
            // row 12.
            requireCell(row, c);
            if (Value::equalOrThrow(m_cells[at(row, c)], valor))
                break;
            ++row;
        }
        return row > limit ? 0 : row;
    });
}

void array::sort(int columna, int filas, int orden)
{
    const int c = orOne(columna);
    if (filas == 0)
        return;
    guarded(*this, "sort", std::nullopt, std::nullopt, [&] {
        // Any negative count takes the whole store, spare rows past tope included; pass tope to
        // sort only the rows in use.
        const int n = filas < 0 ? rows : filas;
        if (n > rows || c < 1 || c > columns)
            throw Failure(OutOfRangeText);
        // Row numbers are sorted instead of the rows themselves: keys 3, 1, 2 give the order 2, 3,
        // 1.
        std::vector<int> order(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            order[static_cast<std::size_t>(i)] = i + 1;
        const bool descending = orden == 1;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int k = Value::compare(m_cells[at(a, c)], m_cells[at(b, c)]);
            // Descending swaps the test instead of reversing the result, which would also reverse
            // rows with equal keys.
            return descending ? k > 0 : k < 0;
        });
        // Rows are copied into a second vector, so a failure up to here leaves the store
        // untouched. The final move overwrites the first n rows and no others.
        std::vector<Value> sorted;
        sorted.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(columns));
        for (int r : order)
            for (int col = 1; col <= columns; ++col)
                sorted.push_back(m_cells[at(r, col)]);
        std::move(sorted.begin(), sorted.end(), m_cells.begin());
    });
}

void array::inscol(int indcol)
{
    guarded(*this, "inscol", std::nullopt, std::nullopt, [&] {
        // One past the last column is allowed and appends.
        if (indcol < 1 || indcol > columns + 1)
            throw Failure(OutOfRangeText);
        if (static_cast<long long>(rows) * (columns + 1) > MaxCells)
            throw Failure(NoMemoryText);
        // The old cells are still read through at, which uses columns, so the count may change
        // only after the swap. Inserting at 2 in a 3-column table moves old columns 2 and 3 to 3
        // and 4.
        std::vector<Value> cells;
        cells.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns + 1));
        for (int r = 1; r <= rows; ++r)
            for (int col = 1; col <= columns + 1; ++col)
                cells.push_back(col < indcol ? m_cells[at(r, col)] : col == indcol ? Value() : m_cells[at(r, col - 1)]);
        m_cells.swap(cells);
        ++columns;
    });
}

void array::delcol(int indcol)
{
    guarded(*this, "delcol", std::nullopt, std::nullopt, [&] {
        // Every row keeps at least one cell.
        if (indcol < 1 || indcol > columns || columns == 1)
            throw Failure(OutOfRangeText);
        std::vector<Value> cells;
        cells.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns - 1));
        for (int r = 1; r <= rows; ++r)
            for (int col = 1; col <= columns; ++col)
                if (col != indcol)
                    cells.push_back(m_cells[at(r, col)]);
        // As in inscol, the swap comes before the count changes, and a failure while building
        // leaves the table as it was.
        m_cells.swap(cells);
        --columns;
    });
}

void array::copy(const std::vector<std::vector<Value>> &arraynativo)
{
    guarded(*this, "copy", std::nullopt, std::nullopt, [&] {
        // The longest row sets the width: rows of 2 and 3 values make a 2 x 3 table whose first
        // row ends in false.
        std::size_t width = 0;
        for (const auto &row : arraynativo)
            width = std::max(width, row.size());
        if (arraynativo.empty() || width == 0)
            throw Failure(OutOfRangeText);
        if (static_cast<long long>(arraynativo.size()) * static_cast<long long>(width) > MaxCells)
            throw Failure(NoMemoryText);
        std::vector<Value> cells(arraynativo.size() * width);
        for (std::size_t r = 0; r < arraynativo.size(); ++r)
            std::copy(arraynativo[r].begin(), arraynativo[r].end(),
                      cells.begin() + static_cast<std::ptrdiff_t>(r * width));
        m_cells.swap(cells);
        rows = static_cast<int>(arraynativo.size());
        columns = static_cast<int>(width);
    });
}

array array::clone() const
{
    // Starts from a fresh array and takes over only cells and dimensions; a plain copy would carry
    // tope and step along too.
    array twin(1, 1);
    twin.m_cells = m_cells;
    twin.rows = rows;
    twin.columns = columns;
    return twin;
}

QString array::dump() const
{
    QString text;
    const int shown = std::min(rows, 10);
    // Reads the cells directly and not through get, whose failures would lead back to Error and so
    // to this dump.
    for (int r = 1; r <= shown; ++r) {
        text += QStringLiteral("%1: ").arg(r, 2, 10, QLatin1Char('0'));
        for (int c = 1; c <= columns; ++c)
            text += m_cells[at(r, c)].plainText() + QStringLiteral("; ");
        text += QLatin1Char('\n');
    }
    return text;
}

// Describes the table as it stands at the moment of failure, so a set that grew the store and then
// failed shows the grown dimensions. Only arguments that were passed appear.
void array::Error(const QString &nerror, const char *cmethod, std::optional<int> fila, std::optional<int> columna) const
{
    QString text = nerror;
    text += QStringLiteral("\n\nArray dimensions: %1 x %2\n").arg(rows).arg(columns);
    text += QStringLiteral("Array parameters:");
    if (fila)
        text += QStringLiteral(" fila = %1").arg(*fila);
    if (columna)
        text += QStringLiteral(" columna = %1").arg(*columna);
    text += QStringLiteral("\n\nArray dump:\n");
    text += dump();
    throw ArrayError(text, QString::fromLatin1(cmethod));
}
