/*
 * Turns a string of key names into key events sent after a delay. start() parses the string at
 * once and arms a single-shot timer; when that fires, deliver() sends each key as a press and a
 * release to whatever has the focus by then. The parsed keys wait in m_pending, which holds one
 * batch at a time.
 */
#include "programs/session/zeltimer.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QWidget>

QtZeltimer::QtZeltimer(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QtZeltimer::deliver);
}

QtZeltimer::~QtZeltimer() = default;

void QtZeltimer::start(const QString &keys, int delay)
{
    // A second start before the first has fired replaces it: one double click, one F12.
    m_pending = parseKeys(keys);
    // A negative delay counts as 0, and even then the keys wait until control is back in the event
    // loop.
    m_timer.start(qMax(0, delay));
}

QList<QtZeltimer::Key> QtZeltimer::parseKeys(const QString &keys)
{
    static const QHash<QString, int> named = {
        {QStringLiteral("F1"), Qt::Key_F1},         {QStringLiteral("F2"), Qt::Key_F2},
        {QStringLiteral("F3"), Qt::Key_F3},         {QStringLiteral("F4"), Qt::Key_F4},
        {QStringLiteral("F5"), Qt::Key_F5},         {QStringLiteral("F6"), Qt::Key_F6},
        {QStringLiteral("F7"), Qt::Key_F7},         {QStringLiteral("F8"), Qt::Key_F8},
        {QStringLiteral("F9"), Qt::Key_F9},         {QStringLiteral("F10"), Qt::Key_F10},
        {QStringLiteral("F11"), Qt::Key_F11},       {QStringLiteral("F12"), Qt::Key_F12},
        {QStringLiteral("ENTER"), Qt::Key_Return},  {QStringLiteral("ESC"), Qt::Key_Escape},
        {QStringLiteral("ESCAPE"), Qt::Key_Escape}, {QStringLiteral("TAB"), Qt::Key_Tab},
        {QStringLiteral("HOME"), Qt::Key_Home},     {QStringLiteral("END"), Qt::Key_End},
        {QStringLiteral("UP"), Qt::Key_Up},         {QStringLiteral("DOWN"), Qt::Key_Down},
        {QStringLiteral("LEFT"), Qt::Key_Left},     {QStringLiteral("RIGHT"), Qt::Key_Right},
        {QStringLiteral("PGUP"), Qt::Key_PageUp},   {QStringLiteral("PGDN"), Qt::Key_PageDown},
        {QStringLiteral("DEL"), Qt::Key_Delete},    {QStringLiteral("BACKSPACE"), Qt::Key_Backspace},
    };
    QList<Key> out;
    Qt::KeyboardModifiers mods;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c == QLatin1Char('+') || c == QLatin1Char('^') || c == QLatin1Char('%')) {
            // Modifiers add up until a key uses them: "+^a" is one A with Shift and Ctrl.
            mods |= c == QLatin1Char('+')   ? Qt::ShiftModifier
                    : c == QLatin1Char('^') ? Qt::ControlModifier
                                            : Qt::AltModifier;
            continue;
        }
        if (c == QLatin1Char('{')) {
            // An unclosed brace ends the parsing, and the keys read before it are kept.
            const qsizetype close = keys.indexOf(QLatin1Char('}'), i + 1);
            if (close < 0)
                break;
            const QString name = keys.mid(i + 1, close - i - 1).trimmed().toUpper();
            i = close;
            // A single character in braces is sent as itself, so "{+}" is a plus sign and not
            // Shift. An unknown name adds no key but still uses up the modifiers before it.
            if (const auto it = named.constFind(name); it != named.constEnd())
                out.append({it.value(), mods, it.value() == Qt::Key_Return ? QStringLiteral("\r") : QString()});
            else if (name.size() == 1)
                out.append({QKeySequence(name)[0].key(), mods, name.toLower()});
            mods = {};
            continue;
        }
        // The key code comes from the capital and the text keeps the case given: "a" is Key_A with
        // text "a".
        out.append({QKeySequence(QString(c.toUpper()))[0].key(), mods, QString(c)});
        mods = {};
    }
    return out;
}

void QtZeltimer::deliver()
{
    // Emptied before anything is sent, because a handler may call start() again and its new keys
    // must not be lost or mixed with these.
    const QList<Key> keys = std::exchange(m_pending, {});
    for (const Key &k : keys) {
        // Looked up for each key, since the one before may have moved the focus or closed the
        // window.
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target)
            return;
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
        // The press may destroy its own target; the guard is then null and the release is dropped.
        QPointer<QWidget> guard(target);
        QApplication::sendEvent(target, &press);
        if (guard)
            QApplication::sendEvent(guard, &release);
    }
}

std::unique_ptr<zeltimer> QtZeltimerFactory::create()
{
    return std::make_unique<QtZeltimer>();
}
