/*
 * Covers a long loop with a wait cursor, set in the constructor and taken back in the destructor,
 * and a progress window opened by step() once the delay has passed. The loop calls step() as it
 * goes, which now and then lets events in; Esc arrives that way and sets m_cancelled. Nothing is
 * interrupted from here: the caller has to stop when step() returns false.
 */
#include "framework/longwork.h"

#include "components/barra_de_progreso.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>

namespace {

// One value for all instances, not one per piece of work.
std::chrono::milliseconds g_showDelay{500};
// Often enough for the bar and Esc to feel live, seldom enough to cost nothing per row.
constexpr qint64 PumpEveryMs = 40;

} // namespace

LongWork::LongWork(QWidget *parent, const QString &title, bool cancellable)
    : m_parent(parent), m_title(title), m_cancellable(cancellable)
{
    m_started.start();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

LongWork::~LongWork()
{
    if (m_window)
        m_window->hide();
    // Override cursors form a stack, so each constructor call needs exactly this one restore.
    QApplication::restoreOverrideCursor();
}

void LongWork::setShowDelay(std::chrono::milliseconds delay)
{
    g_showDelay = delay;
}

std::chrono::milliseconds LongWork::showDelay()
{
    return g_showDelay;
}

void LongWork::setMaximum(int maximum)
{
    m_maximum = qMax(0, maximum);
    if (m_window)
        m_window->set_max(m_maximum);
}

bool LongWork::step(int value)
{
    // The default of -1 leaves the progress where it was, for calls that only check for
    // cancelling.
    if (value >= 0)
        m_value = value;
    if (m_cancelled)
        return false;
    if (!m_window) {
        // With a delay of 500 ms, a step at 300 ms returns here, so short work never opens the
        // window.
        if (m_started.elapsed() < g_showDelay.count())
            return true;
        showWindow();
    }
    // the bar repaints at once, so it moves only as often as events are let in
    if (!m_lastPump.isValid() || m_lastPump.elapsed() >= PumpEveryMs) {
        m_lastPump.start();
        if (m_maximum > 0)
            m_window->set_progress(m_value);
        // At most about 20 ms go to events. Esc may be handled inside this call, so the flag is
        // read again below.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return !m_cancelled;
}

void LongWork::showWindow()
{
    m_window = std::make_unique<barra_de_progreso>(m_parent ? m_parent->window() : nullptr);
    m_window->set_title(m_cancellable ? m_title + QStringLiteral(" (Esc cancela)") : m_title);
    m_window->setAccessibleName(m_title);
    m_window->set_max(m_maximum);
    m_window->barra->setMinimum(0);
    m_window->setWindowModality(Qt::ApplicationModal);
    // Both the window and its bar are watched, as either could receive the key.
    m_window->installEventFilter(this);
    m_window->barra->installEventFilter(this);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool LongWork::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (m_cancellable) {
            m_cancelled = true;
            if (m_window)
                m_window->set_title(m_title + QStringLiteral(" (cancelando…)"));
        }
        // Esc is consumed even when the work cannot be cancelled; otherwise it could reach the
        // window itself.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
