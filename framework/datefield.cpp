/*
 * Joins a free-text edit with a button that opens a popup calendar, and leaves reading and writing
 * of dates to SessionSettings. The text is the only store of the date: date() parses it on each
 * call, and a picked day goes back through setDate(). m_calendar is set only while a popup is
 * open, which keeps a second one from opening.
 */
#include "framework/datefield.h"

#include "framework/sessionsettings.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

DateField::DateField(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(QStringLiteral("dd/mm/aa"));
    // Ten characters hold the longest form, as in 31/12/2025.
    m_edit->setMaxLength(10);
    layout->addWidget(m_edit, 1);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("calendario"));
    m_button->setText(QStringLiteral("…"));
    m_button->setToolTip(QStringLiteral("Elegir la fecha en el calendario (Alt+Abajo)"));
    m_button->setAccessibleName(QStringLiteral("Calendario"));
    // Tab goes past the button; the keyboard has the shortcut below instead.
    m_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &DateField::openCalendar);
    // Alt+Down opens the calendar from the keyboard, as in Qt's own date editors
    auto *open = new QAction(m_edit);
    open->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    // Active only while this edit has the focus, so several date fields in one window do not
    // compete for the keys.
    open->setShortcutContext(Qt::WidgetShortcut);
    m_edit->addAction(open);
    connect(open, &QAction::triggered, this, &DateField::openCalendar);
}

QDate DateField::date(bool *ok) const
{
    return SessionSettings::parseDate(m_edit->text(), ok);
}

void DateField::setDate(const QDate &date)
{
    m_edit->setText(date.isValid() ? SessionSettings::formatDate(date) : QString());
}

void DateField::openCalendar()
{
    if (m_calendar)
        return;
    auto *popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    m_calendar = new QCalendarWidget(popup);
    m_calendar->setObjectName(QStringLiteral("calendarioFechas"));
    m_calendar->setGridVisible(true);
    bool ok = false;
    const QDate typed = date(&ok);
    // A blank or unreadable text opens the calendar at today.
    m_calendar->setSelectedDate(typed.isValid() ? typed : QDate::currentDate());
    layout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::activated, this, [this, popup](const QDate &picked) {
        setDate(picked);
        // WA_DeleteOnClose deletes the popup later, not inside close(). Clearing the pointer now
        // lets a datePicked handler find calendar() null and open a new one.
        m_calendar = nullptr;
        popup->close();
        m_edit->setFocus(Qt::PopupFocusReason);
        // Emitted last, so that handlers read the new date from the field.
        emit datePicked(picked);
    });
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}
