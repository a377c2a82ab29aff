/*
 * Shows the progress of work that runs in the caller's own loop, painting the bar directly instead
 * of waiting for events. Each showing centres the window on the parent's screen, or on the primary
 * one without a parent. The close and key handlers drop the user's attempts to dismiss it, while
 * the owner's calls go through.
 */
#include "components/barra_de_progreso.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

barra_de_progreso::barra_de_progreso(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), barra(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("Form1"));
    barra->setRange(0, 100);
    barra->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(barra);
    resize(320, 60);
}

void barra_de_progreso::set_progress(int nuevo_valor)
{
    const int shown = nuevo_valor == 0 ? 1 : nuevo_valor;
    // With the starting range, 150 shows as 100 and -5 as 0.
    barra->setValue(std::clamp(shown, barra->minimum(), barra->maximum()));
    // Callers update the bar from inside long loops, with no event loop to paint it later.
    if (barra->isVisible())
        barra->repaint();
}

void barra_de_progreso::set_max(int maximo)
{
    // Qt resets the bar if its current value lies outside the new range.
    barra->setMaximum(maximo);
}

void barra_de_progreso::set_title(const QString &titulo)
{
    setWindowTitle(titulo);
}

void barra_de_progreso::showEvent(QShowEvent *event)
{
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void barra_de_progreso::closeEvent(QCloseEvent *event)
{
    // Alt+F4 and the like come from the user; the owner closes by hiding or deleting.
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void barra_de_progreso::keyPressEvent(QKeyEvent *event)
{
    // QDialog would otherwise treat Escape as reject and hide the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
