/*
 * Checks the session procedures against a demo database: who is signed in, at which workstation
 * and branch, the company name, and the audit entry. Each test builds the procedures from a
 * connection, a user code and a workstation name, calls them through output arguments, and then
 * compares those values or reads the tables directly. Some tests change the tables before or
 * between calls, which shows what is read anew and how a missing row or table is handled. The last
 * test goes through the installed area, whose services are available only while it lives.
 */
#include "programs/session/sessionarea.h"
#include "programs/session/sessionprocedures.h"
#include "services/menubarcatalog.h"
#include "services/services.h"
#include "tests/support/db/demofixture.h"
#include "tests/support/screen/scripteddialogs.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

namespace {

class SessionOverDatabase : public ::testing::Test
{
protected:
    TestDatabase fx{coreAndMenuScripts()};
    ScriptedDialogs dialogs;
};

// Text comes back padded with blanks to a fixed width: 10 for user and workstation, 15 for the
// branch, 40 for the company. "JPEREZ" therefore has four blanks after it, and the 12 characters
// of the branch name have three.
TEST_F(SessionOverDatabase, PuspusuFillsAllSixForUserAndWorkstation)
{
    SessionProcedures session(fx.connection(), dialogs, 3, QStringLiteral("VENTAS03"));
    // The start values differ from the expected ones, so an argument the call fails to fill is
    // noticed.
    int UCod = 0, SCod = -1;
    QString UsuaNom, Puesto, Sucu, Tit;
    session.puspusu(UCod, UsuaNom, Puesto, SCod, Sucu, Tit);
    EXPECT_EQ(UCod, 3);
    EXPECT_EQ(UsuaNom, QStringLiteral("JPEREZ    "));
    EXPECT_EQ(Puesto, QStringLiteral("VENTAS03  "));
    EXPECT_EQ(SCod, 3);
    EXPECT_EQ(Sucu, QStringLiteral("Suc. Peñarol").leftJustified(15));
    EXPECT_EQ(Sucu.size(), 15);
    EXPECT_EQ(Tit.trimmed(), QStringLiteral("Compañía Demostración ZEL S.A."));
    EXPECT_EQ(Tit.size(), 40);
    QString company(40, QLatin1Char(' '));
    session.pgetnemp(company);
    EXPECT_EQ(company, Tit);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A way for a workstation to end up without a usable branch; the change is made before the
// procedures are created.
struct LostBranchCase
{
    const char *name;
    const char *workstation;
    const char *change; // SQL run on the file first
};

class SessionLostBranch : public SessionOverDatabase, public ::testing::WithParamInterface<LostBranchCase>
{
};

TEST_P(SessionLostBranch, BranchReadsAsZero)
{
    const LostBranchCase &c = GetParam();
    fx.exec(QString::fromUtf8(c.change));
    SessionProcedures session(fx.connection(), dialogs, 1, QString::fromUtf8(c.workstation));
    // Starts at -1 because 0 is the expected answer; starting at 0 would let an argument that was
    // never written pass. The same holds for the second variable below.
    int UCod = 0, SCod = -1;
    QString UsuaNom, Puesto, Sucu, Tit;
    session.puspusu(UCod, UsuaNom, Puesto, SCod, Sucu, Tit);
    EXPECT_EQ(SCod, 0);
    EXPECT_TRUE(Sucu.trimmed().isEmpty());
    int now = -1;
    session.pgetsucu(now);
    EXPECT_EQ(now, 0);
}

// The first case needs no change to the data, so it runs a statement that does nothing. In the
// last one the workstation still refers to branch 1 but that branch's row is gone, so the code
// alone is not enough: the branch must exist to be reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionLostBranch,
    ::testing::Values(LostBranchCase{"UnknownWorkstation", "OTROPC", "SELECT 1;"},
                      LostBranchCase{"BranchCodeZero", "CAJA01",
                                     "UPDATE [PUESTO] SET [SucuCod] = 0 WHERE [PuesNom] = 'CAJA01';"},
                      LostBranchCase{"BranchRowDeleted", "CAJA01", "DELETE FROM [SUCURS] WHERE [SucuCod] = 1;"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionOverDatabase, PgetsucuReadsTheBranchNowNotAtStart)
{
    SessionProcedures session(fx.connection(), dialogs, 1, QStringLiteral("CAJA01"));
    int SCod = 0;
    session.pgetsucu(SCod);
    EXPECT_EQ(SCod, 1);
    // Moves the workstation while the same session object stays in use. A branch remembered from
    // the first call would still give 1 here.
    fx.exec(QStringLiteral("UPDATE [PUESTO] SET [SucuCod] = 2 WHERE [PuesNom] = 'CAJA01';"));
    session.pgetsucu(SCod);
    EXPECT_EQ(SCod, 2);
}

TEST_F(SessionOverDatabase, PauditWritesOneRowWithEveryField)
{
    SessionProcedures session(fx.connection(), dialogs, 4, QStringLiteral("DEPOSITO"));
    int UCod = 4;
    // The trailing blanks are part of the test: the stored text must be without them, while the
    // caller's variable keeps them.
    QString Texto = QStringLiteral("Alta de Fórmulas              ");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    session.paudit(UCod, Texto);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const auto rows = fx.rawQuery(QStringLiteral("SELECT [AudiFec], [UsuaCod], [PuesNom], [SucuCod], [AudiOpc] FROM [AUDITO]"));
    ASSERT_EQ(rows.size(), 1);
    const QStringList &row = rows.first();
    // The first 19 characters are the date and time down to seconds, which drops any fraction
    // stored after them.
    const QDateTime when = QDateTime::fromString(row.at(0).left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(when.isValid()) << row.at(0).toStdString();
    // The time read back has lost its milliseconds, so the lower limit is cut to the whole second
    // too before they are compared.
    EXPECT_GE(when, before.addMSecs(-before.time().msec()));
    EXPECT_LE(when, after);
    EXPECT_EQ(row.at(1), QStringLiteral("4"));
    EXPECT_EQ(row.at(2), QStringLiteral("DEPOSITO"));
    // The branch is not passed in; 2 is the one the demo data gives to DEPOSITO.
    EXPECT_EQ(row.at(3), QStringLiteral("2"));
    EXPECT_EQ(row.at(4), QStringLiteral("Alta de Fórmulas"));
    // the caller's arguments come back as they went
    EXPECT_EQ(UCod, 4);
    EXPECT_EQ(Texto, QStringLiteral("Alta de Fórmulas              "));
}

TEST_F(SessionOverDatabase, PauditFailureIsReportedNotThrown)
{
    // Without the table the insert must fail. The call still has to return normally, with the
    // failure shown as one error, so that a caller needs no exception handling for an audit entry.
    fx.exec(QStringLiteral("DROP TABLE [AUDITO];"));
    SessionProcedures session(fx.connection(), dialogs, 1, QStringLiteral("CAJA01"));
    int UCod = 1;
    QString Texto = QStringLiteral("Balance");
    session.paudit(UCod, Texto);
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().startsWith(QStringLiteral("No se pudo registrar la auditoría")));
}

// Guards against statements being prepared anew on each call, by comparing the connection's
// counters around a repeated call.
TEST_F(SessionOverDatabase, EveryStatementIsPreparedOnceAndRunAgain)
{
    SessionProcedures session(fx.connection(), dialogs, 4, QStringLiteral("DEPOSITO"));
    const std::vector<std::pair<const char *, std::function<void()>>> actions = {
        {"puspusu",
         [&] {
             int UCod = 0, SCod = 0;
             QString UsuaNom, Puesto, Sucu, Tit;
             session.puspusu(UCod, UsuaNom, Puesto, SCod, Sucu, Tit);
         }},
        {"pgetsucu",
         [&] {
             int SCod = 0;
             session.pgetsucu(SCod);
         }},
        {"paudit", [&] {
             int UCod = 4;
             QString Texto = QStringLiteral("Balance");
             session.paudit(UCod, Texto);
         }}};
    db::Connection &conn = fx.connection();
    for (const auto &[name, run] : actions) {
        // The first run may prepare what it needs and is not measured. The second must add nothing
        // to the prepare count but must raise the execute count, which rules out an answer given
        // without asking the database.
        run();
        const int prepares = conn.prepareCount(), executes = conn.executeCount();
        run();
        EXPECT_EQ(conn.prepareCount() - prepares, 0) << name;
        EXPECT_GT(conn.executeCount(), executes) << name;
    }
    // One row for each of the two audit runs, so a reused statement really writes again.
    EXPECT_EQ(fx.rawValue(QStringLiteral("SELECT COUNT(*) FROM [AUDITO]")), QStringLiteral("2"));
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST(SessionVersion, IsTheBuildVersion)
{
    EXPECT_TRUE(SessionProcedures::versionText().startsWith(QStringLiteral("Versión ")));
    EXPECT_NE(SessionProcedures::versionText(), QStringLiteral("Versión 0"));
    // Ten is also the width at which the workstation name is returned, so a longer name would not
    // fit.
    EXPECT_LE(SessionProcedures::localWorkstation().size(), 10);
    EXPECT_FALSE(SessionProcedures::localWorkstation().isEmpty());
}

TEST_F(SessionOverDatabase, InstalledAreaServesTheSignedInUserAndTheTimersUntilItGoes)
{
    Services services;
    MenuBarCatalog menuBars;
    {
        const auto installed = installSessionPrograms({.connection = fx.connection(),
                                                       .dialogs = dialogs,
                                                       .services = services,
                                                       .menuBars = menuBars,
                                                       .userCode = 3,
                                                       .workstation = QStringLiteral("VENTAS03")});
        ASSERT_EQ(services.session, &installed->procedures());
        // Both pointers are used below, so the test stops here if either was not set.
        ASSERT_NE(services.timers, nullptr);
        EXPECT_NE(services.timers->create(), nullptr);
        int UCod = 0, SCod = 0;
        QString UsuaNom, Puesto, Sucu, Tit;
        services.session->puspusu(UCod, UsuaNom, Puesto, SCod, Sucu, Tit);
        EXPECT_EQ(UCod, 3);
        EXPECT_EQ(Puesto, QStringLiteral("VENTAS03  "));
    }
    // The area is destroyed at the end of the block and must clear both pointers, or they would
    // refer to objects that no longer exist.
    EXPECT_EQ(services.session, nullptr);
    EXPECT_EQ(services.timers, nullptr);
}

} // namespace
