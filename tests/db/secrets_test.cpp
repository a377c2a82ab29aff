/*
 * Checks db::maskSecrets, which puts four asterisks in place of password values, first directly on
 * a table of texts and then through the error of a connection that cannot be opened. A value is
 * hidden when it follows a password key in the text, or when it repeats the password of a second
 * connection string, for messages that echo the value without its key. The rest of the text has to
 * come through as it was.
 */
#include "db/connection.h"
#include "db/error.h"
#include "db/secrets.h"

#include <gtest/gtest.h>

namespace {

// The expected text is compared whole, so hiding too much fails as well as hiding too little.
struct MaskCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char *name;
    QString text;
    // Left empty, only the keys found in the text itself count.
    QString givenIn; // the connection string the text was made from, if any
    QString expected;
};

class MaskSecrets : public ::testing::TestWithParam<MaskCase>
{
};

// The mask has one length for every value, the empty one included, so it does not tell how long
// the password was.
TEST_P(MaskSecrets, HidesEveryPasswordAndNothingElse)
{
    // In "PWD={ab}}c;d};Server=s" the doubled brace belongs to the value and the semicolon inside
    // the braces does not end it, so "PWD=****;Server=s" is left. A password as short as "ab" is
    // replaced where it stands as a word: "abrir la base: ab, tabla" keeps "abrir" and "base".
    EXPECT_EQ(db::maskSecrets(GetParam().text, GetParam().givenIn), GetParam().expected)
        << GetParam().text.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Secrets, MaskSecrets,
    ::testing::Values(
        MaskCase{"AfterSemicolon", QStringLiteral("Driver=X;UID=sa;PWD=abc;"), {}, QStringLiteral("Driver=X;UID=sa;PWD=****;")},
        MaskCase{"AtTheStart", QStringLiteral("pwd=abc;Driver=X"), {}, QStringLiteral("pwd=****;Driver=X")},
        MaskCase{"BlanksAroundEquals", QStringLiteral("Driver=X; PWD = abc ;UID=u"), {}, QStringLiteral("Driver=X; PWD = ****;UID=u")},
        MaskCase{"AfterABlank", QStringLiteral("NAME UID=sa PWD=Secreto99"), {}, QStringLiteral("NAME UID=sa PWD=****")},
        MaskCase{"AfterALineEnd", QStringLiteral("error\nPassword=Secreto99\nmás"), {}, QStringLiteral("error\nPassword=****\nmás")},
        MaskCase{"AfterAParenthesis", QStringLiteral("fallo (DSN=x;PASSWORD=Secreto99)"), {}, QStringLiteral("fallo (DSN=x;PASSWORD=****")},
        MaskCase{"AnyCase", QStringLiteral("pAsSwOrD=a;PwD=b"), {}, QStringLiteral("pAsSwOrD=****;PwD=****")},
        MaskCase{"KeyEndingInPassword", QStringLiteral("SSLPassword=a;ProxyPwd=b"), {}, QStringLiteral("SSLPassword=****;ProxyPwd=****")},
        MaskCase{"Braced", QStringLiteral("Driver=X;Password={a;b};Server=s"), {}, QStringLiteral("Driver=X;Password=****;Server=s")},
        MaskCase{"BracedWithEscapedBrace", QStringLiteral("PWD={ab}}c;d};Server=s"), {}, QStringLiteral("PWD=****;Server=s")},
        MaskCase{"OnlyEscapedBraces", QStringLiteral("PWD={}}};UID=u"), {}, QStringLiteral("PWD=****;UID=u")},
        MaskCase{"UnclosedBraceRunsToTheEnd", QStringLiteral("PWD={ab;UID=u"), {}, QStringLiteral("PWD=****")},
        MaskCase{"DoubleQuoted", QStringLiteral("password=\"a;b\" UID=u"), {}, QStringLiteral("password=**** UID=u")},
        MaskCase{"SingleQuotedWithEscape", QStringLiteral("password='it''s' host=h"), {}, QStringLiteral("password=**** host=h")},
        MaskCase{"CommandLineOption", QStringLiteral("--password=Secreto99"), {}, QStringLiteral("--password=****")},
        MaskCase{"EveryOccurrence", QStringLiteral("PWD=a;Driver=X;PWD=b"), {}, QStringLiteral("PWD=****;Driver=X;PWD=****")},
        MaskCase{"EmptyValue", QStringLiteral("PWD=;UID=u"), {}, QStringLiteral("PWD=****;UID=u")},
        MaskCase{"WordsThatOnlyLookLikeKeys", QStringLiteral("UID=pwdman;Database=PWD.db;Passwords=3"), {}, QStringLiteral("UID=pwdman;Database=PWD.db;Passwords=3")},
        MaskCase{"EchoedByTheDriver", QStringLiteral("login failed: Secreto99 rejected"), QStringLiteral("UID=u;PWD=Secreto99"), QStringLiteral("login failed: **** rejected")},
        MaskCase{"EchoedBracedAndUnbraced", QStringLiteral("got {a}}bcd} then a}bcd"), QStringLiteral("PWD={a}}bcd}"), QStringLiteral("got **** then ****")},
        MaskCase{"ShortPasswordOnlyWhereItStandsAlone", QStringLiteral("abrir la base: ab, tabla"), QStringLiteral("PWD=ab"), QStringLiteral("abrir la base: ****, tabla")},
        MaskCase{"LoneSurrogateElsewhere", QStringLiteral("DSN=zel ") + QChar(0xD800) + QStringLiteral(";PWD=secreto;APP=zel"), {}, QStringLiteral("DSN=zel \uFFFD;PWD=****;APP=zel")},
        MaskCase{"NoSecretNoChange", QStringLiteral("Driver=SQLite3;Database=a.db;"), QStringLiteral("Driver=SQLite3;Database=a.db;"), QStringLiteral("Driver=SQLite3;Database=a.db;")}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

// The driver manager repeats the driver's name, and whatever was glued to it, in its own message.
TEST(Secrets, AFailedOpenNeverShowsThePassword)
{
    // Each string names a driver that should not exist, with a password joined to that name by a
    // blank, a line end or braces. The second text is what must not show. In the third case it is
    // "reto99", the piece after the semicolon, which a mask that stopped at the semicolon would
    // leave in sight.
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("Driver=Nada PWD=Secreto99;UID=u"), QStringLiteral("Secreto99")},
        {QStringLiteral("Driver=Nada\nPassword=Secreto99"), QStringLiteral("Secreto99")},
        {QStringLiteral("Driver={Nada Password=\"Sec;reto99\"};UID=u"), QStringLiteral("reto99")},
        {QStringLiteral("Driver={Nada Pwd=xy};UID=u"), QStringLiteral("xy")},
    };
    for (const auto &[connection, secret] : cases) {
        try {
            db::Connection c(connection);
            // If the connection opens there is no message to look at, so that counts as a failure
            // too.
            ADD_FAILURE() << "se abrió " << connection.toStdString();
        } catch (const db::Error &e) {
            // Both checks are needed: a message that did not repeat the connection string at all
            // would pass the second one without any masking.
            EXPECT_TRUE(e.message().contains(QLatin1String("****"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(secret)) << e.message().toStdString();
        }
    }
}

} // namespace
