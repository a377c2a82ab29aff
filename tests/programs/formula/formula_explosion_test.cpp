/*
 * Checks how a product's formula is exploded into a flat list of tree rows, using formulas held in
 * memory instead of a database. The fixture fills a source that answers lookups and component
 * reads and counts both. Each test may replace those formulas, then builds an explosion over the
 * source and compares the rows it returns. Rows come level by level and point to their parent by a
 * row number starting at 1, with 0 for the anchor above the tree. The counters show whether a
 * formula was read again.
 */
#include "programs/formula/formulaexplosion.h"
#include "services/formulakey.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Formulas kept in memory; counts every read so repeated reads show.
class MemorySource : public FormulaSource
{
public:
    struct Formula
    {
        double product;
        QDate start;
        QList<double> parts;
    };

    std::map<double, QString> names;
    QList<Formula> formulas;
    int lookups = 0;
    int reads = 0;

    // Picks the latest start that is not after the date, and an invalid date lets every version
    // compete. For product 1 on 2024-05-31 the version of 2024-06-01 is skipped and 2023-01-01
    // wins. A product with no match gives an empty optional.
    std::optional<QDate> formulaAt(double product, const QDate &date) override
    {
        ++lookups;
        std::optional<QDate> best;
        for (const Formula &f : formulas)
            if (f.product == product && (!date.isValid() || f.start <= date) && (!best || f.start > *best))
                best = f.start;
        return best;
    }
    QList<Component> components(double product, const QDate &start) override
    {
        ++reads;
        QList<Component> out;
        for (const Formula &f : formulas)
            if (f.product == product && f.start == start)
                for (double p : f.parts) {
                    bool known = false;
                    const QString name = productName(p, &known);
                    out.append({p, name, known});
                }
        return out;
    }
    QString productName(double product, bool *known) override
    {
        const auto it = names.find(product);
        *known = it != names.end();
        // The name comes back padded with blanks, while the expected trees hold it bare, so the
        // explosion has to trim it.
        return *known ? it->second + QStringLiteral("   ") : QString();
    }
};

// Text, type, product, parent row: enough to see the shape of a tree.
struct Row
{
    QString text;
    QString type;
    double product;
    int parent;
    bool operator==(const Row &o) const
    {
        return text == o.text && type == o.type && product == o.product && parent == o.parent;
    }
};

// Type and product are decoded from the row key, so a badly built key fails the comparison too.
std::vector<Row> shape(const std::vector<FormulaTreeRow> &rows)
{
    std::vector<Row> out;
    for (const FormulaTreeRow &r : rows) {
        QString C;
        double prod = 0;
        QDate start;
        formulakey::Clave(r.key, C, prod, start);
        out.push_back({r.text, C, prod, r.parentRow});
    }
    return out;
}

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as Row.
void PrintTo(const Row &r, std::ostream *os)
{
    *os << "{" << r.text.toStdString() << "," << r.type.toStdString() << "," << r.product << "," << r.parent << "}";
}

class FormulaExplosionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        src.names = {{1, "Torta"}, {2, "Bizcochuelo"}, {3, "Relleno"}, {10, "Harina"}, {11, "Azúcar"}, {12, "Dulce"}};
        src.formulas = {
            {1, QDate(2023, 1, 1), {2, 3}},
            {1, QDate(2024, 6, 1), {2, 3, 11}},
            {2, QDate(2022, 1, 1), {10, 11}},
            {3, QDate(2022, 1, 1), {12, 11}},
        };
    }
    MemorySource src;
};

TEST_F(FormulaExplosionTest, FullTreeLevelByLevelWithTheFormulaInForce)
{
    FormulaExplosion explosion(src);
    const auto rows = explosion.explode(1, QDate(2023, 12, 31), true);
    const std::vector<Row> expected = {
        {"Torta", "P", 1, 0},   {"Bizcochuelo", "P", 2, 1}, {"Relleno", "P", 3, 1}, {"Harina", "M", 10, 2},
        {"Azúcar", "M", 11, 2}, {"Dulce", "M", 12, 3},      {"Azúcar", "M", 11, 3},
    };
    EXPECT_EQ(shape(rows), expected);
    EXPECT_EQ(rows[0].key, formulakey::make('P', 1, QDate(2023, 1, 1)));
    EXPECT_TRUE(rows[0].bold);
    EXPECT_EQ(rows[0].icon, "proceso");
    EXPECT_EQ(rows[3].icon, "materia");
    EXPECT_FALSE(rows[3].bold);
}

TEST_F(FormulaExplosionTest, DateChoosesVersion)
{
    struct Case
    {
        QDate date;
        size_t rows;
        QDate rootStart;
    };
    const Case cases[] = {
        {QDate(2024, 6, 1), 8, QDate(2024, 6, 1)}, // the start day itself is in force
        {QDate(2024, 5, 31), 7, QDate(2023, 1, 1)},
        {QDate(), 8, QDate(2024, 6, 1)},   // no date: the latest of all
        {QDate(2022, 12, 31), 1, QDate()}, // before any formula: the product alone, no formula
    };
    for (const Case &c : cases) {
        FormulaExplosion explosion(src);
        const auto rows = explosion.explode(1, c.date, true);
        ASSERT_EQ(rows.size(), c.rows) << c.date.toString().toStdString();
        QString C;
        double prod = 0;
        QDate start;
        formulakey::Clave(rows[0].key, C, prod, start);
        // A root with no formula in force is keyed as a material, and its decoded start is then
        // not compared.
        EXPECT_EQ(C, c.rootStart.isValid() ? "P" : "M");
        if (c.rootStart.isValid()) {
            EXPECT_EQ(start, c.rootStart);
        }
    }
}

TEST_F(FormulaExplosionTest, WithoutRootRowsHangFromTheAnchor)
{
    FormulaExplosion explosion(src);
    const auto rows = explosion.explode(1, QDate(2023, 1, 1), false);
    // The full tree has 7 rows, and leaving out the root leaves 6. Products 2 and 3 become rows 1
    // and 2 with parent 0, and their parts point to those new numbers.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].parentRow, 0);
    EXPECT_EQ(rows[1].parentRow, 0);
    EXPECT_EQ(rows[2].parentRow, 1);
    EXPECT_EQ(rows[4].parentRow, 2);

    FormulaExplosion none(src);
    EXPECT_TRUE(none.explode(10, QDate(2023, 1, 1), false).empty());
}

TEST_F(FormulaExplosionTest, SharedFormulaIsShownEverywhereButReadOnce)
{
    // 3 is used by 1 directly and through 2
    src.formulas = {{1, QDate(2020, 1, 1), {2, 3}}, {2, QDate(2020, 1, 1), {3, 10}}, {3, QDate(2020, 1, 1), {11, 12}}};
    FormulaExplosion explosion(src);
    const auto rows = explosion.explode(1, QDate(2021, 1, 1), true);
    int relleno = 0;
    for (const Row &r : shape(rows))
        relleno += r.product == 3;
    EXPECT_EQ(relleno, 2);
    // Level by level: 1, then 2 and 3, then 3, 10, 11 and 12, then 11 and 12 under the deeper 3,
    // which makes 9.
    EXPECT_EQ(rows.size(), 9u);
    EXPECT_EQ(src.reads, 3); // one read per formula
    EXPECT_EQ(explosion.componentReads(), 3);
    EXPECT_EQ(src.lookups, 6); // one lookup per product: 1, 2, 3, 10, 11, 12
    EXPECT_EQ(explosion.formulaLookups(), 6);
}

TEST_F(FormulaExplosionTest, SelfContainingFormulasAreCutAndMarked)
{
    struct Case
    {
        const char *name;
        QList<MemorySource::Formula> formulas;
        size_t rows;
        int repeated;
    };
    const QDate d(2020, 1, 1);
    // Only a product found among its own ancestors is cut. In TwoLoops the rows are 1, then 2 and
    // 3, then 1 (cut) and 2, then 1 (cut). The second 2 hangs from 3, not from itself, so it is
    // still opened.
    const Case cases[] = {
        {"Direct", {{1, d, {10, 1}}}, 3, 1},
        {"ThroughOthers", {{1, d, {2}}, {2, d, {3}}, {3, d, {1, 10}}}, 5, 1},
        {"TwoLoops", {{1, d, {2, 3}}, {2, d, {1}}, {3, d, {2}}}, 6, 2},
    };
    for (const Case &c : cases) {
        src.formulas = c.formulas;
        src.reads = 0;
        FormulaExplosion explosion(src);
        const auto rows = explosion.explode(1, d, true);
        EXPECT_EQ(rows.size(), c.rows) << c.name;
        int repeated = 0;
        // The second character of the key carries the mark of a cut row.
        for (const FormulaTreeRow &r : rows)
            if (r.key.mid(1, 1) == "R") {
                ++repeated;
                EXPECT_TRUE(r.text.endsWith(FormulaExplosion::repeatedSuffix())) << c.name;
                EXPECT_EQ(r.icon, "proceso.no");
            }
        EXPECT_EQ(repeated, c.repeated) << c.name;
        EXPECT_LE(src.reads, c.formulas.size()) << c.name;
    }
}

TEST_F(FormulaExplosionTest, UnknownProductsAreNamedByCode)
{
    src.formulas = {{1, QDate(2020, 1, 1), {3999, 10}}};
    FormulaExplosion explosion(src);
    const auto rows = explosion.explode(1, QDate(), true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].text, "Producto 3999 inexistente");
    EXPECT_EQ(rows[2].text, "Harina");

    FormulaExplosion root(src);
    EXPECT_EQ(root.explode(777, QDate(), true).at(0).text, "Producto 777 inexistente");
}

TEST_F(FormulaExplosionTest, HugeTreesStopAtTheLimitWithANote)
{
    // every level uses the next one twice: 2^21 rows if nothing stopped it
    src.formulas.clear();
    // Product 1 holds 2 twice and so on up to 20, which holds 21, a product with no formula.
    for (int level = 1; level <= 20; ++level)
        src.formulas.append({double(level), QDate(2020, 1, 1), {double(level + 1), double(level + 1)}});
    FormulaExplosion explosion(src, 1000);
    const auto rows = explosion.explode(1, QDate(), true);
    // The note takes the last place within the limit, so 999 rows of tree come before it.
    ASSERT_EQ(rows.size(), 1000u);
    EXPECT_EQ(rows.back().text, FormulaExplosion::truncatedText());
    // Row i has number i + 1, so this demands that a parent comes before its children, even in a
    // truncated tree.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_LT(rows[i].parentRow, int(i) + 1);
}

} // namespace
