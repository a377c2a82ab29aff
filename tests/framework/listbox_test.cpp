/*
 * Drives a list box with icons, extra columns and a single selection, both through direct calls
 * and through real mouse and key events on the widget and its viewport. Each test starts from a
 * new list that holds one blank placeholder row; prepare() replaces it with three rows keyed K1 to
 * K3 and shows the widget. Signal spies count the clicks, and the selected key tells which row an
 * event reached. Row numbers of the list's own calls start at 1, while those of Qt calls such as
 * topLevelItem() start at 0.
 */
#include "components/imagelist.h"
#include "framework/listbox.h"
#include "tests/support/screen/eventwait.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ListBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        icons.loadimage(QStringLiteral("work"), red);
        // The last two arguments become the key and the text of the placeholder row: "0" and 79
        // blanks.
        list = std::make_unique<ListBox>(&icons, nullptr, QStringLiteral("0"), QString(79, QLatin1Char(' ')));
        list->resize(400, 300);
    }

    // Fills the list as the screens do in their start: clear, icons, columns.
    void prepare()
    {
        list->setShowIcons(true);
        list->clearItems();
        list->defineColumn(1, QStringLiteral("Producto"), 140);
        // The extra 1 right-aligns this column; the first one leaves the argument out.
        list->defineColumn(2, QStringLiteral("Cant."), 40, 1);
        for (int i = 1; i <= 3; ++i) {
            // The row number that addItem() returns goes straight into setColumnText(), whose
            // column 1 is the one text() calls 2, because text() counts the item text as column 1.
            // For i = 2 the cell gets 2 * 10, so text(2, 2) is "20".
            const int n = list->addItem(QStringLiteral("K%1").arg(i), QStringLiteral("Item %1").arg(i),
                                        QStringLiteral("work"));
            list->setColumnText(n, 1, QString::number(i * 10));
        }
        list->show();
        waitUntil([this] { return list->isVisible(); });
    }

    // Declared before the list, so it is destroyed after it: the list holds a pointer to these
    // images.
    imagelist icons;
    std::unique_ptr<ListBox> list;
};

TEST_F(ListBoxTest, NewListHoldsItsPlaceholderUntilCleared)
{
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->key(1), QStringLiteral("0"));
    EXPECT_EQ(list->text(1), QString(79, QLatin1Char(' ')));
    // Defined while the placeholder is still there, to show that clearing takes the rows but
    // leaves header text and width alone.
    list->defineColumn(1, QStringLiteral("Detalle"), 395);
    list->clearItems();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->columnCount(), 1) << "clearing keeps the columns";
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Detalle"));
    EXPECT_EQ(list->columnWidth(0), 395);
}

TEST_F(ListBoxTest, ItemsColumnsAndSelection)
{
    prepare();
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->text(2, 2), QStringLiteral("20"));
    // Tested by bit, since an alignment value may also carry a vertical flag.
    EXPECT_TRUE(list->topLevelItem(0)->textAlignment(1) & Qt::AlignRight);
    EXPECT_FALSE(list->topLevelItem(0)->textAlignment(0) & Qt::AlignRight);
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
    // Nothing selected: blank key and text.
    EXPECT_EQ(list->selectedKey(), QString());
    EXPECT_EQ(list->selectedText(), QString());
    list->select(2);
    EXPECT_EQ(list->selectedKey(), QStringLiteral("K2"));
    EXPECT_EQ(list->selectedText(), QStringLiteral("Item 2"));
    list->select(3);
    EXPECT_EQ(list->selectedItems().size(), 1) << "single selection";
    // Out-of-range indexes change nothing and never crash.
    list->setColumnText(99, 1, QStringLiteral("x"));
    EXPECT_EQ(list->key(0), QString());
    EXPECT_EQ(list->key(4), QString());
}

TEST_F(ListBoxTest, IconsOnlyWhenShown)
{
    list->clearItems();
    // The row is added with its image name while icons are off; turning them on later must reach
    // rows that already exist.
    list->addItem(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("work"));
    EXPECT_TRUE(list->topLevelItem(0)->icon(0).isNull());
    list->setShowIcons(true);
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
}

struct MouseCase
{
    const char *what;
    int item; // item under the mouse
    int expectClicks;
    int expectDouble;
    int expectRight;
    const char *selected; // key selected afterwards
};

class ListBoxMouse : public ListBoxTest, public ::testing::WithParamInterface<MouseCase>
{
};

TEST_P(ListBoxMouse, RealMouseEventsOnTheViewport)
{
    prepare();
    // No case aims at row 1, so the key checked at the end proves that the event moved the
    // selection. The spies come after this call and cannot count anything it emits.
    list->select(1);
    QSignalSpy clicks(list.get(), &ListBox::itemClick);
    QSignalSpy doubles(list.get(), &ListBox::itemDoubleClick);
    QSignalSpy rights(list.get(), &ListBox::itemRightClick);
    const QPoint at = list->itemRect(GetParam().item).center();
    const QString what = QString::fromUtf8(GetParam().what);
    if (what == QLatin1String("click")) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    } else if (what == QLatin1String("double")) {
        // One plain click, then the double click. The case expects one signal of each kind, so the
        // double click must not add a second itemClick.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
    }
    EXPECT_EQ(clicks.count(), GetParam().expectClicks);
    EXPECT_EQ(doubles.count(), GetParam().expectDouble);
    EXPECT_EQ(rights.count(), GetParam().expectRight);
    EXPECT_EQ(list->selectedKey(), QString::fromUtf8(GetParam().selected));
}

INSTANTIATE_TEST_SUITE_P(Mouse, ListBoxMouse,
                         ::testing::Values(MouseCase{"click", 3, 1, 0, 0, "K3"}, MouseCase{"double", 2, 1, 1, 0, "K2"},
                                           // the right click acts on the item under the cursor
                                           MouseCase{"right", 3, 0, 0, 1, "K3"}));

TEST_F(ListBoxTest, KeyboardMovesClickAndEnterActsAsDoubleClick)
{
    prepare();
    list->setFocus();
    list->select(1);
    QSignalSpy clicks(list.get(), &ListBox::itemClick);
    QSignalSpy doubles(list.get(), &ListBox::itemDoubleClick);
    // Moving by key counts as a click on the new row: from row 1 to K2, with one itemClick.
    QTest::keyClick(list.get(), Qt::Key_Down);
    EXPECT_EQ(list->selectedKey(), QStringLiteral("K2"));
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(list.get(), Qt::Key_Return);
    EXPECT_EQ(doubles.count(), 1);
}

TEST_F(ListBoxTest, ValueFollowsTheSelectionIntoTheBoundField)
{
    prepare();
    QString Lista = QStringLiteral("viejo");
    list->bindValue(&Lista);
    // Binding writes the current selection at once. Nothing is selected yet, so the old text gives
    // way to a blank.
    EXPECT_EQ(Lista, QString());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->itemRect(2).center());
    EXPECT_EQ(Lista, QStringLiteral("K2"));
    list->select(3);
    // repaint() paints immediately instead of queueing, so the field can be checked without
    // running the event loop.
    list->viewport()->repaint();
    EXPECT_EQ(Lista, QStringLiteral("K3"));
    EXPECT_EQ(list->value(), QStringLiteral("K3"));
}

} // namespace
