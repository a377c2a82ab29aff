/*
 * Checks two containers of Value that keep their rows in a vector growing in steps of ten: a
 * stack, and a collection searched by key. The tests read the fill level, the capacity and the
 * vector directly, since the way they move together is part of what is promised. The stack gives
 * rows back from the top and releases free steps, while the collection numbers its rows from 1 and
 * uses 0 for not found. Key comparison in the collection also depends on the current text
 * comparison mode.
 */
#include "components/collection.h"
#include "components/stack.h"
#include "components/textcompare.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// These rules must hold after every change: the fill level lies between 0 and the capacity, the
// capacity is a whole number of steps and at least one, and the vector has exactly that size.
void expectConsistent(const stack &s)
{
    EXPECT_GE(s.tope, 0);
    EXPECT_LE(s.tope, s.capacidad);
    EXPECT_EQ(s.capacidad % s.paso, 0);
    EXPECT_GE(s.capacidad, s.paso);
    EXPECT_EQ(static_cast<int>(s.vector.size()), s.capacidad);
}

TEST(Stack, NewStackIsEmptyWithOneStep)
{
    stack s;
    EXPECT_TRUE(s.isempty());
    EXPECT_EQ(s.tope, 0);
    EXPECT_EQ(s.paso, 10);
    EXPECT_EQ(s.capacidad, 10);
    expectConsistent(s);
}

// Capacity after each push and pop: linear growth, shrink as soon as a whole step is free.
TEST(Stack, CapacityFollowsPushesAndPopsStepByStep)
{
    stack s;
    std::vector<int> afterPush;
    for (int i = 1; i <= 31; ++i) {
        s.push(Value(i));
        afterPush.push_back(s.capacidad);
        expectConsistent(s);
    }
    // The formula rounds up to the next ten: push 10 still fits in 10, and push 11 needs 20.
    for (int i = 1; i <= 31; ++i)
        EXPECT_EQ(afterPush[static_cast<std::size_t>(i - 1)], ((i + 9) / 10) * 10) << "push " << i;

    // tope 31 cap 40 -> pops: cap shrinks when cap - tope >= 10 and cap > 10.
    struct Step
    {
        int tope;
        int capacidad;
    };
    // At 21 rows only 9 of 30 places are free, so the capacity stays; at 20 a whole step is free
    // and it drops to 20. The last step is kept even when the stack is empty.
    const std::vector<Step> expected = {{30, 30}, {29, 30}, {21, 30}, {20, 20}, {11, 20}, {10, 10}, {9, 10}, {0, 10}};
    std::size_t next = 0;
    int popped = 31;
    while (!s.isempty()) {
        EXPECT_EQ(s.pop().toInt(), popped--);
        expectConsistent(s);
        if (next < expected.size() && s.tope == expected[next].tope) {
            EXPECT_EQ(s.capacidad, expected[next].capacidad) << "at tope " << s.tope;
            ++next;
        }
    }
    // If a listed fill level were missed, the steps after it would not be compared, so the list
    // must have been used up.
    EXPECT_EQ(next, expected.size());
}

TEST(Stack, ShrinksWithoutHysteresisAndGrowsBack)
{
    stack s;
    for (int i = 0; i < 11; ++i)
        s.push(Value(i));
    ASSERT_EQ(s.capacidad, 20);
    // Ten rows in 20 places leave a whole step free, so one pop shrinks the stack and the next
    // push grows it again.
    s.pop();
    EXPECT_EQ(s.capacidad, 10);
    s.push(Value(99));
    EXPECT_EQ(s.capacidad, 20);
    s.pop();
    s.pop();
    EXPECT_EQ(s.tope, 9);
    EXPECT_EQ(s.capacidad, 10);
}

TEST(Stack, EmptyResetsToOneStepAndNextPushIsAtTheBottom)
{
    stack s;
    for (int i = 0; i < 25; ++i)
        s.push(Value(i));
    ASSERT_EQ(s.capacidad, 30);
    s.empty();
    EXPECT_TRUE(s.isempty());
    EXPECT_EQ(s.capacidad, 10);
    expectConsistent(s);
    s.push(Value("x"));
    EXPECT_EQ(s.tope, 1);
    EXPECT_EQ(s.vector[0].toText(), QStringLiteral("x"));
    EXPECT_EQ(s.pop().toText(), QStringLiteral("x"));
}

TEST(Stack, PopOnEmptyGivesNullAndLeavesTheStackUsable)
{
    stack s;
    EXPECT_TRUE(s.pop().isNull());
    EXPECT_TRUE(s.pop().isNull());
    expectConsistent(s);
    EXPECT_EQ(s.tope, 0);
    s.push(Value(5));
    EXPECT_EQ(s.pop().toInt(), 5);
    EXPECT_TRUE(s.isempty());
}

TEST(Stack, KeepsEveryKindOfValueIncludingObjectReferences)
{
    // Only the address of this variable is stored, and the last check compares that address.
    int node = 0;
    stack s;
    s.push(Value::object(&node));
    s.push(Value(QDate(2024, 5, 1)));
    s.push(Value("t"));
    s.push(Value(7));
    EXPECT_EQ(s.pop().toInt(), 7);
    EXPECT_EQ(s.pop().toText(), QStringLiteral("t"));
    EXPECT_EQ(s.pop().toDate(), QDate(2024, 5, 1));
    EXPECT_EQ(s.pop().objectAs<int>(), &node);
}

TEST(Collection, NewCollectionFindsNothing)
{
    collection c;
    EXPECT_EQ(c.tope, 0);
    EXPECT_EQ(c.capacidad, 10);
    EXPECT_EQ(static_cast<int>(c.vector.size()), 10);
    // The ten places exist but hold no rows, so even a null key must not match one of them.
    EXPECT_EQ(c.find(Value()), 0);
    EXPECT_EQ(c.find(Value("a")), 0);
}

TEST(Collection, GrowsByStepsKeepingOrder)
{
    collection c;
    for (int i = 1; i <= 21; ++i) {
        c.add(Value(i * 100), Value(QStringLiteral("v%1").arg(i)));
        EXPECT_EQ(c.capacidad, ((i + 9) / 10) * 10);
        EXPECT_EQ(static_cast<int>(c.vector.size()), c.capacidad);
    }
    for (int i = 1; i <= 21; ++i) {
        EXPECT_EQ(c.item(i).toText(), QStringLiteral("v%1").arg(i));
        EXPECT_EQ(c.find(Value(i * 100)), i);
    }
    c.empty();
    EXPECT_EQ(c.tope, 0);
    EXPECT_EQ(c.capacidad, 10);
    EXPECT_EQ(c.find(Value(100)), 0);
}

TEST(Collection, FirstOfDuplicateKeysWinsAndKindsDoNotMix)
{
    collection c;
    c.add(Value("k"), Value(1));
    c.add(Value(1), Value(2));
    c.add(Value("k"), Value(3));
    // The search returns the first matching row, so the later "k" in row 3 is not reached.
    EXPECT_EQ(c.find(Value("k")), 1);
    EXPECT_EQ(c.find(Value(1)), 2);
    // Number 1, text "1" and true are different keys, with no conversion between kinds.
    EXPECT_EQ(c.find(Value("1")), 0);
    EXPECT_EQ(c.find(Value(true)), 0);
}

TEST(Collection, TextKeysFollowTheComparisonMode)
{
    collection c;
    c.add(Value("ABC"), Value(1));
    EXPECT_EQ(c.find(Value("ABC")), 1);
    EXPECT_EQ(c.find(Value("ABC  ")), 1);
    EXPECT_EQ(c.find(Value("ABCD")), 0);
    EXPECT_EQ(c.find(Value("AB")), 0);
    // From here to the end of the test a stored key matches when it begins with the text sought:
    // "ABC" is found by "AB" but not by the longer "ABCD".
    TextCompareScope prefix(TextCompareMode::Prefix);
    EXPECT_EQ(c.find(Value("AB")), 1);
    EXPECT_EQ(c.find(Value("ABCD")), 0);
}

TEST(Collection, ItemOutsideTheRowsGivesNullWithoutChangingAnything)
{
    collection c;
    c.add(Value("a"), Value(false));
    // Rows 2 and 10 lie within the capacity but past the last row filled, and 11 lies past both.
    for (int row : {0, -1, 2, 10, 11}) {
        EXPECT_TRUE(c.item(row).isNull()) << row;
    }
    // A stored false must stay distinct from the null that marks a row outside the range.
    EXPECT_FALSE(c.item(1).isNull());
    EXPECT_EQ(c.tope, 1);
    EXPECT_EQ(c.capacidad, 10);
}

} // namespace
