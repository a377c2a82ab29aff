// No secret leaves the launcher: not in what it prints, not in its boxes, not in how long a refusal
// takes; and a password is the bytes that were typed, never a look-alike of them.

#include "app/launcher.h"
#include "app/passwordhash.h"
#include "tests/app/launcher_typedinput.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

// The planted password that the output is searched for. The rows below spell the same text out
// inside their arguments, so both must change together: with a different constant the search would
// find nothing and the test would pass without proving a thing.
const QString Secret = QStringLiteral("Secreto99");

// A command line that carries the planted password and is bound to fail, with the message it
// should fail with.
struct CommandLineCase
{
    const char *name;
    QStringList args;
    const char *says; // what the message is about
};

class NoSecretInAnyOutput : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(NoSecretInAnyOutput, WhateverTheCommandLineCarries)
{
    const CommandLineCase &c = GetParam();
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    QString everything;
    // Both outputs go into one text, with a line end after each message. That line end is part of
    // the check: "--password\n" is found only if the message stops after the option's name, and
    // not if it goes on with "=Secreto99".
    launcher.setOutput([&](const QString &t) { everything += t + QLatin1Char('\n'); },
                       [&](const QString &t) { everything += t + QLatin1Char('\n'); });
    // Any failure will do here, since the rows fail at different stages: some while the options
    // are read, others when the database is opened.
    EXPECT_NE(launcher.run(c.args), Launcher::Ok);
    // Boxes are a second way out for a message, so their texts are added before the search.
    everything += dialogs.errors().join(QLatin1Char('\n'));
    // Comes before the search for the password so that a launcher that says nothing at all cannot
    // pass.
    EXPECT_TRUE(everything.contains(QString::fromUtf8(c.says))) << everything.toStdString();
    EXPECT_FALSE(everything.contains(Secret)) << everything.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, NoSecretInAnyOutput,
    ::testing::Values(
        CommandLineCase{"UnknownOptionWithValue", {"--demo", "--password=Secreto99"}, "Opción desconocida: --password\n"},
        CommandLineCase{"UnknownOptionAfterAConnection", {"--connect=Driver=Nada;PWD={Secreto99}", "--otra=Secreto99"}, "Opción desconocida: --otra\n"},
        CommandLineCase{"DsnWithAttributesAfterBlanks", {"--dsn", "ZEL UID=sa PWD=Secreto99"}, "Nombre de origen de datos inválido"},
        CommandLineCase{"DsnWithAttributesAfterALineEnd", {"--dsn", "ZEL\nPassword=Secreto99"}, "Nombre de origen de datos inválido"},
        CommandLineCase{"PasswordAfterABlankInAConnection", {"--connect", "Driver=Nada PWD=Secreto99;UID=sa"}, "No se pudo abrir la base de datos"},
        CommandLineCase{"QuotedPasswordInAConnection", {"--connect", "Driver=Nada;PASSWORD=\"Secreto99\""}, "No se pudo abrir la base de datos"},
        CommandLineCase{"BracedPasswordWhenSettingOne", {"--crear-clave", "2", "--connect", "Driver={Nada};pwd={Secreto99}"}, "No se pudo abrir la base de datos"}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

// Users 2 and 9 (withdrawn) have passwords; 3 has none.
QString withPasswords()
{
    const QString h2 = PasswordHash::make(QStringLiteral("Clave-2"), PasswordHash::Cost::Minimal);
    const QString h9 = PasswordHash::make(QStringLiteral("Clave-9"), PasswordHash::Cost::Minimal);
    // The rows come after coreAndMenuScripts(), which creates CLAVES. Both hashes are filled in by
    // a single arg() call, which does not look for place markers inside text it has just inserted.
    // User 4 gets a text that is no hash, for the UnreadableHash row.
    return coreAndMenuScripts() + QStringLiteral("INSERT INTO [CLAVES] VALUES (2, '%1', NULL);"
                                                 "INSERT INTO [CLAVES] VALUES (9, '%2', NULL);"
                                                 "INSERT INTO [CLAVES] VALUES (4, 'no es un hash', NULL);")
                                      .arg(h2, h9);
}

// One kind of user who tries to sign in. expected is the user's code when the password is accepted
// and 0 for any refusal, so the answer does not tell why it was refused.
struct UserKindCase
{
    const char *name;
    const char *user;
    const char *password;
    int expected;
};

class SignInWork : public ::testing::TestWithParam<UserKindCase>
{
};

// Timing is left to the hash: each answer runs exactly one verification, whoever asks.
TEST_P(SignInWork, IsOneHashVerificationForEveryKindOfUser)
{
    const UserKindCase &c = GetParam();
    TestDatabase fx(withPasswords());
    // Called before the counter is read, so that whatever preparing does stays out of the
    // difference.
    PasswordHash::prepare();
    // The counter belongs to the whole process and earlier cases may have raised it, so only the
    // difference counts.
    const int before = PasswordHash::verifications();
    EXPECT_EQ(Launcher::checkPassword(fx.connection(), QString::fromUtf8(c.user), QString::fromUtf8(c.password)),
              c.expected);
    // An unknown user has no stored hash, yet must still cost one verification. With 0 the quick
    // answer would tell that the user does not exist; with 2 the slow one would stand out in the
    // same way.
    EXPECT_EQ(PasswordHash::verifications() - before, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SignInWork,
                         ::testing::Values(UserKindCase{"RightPassword", "2", "Clave-2", 2},
                                           UserKindCase{"WrongPassword", "2", "otra", 0},
                                           UserKindCase{"Withdrawn", "9", "Clave-9", 0},
                                           UserKindCase{"WithoutPassword", "3", "Clave-2", 0},
                                           UserKindCase{"UnreadableHash", "4", "Clave-2", 0},
                                           UserKindCase{"UnknownCode", "77", "Clave-2", 0},
                                           UserKindCase{"UnknownName", "NADIE", "Clave-2", 0},
                                           UserKindCase{"CodeZero", "0", "Clave-2", 0}),
                         [](const auto &info) { return std::string(info.param.name); });
// clang-format on

struct BytesCase
{
    const char *name;
    QByteArray storedFor2; // the bytes whose hash user 2 already has; empty: no password yet
    // What is typed, one line for each question: the new password twice, or the present password
    // and then the new one twice when user 2 already has one.
    QByteArray typed;
};

class PasswordBytes : public ::testing::TestWithParam<BytesCase>
{
};

TEST_P(PasswordBytes, ThatAreNotUtf8AreRefusedAndChangeNothing)
{
    const BytesCase &c = GetParam();
    QString sql = coreAndMenuScripts();
    // Only the last row stores a password first. User 2's hash is made from the QByteArray itself,
    // so it covers those exact bytes.
    if (!c.storedFor2.isEmpty())
        sql += QStringLiteral(
                   "INSERT INTO [CLAVES] VALUES (1, '%1', NULL); INSERT INTO [CLAVES] VALUES (2, '%2', NULL);")
                   .arg(PasswordHash::make(QStringLiteral("super-clave"), PasswordHash::Cost::Minimal),
                        PasswordHash::make(c.storedFor2, PasswordHash::Cost::Minimal));
    TestDatabase fx(sql);
    // The fixed order lets the two results be compared as lists.
    const QString stored = QStringLiteral("SELECT [UsuaCod], [ClavHas] FROM [CLAVES] ORDER BY [UsuaCod]");
    const QList<QStringList> before = fx.rawQuery(stored);
    ScriptedDialogs dialogs;
    Launcher launcher(dialogs);
    QString err;
    launcher.setOutput([](const QString &) {}, [&](const QString &t) { err += t; });
    // The bytes reach the launcher through a file descriptor, just as typed. Passing them as a
    // QString would decode them before the code under test could refuse them.
    TypedInput input(c.typed);
    launcher.setInput(input.fd());
    EXPECT_EQ(launcher.run({"--crear-clave", "2", "--connect", fx.connectionString()}), Launcher::PasswordRefused);
    EXPECT_TRUE(err.contains(QStringLiteral("no son texto UTF-8 válido"))) << err.toStdString();
    // Catches both an added row and a changed hash, because the user codes and hashes are compared
    // together with those read before the run.
    EXPECT_EQ(fx.rawQuery(stored), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordBytes,
    ::testing::Values(
        BytesCase{"NewPasswordFFFE", {}, "\xFF\xFE\n\xFF\xFE\n"},
        BytesCase{"Overlong", {}, "\xC0\x80x\n\xC0\x80x\n"},
        BytesCase{"Surrogate", {}, "\xED\xA0\x80\n\xED\xA0\x80\n"},
        BytesCase{"BeyondUnicode", {}, "\xF4\x90\x80\x80\n\xF4\x90\x80\x80\n"},
        BytesCase{"CutCharacter", {}, "clave\xE2\x82\n" "clave\xE2\x82\n"},
        // what FF FE used to be stored as: FD FD decoded to the same two replacement characters
        BytesCase{"ProofThatOnlyDecodesAlike", "\xEF\xBF\xBD\xEF\xBF\xBD", "\xFD\xFD\nnueva-clave\nnueva-clave\n"}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
