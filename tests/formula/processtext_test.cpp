/*
 * Checks the one-line text that processText builds from a ProcessData and a separator. A table of
 * cases runs through one parameterized test with a fixed " - ", and a separate test swaps the
 * separator. Whole strings are compared, so a changed blank fails a case just as a changed word
 * does.
 */
#include "services/processtext.h"

#include <gtest/gtest.h>

namespace {

struct ProcessCase
{
    // Part of the generated test name, so it must be unique in the table.
    const char *name;
    // Filled in the order reference, days, hours, minutes, observations: {7, 12, 3, 5, ""} is
    // reference 7 with 12 days, 3 hours and 5 minutes.
    ProcessData data;
    QString text;
};

class ProcessTextTest : public ::testing::TestWithParam<ProcessCase>
{
};

TEST_P(ProcessTextTest, BuildsTheMessageLineText)
{
    // The reference is right-aligned in seven places after a blank: 1200 gets three extra blanks,
    // while 12345678 is wider and stays whole.
    EXPECT_EQ(processText(GetParam().data, QStringLiteral(" - ")), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, ProcessTextTest,
    ::testing::Values(
        ProcessCase{"DaysAndMinutesNoHours", {1200, 1, 0, 30, "Conservar refrigerada"},
                    "Referencia:    1200 - Tiempo:   1 día(s) 30 minuto(s) - Observaciones: Conservar refrigerada"},
        ProcessCase{"NoTimeAtAll", {5, 0, 0, 0, ""}, "Referencia:       5 - Tiempo:  sin especificar - "},
        ProcessCase{"BlankObservationsEndInSeparator", {48, 0, 0, 25, "      "},
                    "Referencia:      48 - Tiempo: 25 minuto(s) - "},
        ProcessCase{"HoursOnly", {320, 0, 2, 0, ""}, "Referencia:     320 - Tiempo:  2 hora(s)  - "},
        ProcessCase{"AllThree", {7, 12, 3, 5, ""}, "Referencia:       7 - Tiempo:  12 día(s)  3 hora(s)  5 minuto(s) - "},
        ProcessCase{"NegativeCountsAsUnspecified", {0, -1, 0, -5, ""}, "Referencia:       0 - Tiempo:  sin especificar - "},
        ProcessCase{"ObservationsTrimmed", {1, 0, 1, 0, "  Horno a 180 grados  "},
                    "Referencia:       1 - Tiempo:  1 hora(s)  - Observaciones: Horno a 180 grados"},
        ProcessCase{"WideReferenceKeptWhole", {12345678, 0, 0, 1, ""},
                    "Referencia: 12345678 - Tiempo:  1 minuto(s) - "}),
    [](const ::testing::TestParamInfo<ProcessCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(ProcessText, UsesTheSeparatorItIsGiven)
{
    EXPECT_EQ(processText({3, 0, 0, 0, "x"}, QStringLiteral(" | ")),
              "Referencia:       3 | Tiempo:  sin especificar | Observaciones: x");
}

} // namespace
