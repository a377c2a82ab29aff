#pragma once

#include <QObject>
#include <QString>

class QWidget;

// What assistive technology is told about the application's windows: every control a user can
// reach has a name (the text of its label, or for a picture button what it does), names and window
// titles come without the blanks that pad fixed-width texts, and the controls the program keeps out
// of sight (the hidden grid) are reported invisible and left out of their window's accessible tree,
// while they go on working for the program.
class Accessibility : public QObject
{
    Q_OBJECT
public:
    // Once per application (later calls do nothing): the interfaces of the unseen controls, and the
    // watch that names the controls of each window shown and trims its title.
    static void install();

    // Names every control under `root` (and `root` itself) that a user reaches and that has no name
    // of its own; a name that carries padding is trimmed.
    static void nameControls(QWidget *root);

    // Keeps `widget` from assistive technology for good. Call before the widget is first shown.
    static void conceal(QWidget *widget);
    static bool isConcealed(const QWidget *widget);
    // `container` leaves out of its accessible children those hidden now and the concealed ones.
    // Call before the container is first shown.
    static void leaveOutUnseen(QWidget *container);

    // `text` as a user hears it: no mnemonic marks, no surrounding blanks, no colon at the end.
    static QString spoken(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
