// The blanks that pad fixed-width texts stay in the screens' values and out of what a user reads or
// hears; controls without a name of their own take it from the label the window shows with them.

#include "components/treecontrol.h"
#include "components/treeview.h"
#include "framework/accessibility.h"
#include "framework/listbox.h"
#include "tests/framework/testpanel.h"
#include "tests/support/screen/eventwait.h"

#include <QAccessible>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Asks Qt's accessibility layer for the name a screen reader would get, not the widget's own
// property. An object without an interface yields "(none)", so that failure can't be mistaken for
// an empty name.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(none)");
}

TEST(Accessibility, PaddingStaysInTheValueAndLeavesTitleAndMessageLine)
{
    FrameworkWorld w;
    TestPanel p(w.context);
    p.show();
    // Waits until the panel is past its first activation, so the texts set below reach a window
    // that is already running.
    ASSERT_TRUE(waitUntil([&] { return !p.firstActivation(); }));

    // Unlike the message further down, the title loses its blanks in the property itself:
    // windowTitle() reads back trimmed.
    p.setWindowTitle(QStringLiteral("Explorador de Fórmulas       "));
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Explorador de Fórmulas"));
    EXPECT_EQ(accessibleName(&p), QStringLiteral("Explorador de Fórmulas"));

    // The text has 29 characters and 40 blanks follow, so message() must return all 69 while the
    // label shows 29.
    const QString help = QStringLiteral("Balance general de la empresa") + QString(40, u' ');
    p.setMessage(help);
    EXPECT_EQ(p.message(), help) << "the screen reads back what it wrote";
    // The label is looked up by its object name, so renaming it in the panel makes this lookup
    // return null; the assertion stops the test before the pointer is used.
    auto *line = p.findChild<QLabel *>(QStringLiteral("messageLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("Balance general de la empresa"));
    EXPECT_EQ(accessibleName(line), QStringLiteral("Balance general de la empresa"));
    // A message of nothing but a blank reads back as empty, although trailing blanks after real
    // text were kept above.
    p.setMessage(QStringLiteral(" "));
    EXPECT_EQ(p.message(), QString());
    EXPECT_EQ(line->text(), QString());
    p.closePanel();
}

TEST(Accessibility, ListsAreNamedByTheirHeadingAndReadTheirItemsTrimmed)
{
    ListBox list(nullptr);
    list.clearItems();
    // defineColumn counts columns from 1, while setColumnText and the accessible table count from
    // 0: the "Cant." column defined as 2 is the one filled and read as 1.
    list.defineColumn(1, QStringLiteral("Detalle "), 200);
    list.defineColumn(2, QStringLiteral(" Cant."), 40, 1);
    // 7 letters and 23 blanks make a 30-character value; text(item) must give back all 30, while
    // the cell's accessible name is the 7 letters.
    const int item = list.addItem(QStringLiteral("k"), QStringLiteral("Balance") + QString(23, u' '));
    list.setColumnText(item, 1, QStringLiteral("    12"));
    list.resize(300, 200);
    list.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.text(item), QStringLiteral("Balance") + QString(23, u' ')) << "the value is kept";
    // The list was given no name, so it takes the heading of its first column without the trailing
    // blank; the second heading plays no part.
    EXPECT_EQ(accessibleName(&list), QStringLiteral("Detalle"));

    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->tableInterface(), nullptr);
    QAccessibleTableInterface *table = view->tableInterface();
    // One value is padded on the right and the other on the left, so trimming at one end would
    // fail here.
    const QStringList expected{QStringLiteral("Balance"), QStringLiteral("12")};
    for (int column = 0; column < 2; ++column) {
        QAccessibleInterface *cell = table->cellAt(0, column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), expected.at(column));
    }
    // a name the screen gave stays when the heading changes
    list.setAccessibleName(QStringLiteral("Opciones del menú"));
    // Defining column 1 again changes the heading that named the list before; the explicit name
    // has to win over it.
    list.defineColumn(1, QStringLiteral("Otro"), 200);
    EXPECT_EQ(list.accessibleName(), QStringLiteral("Opciones del menú"));
}

TEST(Accessibility, TreeNodesAreReadWithoutTheirPadding)
{
    treeview tree(nullptr, nullptr);
    // 22 characters plus 8 blanks: the node keeps 30, the reader gets 22.
    const QString padded = QStringLiteral("Explorador de Fórmulas") + QString(8, u' ');
    const int node = tree.add(0, QString(), padded, QString());
    tree.resize(300, 200);
    tree.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(tree.getnodetext(node), padded) << "the node keeps its text";
    // The rows belong to the inner widget, tree.tree, so the interface is asked of that and not of
    // the treeview around it. The single node added is the cell at row 0, column 0.
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(tree.tree);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->tableInterface(), nullptr);
    QAccessibleInterface *cell = view->tableInterface()->cellAt(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Explorador de Fórmulas"));
}

// Controls as the program windows lay them out, and the name each is read by.
TEST(Accessibility, ControlsWithoutANameTakeTheLabelTheirWindowShowsWithThem)
{
    // Plain Qt widgets know nothing of these naming rules, so they are installed before any name
    // is asked for.
    Accessibility::install();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Imprimir fórmula"));
    auto *layout = new QVBoxLayout(&window);
    auto *form = new QFormLayout;
    auto *start = new QLineEdit(&window);
    // The label's mnemonic mark, colon and trailing blank are all dropped: "Fecha de &inicio: " is
    // read as "Fecha de inicio".
    form->addRow(QStringLiteral("Fecha de &inicio: "), start);
    // Two fields share one form row, so the row's label can't tell them apart. Each name joins the
    // row's label with the unit shown right after the field, as in "Tiempo de proceso, días".
    auto *time = new QHBoxLayout;
    auto *days = new QLineEdit(&window);
    auto *hours = new QLineEdit(&window);
    time->addWidget(days);
    time->addWidget(new QLabel(QStringLiteral("días"), &window));
    time->addWidget(hours);
    time->addWidget(new QLabel(QStringLiteral("horas"), &window));
    form->addRow(QStringLiteral("Tiempo de proceso:"), time);
    layout->addLayout(form);
    // This label is tied to the table only by standing just above it in the layout; no buddy is
    // set.
    layout->addWidget(new QLabel(QStringLiteral("Materias primas:"), &window));
    auto *materials = new QTableWidget(2, 2, &window);
    layout->addWidget(materials);
    // What stands above this table is another table and not a label, so the name falls back to the
    // window's title.
    auto *alone = new QTableWidget(2, 2, &window);
    layout->addWidget(alone);
    auto *picture = new QPushButton(&window);
    // A button without text is read by its tooltip, again without the padding.
    picture->setToolTip(QStringLiteral("Salir "));
    layout->addWidget(picture);
    // The button's own text serves as its name once the mnemonic mark and the trailing blanks are
    // gone.
    auto *padded = new QPushButton(QStringLiteral("&Aceptar  "), &window);
    layout->addWidget(padded);
    auto *tipped = new QLineEdit(&window);
    // This field has no label beside it, and its tooltip is preferred to the window title that the
    // lone table ends up with.
    tipped->setToolTip(QStringLiteral("Nombre de la Empresa"));
    layout->addWidget(tipped);
    auto *named = new QLineEdit(&window);
    // A name set explicitly is used before the other sources, but it is still trimmed when read.
    named->setAccessibleName(QStringLiteral("Buscar  "));
    layout->addWidget(named);
    window.show();
    QCoreApplication::processEvents();

    const std::pair<QWidget *, QString> cases[] = {
        {start, QStringLiteral("Fecha de inicio")},
        {days, QStringLiteral("Tiempo de proceso, días")},
        {hours, QStringLiteral("Tiempo de proceso, horas")},
        {materials, QStringLiteral("Materias primas")},
        {alone, QStringLiteral("Imprimir fórmula")},
        {picture, QStringLiteral("Salir")},
        {padded, QStringLiteral("Aceptar")},
        {tipped, QStringLiteral("Nombre de la Empresa")},
        {named, QStringLiteral("Buscar")},
    };
    for (const auto &[widget, name] : cases)
        EXPECT_EQ(accessibleName(widget), name) << widget->metaObject()->className();
}

} // namespace
