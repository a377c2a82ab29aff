/*
 * Checks how connection strings are handled as text, with no database opened: telling the server
 * kind, adding driver options, hiding passwords and reading single values. The first three run
 * tables of cases through parameterized tests that compare whole strings, so key order, letter
 * case and separators are part of what is expected. The last test reads several keys out of one
 * string.
 */
#include "app/connectionstring.h"

#include <gtest/gtest.h>

namespace {

struct MarsCase
{
    // Becomes the end of the test's name through the lambda given to the instantiation, so it must
    // be unique in its table and hold only letters, digits and underscores.
    const char *name;
    QString in;
    bool sqlServer;
    QString withMars;
};

class ConnectionStringMars : public ::testing::TestWithParam<MarsCase>
{
};

TEST_P(ConnectionStringMars, AddsMarsOnlyWhereMissing)
{
    const MarsCase &c = GetParam();
    EXPECT_EQ(ConnectionString::isSqlServer(c.in), c.sqlServer);
    // The two calls are independent: withMars does not look at the driver, and the Sqlite case
    // gets the key too. Whoever calls it has to ask isSqlServer first.
    EXPECT_EQ(ConnectionString::withMars(c.in), c.withMars);
}

// A string ending in ";" gets the key with no second separator, and one without it gets ";" first.
// Keys are matched ignoring case, so "mars_connection=no" counts as present and the user's "no"
// stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringMars,
    ::testing::Values(MarsCase{"Microsoft", "Driver={ODBC Driver 18 for SQL Server};Server=s;Database=d", true,
                               "Driver={ODBC Driver 18 for SQL Server};Server=s;Database=d;MARS_Connection=yes"},
                      MarsCase{"TrailingSemicolon", "DRIVER={ODBC Driver 17 for SQL Server};Server=s;", true,
                               "DRIVER={ODBC Driver 17 for SQL Server};Server=s;MARS_Connection=yes"},
                      MarsCase{"FreeTds", "Driver=FreeTDS;Server=s;Port=1433", true,
                               "Driver=FreeTDS;Server=s;Port=1433;MARS_Connection=yes"},
                      MarsCase{"AlreadyOff", "Driver={ODBC Driver 18 for SQL Server};mars_connection=no", true,
                               "Driver={ODBC Driver 18 for SQL Server};mars_connection=no"},
                      // a password holding "MARS_Connection=" is a value, not a key
                      MarsCase{"MarsInsideBracedPassword", "Driver=FreeTDS;PWD={x;MARS_Connection=no}", true,
                               "Driver=FreeTDS;PWD={x;MARS_Connection=no};MARS_Connection=yes"},
                      MarsCase{"Sqlite", "Driver=SQLite3;Database=/tmp/a.db", false,
                               "Driver=SQLite3;Database=/tmp/a.db;MARS_Connection=yes"}),
    [](const auto &info) { return std::string(info.param.name); });

struct PostgresCase
{
    const char *name;
    QString in;
    bool postgres;
    QString out;
};

class ConnectionStringPostgres : public ::testing::TestWithParam<PostgresCase>
{
};

TEST_P(ConnectionStringPostgres, AddsTheDriverOptionsTheUserDidNotSet)
{
    const PostgresCase &c = GetParam();
    EXPECT_EQ(ConnectionString::isPostgreSql(c.in), c.postgres);
    EXPECT_EQ(ConnectionString::withPostgresOptions(c.in), c.out);
}

// The options in the order withPostgresOptions appends them. Results are compared as whole text,
// so a new, moved or changed option must be altered here as well.
const QString AllOptions =
    QStringLiteral("UseDeclareFetch=0;BoolsAsChar=0;TextAsLongVarchar=0;MaxVarcharSize=4000;CommLog=0;Debug=0");

// In UsersOwnSettingsStay two of the six options are already there in another letter case, so only
// the other four are appended, in their usual order. "Fetch=50" is not among the six and passes
// through untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringPostgres,
    ::testing::Values(
        PostgresCase{"Bare", "Driver=PostgreSQL Unicode;Server=s;Port=5432;Database=d;UID=u;PWD=p", true,
                     "Driver=PostgreSQL Unicode;Server=s;Port=5432;Database=d;UID=u;PWD=p;" + AllOptions},
        PostgresCase{"BracedDriverAndTrailingSemicolon", "DRIVER={PostgreSQL ANSI};Server=s;", true,
                     "DRIVER={PostgreSQL ANSI};Server=s;" + AllOptions},
        PostgresCase{"UsersOwnSettingsStay", "Driver=PostgreSQL Unicode;usedeclarefetch=1;Fetch=50;COMMLOG=1", true,
                     "Driver=PostgreSQL Unicode;usedeclarefetch=1;Fetch=50;COMMLOG=1;BoolsAsChar=0;"
                     "TextAsLongVarchar=0;MaxVarcharSize=4000;Debug=0"},
        // a password holding "Debug=1" is a value, not a key
        PostgresCase{"OptionInsideBracedPassword", "Driver=PostgreSQL Unicode;PWD={x;Debug=1}", true,
                     "Driver=PostgreSQL Unicode;PWD={x;Debug=1};" + AllOptions},
        PostgresCase{"SqlServerIsNot", "Driver=FreeTDS;Server=s", false,
                     "Driver=FreeTDS;Server=s;" + AllOptions}),
    [](const auto &info) { return std::string(info.param.name); });

struct RedactCase
{
    const char *name;
    QString in;
    QString out;
};

class ConnectionStringRedacted : public ::testing::TestWithParam<RedactCase>
{
};

TEST_P(ConnectionStringRedacted, HidesEverySecret)
{
    EXPECT_EQ(ConnectionString::redacted(GetParam().in), GetParam().out);
}

// In "pwd={a;b}}c};Server=s" the first semicolon lies inside braces and "}}" stands for one brace,
// so the value ends at the brace before ";Server". Stopping at the first semicolon would leave
// "b}}c}" readable. A blank or a line end may also come before the key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringRedacted,
    ::testing::Values(RedactCase{"Plain", "Driver=FreeTDS;UID=zel;PWD=Secreto1", "Driver=FreeTDS;UID=zel;PWD=****"},
                      RedactCase{"BracedWithSemicolon", "UID=zel;pwd={a;b}}c};Server=s", "UID=zel;pwd=****;Server=s"},
                      RedactCase{"PasswordKeyword", "Password=x;Server=s", "Password=****;Server=s"},
                      RedactCase{"AfterABlank", "NAME UID=sa PWD=Secreto1", "NAME UID=sa PWD=****"},
                      RedactCase{"AfterALineEnd", "DSN=ZEL\nPassword = Secreto1", "DSN=ZEL\nPassword = ****"},
                      RedactCase{"Quoted", "Server=s;PASSWORD=\"a;b\";UID=u", "Server=s;PASSWORD=****;UID=u"},
                      RedactCase{"NoSecret", "DSN=ZEL", "DSN=ZEL"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ConnectionStringValue, ReadsBracedAndPlainValuesIgnoringCase)
{
    // Holds the three forms at once: a braced value, one with blanks around key and value, and one
    // with an escaped brace, where "{a}}b;c}" must read as "a}b;c".
    const QString c = QStringLiteral("driver={ODBC Driver 18 for SQL Server};SERVER = db1 ;PWD={a}}b;c}");
    EXPECT_EQ(ConnectionString::value(c, QStringLiteral("Driver")), QStringLiteral("ODBC Driver 18 for SQL Server"));
    EXPECT_EQ(ConnectionString::value(c, QStringLiteral("server")), QStringLiteral("db1"));
    EXPECT_EQ(ConnectionString::value(c, QStringLiteral("pwd")), QStringLiteral("a}b;c"));
    // A key that is not in the string gives an empty value.
    EXPECT_TRUE(ConnectionString::value(c, QStringLiteral("Database")).isEmpty());
}

} // namespace
