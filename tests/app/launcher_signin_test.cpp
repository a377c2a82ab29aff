/*
 * Tests the password hash on its own, and then the sign-in dialog with a small checker in place of
 * a launcher and a database. The dialog passes the typed user and password to the function it was
 * built with, and takes an answer other than 0 as the code of the user who signed in. A 0 is a
 * failure, and the third one closes the dialog for good. The tests press the real fields and
 * button through QTest and then read the result, the counts and the message.
 */
#include "app/passwordhash.h"
#include "app/signindialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(PasswordHash, VerifiesOnlyTheRightPassword)
{
    // The 'ñ' makes sure that a letter outside ASCII is hashed and verified in the same way.
    const QString hash = PasswordHash::make(QStringLiteral("Peñarol-1891"), PasswordHash::Cost::Minimal);
    // The checks below mean nothing without a hash, so the test stops if none was made.
    ASSERT_FALSE(hash.isEmpty());
    EXPECT_FALSE(hash.contains(QStringLiteral("Peñarol")));
    EXPECT_TRUE(PasswordHash::verify(hash, QStringLiteral("Peñarol-1891")));
    // Near misses: another case, one character short, nothing at all, and a blank too many. The
    // last one shows that a password is not trimmed.
    for (const QString &wrong : {QStringLiteral("peñarol-1891"), QStringLiteral("Peñarol-189"), QStringLiteral(""),
                                 QStringLiteral("Peñarol-1891 ")})
        EXPECT_FALSE(PasswordHash::verify(hash, wrong)) << wrong.toStdString();
}

TEST(PasswordHash, SaltMakesEveryHashDifferent)
{
    const QString a = PasswordHash::make(QStringLiteral("clave"), PasswordHash::Cost::Minimal);
    const QString b = PasswordHash::make(QStringLiteral("clave"), PasswordHash::Cost::Minimal);
    // Two users with the same password must not be recognisable by equal hashes. Each text still
    // verifies by itself, so nothing but the hash has to be stored for that.
    EXPECT_NE(a, b);
    EXPECT_TRUE(PasswordHash::verify(a, QStringLiteral("clave")));
    EXPECT_TRUE(PasswordHash::verify(b, QStringLiteral("clave")));
}

TEST(PasswordHash, GarbageHashNeverVerifies)
{
    // Covers a null text, blanks, something shaped like a hash but with unusable parts, and one
    // far too long. The plain "clave" equals the password tried, so it would pass if the two texts
    // were simply compared.
    for (const QString &bad : {QString(), QStringLiteral("   "), QStringLiteral("clave"),
                               QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$xx$yy"), QString(300, QLatin1Char('a'))})
        EXPECT_FALSE(PasswordHash::verify(bad, QStringLiteral("clave"))) << bad.toStdString();
}

// The checker a launcher would give: user "7" with password "secreta".
struct Recorder
{
    QStringList users;
    // Lets a test prove that the checker was not asked, which the dialog's own state cannot show.
    int calls = 0;
    int check(const QString &user, const QString &password)
    {
        ++calls;
        users << user;
        // Gives 7 only when both match, and 0, meaning refused, in the other cases.
        return user == QLatin1String("7") && password == QLatin1String("secreta") ? 7 : 0;
    }
};

void typeAndSubmit(SignInDialog &d, const QString &user, const QString &password)
{
    // Cleared because keyClicks adds to the text that is there. The password field is left alone
    // on purpose: if the dialog had not emptied it, the next password would be wrong and a test
    // would fail.
    d.userField()->clear();
    QTest::keyClicks(d.userField(), user);
    QTest::keyClicks(d.passwordField(), password);
    QTest::mouseClick(d.signInButton(), Qt::LeftButton);
}

TEST(SignInDialog, PasswordFieldIsMasked)
{
    Recorder r;
    // The dialog keeps a function that refers to the recorder, so the recorder is declared first
    // and is destroyed last.
    SignInDialog d([&](const QString &u, const QString &p) { return r.check(u, p); });
    EXPECT_EQ(d.passwordField()->echoMode(), QLineEdit::Password);
}

// A series of attempts and the state in which the dialog must end.
struct AttemptCase
{
    const char *name;
    std::vector<std::pair<QString, QString>> attempts; // user, password, in order
    QDialog::DialogCode result;
    int userCode;
    int failures;
    // Tells running out of attempts from a cancel: both end with QDialog::Rejected.
    bool lockedOut;
};

class SignInAttempts : public ::testing::TestWithParam<AttemptCase>
{
};

TEST_P(SignInAttempts, EndsAsExpected)
{
    const AttemptCase &c = GetParam();
    Recorder r;
    SignInDialog d([&](const QString &u, const QString &p) { return r.check(u, p); });
    // show() returns at once, unlike exec(), so the test can type and look at the dialog between
    // attempts.
    d.show();
    for (const auto &[user, password] : c.attempts) {
        // Stops the test if the dialog closed too early, since further typing would go to a hidden
        // window.
        ASSERT_TRUE(d.isVisible()) << "the dialog closed before every attempt was made";
        typeAndSubmit(d, user, password);
        // the password never stays in the field after an attempt
        EXPECT_TRUE(d.passwordField()->text().isEmpty());
    }
    EXPECT_EQ(d.result(), c.result);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.userCode(), c.userCode);
    // A success does not reset the count: RightAtThird ends accepted with 2 failures.
    EXPECT_EQ(d.failures(), c.failures);
    EXPECT_EQ(d.lockedOut(), c.lockedOut);
    // nothing that was typed as a password may reach the message shown
    for (const auto &attempt : c.attempts) {
        // Any text contains the empty string, so an empty password would fail here without having
        // leaked.
        if (!attempt.second.isEmpty()) {
            EXPECT_FALSE(d.messageText().contains(attempt.second));
        }
    }
}

// The right password under another name fails like a wrong one: {"8", "secreta"} counts as the
// second failure, and {"1", "secreta"} as the third, which locks the dialog.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignInAttempts,
    ::testing::Values(
        AttemptCase{"RightAtOnce", {{"7", "secreta"}}, QDialog::Accepted, 7, 0, false},
        AttemptCase{
            "RightAtThird", {{"7", "mala"}, {"8", "secreta"}, {"7", "secreta"}}, QDialog::Accepted, 7, 2, false},
        AttemptCase{"ThreeWrongEnd", {{"7", "mala"}, {"7", "otra"}, {"1", "secreta"}}, QDialog::Rejected, 0, 3, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SignInDialog, CountsDownAndLocksOut)
{
    Recorder r;
    SignInDialog d([&](const QString &u, const QString &p) { return r.check(u, p); });
    d.show();
    typeAndSubmit(d, QStringLiteral("7"), QStringLiteral("x"));
    // The number left is 3 less the failures so far. The wording must follow it: "quedan 2
    // intentos" here, then "queda 1 intento" in the singular.
    EXPECT_EQ(d.messageText(), QStringLiteral("Usuario o clave incorrectos. Le quedan 2 intentos."));
    typeAndSubmit(d, QStringLiteral("7"), QStringLiteral("y"));
    EXPECT_EQ(d.messageText(), QStringLiteral("Usuario o clave incorrectos. Le queda 1 intento."));
    typeAndSubmit(d, QStringLiteral("7"), QStringLiteral("z"));
    EXPECT_TRUE(d.lockedOut());
    // a fourth try, even with the right password, is not even checked
    const int calls = r.calls;
    typeAndSubmit(d, QStringLiteral("7"), QStringLiteral("secreta"));
    // The recorder has been asked 3 times by now and must stay at 3. Looking only at the user code
    // would not show whether the password had been checked.
    EXPECT_EQ(r.calls, calls);
    EXPECT_EQ(d.userCode(), 0);
}

TEST(SignInDialog, BlankUserCountsAsFailureWithoutCheck)
{
    Recorder r;
    SignInDialog d([&](const QString &u, const QString &p) { return r.check(u, p); });
    d.show();
    // A name of nothing but blanks counts as empty. The attempt is used up all the same, leaving
    // the dialog open with 1 failure, but the checker is not asked.
    typeAndSubmit(d, QStringLiteral("   "), QStringLiteral("secreta"));
    EXPECT_EQ(r.calls, 0);
    EXPECT_EQ(d.failures(), 1);
    EXPECT_TRUE(d.isVisible());
    d.close();
}

TEST(SignInDialog, CancelSignsNobodyIn)
{
    Recorder r;
    SignInDialog d([&](const QString &u, const QString &p) { return r.check(u, p); });
    d.show();
    // Escape is the usual way to cancel a QDialog, and must leave no user behind.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.userCode(), 0);
    // The result is the same as after three failures, so this flag is what shows that the user
    // simply gave up.
    EXPECT_FALSE(d.lockedOut());
}

} // namespace
