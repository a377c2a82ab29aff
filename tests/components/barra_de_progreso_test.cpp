/*
 * Checks the progress window through its title, flags, bar and behaviour on screen. Each test
 * builds its own window, and the table test builds one per row, so no maximum or value carries
 * over. The maximum is set before the value, and the result is read from the bar itself.
 */
#include "components/barra_de_progreso.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BarraDeProgreso, TitledForm1WithNoButtonToCloseMinimiseOrMaximise)
{
    barra_de_progreso window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Form1"));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                Qt::WindowSystemMenuHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(hint)) << hint;
    window.set_title(QStringLiteral("Copiando fórmulas"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Copiando fórmulas"));
}

struct ProgressCase
{
    int maximum;
    int value;
    int shown;
};

TEST(BarraDeProgreso, ShowsTheValueWithZeroAsOne)
{
    // Only an exact 0 is raised to 1: -3 shows as 0, and 11 of 10 is held at 10.
    const std::vector<ProgressCase> cases = {{100, 0, 1},  {100, 1, 1}, {100, 57, 57}, {100, 100, 100},
                                             {10, 10, 10}, {10, 0, 1},  {10, 11, 10},  {10, -3, 0}};
    for (const ProgressCase &c : cases) {
        barra_de_progreso window;
        window.set_max(c.maximum);
        window.set_progress(c.value);
        EXPECT_EQ(window.barra->maximum(), c.maximum);
        EXPECT_EQ(window.barra->value(), c.shown) << c.maximum << "/" << c.value;
    }
}

TEST(BarraDeProgreso, CentredAndNotClosedByEscape)
{
    barra_de_progreso window;
    window.show();
    // The frame around the window has its real size and place only once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The sum of both offsets may reach 2 pixels, which leaves room for rounding when halving odd
    // sizes.
    EXPECT_LE((window.frameGeometry().center() - centre).manhattanLength(), 2);
    window.set_progress(5);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.barra->value(), 5);
    window.close();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
