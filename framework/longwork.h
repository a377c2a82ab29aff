#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>

class barra_de_progreso;
class QWidget;

// Progress for work that may take more than about half a second: a busy cursor at once, and the
// project's progress window once the work has run for a while. While the window is up it is
// application-modal, so input reaches only it; Esc on it cancels work that is cancellable.
class LongWork : public QObject
{
    Q_OBJECT

public:
    LongWork(QWidget *parent, const QString &title, bool cancellable);
    ~LongWork() override;

    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    // 0 shows a busy bar with no known end.
    void setMaximum(int maximum);
    // Call often (every row or node). Returns false once the user has cancelled.
    bool step(int value = -1);
    bool cancelled() const { return m_cancelled; }

    // How long work runs before the window shows; tests shorten it.
    static void setShowDelay(std::chrono::milliseconds delay);
    static std::chrono::milliseconds showDelay();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showWindow();

    QPointer<QWidget> m_parent;
    QString m_title;
    bool m_cancellable;
    bool m_cancelled = false;
    int m_maximum = 0;
    int m_value = 0;
    QElapsedTimer m_started;
    QElapsedTimer m_lastPump;
    std::unique_ptr<barra_de_progreso> m_window;
};
