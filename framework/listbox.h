#pragma once

#include <QString>
#include <QTreeWidget>

class imagelist;

// The screens' multi-column list: one selected item at a time, an icon per item from the icon
// gallery, items identified by a key the screen encodes its data in. Indexes of items and numbers of
// columns count from 1.
class ListBox : public QTreeWidget
{
    Q_OBJECT
public:
    // A new list holds one placeholder item (key `placeholderKey`, a blank text) until it is cleared.
    explicit ListBox(imagelist *icons, QWidget *parent = nullptr, const QString &placeholderKey = QString(),
                     const QString &placeholderText = QStringLiteral(" "));

    void setSingleSelection();
    void setShowIcons(bool show);
    bool showIcons() const { return m_showIcons; }

    // Removes every item; the columns stay.
    void clearItems();
    // Column `column` (from 1) with its heading and width in pixels; alignment 1 right-aligns it.
    void defineColumn(int column, const QString &heading, int width, int alignment = 0);
    // Appends an item and returns its index (from 1).
    int addItem(const QString &key, const QString &text, const QString &icon = QString());
    // Text of column k+1 of item `item`.
    void setColumnText(int item, int k, const QString &text);

    int count() const { return topLevelItemCount(); }
    QString key(int item) const;
    QString text(int item, int column = 1) const;
    QString iconKey(int item) const;
    int selectedIndex() const;
    QString selectedKey() const;
    QString selectedText() const;
    // Selects item `item` (0 clears the selection).
    void select(int item);
    // The list's value: the selected key.
    QString value() const { return selectedKey(); }
    // The screen field kept in step with the value when the list loses the focus and when it is
    // repainted.
    void bindValue(QString *field);

    QRect itemRect(int item) const;

signals:
    void itemClick();
    void itemDoubleClick();
    void itemRightClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTreeWidgetItem *itemAt1(int item) const;
    void syncValue();
    void applyIcon(QTreeWidgetItem *item);

    imagelist *m_icons;
    bool m_showIcons = false;
    QString *m_value = nullptr;
    QVector<int> m_rightAligned;
    bool m_pressedOnItem = false;
    QString m_headingName; // the name the first heading gave the list
};
