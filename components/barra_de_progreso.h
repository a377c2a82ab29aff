#pragma once

#include <QDialog>

class QProgressBar;

// Small progress window: a title and one bar. The user cannot close, minimise or maximise it;
// its owner hides or deletes it when the work is done.
class barra_de_progreso : public QDialog
{
    Q_OBJECT

public:
    explicit barra_de_progreso(QWidget *parent = nullptr);

    QProgressBar *barra;

    // 0 shows as 1, so that the bar never looks as if nothing had started; values outside the
    // range are kept inside it.
    void set_progress(int nuevo_valor);
    void set_max(int maximo);
    void set_title(const QString &titulo);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
