/*
 * Checks a registry that runs programs by name, and the function that turns a number into padded
 * text. The registry tests each build their own ProgramRegistry, add small lambdas as programs and
 * watch them through captured counters or strings. Messages are collected by a reporter that
 * appends to a list, so a test can tell a silent run from a reported one. The lookup, failure and
 * number checks are driven by tables of cases.
 */
#include "components/arrayerror.h"
#include "services/programregistry.h"
#include "services/strx.h"

#include <QDate>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// One name to ask for, and whether it must reach the program added as "WFacturas".
struct LookupCase
{
    const char *asked;
    bool found;
};

class RegistryLookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(RegistryLookup, NamesMatchIgnoringCaseAndSurroundingBlanksOnly)
{
    ProgramRegistry registry;
    int runs = 0;
    registry.add(QStringLiteral("WFacturas"), [&runs](ProgramRegistry::Arguments &) { ++runs; });
    QStringList reports;
    registry.setReporter([&reports](const QString &text) { reports << text; });

    const QString asked = QString::fromUtf8(GetParam().asked);
    // The return value and the counter are checked separately: a found name returns true and runs
    // the program exactly once, an unknown one returns false and runs nothing. The report for an
    // unknown name carries the text as it was asked, blanks and case included.
    EXPECT_EQ(registry.run(asked), GetParam().found);
    EXPECT_EQ(runs, GetParam().found ? 1 : 0);
    if (GetParam().found)
        EXPECT_TRUE(reports.isEmpty());
    else
        EXPECT_EQ(reports, QStringList{ProgramRegistry::unknownProgramText(asked)});
}

// Outer blanks and case are forgiven, but a blank inside, a missing or extra letter, a path prefix
// or a suffix makes it another name. The empty name finds nothing either.
INSTANTIATE_TEST_SUITE_P(Names, RegistryLookup,
                         ::testing::Values(LookupCase{"WFacturas", true}, LookupCase{"wfacturas", true},
                                           LookupCase{"WFACTURAS  ", true}, LookupCase{"  WFacturas", true},
                                           LookupCase{"WFactura", false}, LookupCase{"WFacturasX", false},
                                           LookupCase{"W Facturas", false}, LookupCase{"", false},
                                           LookupCase{"../WFacturas", false}, LookupCase{"WFacturas;rm", false}));

// Arguments travel by reference: what the program assigns or appends is there for the caller after
// run returns.
TEST(ProgramRegistry, ArgumentsComeBackChanged)
{
    ProgramRegistry registry;
    registry.add(QStringLiteral("tzproce"), [](ProgramRegistry::Arguments &args) {
        // A failed ASSERT here leaves only the lambda, not the test; it still guards the args[1]
        // below from a list that is too short.
        ASSERT_EQ(args.size(), 2);
        args[1] = QDate(2024, 5, 1);
        args.append(QStringLiteral("extra"));
    });
    ProgramRegistry::Arguments args{123456789012345.0, QDate()};
    ASSERT_TRUE(registry.run(QStringLiteral("TZPROCE"), args));
    EXPECT_EQ(args.at(0).toDouble(), 123456789012345.0);
    EXPECT_EQ(args.at(1).toDate(), QDate(2024, 5, 1));
    EXPECT_EQ(args.size(), 3);
}

// Adding "UNO" after "Uno" replaces both the program and the spelling listed, so one entry
// remains. A name of blanks only is not added. The names come back as Dos, UNO although Uno was
// added first, and remove ignores case and outer blanks just as run does.
TEST(ProgramRegistry, ReplaceRemoveAndList)
{
    ProgramRegistry registry;
    QString ran;
    registry.add(QStringLiteral("Uno"), [&ran](ProgramRegistry::Arguments &) { ran = QStringLiteral("first"); });
    registry.add(QStringLiteral("UNO"), [&ran](ProgramRegistry::Arguments &) { ran = QStringLiteral("second"); });
    registry.add(QStringLiteral("Dos"), [](ProgramRegistry::Arguments &) {});
    registry.add(QStringLiteral("   "), [](ProgramRegistry::Arguments &) {});
    EXPECT_EQ(registry.names(), (QStringList{QStringLiteral("Dos"), QStringLiteral("UNO")}));
    registry.run(QStringLiteral("uno"));
    EXPECT_EQ(ran, QStringLiteral("second"));
    registry.remove(QStringLiteral(" dos "));
    EXPECT_FALSE(registry.contains(QStringLiteral("Dos")));
    EXPECT_FALSE(registry.run(QStringLiteral("Dos")));
}

// The entry is replaced while its own function is still executing. The first run adds 1 and
// installs the second program, which adds 10 on the next run: 1 + 10 = 11. Had the old program
// stayed, the total would be 2.
TEST(ProgramRegistry, AProgramMayReplaceItselfWhileItRuns)
{
    ProgramRegistry registry;
    int calls = 0;
    registry.add(QStringLiteral("p"), [&](ProgramRegistry::Arguments &) {
        ++calls;
        registry.add(QStringLiteral("p"), [&](ProgramRegistry::Arguments &) { calls += 10; });
    });
    registry.run(QStringLiteral("p"));
    registry.run(QStringLiteral("p"));
    EXPECT_EQ(calls, 11);
}

// A way to fail and the text expected from it. The plain function pointer accepts only lambdas
// without captures.
struct FailureCase
{
    const char *label;
    void (*fail)();
    const char *reported; // the failure's own text in the report
};

class FailingProgram : public ::testing::TestWithParam<FailureCase>
{
};

// Whatever a program throws stays in the registry: reported once with the program's name, and the
// registry, the caller and the next program go on.
TEST_P(FailingProgram, IsReportedOnceAndTheNextRunWorks)
{
    ProgramRegistry registry;
    QStringList reports;
    registry.setReporter([&reports](const QString &text) { reports << text; });
    registry.add(QStringLiteral("WFalla"), [](ProgramRegistry::Arguments &) { GetParam().fail(); });
    int runs = 0;
    registry.add(QStringLiteral("WOtro"), [&runs](ProgramRegistry::Arguments &) { ++runs; });

    // Asked as " wfalla ", yet the report must name the program as it was registered, "WFalla".
    EXPECT_FALSE(registry.run(QStringLiteral(" wfalla ")));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first(),
              ProgramRegistry::failedProgramText(QStringLiteral("WFalla"), QString::fromUtf8(GetParam().reported)));
    EXPECT_TRUE(reports.first().contains(QStringLiteral("\"WFalla\""))) << reports.first().toStdString();
    EXPECT_TRUE(registry.run(QStringLiteral("WOtro")));
    EXPECT_EQ(runs, 1);
    // Still one report: the good run that followed added none.
    EXPECT_EQ(reports.size(), 1);
}

// A standard exception is reported by its own message and an ArrayError by its first text, without
// "xget". A thrown int carries no message, so a fixed text stands in. The labels become part of
// the test names, where only letters, digits and underscores are valid.
INSTANTIATE_TEST_SUITE_P(
    Throws, FailingProgram,
    ::testing::Values(
        FailureCase{"DatabaseError",
                    [] { throw std::runtime_error("La base de datos está ocupada; intente de nuevo"); },
                    "La base de datos está ocupada; intente de nuevo"},
        FailureCase{"ArrayError",
                    [] { throw ArrayError(QStringLiteral("Índice fuera de rango (3, 1)"), QStringLiteral("xget")); },
                    "Índice fuera de rango (3, 1)"},
        FailureCase{"NotAnException", [] { throw 42; }, "Error inesperado del programa."}),
    [](const auto &info) { return std::string(info.param.label); });

struct StrxCase
{
    double number;
    int width;
    const char *text;
};

class Strx : public ::testing::TestWithParam<StrxCase>
{
};

TEST_P(Strx, NumberRightAlignedInTheWidth)
{
    EXPECT_EQ(strx(GetParam().number, GetParam().width), QString::fromUtf8(GetParam().text));
}

// Halves round away from zero: 12.5 gives 13 and -12.5 gives -13. The width is a minimum, so ten
// digits in a width of 9 come out whole, and a width of 0 or -3 adds no padding.
INSTANTIATE_TEST_SUITE_P(Numbers, Strx,
                         ::testing::Values(StrxCase{1234, 9, "     1234"}, StrxCase{0, 3, "  0"},
                                           StrxCase{-12, 5, "  -12"}, StrxCase{12.5, 4, "  13"},
                                           StrxCase{-12.5, 4, " -13"}, StrxCase{999999999, 9, "999999999"},
                                           StrxCase{1234567890, 9, "1234567890"},
                                           StrxCase{123456789012345.0, 15, "123456789012345"}, StrxCase{7, 0, "7"},
                                           StrxCase{7, -3, "7"}));

} // namespace
