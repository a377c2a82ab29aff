/*
 * Checks the rules for menu options without a window or database, by passing rows to
 * MenuOptionCheck and reading the message it returns, where an empty text means accepted.
 * rowProblem judges one row, menuProblem a whole menu including repeated numbers, and loopProblem
 * follows sub-menus through a map of links back to the menu being edited. All three depend on
 * reading a program such as M23 or Z8 as a menu number. That reading exists in a strict form for
 * what may be saved and a looser one for what the trees open.
 */
#include "programs/menu/menuoptioncheck.h"

#include <gtest/gtest.h>

namespace {

// Help and icon may be left out, so a case spells out only the fields it is about.
MenuOptionRow row(int opt, const QString &prg, const QString &nom, const QString &hlp = {}, const QString &ico = {})
{
    return MenuOptionRow{opt, prg, nom, hlp, ico};
}

// A single row and a part of the message expected for it.
struct RowCase
{
    const char *name;
    MenuOptionRow row;
    const char *problemPart; // empty: accepted
};

class MenuOptionRowCheck : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(MenuOptionRowCheck, AcceptsOrNamesTheFault)
{
    const RowCase &c = GetParam();
    // The rows are judged as options of menu 20, which is what makes M0020 a menu that opens
    // itself. Only these three icon names count as existing.
    const MenuOptionCheck check(20, {"folder", "work", "report"});
    const QString problem = check.rowProblem(c.row);
    // The empty case needs its own branch: every text contains the empty text, so the check below
    // would accept any message at all.
    if (QString::fromUtf8(c.problemPart).isEmpty())
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    else
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problemPart))) << problem.toStdString();
}

// The limits are tried on both sides: number 99 and texts of 10, 30 and 70 characters pass, while
// 0, 100 and one character more fail. An emoji takes two UTF-16 units in a QString but counts as
// one character, so 29 letters plus an emoji is a valid name of 30 although its size() is 31.
// Leading zeros do not hide a number, so M0020 is menu 20. MAYOR is refused because a program
// starting with M must carry a menu number.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuOptionRowCheck,
    ::testing::Values(
        RowCase{"WorkOption", row(1, "VFACCONT", "Factura Contado", "Emisión", "work"), ""},
        RowCase{"SubMenu", row(2, "m23", "Remitos", "", "folder"), ""},
        RowCase{"TaskMenuFourDigits", row(3, "Z9999", "Cierre"), ""},
        RowCase{"BlankProgramAllowed", row(4, "", "Copias de Seguridad"), ""},
        RowCase{"LongestFields", row(99, QString(10, 'A'), QString(30, u'ñ'), QString(70, 'h'), "report"), ""},
        RowCase{"OptionZero", row(0, "VFAC", "Factura"), "entre 1 y 99"},
        RowCase{"OptionHundred", row(100, "VFAC", "Factura"), "entre 1 y 99"},
        RowCase{"ProgramTooLong", row(1, QString(11, 'A'), "Factura"), "El programa admite como máximo 10"},
        RowCase{"ProgramWithBlank", row(1, "VFAC CONT", "Factura"), "solo puede tener letras"},
        RowCase{"ProgramWithPath", row(1, "../bin/sh", "Factura"), "solo puede tener letras"},
        RowCase{"SubMenuWithoutNumber", row(1, "MAYOR", "Mayor"), "debe indicar el número del menú"},
        RowCase{"SubMenuFiveDigits", row(1, "M12345", "Mayor"), "debe indicar el número del menú"},
        RowCase{"SubMenuZero", row(1, "M0", "Vacío"), "debe indicar el número del menú"},
        RowCase{"SubMenuOpensItself", row(1, "M0020", "Otra vez"), "el mismo menú"},
        RowCase{"SubMenuOpensMainMenu", row(1, "Z1", "Principal"), "Menú Principal"},
        RowCase{"BlankName", row(1, "VFAC", "   "), "El nombre no puede quedar en blanco"},
        RowCase{"NameTooLong", row(1, "VFAC", QString(31, 'n')), "El nombre admite como máximo 30"},
        RowCase{"NameOfThirtyWithEmoji", row(1, "VFAC", QString(29, 'n') + QStringLiteral("😀")), ""},
        RowCase{"NameOfThirtyOneWithEmoji", row(1, "VFAC", QString(30, 'n') + QStringLiteral("😀")),
                "El nombre admite como máximo 30"},
        RowCase{"HelpOfSeventyWithEmoji", row(1, "VFAC", "Factura", QString(69, 'h') + QStringLiteral("😀")), ""},
        RowCase{"NameWithNewline", row(1, "VFAC", "Factura\nContado"), "El nombre tiene caracteres no válidos"},
        RowCase{"HelpTooLong", row(1, "VFAC", "Factura", QString(71, 'h')), "La ayuda admite como máximo 70"},
        RowCase{"HelpWithTab", row(1, "VFAC", "Factura", "a\tb"), "La ayuda tiene caracteres no válidos"},
        RowCase{"IconTooLong", row(1, "VFAC", "Factura", "", "carpetaxx"), "El icono admite como máximo 8"},
        RowCase{"IconUnknown", row(1, "VFAC", "Factura", "", "nada"), "El icono \"nada\" no existe"}),
    [](const auto &info) { return std::string(info.param.name); });

// The prefix carries the row's own number, so the user can find the faulty row among several.
TEST(MenuOptionCheck, ProblemNamesTheOption)
{
    const MenuOptionCheck check(20);
    EXPECT_TRUE(check.rowProblem(row(7, "VFAC", "")).startsWith(QStringLiteral("Opción 7: ")));
}

// Without a list of icons an unknown name passes as long as its form is right. Both names here
// have eight characters, so it is the hyphen that gets the second one refused.
TEST(MenuOptionCheck, WithoutKnownIconsOnlyTheFormIsChecked)
{
    const MenuOptionCheck check(20);
    EXPECT_TRUE(check.rowProblem(row(1, "VFAC", "Factura", "", "cualquie")).isEmpty());
    EXPECT_FALSE(check.rowProblem(row(1, "VFAC", "Factura", "", "con-guio")).isEmpty());
}

// A menu without options is valid, but its own number is checked even then: 0 and 10000 are
// refused with no rows at all. The repeated number is reported although each of the two rows is
// fine by itself.
TEST(MenuOptionCheck, WholeMenuRefusesRepeatedNumbersAndBadRows)
{
    const MenuOptionCheck check(20);
    EXPECT_TRUE(check.menuProblem({row(1, "A", "Uno"), row(2, "B", "Dos")}).isEmpty());
    EXPECT_TRUE(check.menuProblem({}).isEmpty());
    EXPECT_EQ(check.menuProblem({row(1, "A", "Uno"), row(1, "B", "Dos")}),
              QStringLiteral("Opción 1: el número de opción está repetido."));
    EXPECT_EQ(check.menuProblem({row(1, "A", "Uno"), row(2, "B", "")}),
              QStringLiteral("Opción 2: El nombre no puede quedar en blanco."));
    EXPECT_FALSE(MenuOptionCheck(0).menuProblem({}).isEmpty());
    EXPECT_FALSE(MenuOptionCheck(10000).menuProblem({}).isEmpty());
}

// The strict reading takes M or Z in either case, followed by one to four digits and nothing else.
// Anything different gives 0, which stands for no child menu: M12345 has a digit too many and a
// lone M has none.
TEST(MenuOptionCheck, ChildMenuOfEachKind)
{
    const std::vector<std::pair<QString, int>> cases = {{"M12", 12},     {"m0042", 42}, {"Z8", 8},
                                                        {"z9999", 9999}, {"M12345", 0}, {"MAYOR", 0},
                                                        {"VFAC", 0},     {"", 0},       {"M", 0}};
    for (const auto &[prg, child] : cases)
        EXPECT_EQ(MenuOptionCheck::childMenu(prg), child) << prg.toStdString();
}

// Compared with the strict reading, M12X gives 12 instead of 0, because what follows the number is
// ignored, and M123456 gives 1234, because only four characters after the letter are read. A blank
// before the digit is skipped, as in "M 7", while a negative number still gives 0.
TEST(MenuOptionCheck, ChildMenuAsTheTreesReadIt)
{
    // what the trees will open, even for a program this window would not let through
    const std::vector<std::pair<QString, int>> cases = {
        {"M12", 12},       {"m0042", 42}, {"Z8", 8},  {"M12X", 12}, {"M 7", 7},
        {"M123456", 1234}, {"MAYOR", 0},  {"M-3", 0}, {"VFAC", 0},  {"", 0}};
    for (const auto &[prg, child] : cases)
        EXPECT_EQ(MenuOptionCheck::childMenuAsRead(prg), child) << prg.toStdString();
}

// The links map a menu to the menus it opens, so {3, {4, 6}} says that menu 3 opens 4 and 6. The
// options of menu 2 itself are given apart from them, since they are the edited ones.
struct LoopCase
{
    const char *name;
    QStringList programs;             // the options of menu 2, numbered from 1
    MenuOptionCheck::MenuLinks links; // what the other menus open
    const char *problem;              // empty: no loop
};

class MenuLoopCheck : public ::testing::TestWithParam<LoopCase>
{
};

TEST_P(MenuLoopCheck, RefusesAWayBackToTheMenu)
{
    const LoopCase &c = GetParam();
    QList<MenuOptionRow> rows;
    // The number is taken from the rows already present, so the first program becomes option 1.
    // The messages name the option by this number.
    for (const QString &prg : c.programs)
        rows << row(int(rows.size()) + 1, prg, QStringLiteral("Opción"));
    const QString problem = MenuOptionCheck(2).loopProblem(rows, c.links);
    EXPECT_EQ(problem, QString::fromUtf8(c.problem));
}

// Shared by the two cases in which the second option opens menu 3 directly back to 2. The whole
// message is compared, so its wording and the arrows of the way are both fixed here.
const char *loopVia3 = "Opción 2: el submenú abre el menú 3, que vuelve a llevar a este menú (2 → 3 → 2). "
                       "Los menús no pueden formar un ciclo.";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuLoopCheck,
    ::testing::Values(
        LoopCase{"NoSubMenus", {"VFAC", "VREM"}, {{3, {2}}}, ""},
        LoopCase{"SubMenuWithoutWayBack", {"M3"}, {{3, {4}}, {4, {}}}, ""},
        LoopCase{"DirectWayBack", {"VFAC", "M3"}, {{3, {2}}}, loopVia3},
        LoopCase{"TaskMenuCountsToo", {"VFAC", "z3"}, {{3, {2}}}, loopVia3},
        LoopCase{"LongerWayBack", {"M3"}, {{3, {4}}, {4, {5}}, {5, {2}}},
                 "Opción 1: el submenú abre el menú 3, que vuelve a llevar a este menú (2 → 3 → 4 → 5 → 2). "
                 "Los menús no pueden formar un ciclo."},
        LoopCase{"ShortestWayIsNamed", {"M3"}, {{3, {4, 6}}, {4, {5}}, {5, {2}}, {6, {2}}},
                 "Opción 1: el submenú abre el menú 3, que vuelve a llevar a este menú (2 → 3 → 6 → 2). "
                 "Los menús no pueden formar un ciclo."},
        // a loop among other menus is not this menu's fault, and must not hang the check
        LoopCase{"LoopElsewhereOnly", {"M3"}, {{3, {6}}, {6, {7}}, {7, {6, 3}}}, ""},
        LoopCase{"SecondSubMenuLoops", {"M4", "M3"}, {{4, {5}}, {3, {8}}, {8, {2}}},
                 "Opción 2: el submenú abre el menú 3, que vuelve a llevar a este menú (2 → 3 → 8 → 2). "
                 "Los menús no pueden formar un ciclo."}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
