/*
 * Carries a screen from construction through enter() and its first activation to closePanel().
 * Keys, menu entries and buttons lead to commands or named events, and formRefresh() reloads the
 * header fields and the hidden grid when a refresh is pending. One filter on the application sees
 * the input before the controls do, which is how function keys, Esc and held input work.
 * m_released marks a closed screen and is checked after calls that may have closed it; where the
 * object may be gone too, a QPointer is checked first. The session carries the work context, the
 * status bar setting and the event loop marker from one screen to the next.
 */
#include "framework/panel.h"

#include "components/dialogs.h"
#include "db/connection.h"
#include "framework/accessibility.h"
#include "framework/failuremessage.h"
#include "framework/helpviewer.h"
#include "framework/hiddengrid.h"
#include "framework/listbox.h"
#include "framework/sessionsettings.h"
#include "framework/sessionvalues.h"
#include "services/services.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString NoRowsText = QStringLiteral("No hay registros que cumplan la condición");
const QString RowLimitText = QStringLiteral("Número de lineas excedió el límite de10000");
const QString MenuBarText = QStringLiteral("Barra de menú");
const QString StatusBarCommand = QStringLiteral("Status Bar");
const QString PanelIdCommand = QStringLiteral("Panel Id On/Off");
const QString BusyText = QStringLiteral("La base de datos está ocupada; esperando…");

// The screen that shows the database wait, and what its message line showed before.
struct DatabaseWait
{
    bool waiting = false;
    // The screen can be destroyed during the wait; the pointer then becomes null and no text is
    // put back.
    QPointer<Panel> panel;
    QString replaced;
};

DatabaseWait &databaseWait()
{
    static DatabaseWait wait;
    return wait;
}

// Kept in order of construction. databaseWaitChanged() takes the last as the newest, and
// shutdown() closes from the end.
QList<Panel *> &livePanels()
{
    static QList<Panel *> panels;
    return panels;
}

// Starts at 1, so a number from here always passes the test for a published context, which is 0 or
// more.
int nextContextNumber()
{
    static int number = 0;
    return ++number;
}

// The events that eventFilter() swallows while input is held. Painting, timers and activation are
// not among them and go on as usual.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: return true;
    default: return false;
    }
}

} // namespace

// The spec is moved into m_spec and m_events then reads the name from there, so m_spec has to be
// declared before m_events: members are initialised in the order of their declaration.
Panel::Panel(PanelContext &context, PanelSpec spec, QWidget *parent)
    : QDialog(parent), m_ctx(context), m_spec(std::move(spec)), m_events(m_spec.programName),
      m_commands(boundStandardCommands())
{
    setObjectName(m_spec.programName);
    livePanels().append(this);
    Accessibility::install();
    Accessibility::leaveOutUnseen(this);

    // Work-table context: adopt the published one, or publish our own.
    if (!m_spec.publishesOwnContext && m_ctx.session.workContext >= 0)
        m_workContext = m_ctx.session.workContext;
    else
        m_workContext = nextContextNumber();
    // Screens opened from this one can adopt the number. onActivated() publishes it again when
    // this screen returns to the front.
    if (m_spec.publishesOwnContext)
        m_ctx.session.workContext = m_workContext;

    m_events.setFormRefresh([this] { formRefresh(); });
    m_events.setUnknownEventHandler(
        [this](const QString &report) { showError(QStringLiteral("Error de programación: %1").arg(report)); });
    m_events.setFailureHandler([this](const QString &event, const QString &message) {
        // the holds of the failed event, and of everything it ran, go with it
        qsizetype keep = m_holdDepths.size();
        // Each hold recorded the event depth it was taken at. With holds at depths 1, 2 and 2 and
        // a current depth of 1, keep ends at 1 and the two deeper ones are released.
        while (keep > 0 && m_holdDepths.at(keep - 1) > m_events.depth())
            --keep;
        // Released before the report, so that the error box does not appear under the wait cursor
        // of the failed work.
        releaseHoldsAbove(keep);
        reportFailure(event, message);
    });
    // A box shown inside an event takes the window's activation and gives it back while the event
    // still runs, when the keys cannot be bound; they are bound once the event is over.
    m_events.setEventEnded([this] {
        // Only a live screen in front gets its keys back; the event may have closed it or opened
        // another window over it.
        if (m_windowActive && !m_released && !m_exiting)
            bindFunctionKeys();
    });

    SessionSettings::apply();
    // Failures of the database layer reach the user through the error box, whichever screen read;
    // the wait for another program's lock shows on the screen in front.
    Dialogs *dialogs = &m_ctx.dialogs;
    // The sink stays with the connection after this screen is gone, so it captures the dialogs
    // object and not the screen.
    m_ctx.db.setErrorSink([dialogs](const QString &text) {
        databaseWaitChanged(false); // the box comes after the wait, not under its cursor
        dialogs->error(text);
    });
    m_ctx.db.setWaitObserver(&Panel::databaseWaitChanged);

    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (m_spec.border == PanelSpec::Border::FixedMaximise)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    // This border keeps 799 by 539 as a minimum and lets the window grow; the others are fixed at
    // that size.
    if (m_spec.border == PanelSpec::Border::FixedMaximise) {
        setMinimumSize(799, 539);
        resize(799, 539);
    } else {
        setFixedSize(799, 539);
    }
    setWindowTitle(m_spec.caption);
    // A screen that wants the menu icon when the session has none yet keeps the icon it already
    // has; only screens that do not want it take the application's.
    if (m_spec.usesMenuIcon && !m_ctx.session.menuIcon.isNull())
        setWindowIcon(m_ctx.session.menuIcon);
    else if (!m_spec.usesMenuIcon)
        setWindowIcon(QApplication::windowIcon());

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 0, 4, 0);
    m_layout->setSpacing(4);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    m_menuBar->setAccessibleName(MenuBarText);
    m_layout->setMenuBar(m_menuBar);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_layout->addWidget(m_header);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("body"));
    m_layout->addWidget(m_body, 1);

    m_footer = new QWidget(this);
    Accessibility::leaveOutUnseen(m_footer); // the "Confirmar" button the menu screens hide
    auto *footerLayout = new QHBoxLayout(m_footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->addStretch(1);
    m_confirm = new QPushButton(QStringLiteral("Confirmar"), m_footer);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    // A dialog gives Enter to its automatic default button. enterKey() already handles Enter, and
    // the button is only to act when pressed itself.
    m_confirm->setAutoDefault(false);
    m_confirm->setDefault(false);
    footerLayout->addWidget(m_confirm);
    m_panelId = new QLineEdit(m_footer);
    m_panelId->setObjectName(QStringLiteral("panelId"));
    m_panelId->setReadOnly(true);
    m_panelId->setFixedWidth(120);
    m_panelId->setFocusPolicy(Qt::NoFocus);
    m_panelId->hide();
    footerLayout->addWidget(m_panelId);
    m_layout->addWidget(m_footer);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    m_messageLine = new QLabel(m_statusBar);
    m_messageLine->setObjectName(QStringLiteral("messageLine"));
    m_statusBar->addWidget(m_messageLine, 1);
    m_layout->addWidget(m_statusBar);

    // The hidden grid lives outside the layout, out of sight but able to hold the focus.
    m_grid = new HiddenGrid(this);
    m_grid->move(m_spec.gridLeft, 0);
    connect(m_grid, &HiddenGrid::gridDoubleClicked, this, [this] { enterKey(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { enterKey(); });

    m_menuTimer.setParent(this);
    m_menuTimer.setInterval(50);
    connect(&m_menuTimer, &QTimer::timeout, this, &Panel::onMenuBarTimer);

    // This signal covers the whole application, so changes in other windows are dropped first.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || now->window() != this || m_exiting)
            return;
        // Enter confirms from the grid. Lists use Enter for their own double click and header
        // fields only show data, so both switch it off; other controls leave the setting as it
        // was.
        if (now == m_grid)
            m_enterBound = true;
        else if (qobject_cast<ListBox *>(now) || m_headerFields.contains(qobject_cast<QLineEdit *>(now)))
            m_enterBound = false;
    });

    // Key preview: the window sees every key before its controls.
    qApp->installEventFilter(this);

    // Registered twice, because F2 runs it as an event and the menu runs it as a command.
    registerEvent(QStringLiteral("Panel Id On/Off"), [this] { togglePanelId(); });
    registerCommand(QStringLiteral("Panel Id On/Off"));
}

Panel::~Panel()
{
    qApp->removeEventFilter(this);
    livePanels().removeAll(this);
    // For a screen destroyed without being closed: its owner must not keep a reference to it.
    // closePanel() empties the function after using it.
    if (!m_released && m_clearReference)
        m_clearReference();
}

QList<Panel *> Panel::openPanels()
{
    return livePanels();
}

// ---------------------------------------------------------------- events

void Panel::contain(const QString &what, const std::function<void()> &work)
{
    const qsizetype holds = m_holdDepths.size();
    try {
        work();
    } catch (...) {
        const QString message = failureMessage(std::current_exception());
        releaseHoldsAbove(holds);
        reportFailure(what, message);
    }
}

// However many holds there are, they share one override cursor: the first sets it and the last one
// released restores it. Asking to keep as many as exist changes nothing.
void Panel::releaseHoldsAbove(qsizetype keep)
{
    if (keep >= m_holdDepths.size())
        return;
    m_holdDepths.resize(keep);
    if (m_holdDepths.isEmpty())
        QApplication::restoreOverrideCursor();
}

QString Panel::failureText(const QString &what, const QString &message)
{
    // The framework's own events and commands have English names; the user reads what they do.
    static const QHash<QString, QString> done = {
        {QStringLiteral("refresh"), QStringLiteral("No se pudo actualizar la pantalla.")},
        {QStringLiteral("start"), QStringLiteral("No se pudo preparar la pantalla.")},
        {QStringLiteral("load"), QStringLiteral("No se pudo preparar la pantalla.")},
        {QStringLiteral("exit"), QStringLiteral("No se pudo terminar de cerrar la pantalla.")},
        {QStringLiteral("close"), QStringLiteral("No se pudo terminar de cerrar la pantalla.")},
        {QStringLiteral("enter"), QStringLiteral("No se pudo confirmar.")},
        {QStringLiteral("confirm"), QStringLiteral("No se pudo confirmar.")},
        {QStringLiteral("help"), QStringLiteral("No se pudo mostrar la ayuda.")},
        {QStringLiteral("help index"), QStringLiteral("No se pudo mostrar la ayuda.")},
        {MenuBarText.toLower(), QStringLiteral("No se pudo armar la barra de menú.")},
    };
    // The lookup ignores case and outer blanks, so "Refresh" finds "refresh". A name that is not
    // in the table is quoted as it is.
    const QString name = what.trimmed();
    const QString said = done.value(name.toLower(), QStringLiteral("No se pudo completar «%1».").arg(name));
    return said + QLatin1Char('\n') + message;
}

QString Panel::databaseBusyText()
{
    return BusyText;
}

void Panel::reportFailure(const QString &what, const QString &message)
{
    // through the connection's sink, the error box, with its rule of one report until the user acts
    const QString text = failureText(what, message);
    m_ctx.db.reportOnce(text, text);
}

void Panel::beginUserAction()
{
    m_ctx.db.beginUserAction();
}

void Panel::databaseWaitChanged(bool waiting)
{
    DatabaseWait &wait = databaseWait();
    // Acts only on a change. A second "true" would push another cursor and save the busy text as
    // the message to restore.
    if (waiting == wait.waiting)
        return;
    wait.waiting = waiting;
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // the screen in front, or else the one opened last
        wait.panel = qobject_cast<Panel *>(QApplication::activeWindow());
        if (!wait.panel && !livePanels().isEmpty())
            wait.panel = livePanels().last();
        if (wait.panel) {
            wait.replaced = wait.panel->message();
            wait.panel->setMessage(BusyText);
            // the wait blocks the event loop: paint the line now
            wait.panel->m_messageLine->repaint();
        }
        return;
    }
    QApplication::restoreOverrideCursor();
    // Puts the old message back only if the busy text is still there; a message set in the
    // meantime is newer and stays.
    if (wait.panel && wait.panel->message() == BusyText)
        wait.panel->setMessage(wait.replaced);
    wait.panel = nullptr;
    wait.replaced.clear();
}

void Panel::registerCommand(const QString &command, const QString &eventName)
{
    // Without an event name, the command runs the event of its own name.
    const QString event = eventName.isEmpty() ? command : eventName;
    m_commands.addOwn(command, [this, event] { runEvent(event); });
}

// A command that throws counts as not handled: the assignment never happens, and contain() has
// already reported the failure.
bool Panel::dispatchCommand(const QString &command)
{
    bool handled = false;
    contain(command, [&] { handled = m_commands.dispatch(command); });
    return handled;
}

// The entries take the screen as an argument, so a single table serves all screens;
// boundStandardCommands() ties them to one.
const QList<Panel::StandardCommand> &Panel::standardCommandList()
{
    static const QList<StandardCommand> list = {
        {QStringLiteral("Help"), [](Panel &p) { p.showHelp(); }},
        {QStringLiteral("Close"),
         [](Panel &p) {
             // Marks the closing as the user's wish, just as Esc does.
             p.m_userCancel = true;
             p.closePanel();
         }},
        {QStringLiteral("Confirm"), [](Panel &p) { p.enterKey(); }},
        {QStringLiteral("Exit"), [](Panel &p) { p.shutdown(); }},
        {QStringLiteral("Help Index"), [](Panel &p) { p.showHelpIndex(); }},
        {QStringLiteral("First"), [](Panel &p) { p.m_grid->first(); }},
        {QStringLiteral("Previous"), [](Panel &p) { p.m_grid->previous(); }},
        {QStringLiteral("Next"), [](Panel &p) { p.m_grid->next(); }},
        {QStringLiteral("Last"), [](Panel &p) { p.m_grid->last(); }},
        // The screens only read: there is no record of theirs to delete.
        {QStringLiteral("Delete Record"), [](Panel &) {}},
        {QStringLiteral("Refresh"), [](Panel &p) { p.refreshPanel(); }},
        {QStringLiteral("Select"), [](Panel &p) { p.m_grid->setFocus(Qt::OtherFocusReason); }},
        {QStringLiteral("Copy"), [](Panel &p) { p.applyToFocused("copy"); }},
        {QStringLiteral("Cut"), [](Panel &p) { p.applyToFocused("cut"); }},
        {QStringLiteral("Paste"), [](Panel &p) { p.applyToFocused("paste"); }},
        {QStringLiteral("Delete"), [](Panel &p) { p.applyToFocused("del"); }},
        {QStringLiteral("Select All"), [](Panel &p) { p.applyToFocused("selectAll"); }},
        {QStringLiteral("Status Bar"), [](Panel &p) { p.setStatusBarVisible(!p.statusBarVisible()); }},
        // The screens have no toolbar.
        {QStringLiteral("Toolbar"), [](Panel &) {}},
    };
    return list;
}

QList<CommandTable::Command> Panel::boundStandardCommands()
{
    // This runs while the constructor is still initialising members, so it may only capture this,
    // not read any member.
    QList<CommandTable::Command> commands;
    for (const StandardCommand &command : standardCommandList())
        commands.append({command.name, [this, run = command.run] { run(*this); }});
    return commands;
}

QStringList Panel::standardCommands()
{
    QStringList names;
    for (const StandardCommand &command : standardCommandList())
        names << command.name;
    return names;
}

void Panel::applyToFocused(const char *method)
{
    QWidget *w = QApplication::focusWidget();
    // A menu command must not edit a control in another window, such as the help.
    if (!w || w->window() != this)
        return;
    // Handled apart because "del" is no slot that can be invoked by name: a line edit has it as a
    // plain function and a text edit not at all. The other names are slots, and a control without
    // the slot ignores the call.
    if (qstrcmp(method, "del") == 0) {
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->del();
            return;
        }
        if (auto *text = qobject_cast<QTextEdit *>(w)) {
            if (!text->isReadOnly())
                text->textCursor().removeSelectedText();
            return;
        }
        return;
    }
    QMetaObject::invokeMethod(w, method);
}

void Panel::refreshPanel()
{
    // Mode 1 reloads and starts at the first row; mode 2, tested in formRefresh(), returns to the
    // row held before.
    m_events.setPendingRefresh(1);
    formRefresh();
}

void Panel::formRefresh()
{
    // While refreshes are held, the pending mode is not taken, so the request waits for a later
    // call.
    if (m_events.refreshHeld())
        return;
    const int mode = m_events.takePendingRefresh();
    if (mode != 0) {
        reloadHeaderFields();
        reloadGrid(mode == 2);
    }
    m_storedRow = m_grid->position();
    if (mode != 0 || m_events.eventWantsRepaint())
        update();
}

// Asks each source for its text again on every reload, so the fields follow the data behind them.
// Missing fields or sources are skipped.
void Panel::reloadHeaderFields()
{
    for (auto it = m_headerSources.cbegin(); it != m_headerSources.cend(); ++it)
        if (it.key() && it.value())
            it.key()->setText(it.value()());
}

bool Panel::loadRow()
{
    // Each load gets one row; the request after it is the end of the data.
    if (m_loadRequests++ > 0)
        return false;
    bool added = false;
    m_events.runStep(QStringLiteral("Load"), [this, &added] {
        if (m_grid->rowCount() >= m_grid->rowLimit()) {
            showError(RowLimitText);
        } else {
            m_grid->appendRow(QDate::currentDate());
            // Set only once the row is in. A full grid therefore returns false and ends the loop
            // in reloadGrid().
            added = true;
        }
    });
    return added;
}

void Panel::reloadGrid(bool keepPosition)
{
    // Read before the rows go, since clearing them loses the current row.
    const int position = m_grid->position();
    m_grid->clearRows();
    // Without this reset loadRow() would refuse its first request and the grid would stay empty.
    // From 0, the first call adds a row and the second ends the loop.
    m_loadRequests = 0;
    while (loadRow()) {
    }
    applyMessageRule();
    // Without this, the position is the first row, which appendRow() made current. If fewer rows
    // came back, setPosition() limits the old one.
    if (keepPosition)
        m_grid->setPosition(position);
    m_events.runOptionalStep(QStringLiteral("Refresh"));
}

// Removes only its own text once there are rows, so that a message from the screen survives the
// reload.
void Panel::applyMessageRule()
{
    if (m_grid->rowCount() == 0)
        setMessage(NoRowsText);
    else if (message() == NoRowsText)
        setMessage(QString());
}

// ---------------------------------------------------------------- activation

bool Panel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate: onActivated(); break;
    case QEvent::WindowDeactivate: onDeactivated(); break;
    default: break;
    }
    return QDialog::event(event);
}

void Panel::firstActivationSteps()
{
    // Boxes shown by the steps below take the activation and give it back; with this flag set,
    // onActivated() ignores that and the steps are not started twice.
    m_firstActivationRunning = true;
    m_panelId->setText(m_spec.programName);
    m_gridDate = QDate::currentDate();
    for (const auto &field : std::as_const(m_headerFields))
        if (field)
            field->setReadOnly(true);
    contain(MenuBarText, [this] { loadMenuBar(); });
    m_events.runOptionalEvent(QStringLiteral("Start"));
    // The Start event may close the screen, and then nothing below may touch it.
    if (m_released) {
        m_firstActivationRunning = false;
        return;
    }
    // `Start` gives the controls their tips, which name those without a label.
    Accessibility::nameControls(this);
    // Centre on the screen the window is on.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    contain(QStringLiteral("Refresh"), [this] { refreshPanel(); });
    applyMessageRule();
    // Start can give the focus to a control through claimFocus(), and the grid must not take it
    // back.
    if (!m_focusClaimed)
        m_grid->setFocus(Qt::OtherFocusReason);
    m_enterBound = true;
    // From here on addHeaderField() makes new fields read-only itself, as the loop above has
    // already run.
    m_firstActivation = false;
    m_firstActivationRunning = false;
}

void Panel::onActivated()
{
    if (m_exiting || m_released || m_firstActivationRunning)
        return;
    // callProgram() compares this count to learn whether the platform reported the return to this
    // window.
    ++m_activations;
    if (m_firstActivation) {
        firstActivationSteps();
        if (m_released)
            return;
    }
    // The bar is emptied now and filled by the timer 50 ms later, so the activation does not wait
    // for the loader.
    clearMenuBar();
    m_menuTimerFirst = true;
    m_menuTimer.setInterval(50);
    m_menuTimer.start();
    m_ctx.session.workContext = m_workContext;
    m_windowActive = true;
    bindFunctionKeys();
    emit activated();
}

// Function keys and Enter are switched off while another window is in front. The next activation
// binds the keys again, and Enter waits for the grid to get the focus.
void Panel::onDeactivated()
{
    m_windowActive = false;
    if (m_exiting)
        return;
    releaseFunctionKeys();
    m_enterBound = false;
}

void Panel::onMenuBarTimer()
{
    // Only the first tick after an activation loads the menus. The interval is then raised to
    // 1,000,000 ms, about 17 minutes, and those later ticks return here.
    if (!m_menuTimerFirst)
        return;
    m_menuTimerFirst = false;
    m_menuTimer.setInterval(1000000);
    if (!m_exiting)
        contain(MenuBarText, [this] { loadMenuBar(); });
}

void Panel::loadMenuBar()
{
    // Clearing first keeps a repeated load from adding the same menus twice.
    clearMenuBar();
    ++m_menuBarLoads;
    if (m_spec.menuBarLoader && m_ctx.services.menuBars)
        (m_ctx.services.menuBars->*m_spec.menuBarLoader)(1, *this);
}

// ---------------------------------------------------------------- menu bar

void Panel::clearMenuBar()
{
    m_menuBar->clear();
    // The old menu is no longer in the bar, so a command added to it would not be seen; null makes
    // addCommand() start a new one.
    m_currentMenu = nullptr;
}

void Panel::addMenu(const QString &title)
{
    m_currentMenu = m_menuBar->addMenu(title);
    // Synchronised on opening as well, because the status bar setting belongs to the session and
    // another screen may have changed it.
    connect(m_currentMenu, &QMenu::aboutToShow, this, &Panel::syncToggles);
}

void Panel::syncToggles()
{
    // Whatever the loader called them, the two toggles show whether what they toggle is on.
    if (QAction *statusBar = commandAction(StatusBarCommand))
        statusBar->setChecked(statusBarVisible());
    // isHidden() tells whether the field itself was hidden; isVisible() would also be false while
    // the window is not shown. setChecked() does not trigger the action, so no command runs.
    if (QAction *panelId = commandAction(PanelIdCommand))
        panelId->setChecked(!m_panelId->isHidden());
}

void Panel::addCommand(const QString &text, const QString &command, const QString &shortcut)
{
    // A loader that adds commands without naming a menu gets this one.
    if (!m_currentMenu)
        addMenu(QStringLiteral("&Archivo"));
    QAction *action = m_currentMenu->addAction(text);
    // The command travels as the action's data, which commandAction() and menuCommands() read; the
    // visible text is free.
    action->setData(command);
    action->setObjectName(command);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    const QString name = command.trimmed();
    if (name.compare(StatusBarCommand, Qt::CaseInsensitive) == 0 ||
        name.compare(PanelIdCommand, Qt::CaseInsensitive) == 0) {
        action->setCheckable(true);
        syncToggles();
    }
    connect(action, &QAction::triggered, this, [this, command] {
        // The command may close this screen and even destroy it, so the pointer is tested before
        // any member is read.
        QPointer<Panel> self(this);
        beginUserAction();
        dispatchCommand(command);
        // The click has already flipped the tick of a checkable entry, so it is set again from the
        // real state.
        if (self && !m_released)
            syncToggles();
    });
}

void Panel::addSeparator()
{
    if (!m_currentMenu)
        addMenu(QStringLiteral("&Archivo"));
    m_currentMenu->addSeparator();
}

// Looks only at the direct entries of the top menus, ignoring case and outer blanks, and returns
// the first match or null.
QAction *Panel::commandAction(const QString &command) const
{
    const QString wanted = command.trimmed();
    for (QAction *top : m_menuBar->actions()) {
        QMenu *menu = top->menu();
        if (!menu)
            continue;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->data().toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
                return a;
    }
    return nullptr;
}

QStringList Panel::menuCommands() const
{
    QStringList list;
    for (QAction *top : m_menuBar->actions())
        if (QMenu *menu = top->menu())
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    list << a->data().toString();
    return list;
}

// ---------------------------------------------------------------- talking to the user

void Panel::setMessage(const QString &text)
{
    // An empty text or a single blank means no message. Longer runs of blanks are kept for
    // message(), though the line shows nothing.
    m_message = text.trimmed().isEmpty() && text.size() <= 1 ? QString() : text;
    // the blanks that pad a fixed-width text are not for the eye, nor for a screen reader
    m_messageLine->setText(m_message.trimmed());
}

QString Panel::message() const
{
    return m_message;
}

void Panel::showError(const QString &text)
{
    m_ctx.dialogs.error(text);
}

bool Panel::ask(const QString &text, const QString &title)
{
    return m_ctx.dialogs.question(text, title);
}

// Made at the first request and then kept, so its history and search last as long as the window.
// If it was destroyed, a new one is made.
HelpViewer *Panel::helpViewer()
{
    // The screen's own child: its modality does not block it, and it goes with the screen.
    if (!m_help)
        m_help = new HelpViewer(this);
    return m_help;
}

bool Panel::hasHelpViewer() const
{
    return !m_help.isNull();
}

void Panel::showHelp()
{
    helpViewer()->showTopic(m_spec.helpTopic);
}

void Panel::showHelpIndex()
{
    helpViewer()->showIndex();
}

void Panel::setStatusBarVisible(bool visible)
{
    // Kept in the session and not in the screen, so screens entered later start with the same
    // choice.
    m_ctx.session.statusBarVisible = visible;
    m_statusBar->setVisible(visible);
    syncToggles();
}

bool Panel::statusBarVisible() const
{
    return m_ctx.session.statusBarVisible;
}

// Paints at once instead of waiting for the event loop, which does not run while work is under
// way.
void Panel::paintNow()
{
    if (isVisible())
        repaint();
}

// Holds nest: two calls with true need two with false, and one false too many does nothing. The
// event depth is stored so that a failed event loses its own holds and no others.
void Panel::holdInput(bool on)
{
    if (on) {
        m_holdDepths.append(m_events.depth());
        if (m_holdDepths.size() == 1)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (!m_holdDepths.isEmpty()) {
        releaseHoldsAbove(m_holdDepths.size() - 1);
    }
}

bool Panel::cancelCheck(const QString &question, const QString &notice)
{
    // Events are let in only under a hold. Otherwise a click could start another command in the
    // middle of the work; under it Esc just sets m_userCancel.
    holdInput(true);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    holdInput(false);
    if (!m_userCancel)
        return false;
    if (ask(question, QStringLiteral("ZEL"))) {
        setMessage(notice);
        return true;
    }
    // The user chose to go on, so this request is used up and only a new Esc asks again.
    m_userCancel = false;
    return false;
}

// ---------------------------------------------------------------- calls of other programs

void Panel::callProcedure(const std::function<void()> &call)
{
    // The called code may reload or move the grid, so the row is put back afterwards, whether the
    // call succeeds or throws. A closed screen is left alone.
    const int position = m_grid->position();
    try {
        call();
    } catch (...) {
        if (!m_released)
            m_grid->setPosition(position);
        throw;
    }
    if (!m_released)
        m_grid->setPosition(position);
}

void Panel::callProgram(const std::function<void()> &call)
{
    const int position = m_grid->position();
    QPointer<QWidget> focused = QApplication::focusWidget();
    // A focus in another window is not this screen's to restore.
    if (focused && focused->window() != this)
        focused = nullptr;
    const int activationsBefore = m_activations;
    QPointer<Panel> self(this);
    // The failure is kept until row, focus and activation are restored, and then passed on to the
    // event that made the call.
    std::exception_ptr failure;
    try {
        call();
    } catch (...) {
        failure = std::current_exception();
    }
    // The called program may have closed this screen or destroyed it, and then there is nothing to
    // restore; the failure is still passed on.
    if (!self || m_released) {
        if (failure)
            std::rethrow_exception(failure);
        return;
    }
    m_grid->setPosition(position);
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    // Coming back from another window is an activation, even where the platform does not say so.
    if (isVisible()) {
        activateWindow();
        // An unchanged count means no activation was reported, so its steps are run by hand. If
        // one came during the call, they are not repeated.
        if (m_activations == activationsBefore)
            onActivated();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// ---------------------------------------------------------------- keys

void Panel::bindFunctionKeys()
{
    // Refuses while an event runs, which is why the constructor binds again when the event ends.
    // F1 is not in the set, as functionKey() answers it before looking there.
    if (!m_events.currentEvent().isEmpty() || m_exiting)
        return;
    m_boundKeys = {Qt::Key_F2, Qt::Key_F5, Qt::Key_F7, Qt::Key_F8, Qt::Key_F11, Qt::Key_F12};
}

void Panel::releaseFunctionKeys()
{
    m_boundKeys.clear();
}

// True means the key is used up, even when it did nothing; the focused control then never sees it.
bool Panel::functionKey(int key)
{
    if (key == Qt::Key_F1) {
        showHelp();
        return true;
    }
    if (key == Qt::Key_F3 || key == Qt::Key_F4 || key == Qt::Key_F6 || key == Qt::Key_F9 || key == Qt::Key_F10)
        return true; // captured, nothing to do
    QString event;
    std::function<void()> action;
    switch (key) {
    case Qt::Key_F2: event = QStringLiteral("Panel Id On/Off"); break;
    case Qt::Key_F5:
        // Only asks for the reload; the form refresh that closes the event carries it out.
        action = [this] { m_events.setPendingRefresh(1); };
        event = QStringLiteral("Refresh");
        break;
    case Qt::Key_F7: action = [this] { m_grid->previous(); }; break;
    case Qt::Key_F8:
        // A screen can give F8 an event of its own; otherwise it moves to the next row.
        if (m_spec.f8Event.isEmpty())
            action = [this] { m_grid->next(); };
        else
            event = m_spec.f8Event;
        break;
    case Qt::Key_F11:
        event = m_spec.f11Event;
        if (event.isEmpty())
            return true;
        break;
    case Qt::Key_F12:
        event = m_spec.f12Event;
        if (event.isEmpty())
            return true;
        break;
    default: return false;
    }
    // Bound only while no event runs; a key pressed meanwhile does nothing.
    if (!m_boundKeys.contains(key) || !m_events.currentEvent().isEmpty() || m_events.inEvent())
        return true;
    // Unbound while its action runs, so a key that repeats cannot start it again;
    // bindFunctionKeys() restores the whole set below.
    m_boundKeys.remove(key);
    m_onButton = true;
    QPointer<Panel> self(this);
    if (action) {
        // Runs as an event of its own, so that the form refresh closes it.
        m_events.runAs(event.isEmpty() ? QStringLiteral("Key") : event, action);
    } else {
        runEvent(event);
    }
    // The action may have destroyed the screen, so not even m_onButton may be written then.
    if (!self)
        return true;
    m_onButton = false;
    if (!m_released)
        bindFunctionKeys();
    return true;
}

bool Panel::windowKey(QKeyEvent *event)
{
    if (!event)
        return false;
    m_lastKey = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // With Ctrl, these keys move the hidden grid whichever control of the window has the focus.
    if (ctrl) {
        switch (event->key()) {
        case Qt::Key_Home: m_grid->first(); return true;
        case Qt::Key_PageUp: m_grid->previous(); return true;
        case Qt::Key_PageDown: m_grid->next(); return true;
        case Qt::Key_End: m_grid->last(); return true;
        default: break;
        }
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_userCancel = true;
        closePanel();
        return true;
    }
    return false;
}

void Panel::enterKey()
{
    if (m_exiting)
        return;
    m_storedRow = m_grid->position();
    // Both the spec and a registered event are needed. Without them, Enter only carries out a
    // refresh that is already pending.
    if (m_spec.enterRunsEvent && hasEvent(QStringLiteral("Enter")))
        m_events.runOptionalEvent(QStringLiteral("Enter"));
    else
        contain(QStringLiteral("Enter"), [this] { formRefresh(); });
}

// Sees the events of the whole application. Presses are always looked at, other input only while
// it is held, and everything else passes at the first test.
bool Panel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool press =
        type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (!press && !(inputHeld() && isUserInput(type)))
        return false;
    // A key also passes through the window's QWindow, which is no widget and is skipped here, so
    // it is not handled twice. Widgets of other windows are left alone.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return false;
    if (inputHeld()) {
        // Held back: Esc only records that the user wants to stop.
        if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            m_userCancel = true;
        return true;
    }
    if (m_released)
        return false;
    if (press)
        beginUserAction();
    if (type != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int code = key->key();
    if (code >= Qt::Key_F1 && code <= Qt::Key_F12) {
        m_lastKey = code;
        return functionKey(code);
    }
    // Enter is taken only from the grid. In a list it goes on to the list's own handler.
    if ((code == Qt::Key_Return || code == Qt::Key_Enter) && m_enterBound && widget == m_grid) {
        m_lastKey = code;
        enterKey();
        return true;
    }
    return windowKey(key);
}

// ---------------------------------------------------------------- closing

void Panel::closeEvent(QCloseEvent *event)
{
    // The close box asks the same as Esc; the screens always let their level go.
    if (!m_released)
        closePanel();
    event->accept();
}

// QDialog's own ways of cancelling end here, so they take the same path as the close box.
void Panel::reject()
{
    closePanel();
}

void Panel::accept()
{
    // The dialog's default accept would close behind the screen's back; Enter is handled above.
}

void Panel::closePanel()
{
    if (m_released)
        return;
    // Set before anything else runs, so a call that comes back here from the steps below returns
    // at once.
    m_released = true;
    m_exiting = true;
    releaseFunctionKeys();
    m_enterBound = false;
    m_menuTimer.stop();
    if (m_help)
        m_help->hide();
    if (m_clearReference) {
        // Moved out and emptied before the call, so the owner's reference is cleared once even if
        // that call leads back to this screen.
        auto clear = std::move(m_clearReference);
        m_clearReference = nullptr;
        clear();
    }
    const QString main = m_ctx.session.mainProgram.trimmed();
    // The whole name must match: "Wvzel2" contains "Wvzel", and closing it must not end the application.
    const bool endsApplication = !main.isEmpty() &&
                                 m_spec.programName.trimmed().compare(main, Qt::CaseInsensitive) == 0;
    QDialog::done(0);
    hide();

    m_enterBound = false;
    // The Exit event runs with the window already hidden and m_released set, so it cannot count on
    // the screen being shown.
    if (m_spec.exitOnDestroy)
        m_events.runOptionalEvent(QStringLiteral("Exit"));
    releaseFunctionKeys();
    // Drops a refresh that the Exit event may have asked for; there is no screen left to reload.
    m_events.setPendingRefresh(0);

    // Lets a waiting enter() return to its caller.
    if (m_loop)
        m_loop->quit();
    emit panelClosed();
    if (endsApplication) {
        m_ctx.session.keepReadingEvents = false;
        QCoreApplication::exit(0);
    }
    if (m_selfDelete)
        deleteLater();
}

void Panel::shutdown()
{
    // Every screen lets go, the latest first, and the event loops end.
    m_ctx.session.keepReadingEvents = false;
    // Works on a copy, because closing a screen can remove others from the live list; the test in
    // the loop skips those that are gone.
    const QList<Panel *> panels = livePanels();
    for (auto it = panels.crbegin(); it != panels.crend(); ++it)
        if (livePanels().contains(*it))
            (*it)->closePanel();
    QCoreApplication::exit(0);
}

// ---------------------------------------------------------------- entry

bool Panel::enter(std::function<void()> clearReference)
{
    m_clearReference = std::move(clearReference);
    m_userCancel = false;
    if (m_spec.setsApplicationIcon && !m_ctx.session.menuIcon.isNull())
        QApplication::setWindowIcon(m_ctx.session.menuIcon);
    m_statusBar->setVisible(m_ctx.session.statusBarVisible);

    bool ownLoop = false;
    bool declaredMarker = false;
    if (!m_spec.modal) {
        m_ctx.session.keepReadingEvents = true;
        // The marker tells whether some modeless screen already runs the loop. With none set, this
        // call declares it and waits. A second screen then finds false, runs no loop, and enter()
        // returns while its window stays open.
        if (!m_ctx.session.readEventsMarker.has_value()) {
            declaredMarker = true;
            ownLoop = true;
        } else {
            ownLoop = *m_ctx.session.readEventsMarker;
        }
        m_ctx.session.readEventsMarker = false;
    }

    // Modal screens always wait for their closing; modeless ones only when they own the loop.
    const bool wait = m_spec.modal || (ownLoop && m_ctx.session.keepReadingEvents);
    m_waiting = wait;
    // Nobody waits for this window, so it goes by itself when it closes.
    m_selfDelete = !wait;
    setWindowModality(m_spec.modal ? Qt::ApplicationModal : Qt::NonModal);
    // A modeless screen opened from a modal one (the explorer run from the main menu) would be
    // blocked by it, never activated and never started: it becomes that window's own dialog.
    if (!m_spec.modal && !parentWidget())
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this)
            setParent(modal, windowFlags());
    QPointer<Panel> self(this);
    show();
    activateWindow();
    // Showing can already run the first activation, whose Start event may close the screen. A loop
    // started after that would have nobody left to end it.
    if (wait && self && !m_released) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec(m_spec.modal ? QEventLoop::DialogExec : QEventLoop::AllEvents);
        // m_loop points to a local variable, so it is cleared before that goes, unless the screen
        // itself is gone.
        if (self)
            m_loop = nullptr;
    }
    // Only the call that declared the marker removes it, so that the next first screen runs a loop
    // again.
    if (declaredMarker)
        m_ctx.session.readEventsMarker.reset();
    if (self && wait && !m_released)
        closePanel(); // the loop ended under us (the application is shutting down)
    // True means the screen has closed and will not delete itself; false means it was not waited
    // for and deletes itself on closing.
    return wait;
}

void Panel::showAgain()
{
    if (m_released)
        return;
    show();
    raise();
    activateWindow();
}

// ---------------------------------------------------------------- controls

void Panel::togglePanelId()
{
    // Goes by the field's own hidden state, so the toggle also works while the window is not on
    // screen.
    m_panelId->setVisible(m_panelId->isHidden());
    syncToggles();
}

void Panel::moveGridOff()
{
    m_grid->move(m_spec.gridLeft, m_grid->y());
}

// A field without a source still counts as a header field for Enter and is read-only, but reloads
// leave its text alone. Fields added before the first activation become read-only there.
void Panel::addHeaderField(QLineEdit *field, std::function<QString()> source)
{
    if (!field)
        return;
    m_headerFields.append(field);
    if (source)
        m_headerSources.insert(field, std::move(source));
    if (!m_firstActivation)
        field->setReadOnly(true);
}

void Panel::claimFocus(QWidget *widget)
{
    if (!widget)
        return;
    // Keeps the first activation from giving the focus to the grid, so it has to be set by the end
    // of that reload; later calls just move the focus.
    m_focusClaimed = true;
    widget->setFocus(Qt::OtherFocusReason);
}
