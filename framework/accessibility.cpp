/*
 * Shapes what Qt's accessibility layer reports, by two routes that install() sets up together. An
 * interface factory reads two dynamic properties, set by conceal() and leaveOutUnseen(), and
 * answers nullptr for widgets without them so that Qt supplies its usual interface. An
 * application-wide event filter trims window titles and, when a window other than a menu shows,
 * lets nameControls() fill in the accessible names that are still empty. The filter returns false
 * whatever it did, so the events still reach their widgets.
 */
#include "framework/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusFrame>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QMenu>
#include <QTextEdit>
#include <QWidget>

namespace {

const char *const ConcealedProperty = "zelConcealed";
const char *const LeavesOutProperty = "zelLeavesOutUnseen";

// A control the program keeps and the user never sees: nothing to read, nothing to focus.
class ConcealedInterface : public QAccessibleWidget
{
public:
    explicit ConcealedInterface(QWidget *widget) : QAccessibleWidget(widget) {}

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        state.offscreen = true;
        return state;
    }
    QRect rect() const override { return QRect(); }
    // Empty whichever text is asked for, so a name that nameControls() gives the widget is still
    // not read out.
    QString text(QAccessible::Text) const override { return QString(); }
    // The four child functions have to agree: no count, no child, no index and nothing at a point,
    // or a client could still reach the widgets inside.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QStringList actionNames() const override { return {}; }
};

// A container whose accessible children are only those a user may see.
class UnseenLeftOutInterface : public QAccessibleWidget
{
public:
    UnseenLeftOutInterface(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // The list is rebuilt on each call, so an index holds only until a child is shown or hidden:
    // with A, hidden B and C, index 1 is C; once B shows, it is B.
    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> list = shown();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The widget test makes the static_cast valid; other objects get the same -1 that
        // indexOf() gives for a widget left out of the list.
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(shown().indexOf(static_cast<QWidget *>(child->object())));
    }

private:
    // The children Qt lists for any widget, less the unseen.
    QList<QWidget *> shown() const
    {
        QList<QWidget *> list;
        for (QObject *o : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            // isHidden() speaks of the child's own state, so a child that is not visible merely
            // because its parent is not shown yet stays in the list.
            if (!w || w->isWindow() || w->isHidden() || Accessibility::isConcealed(w) ||
                qobject_cast<QFocusFrame *>(w) || qobject_cast<QMenu *>(w))
                continue;
            list.append(w);
        }
        return list;
    }
};

QAccessibleInterface *unseenFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // The walk starts at the widget itself and ends at its window: a dialog whose parent is a
    // concealed control is not concealed by it. Concealment is tested first, so it wins where a
    // widget carries both marks.
    auto *widget = static_cast<QWidget *>(object);
    // what lies inside a concealed control (its viewport, its headers) is concealed with it
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (Accessibility::isConcealed(w))
            return new ConcealedInterface(widget);
    if (widget->property(LeavesOutProperty).toBool())
        return new UnseenLeftOutInterface(widget, widget->isWindow() ? QAccessible::Dialog : QAccessible::Client);
    return nullptr;
}

// The text of a mnemonic label without its marks: "&Usuario" reads "Usuario", "P&&G" reads "P&G".
QString withoutMnemonic(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone mark is dropped, even at the end of the text; of a pair one is kept and the
        // second skipped. "A&&&B" therefore gives "A&B": the first two make one character, the
        // third marks the B.
        if (text.at(i) == u'&') {
            if (i + 1 < text.size() && text.at(i + 1) == u'&') {
                out.append(u'&');
                ++i;
            }
            continue;
        }
        out.append(text.at(i));
    }
    return out;
}

bool reachable(const QWidget *widget)
{
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget);
}

void trimTitle(QWidget *window)
{
    const QString title = window->windowTitle();
    const QString trimmed = title.trimmed();
    // Setting the title sends another WindowTitleChange, which comes back here through the event
    // filter; the comparison ends that second pass.
    if (trimmed != title)
        window->setWindowTitle(trimmed);
}

// The layout that holds `widget` itself, and where.
bool findHolder(QLayout *layout, const QWidget *widget, QLayout *&holder, int &index)
{
    // Searches depth first and writes `holder` and `index` only on success; the index counts
    // within the innermost layout. `widget` must not be null, since spacers and nested layouts
    // also answer null from item->widget() and would match.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget) {
            holder = layout;
            index = i;
            return true;
        }
        if (item->layout() && findHolder(item->layout(), widget, holder, index))
            return true;
    }
    return false;
}

// The label its layout shows with a control that no buddy names: its form row's label (with the
// unit that follows it, as in "Tiempo de proceso, horas"), or else the label just before it.
QString layoutLabel(const QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    QLayout *holder = nullptr;
    int index = -1;
    if (!parent || !parent->layout() || !findHolder(parent->layout(), widget, holder, index))
        return QString();
    const auto labelAt = [holder](int i) -> QLabel * {
        // Callers pass index - 1 and index + 1 unchecked, so both ends are tested here. A label
        // with a buddy names another control and is not borrowed.
        if (i < 0 || i >= holder->count())
            return nullptr;
        auto *label = qobject_cast<QLabel *>(holder->itemAt(i)->widget());
        return label && !label->buddy() && !label->isHidden() ? label : nullptr;
    };
    if (auto *form = qobject_cast<QFormLayout *>(holder)) {
        auto *label = qobject_cast<QLabel *>(form->labelForField(const_cast<QWidget *>(widget)));
        return label ? Accessibility::spoken(label->text()) : QString();
    }
    // The control sits in a layout that is itself a form row's field. With the row label "Tiempo
    // de proceso:" and a layout of edit and "horas", the edit is at 0 and the unit at 1, giving
    // "Tiempo de proceso, horas". This branch answers even when it finds nothing; the label before
    // the control is not tried.
    if (auto *form = qobject_cast<QFormLayout *>(holder->parent())) {
        QString name;
        if (auto *row = qobject_cast<QLabel *>(form->labelForField(holder)))
            name = Accessibility::spoken(row->text());
        if (QLabel *unit = labelAt(index + 1)) {
            const QString text = Accessibility::spoken(unit->text());
            name = name.isEmpty() ? text : name + QStringLiteral(", ") + text;
        }
        return name;
    }
    if (QLabel *before = labelAt(index - 1))
        return Accessibility::spoken(before->text());
    return QString();
}

// The name a control gets when it has none: its label, else what its tip says it is; a view with
// no label at all is read by its window's title.
QString derivedName(QWidget *widget, const QHash<QWidget *, QString> &labelled)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        const QString text = Accessibility::spoken(button->text());
        // "&Guardar" reads the same either way and gets no name; "&Guardar " differs by its blank
        // and is named "Guardar". A button without text goes on to the labels and the tip.
        if (!text.isEmpty())
            // Qt reads a button's own text as it changes; only a padded one needs a name.
            return text == withoutMnemonic(button->text()) ? QString() : text;
    } else if (!reachable(widget)) {
        return QString();
    }
    // A buddy is an explicit link, so it comes before what the layout merely suggests.
    if (const auto it = labelled.constFind(widget); it != labelled.cend())
        return *it;
    if (QString label = layoutLabel(widget); !label.isEmpty())
        return label;
    if (QString tip = Accessibility::spoken(widget->toolTip()); !tip.isEmpty())
        return tip;
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return Accessibility::spoken(edit->placeholderText());
    if (qobject_cast<QAbstractItemView *>(widget) || qobject_cast<QTextEdit *>(widget))
        return widget->window()->windowTitle().trimmed();
    return QString();
}

} // namespace

void Accessibility::install()
{
    static Accessibility *watch = nullptr;
    // Without an application nothing is recorded, so a later call can still install. The watch is
    // a child of qApp, which deletes it.
    if (watch || !qApp)
        return;
    QAccessible::installFactory(&unseenFactory);
    watch = new Accessibility(qApp);
    qApp->installEventFilter(watch);
}

bool Accessibility::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the events of every object in the application's thread, so the cheap type
    // test comes first.
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowTitleChange)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow() || qobject_cast<QMenu *>(widget))
        return false;
    trimTitle(widget);
    // A window may show many times: names already given are kept, and controls added since the
    // last time get theirs.
    if (type == QEvent::Show)
        nameControls(widget);
    return false;
}

void Accessibility::nameControls(QWidget *root)
{
    if (!root)
        return;
    QWidget *window = root->window();
    // findChildren() leaves out `root` itself and goes down into child windows too, hence the
    // prepend here and the window test below.
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    QHash<QWidget *, QString> labelled;
    // A pass of its own, because a label may come after its buddy in the list. The first label
    // with readable text wins: an empty one followed by "Fecha:" still gives "Fecha".
    for (QWidget *w : std::as_const(widgets))
        if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy() && !labelled.contains(label->buddy()))
            if (QString text = spoken(label->text()); !text.isEmpty())
                labelled.insert(label->buddy(), text);
    for (QWidget *w : std::as_const(widgets)) {
        if (w->window() != window)
            continue; // another window names its own when it shows
        const QString own = w->accessibleName();
        if (!own.isEmpty()) {
            if (own.trimmed() != own)
                w->setAccessibleName(own.trimmed());
            continue;
        }
        if (const QString name = derivedName(w, labelled); !name.isEmpty())
            w->setAccessibleName(name);
    }
}

void Accessibility::conceal(QWidget *widget)
{
    // Only a mark, which the factory reads when Qt first asks for the widget's interface. Qt then
    // keeps that interface, so marking a widget already queried does not replace it.
    if (widget)
        widget->setProperty(ConcealedProperty, true);
}

bool Accessibility::isConcealed(const QWidget *widget)
{
    // Looks at the widget's own mark only; the factory does the walk up through the parents.
    return widget && widget->property(ConcealedProperty).toBool();
}

void Accessibility::leaveOutUnseen(QWidget *container)
{
    if (container)
        container->setProperty(LeavesOutProperty, true);
}

QString Accessibility::spoken(const QString &text)
{
    // Trimming comes before the colon test and again after it: "&Fecha : " becomes "Fecha :", then
    // "Fecha". Only one colon is taken off.
    QString out = withoutMnemonic(text).trimmed();
    if (out.endsWith(u':'))
        out = out.chopped(1).trimmed();
    return out;
}
