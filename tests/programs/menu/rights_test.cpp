// The rights procedures over the demo database: only the supervisor changes rights, a grant never
// doubles a row, and a failure leaves the table as it was.

#include "programs/menu/menuarea.h"
#include "programs/menu/rightsprocedures.h"
#include "services/menubarcatalog.h"
#include "services/services.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Each test gets its own fixture object, and with it a new demo database and an empty error list,
// so no test sees another's changes. The helpers read the table through the fixture's raw queries,
// not through the procedures under test, so a wrong procedure cannot hide its own effect.
class Rights : public ::testing::Test
{
protected:
    // One "menu,opt,tag" string per right of the user, sorted by menu and then option so that a
    // list can be compared with an expected one. A user without rights gives an empty list.
    QStringList rightsOf(int user) const
    {
        QStringList out;
        for (const QStringList &row : fx.rawQuery(QStringLiteral("SELECT [MenuCod], [MenuOpt], [MenuTag] FROM [RIGHTS] WHERE [UsuaCod] = %1 "
                                           "ORDER BY 1, 2")
                                .arg(user)))
            out << row.join(QLatin1Char(','));
        return out;
    }
    // The whole table as one string, with every column of every row. Comparing it before and after
    // a call catches an extra row, a lost row or a changed tag of any user, and the fixed order
    // keeps storage order out of the comparison.
    QString allRights() const
    {
        QStringList out;
        for (const QStringList &row : fx.rawQuery(QStringLiteral("SELECT * FROM [RIGHTS] ORDER BY 1, 2, 3")))
            out << row.join(QLatin1Char(','));
        return out.join(QLatin1Char(';'));
    }

    TestDatabase fx{coreAndMenuScripts()};
    ScriptedDialogs dialogs;
};

struct GrantCase
{
    // Becomes the last part of the test's name, so it must be unique in its list and hold only
    // letters, digits and underscores.
    const char *name;
    int menu, opt, user;
    QStringList after; // the user's rights to that option afterwards ("menu,opt,tag")
    const char *error; // the start of the error shown, "" for none
};

class RightsGrant : public Rights, public ::testing::WithParamInterface<GrantCase>
{
};

TEST_P(RightsGrant, GivesTheRightOnceOrRefusesWithAReason)
{
    const GrantCase &c = GetParam();
    RightsProcedures rights(fx.connection(), dialogs, 1);
    const QString before = allRights();
    // The procedure gets variables and not the case's own constants, which lets the next checks
    // prove that the arguments come back unchanged.
    int menu = c.menu, opt = c.opt, user = c.user;
    rights.pnwright(menu, opt, user);
    EXPECT_EQ(menu, c.menu);
    EXPECT_EQ(opt, c.opt);
    EXPECT_EQ(user, c.user);

    QStringList held;
    // The prefix ends in a comma so that option 3 of menu 2 ("2,3,") does not also pick up an
    // option such as 30.
    for (const QString &r : rightsOf(c.user))
        if (r.startsWith(QStringLiteral("%1,%2,").arg(c.menu).arg(c.opt)))
            held << r;
    EXPECT_EQ(held, c.after);
    // An empty string has the terminator as its first character, so this reads as "an error is
    // expected".
    if (*c.error) {
        // This one stops the test, since the checks after it take the first element of the list.
        ASSERT_EQ(dialogs.errors().size(), 1);
        EXPECT_TRUE(dialogs.errors().first().startsWith(QString::fromUtf8(c.error)))
            << dialogs.errors().first().toStdString();
        EXPECT_EQ(allRights(), before);
    } else {
        EXPECT_TRUE(dialogs.errors().isEmpty());
    }
}

// A new right is stored with tag 0, as in "7,1,0". For the right already held the expected row is
// "2,3,500": a second insert would show as two entries, and an overwrite would turn 500 into 0.
// The refused cases expect an empty list, so the user must not hold that option in the demo data
// either.
INSTANTIATE_TEST_SUITE_P(
    Cases, RightsGrant,
    ::testing::Values(GrantCase{"NewRight", 7, 1, 2, {"7,1,0"}, ""},
                      // already held, a favourite: kept as it is, no second row, no error
                      GrantCase{"AlreadyHeld", 2, 3, 2, {"2,3,500"}, ""},
                      GrantCase{"WithdrawnUser", 7, 1, 9, {}, "El usuario 9 no existe o fue dado de baja"},
                      GrantCase{"UnknownUser", 2, 4, 77, {}, "El usuario 77 no existe"},
                      GrantCase{"UserThatCannotBeKeyed", 2, 4, 1000, {}, "El usuario 1000 no existe"},
                      GrantCase{"UserZero", 2, 4, 0, {}, "El usuario 0 no existe"},
                      GrantCase{"UnknownOption", 2, 99, 2, {}, "La opción 99 del menú 2 no existe"},
                      GrantCase{"OptionZero", 0, 0, 2, {}, "La opción 0 del menú 0 no existe"}),
    [](const ::testing::TestParamInfo<GrantCase> &info) { return std::string(info.param.name); });

// The result is compared with the user's full list, so user 12 must have no other rights in the
// demo data.
TEST_F(Rights, GrantingTwiceLeavesOneRow)
{
    RightsProcedures rights(fx.connection(), dialogs, 1);
    for (int i = 0; i < 2; ++i) {
        int menu = 6, opt = 1, user = 12;
        rights.pnwright(menu, opt, user);
    }
    EXPECT_EQ(rightsOf(12), QStringList{QStringLiteral("6,1,0")});
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(Rights, WithdrawingRemovesOnlyThatRightAndIsHarmlessWhenNotHeld)
{
    RightsProcedures rights(fx.connection(), dialogs, 1);
    const QStringList before = rightsOf(3);
    int menu = 20, opt = 1, user = 3;
    rights.pdlright(menu, opt, user);
    // The expectation is the list read before the call less one entry, so the test does not depend
    // on which other rights user 3 has.
    QStringList expected = before;
    expected.removeAll(QStringLiteral("20,1,0"));
    EXPECT_EQ(rightsOf(3), expected);
    EXPECT_EQ(menu, 20);
    EXPECT_EQ(opt, 1);
    EXPECT_EQ(user, 3);

    // Taken after the first withdrawal. Repeating that withdrawal, and then withdrawing option 1
    // of menu 6, must both leave this picture unchanged and show no error.
    const QString all = allRights();
    rights.pdlright(menu, opt, user);
    int otherMenu = 6, otherOpt = 1;
    rights.pdlright(otherMenu, otherOpt, user);
    EXPECT_EQ(allRights(), all);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A grant refuses an option that does not exist, but a withdrawal must not make that check: once
// the option's row is gone, the right pointing to it could otherwise never be removed.
TEST_F(Rights, ARightToAnOptionGoneFromTheMenuCanStillBeWithdrawn)
{
    fx.exec(QStringLiteral("DELETE FROM [OPCION] WHERE [MenuCod] = 23 AND [MenuOpt] = 2;"));
    RightsProcedures rights(fx.connection(), dialogs, 1);
    int menu = 23, opt = 2, user = 3;
    rights.pdlright(menu, opt, user);
    EXPECT_FALSE(rightsOf(3).contains(QStringLiteral("23,2,0")));
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

struct RefusalCase
{
    const char *name;
    // Passed to the procedures as the user who signed in. Only 1 counts as the supervisor; the
    // cases try ordinary users, a withdrawn one, zero and a negative code.
    int signedIn;
    bool grant;
};

class RightsRefused : public Rights, public ::testing::WithParamInterface<RefusalCase>
{
};

// A caller that skips the screen cannot change rights unless the supervisor signed in.
TEST_P(RightsRefused, ForAnyoneButTheSupervisor)
{
    const RefusalCase &c = GetParam();
    RightsProcedures rights(fx.connection(), dialogs, c.signedIn);
    const QString before = allRights();
    // With a user signed in, the grant is aimed at that same user: 2 tries to give option 7,1 to
    // itself. Codes 0 and -1 cannot name a user, so user 2 stands in for them.
    int menu = 7, opt = 1, user = c.signedIn > 0 ? c.signedIn : 2;
    if (c.grant)
        rights.pnwright(menu, opt, user);
    else {
        // Option 1 of menu 1 is a right user 2 really holds, so a withdrawal let through by
        // mistake would change the table and be noticed.
        menu = 1;
        opt = 1;
        user = 2;
        rights.pdlright(menu, opt, user);
    }
    EXPECT_EQ(allRights(), before);
    // Compares the whole list, so exactly one error must appear, with the same text for grants and
    // withdrawals.
    EXPECT_EQ(dialogs.errors(), QStringList{RightsProcedures::supervisorOnlyText()});
}

INSTANTIATE_TEST_SUITE_P(Users, RightsRefused,
                         ::testing::Values(RefusalCase{"GrantItself", 2, true}, RefusalCase{"GrantNobody", 0, true},
                                           RefusalCase{"GrantWithdrawn", 9, true}, RefusalCase{"Withdraw", 3, false},
                                           RefusalCase{"WithdrawNegative", -1, false}),
                         [](const ::testing::TestParamInfo<RefusalCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(Rights, AFailedWriteIsReportedAndLeavesNothingHalfDone)
{
    // In SQLite, RAISE(ABORT) undoes the failing statement but leaves an open transaction open, so
    // the procedures have to roll back themselves. The triggers fire per row: the delete fails
    // only because the row it is aimed at exists.
    fx.exec(QStringLiteral(
        "CREATE TRIGGER [NoInsert] BEFORE INSERT ON [RIGHTS] BEGIN SELECT RAISE(ABORT, 'bloqueado'); END;"
        "CREATE TRIGGER [NoDelete] BEFORE DELETE ON [RIGHTS] BEGIN SELECT RAISE(ABORT, 'bloqueado'); END;"));
    RightsProcedures rights(fx.connection(), dialogs, 1);
    const QString before = allRights();
    int menu = 7, opt = 1, user = 2;
    rights.pnwright(menu, opt, user);
    int dmenu = 1, dopt = 1, duser = 2;
    rights.pdlright(dmenu, dopt, duser);
    EXPECT_EQ(allRights(), before);
    ASSERT_EQ(dialogs.errors().size(), 2);
    EXPECT_TRUE(dialogs.errors().at(0).startsWith(QStringLiteral("No se pudo otorgar el permiso")));
    EXPECT_TRUE(dialogs.errors().at(1).startsWith(QStringLiteral("No se pudo quitar el permiso")));

    // no transaction is left open: once the table takes writes again, they go through and last
    fx.exec(QStringLiteral("DROP TRIGGER [NoInsert]; DROP TRIGGER [NoDelete];"));
    // The same procedures object is used again. A transaction left open by the failures above
    // would get in the way of this grant.
    rights.pnwright(menu, opt, user);
    EXPECT_TRUE(rightsOf(2).contains(QStringLiteral("7,1,0")));
    // Exactly one row for menu 7 shows that the first, failed attempt left nothing behind to be
    // doubled by the second.
    EXPECT_EQ(
        fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [RIGHTS] WHERE [UsuaCod] = 2 AND [MenuCod] = 7")),
        QStringLiteral("1"));
}

// One audit row per change, in the change's own transaction: "action,who,workstation,branch,menu,option,user".
struct AuditCase
{
    const char *name;
    bool grant;
    int menu, opt, user;
    // Empty when nothing changes: a right already held, a refused grant or a withdrawal of a right
    // not held must leave no audit row.
    QStringList rows;
};

class RightsAudited : public Rights, public ::testing::WithParamInterface<AuditCase>
{
protected:
    // Sorted by the row number, so several changes would be listed in the order they were
    // numbered.
    QStringList auditRows() const
    {
        QStringList out;
        for (const QStringList &row : fx.rawQuery(QStringLiteral(
                 "SELECT [AuPeAcc], [AuPeUsu], [PuesNom], [SucuCod], [MenuCod], [MenuOpt], [UsuaCod] FROM [AUDPER] "
                 "ORDER BY [AuPeNro]")))
            out << row.join(QLatin1Char(','));
        return out;
    }
};

TEST_P(RightsAudited, EachChangeWritesOneRowAndNoChangeNone)
{
    const AuditCase &c = GetParam();
    RightsProcedures rights(fx.connection(), dialogs, 1, QStringLiteral("CAJA01"));
    // One second of slack on each side keeps the time check from failing on rounding or small
    // clock differences.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    int menu = c.menu, opt = c.opt, user = c.user;
    if (c.grant)
        rights.pnwright(menu, opt, user);
    else
        rights.pdlright(menu, opt, user);
    EXPECT_EQ(auditRows(), c.rows);
    if (!c.rows.isEmpty()) {
        // The times are stored as text from year down to milliseconds, so the greatest text is
        // also the latest time. Each case makes one change at most, which makes it the time of the
        // only row.
        const QDateTime when = QDateTime::fromString(fx.rawValue(QStringLiteral("SELECT MAX([AuPeFec]) FROM [AUDPER]")),
                                                     QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        EXPECT_TRUE(when >= before && when <= QDateTime::currentDateTime().addSecs(1)) << when.toString().toStdString();
    }
}

// Read "O,1,CAJA01,1,7,1,2" as: a grant, by user 1, at CAJA01, in branch 1, of menu 7 option 1, to
// user 2. A withdrawal has Q in the first place. The branch is not given to the procedures by the
// test; it has to follow from the workstation.
INSTANTIATE_TEST_SUITE_P(
    Cases, RightsAudited,
    ::testing::Values(AuditCase{"Grant", true, 7, 1, 2, {"O,1,CAJA01,1,7,1,2"}},
                      AuditCase{"GrantAlreadyHeld", true, 2, 3, 2, {}},
                      AuditCase{"GrantRefused", true, 7, 1, 9, {}},
                      AuditCase{"Withdraw", false, 20, 1, 3, {"Q,1,CAJA01,1,20,1,3"}},
                      AuditCase{"WithdrawNotHeld", false, 7, 1, 2, {}}),
    [](const ::testing::TestParamInfo<AuditCase> &info) { return std::string(info.param.name); });

// Only the audit insert is blocked here, so the write to the rights table would succeed by itself.
// The table can stay unchanged only if both writes share one transaction that is rolled back as a
// whole.
TEST_F(Rights, AFailingAuditWriteLeavesTheRightAsItWas)
{
    fx.exec(QStringLiteral("CREATE TRIGGER [NoAudit] BEFORE INSERT ON [AUDPER] BEGIN SELECT RAISE(ABORT, 'lleno'); END;"));
    RightsProcedures rights(fx.connection(), dialogs, 1, QStringLiteral("CAJA01"));
    const QString before = allRights();
    int menu = 7, opt = 1, user = 2;
    rights.pnwright(menu, opt, user);
    // A right user 3 holds, since withdrawing one that is not held writes no audit row and so
    // would not meet the trigger.
    int wmenu = 20, wopt = 1, wuser = 3;
    rights.pdlright(wmenu, wopt, wuser);
    EXPECT_EQ(allRights(), before);
    ASSERT_EQ(dialogs.errors().size(), 2);
    EXPECT_TRUE(dialogs.errors().at(0).startsWith(QStringLiteral("No se pudo otorgar el permiso")));
    EXPECT_TRUE(dialogs.errors().at(1).startsWith(QStringLiteral("No se pudo quitar el permiso")));
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [AUDPER]")), QStringLiteral("0"));
}

TEST_F(Rights, ServeAsTheSessionsRightsProceduresWhileTheyLive)
{
    // Declared outside the block so that it outlives the installed area and can be looked at after
    // the area is gone.
    Services services;
    MenuBarCatalog menuBars;
    {
        const auto installed = installMenuPrograms({.connection = fx.connection(),
                                                    .dialogs = dialogs,
                                                    .services = services,
                                                    .menuBars = menuBars,
                                                    .userCode = 1});
        // Stops the test if the pointer was not set, because it is used for a real call just
        // below.
        ASSERT_EQ(services.rights, &installed->rights());
        // they serve the user who signed in, the supervisor here
        int menu = 7, opt = 1, user = 2;
        services.rights->pnwright(menu, opt, user);
        EXPECT_TRUE(rightsOf(2).contains(QStringLiteral("7,1,0")));
        EXPECT_TRUE(dialogs.errors().isEmpty());
    }
    // Leaving the block destroys the area, which must take its pointer back; otherwise later
    // callers would reach a destroyed object.
    EXPECT_EQ(services.rights, nullptr);
}

} // namespace
