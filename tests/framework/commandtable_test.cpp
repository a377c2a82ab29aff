/*
 * Checks how a table maps command names to actions. It is built with a list of standard commands,
 * and a screen then adds its own, which are tried first when a name is dispatched. The actions
 * append to a local list, so each test can tell which one ran as well as whether the name was
 * accepted. Matching ignores case and surrounding blanks but needs the whole name.
 */
#include "framework/commandtable.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Whether a command is handled and whether something ran are separate results, because a known
// command may have an empty action.
struct DispatchCase
{
    const char *command;
    bool handled;
    const char *ran; // what ran, empty for nothing
};

class CommandDispatch : public ::testing::TestWithParam<DispatchCase>
{
};

TEST_P(CommandDispatch, OwnCommandsFirstThenTheStandardOnes)
{
    QStringList ran;
    // The table holds closures that refer to the local list, so the list is declared first and
    // outlives it.
    CommandTable table({{QStringLiteral("Refresh"), [&] { ran << QStringLiteral("standard refresh"); }},
                        {QStringLiteral("Help Index"), [&] { ran << QStringLiteral("index"); }},
                        {QStringLiteral("Toolbar"), {}}});
    // This name is also a standard one. Dispatching it must log "own refresh" alone, which shows
    // that the standard action is replaced and not run afterwards.
    table.addOwn(QStringLiteral("Refresh"), [&] { ran << QStringLiteral("own refresh"); });
    table.addOwn(QStringLiteral("Panel Id On/Off"), [&] { ran << QStringLiteral("panel id"); });
    EXPECT_EQ(table.dispatch(QString::fromUtf8(GetParam().command)), GetParam().handled);
    const QString expected = QString::fromUtf8(GetParam().ran);
    // An empty expectation means an empty list, not a list with one empty string.
    EXPECT_EQ(ran, expected.isEmpty() ? QStringList() : QStringList{expected});
}

// "Help" is refused although "Help Index" exists, so a prefix is no match; empty and blank names
// are refused too.
INSTANTIATE_TEST_SUITE_P(Names, CommandDispatch,
                         ::testing::Values(DispatchCase{"refresh", true, "own refresh"},
                                           DispatchCase{"  PANEL id on/off ", true, "panel id"},
                                           DispatchCase{"help index", true, "index"},
                                           // a standard command that does nothing is still handled
                                           DispatchCase{"TOOLBAR", true, ""}, DispatchCase{"Help", false, ""},
                                           DispatchCase{"", false, ""}, DispatchCase{"   ", false, ""}));

TEST(CommandTable, ALaterOwnCommandReplacesTheEarlierAndStandardNamesKeepTheirOrder)
{
    QStringList ran;
    CommandTable table({{QStringLiteral("Close"), {}}, {QStringLiteral("Confirm"), {}}});
    table.addOwn(QStringLiteral("About"), [&] { ran << QStringLiteral("first"); });
    // Differs from the line before only in case, so it takes that entry's place; dispatching then
    // logs "second" once.
    table.addOwn(QStringLiteral("ABOUT"), [&] { ran << QStringLiteral("second"); });
    EXPECT_TRUE(table.hasOwn(QStringLiteral("about")));
    // hasOwn looks at the added commands and not at the standard list, where "Close" does exist.
    EXPECT_FALSE(table.hasOwn(QStringLiteral("Close")));
    EXPECT_TRUE(table.dispatch(QStringLiteral("About")));
    EXPECT_EQ(ran, QStringList{QStringLiteral("second")});
    EXPECT_EQ(table.standardNames(), (QStringList{QStringLiteral("Close"), QStringLiteral("Confirm")}));
}

} // namespace
