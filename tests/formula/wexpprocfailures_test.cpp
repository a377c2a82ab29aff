// A formula program that fails under the explorer: one box, the held input let go, and the next
// key works.

#include "tests/formula/formulaworld.h"

#include "components/array.h"
#include "db/error.h"

#include <gtest/gtest.h>

namespace {

// The recording fakes, with the tree and lookup procedures failing on request as the database
// programs would on a locked file.
class FailingFormulaPrograms : public FakeFormulaPrograms
{
public:
    explicit FailingFormulaPrograms(const FakeFormulaPrograms &answers) : FakeFormulaPrograms(answers) {}

    void parbolproceso(double &Prod, QDate &Fecha, QString &Raiz, array &Arbol, int &Tope) override
    {
        failIf(QStringLiteral("parbolproceso"));
        FakeFormulaPrograms::parbolproceso(Prod, Fecha, Raiz, Arbol, Tope);
    }
    void pgetproceso(double &Prod, QDate &Fecha, QDate &Resultado) override
    {
        failIf(QStringLiteral("pgetproceso"));
        FakeFormulaPrograms::pgetproceso(Prod, Fecha, Resultado);
    }

    QString failing; // the program that fails, none when empty
    void failIf(const QString &program) const
    {
        if (program == failing)
            throw db::Error(Busy);
    }
    static inline const QString Busy = QStringLiteral("La base de datos está ocupada; intente de nuevo");
};

struct FailureCase
{
    const char *label;
    const char *program;
    void (*reach)(FormulaWorld &w, WExpProcPanel &p);
};

class ExplorerFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(ExplorerFailure, IsReportedOnceAndTheNextKeyWorks)
{
    const FailureCase &c = GetParam();
    FormulaWorld w;
    FailingFormulaPrograms programs(w.programs);
    w.services.formula = &programs;
    // the window programs fail from inside, as an editor whose load meets a locked file
    programs.during = [&programs](const QString &program) { programs.failIf(program); };
    WExpProcPanel &p = w.open();
    ASSERT_EQ(w.tree().count(), 5);
    w.dialogs.clear();
    programs.failing = QString::fromLatin1(c.program);

    c.reach(w, p);

    ASSERT_EQ(w.dialogs.errors().size(), 1) << w.dialogs.errors().join('\n').toStdString();
    EXPECT_TRUE(w.dialogs.errors().first().endsWith(FailingFormulaPrograms::Busy))
        << w.dialogs.errors().first().toStdString();
    EXPECT_FALSE(p.inputHeld());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(p.currentEvent().isEmpty());
    EXPECT_FALSE(p.released());

    programs.failing.clear();
    QTest::keyClick(w.tree().tree, Qt::Key_F5);
    EXPECT_EQ(w.tree().count(), 5);
    EXPECT_EQ(w.materials().size(), 2) << "the formula's details are shown again";
    EXPECT_EQ(w.dialogs.errors().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ExplorerFailure,
    ::testing::Values(FailureCase{"TreeOnRefresh", "parbolproceso",
                                  [](FormulaWorld &w, WExpProcPanel &) { QTest::keyClick(w.tree().tree, Qt::Key_F5); }},
                      FailureCase{"LookupWhileListingMaterials", "pgetproceso",
                                  [](FormulaWorld &w, WExpProcPanel &) { w.clickNode(2); }},
                      FailureCase{"EditorCommand", "tzproce",
                                  [](FormulaWorld &w, WExpProcPanel &p) {
                                      w.clickNode(1);
                                      p.dispatchCommand(QStringLiteral("Id_modificar"));
                                  }}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
