#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

// A date typed the session's way ("dd/mm/aa", also "d/m/aaaa") or picked from a calendar that
// opens at the date typed. The text stays free so that a date can be left blank; it is read with
// the session's rules (two-digit years 40-99 as 1940-1999, 00-39 as 2000-2039).
class DateField : public QWidget
{
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    // The date typed; the empty date for a blank field (ok true) and for a text that is no date (ok false).
    QDate date(bool *ok = nullptr) const;
    // Shows the date in the session's form; the empty date clears the field.
    void setDate(const QDate &date);

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *calendarButton() const { return m_button; }
    // The calendar while it is open, else nullptr.
    QCalendarWidget *calendar() const { return m_calendar; }
    void openCalendar();

signals:
    void datePicked(const QDate &date);

private:
    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
    QPointer<QCalendarWidget> m_calendar; // goes with the popup, whoever closes it
};
