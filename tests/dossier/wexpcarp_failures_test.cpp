// A program of the explorer that fails: one box, the explorer's held input let go, and the next
// key reloads the tree as usual.

#include "tests/dossier/dossierworld.h"

#include "components/array.h"
#include "db/error.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Tree = FakeDossierPrograms::Tree;

// A component used out of its bounds, as a tree procedure might; the message it carries.
QString arrayFailure()
{
    // Provokes the error, asking for row 9 of a one-row array, and takes its text, so the test
    // compares with the real message and holds no copy of it.
    try {
        (void)array(1, 1).get(9, 1);
    } catch (const ArrayError &e) {
        return e.message().trimmed();
    }
    return {};
}

// One way for a program to fail while the user is working. The label becomes part of the test's
// name, so it may hold only letters and digits.
struct FailureCase
{
    const char *label;
    const char *program;                      // the fake that fails
    bool databaseError;                       // else an ArrayError from a real array
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // world and the window as arguments.
    void (*reach)(DossierWorld &w, WExpCarpPanel &p); // what the user does
};

class ExplorerFailure : public ::testing::TestWithParam<FailureCase>
{
protected:
    void SetUp() override
    {
        w.programs.setTree("ptreecar", "S",
                           Tree{{{"Carpeta 1001", "carpeta", 1, keyFO("IMPO", 1001), 0},
                                 {"Factura", "factura", 0, keyCV("FACTA", 15830), 1},
                                 {"Orden", "factura", 0, keyCC("ORDC", 560, 801), 1}}});
    }

    DossierWorld w;
};

// The window is opened while everything still works. After the failure its state is checked piece
// by piece, since an exception that leaves the screen halfway could keep input held, the wait
// cursor on or the current event set.
TEST_P(ExplorerFailure, IsReportedOnceAndTheNextKeyReloads)
{
    const FailureCase &c = GetParam();
    WExpCarpPanel *p = w.openDossier("IMPO", 1001);
    ASSERT_EQ(p->tree()->count(), 5); // the root, two vouchers, their placeholders
    const QString message =
        c.databaseError ? QStringLiteral("La base de datos está ocupada; intente de nuevo") : arrayFailure();
    bool failing = true;
    // Called for each faked program, so the name is compared to let the others run as usual. The
    // switch is captured by reference, which lets the test end the failure later.
    w.programs.during = [&](const QString &name, QList<QVariant *> &) {
        if (failing && name == QLatin1String(c.program)) {
            if (c.databaseError)
                throw db::Error(message);
            (void)array(1, 1).get(9, 1);
        }
    };
    w.dialogs.clear();

    c.reach(w, *p);

    ASSERT_EQ(w.dialogs.errors().size(), 1) << w.dialogs.errors().join('\n').toStdString();
    // Only the end is compared, as the box may put text of its own before the message.
    EXPECT_TRUE(w.dialogs.errors().first().endsWith(message)) << w.dialogs.errors().first().toStdString();
    EXPECT_FALSE(p->inputHeld());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(p->currentEvent().isEmpty());
    EXPECT_FALSE(p->released());

    failing = false;
    // Read after the failure, so the check for one more load holds whichever program failed.
    const int loads = w.programs.count("ptreecar");
    QTest::keyClick(p->tree()->tree, Qt::Key_F5);
    EXPECT_EQ(w.programs.count("ptreecar"), loads + 1);
    // The reload builds the full tree again, with the placeholder of the voucher whose opening
    // failed.
    EXPECT_EQ(p->tree()->count(), 5);
    EXPECT_EQ(w.dialogs.errors().size(), 1);
}

// The cases cover three ways in: a key that reloads the tree, a node being opened, and a menu
// command on the selected node.
INSTANTIATE_TEST_SUITE_P(
    Programs, ExplorerFailure,
    ::testing::Values(
        FailureCase{"TreeOnRefresh", "ptreecar", false,
                    [](DossierWorld &, WExpCarpPanel &p) { QTest::keyClick(p.tree()->tree, Qt::Key_F5); }},
        FailureCase{"VoucherOpened", "ptreeav", true,
                    [](DossierWorld &, WExpCarpPanel &p) {
                        p.tree()->expand(DossierWorld::find(p.tree(), keyCV("FACTA", 15830)));
                    }},
        FailureCase{"ViewerCommand", "wvvercab", true,
                    [](DossierWorld &, WExpCarpPanel &p) {
                        p.tree()->setSelected(DossierWorld::find(p.tree(), keyCV("FACTA", 15830)));
                        p.dispatchCommand(QStringLiteral("Id_cabezal"));
                    }}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
