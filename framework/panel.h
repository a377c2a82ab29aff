#pragma once

#include "framework/commandtable.h"
#include "framework/eventdispatcher.h"
#include "framework/panelcontext.h"
#include "services/menubarbuilder.h"
#include "services/menubarloaders.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>

class HelpViewer;
class HiddenGrid;
class QEventLoop;
class QKeyEvent;
class QLabel;
class QMenu;
class QVBoxLayout;

// The constants that tell one screen from another.
struct PanelSpec
{
    enum class Border { FixedNoMaximise, FixedMaximise, None };

    QString programName; // shown in the panel-id field: "Wvzel", "WExpProc", ...
    int helpTopic = 0;
    QString caption;   // caption when the window is built
    bool modal = true; // false: the modeless screen that may run its own event loop
    MenuBarLoader menuBarLoader = nullptr;
    Border border = Border::FixedNoMaximise;
    bool exitOnDestroy = true;        // run `Exit` when the window is destroyed
    int gridLeft = 2000;              // where `moveGridOff` puts the hidden grid
    bool setsApplicationIcon = true;  // the application window takes "mnu.ico" on entry
    bool usesMenuIcon = true;         // the window icon is "mnu.ico" (else the application's icon)
    bool publishesOwnContext = false; // publishes its own work-table context instead of adopting one
    // What F8, F11 and F12 run: an event name, or empty for the default (F8: next row of the hidden
    // grid; F11, F12: nothing).
    QString f8Event;
    QString f11Event;
    QString f12Event;
    bool enterRunsEvent = false; // Enter on the hidden grid runs the `Enter` event
};

// The window every screen is built on: menu bar, header, body, the panel-id field and "Confirmar"
// button at the foot, a status bar whose message line is the screen's, and the hidden grid that
// drives the refresh cycle. Behaviour is a table of named events (EventDispatcher) that menu
// commands (CommandTable), keys and controls run; the window supplies the form refresh.
class Panel : public QDialog, public MenuBarBuilder
{
    Q_OBJECT
public:
    using EventBody = EventDispatcher::Body;

    Panel(PanelContext &context, PanelSpec spec, QWidget *parent = nullptr);
    ~Panel() override;

    PanelContext &context() const { return m_ctx; }
    const PanelSpec &spec() const { return m_spec; }

    // ---- events
    // Adds or replaces a named event. Names are compared ignoring case.
    void registerEvent(const QString &name, EventBody body) { m_events.registerEvent(name, std::move(body)); }
    template<class T>
    void registerEvent(const QString &name, void (T::*method)())
    {
        T *self = static_cast<T *>(this);
        registerEvent(name, [self, method] { (self->*method)(); });
    }
    bool hasEvent(const QString &name) const { return m_events.hasEvent(name); }
    // A menu command of the screen's own, compared ignoring case before the standard commands;
    // it runs `eventName` (the command's own name when empty) as a top-level event.
    void registerCommand(const QString &command, const QString &eventName = QString());
    // Top-level event: runs the body, then the form refresh. Returns whether the event exists; a name
    // that does not is a programming error, logged and shown in the error box.
    bool runEvent(const QString &name) { return m_events.runEvent(name); }
    // Sub-event: runs the body only; the current event name is kept around it. Unknown names as above.
    bool runSubEvent(const QString &name) { return m_events.runSubEvent(name); }
    // The command dispatcher: own commands first, then the standard ones. Whether it handled the name.
    bool dispatchCommand(const QString &command);
    static QStringList standardCommands();

    QString currentEvent() const { return m_events.currentEvent(); }
    bool inEvent() const { return m_events.inEvent(); }
    int pendingRefresh() const { return m_events.pendingRefresh(); }
    // 1: reload at the end of the event; 2: reload keeping the hidden grid's position.
    void setPendingRefresh(int mode) { m_events.setPendingRefresh(mode); }
    // The standard Refresh: ask for a reload and run the form refresh (deferred to the end of the
    // event when one is running).
    void refreshPanel();
    // The form refresh that closes every top-level event.
    void formRefresh();

    bool firstActivation() const { return m_firstActivation; }
    bool exiting() const { return m_exiting; }
    bool userCancel() const { return m_userCancel; }
    void setUserCancel(bool on) { m_userCancel = on; }
    bool onButton() const { return m_onButton; }
    int lastKey() const { return m_lastKey; }
    int activationCount() const { return m_activations; }
    int workContext() const { return m_workContext; }

    // ---- talking to the user
    // Message line: an empty text or a single blank clears it.
    void setMessage(const QString &text);
    QString message() const;
    void showError(const QString &text);
    bool ask(const QString &text, const QString &title = QStringLiteral("ZEL"));
    // The screen's help window, made on first use; it lives as long as the screen.
    HelpViewer *helpViewer();
    bool hasHelpViewer() const;
    void showHelp();
    void showHelpIndex();
    void setStatusBarVisible(bool visible);
    bool statusBarVisible() const;

    // While a long read runs: processes what is pending without letting user input through; Esc
    // pressed meanwhile sets the user-cancel flag. When the flag is set, asks `question`; Yes shows
    // `notice` on the message line and answers true; No clears the flag and answers false.
    bool cancelCheck(const QString &question = QStringLiteral("¿Cancela el programa? (S/N)"),
                     const QString &notice = QStringLiteral("Programa cancelado por el usuario"));
    // Holds back user input to this window (nested calls count); used by the tree loads. A hold
    // taken inside an event that fails is let go when the failure is caught.
    void holdInput(bool on);
    bool inputHeld() const { return !m_holdDepths.isEmpty(); }
    // Holds input for as long as it lives.
    class InputHold
    {
    public:
        explicit InputHold(Panel &panel) : m_panel(panel) { m_panel.holdInput(true); }
        ~InputHold() { m_panel.holdInput(false); }
        InputHold(const InputHold &) = delete;
        InputHold &operator=(const InputHold &) = delete;

    private:
        Panel &m_panel;
    };
    // Paints the window now, before a long load starts.
    void paintNow();

    // ---- failures
    // A key press or a click in this window: what was reported before may be reported again, here
    // and by the database layer.
    void beginUserAction();
    // Shows a failure caught around `what` in the error box, once until the user does something new.
    void reportFailure(const QString &what, const QString &message);
    // The error box text for a failure of `what`.
    static QString failureText(const QString &what, const QString &message);
    // The message line's text while the database keeps the screen waiting on another program's lock.
    static QString databaseBusyText();

    // ---- calls of other programs
    // Around a screen: keeps the hidden grid's position and the focused control, and activates this
    // window again afterwards (so its menu bar is rebuilt 50 ms later), also when the call fails; the
    // failure then goes on to end the event.
    void callProgram(const std::function<void()> &call);
    // Around a procedure: keeps the hidden grid's position.
    void callProcedure(const std::function<void()> &call);

    // ---- keys
    // The window key handler: records the key, Ctrl+Home/PgUp/PgDn/End move the hidden grid, Esc
    // sets the user-cancel flag and closes. Child controls that take keys themselves (the tree view)
    // pass them on here. Returns whether the key was used.
    bool windowKey(QKeyEvent *event);
    void bindFunctionKeys();
    void releaseFunctionKeys();
    bool functionKeyBound(int key) const { return m_boundKeys.contains(key); }
    bool enterBound() const { return m_enterBound; }
    void bindEnter() { m_enterBound = true; }
    void unbindEnter() { m_enterBound = false; }
    // Enter on the hidden grid (and the Confirm command, and a double click on the grid).
    void enterKey();

    // ---- closing
    // Lets the window go: exit flag, keys released, global reference removed, window hidden, `Exit`
    // where the screen runs it; ends the event loop when this is the main program.
    void closePanel();
    bool released() const { return m_released; }

    // ---- controls
    QWidget *header() const { return m_header; }
    QWidget *body() const { return m_body; }
    QLineEdit *panelIdField() const { return m_panelId; }
    QPushButton *confirmButton() const { return m_confirm; }
    QMenuBar *panelMenuBar() const { return m_menuBar; }
    QStatusBar *panelStatusBar() const { return m_statusBar; }
    HiddenGrid *grid() const { return m_grid; }
    void togglePanelId();
    void moveGridOff();
    // A header field: read-only from the first activation, unbinds Enter when focused; `source`, when
    // given, is what the form refresh shows in it again.
    void addHeaderField(QLineEdit *field, std::function<QString()> source = {});
    // Puts the focus on a control and keeps the first activation from moving it to the grid.
    void claimFocus(QWidget *widget);
    QDate gridDate() const { return m_gridDate; }
    void setGridDate(const QDate &date) { m_gridDate = date; }

    // The menu command of that name, if the menu bar has it.
    QAction *commandAction(const QString &command) const;
    QStringList menuCommands() const;
    void loadMenuBar();
    int menuBarLoads() const { return m_menuBarLoads; }

    // MenuBarBuilder
    void clearMenuBar() override;
    void addMenu(const QString &title) override;
    void addCommand(const QString &text, const QString &command, const QString &shortcut = QString()) override;
    void addSeparator() override;
    QString menuBarOwner() const override { return m_spec.programName; }

    // ---- entry (used by enterPanel)
    // Runs the entry steps and shows the window; returns true when it waited for the window to close
    // (modal, or the modeless screen running its own loop). `clearReference` is called on closing.
    bool enter(std::function<void()> clearReference);
    // Shows an existing window again, unchanged.
    void showAgain();
    // Every screen window open now, last opened last.
    static QList<Panel *> openPanels();

signals:
    void activated();
    void panelClosed();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void accept() override;

private:
    struct StandardCommand
    {
        QString name;
        void (*run)(Panel &);
    };
    // The commands every screen answers to after its own.
    static const QList<StandardCommand> &standardCommandList();
    QList<CommandTable::Command> boundStandardCommands();

    void onActivated();
    void onDeactivated();
    void syncToggles();
    void firstActivationSteps();
    void reloadGrid(bool keepPosition);
    bool loadRow();
    void applyMessageRule();
    void reloadHeaderFields();
    bool functionKey(int key);
    void applyToFocused(const char *method);
    void shutdown();
    void onMenuBarTimer();
    // Runs work no event encloses (a standard command, the first refresh, a menu-bar load) and
    // handles its failure as an event's.
    void contain(const QString &what, const std::function<void()> &work);
    // After a failure: lets go of the input holds taken since `keep` were held.
    void releaseHoldsAbove(qsizetype keep);
    static void databaseWaitChanged(bool waiting);

    PanelContext &m_ctx;
    PanelSpec m_spec;

    EventDispatcher m_events;
    CommandTable m_commands;
    bool m_firstActivation = true;
    bool m_firstActivationRunning = false;
    bool m_exiting = false;
    bool m_released = false;
    bool m_windowActive = false;
    bool m_userCancel = false;
    bool m_onButton = false;
    int m_lastKey = 0;
    int m_activations = 0;
    int m_workContext = -1;
    bool m_focusClaimed = false;
    bool m_enterBound = false;
    QSet<int> m_boundKeys;
    QList<int> m_holdDepths; // per input hold, the event depth it was taken at
    int m_storedRow = -1;
    int m_loadRequests = 0;
    QDate m_gridDate;
    bool m_waiting = false;
    bool m_selfDelete = false;
    QEventLoop *m_loop = nullptr;
    std::function<void()> m_clearReference;

    QVBoxLayout *m_layout = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_currentMenu = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_footer = nullptr;
    QLineEdit *m_panelId = nullptr;
    QPushButton *m_confirm = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_messageLine = nullptr;
    QString m_message; // as the screen gave it; the line shows it trimmed
    HiddenGrid *m_grid = nullptr;
    QPointer<HelpViewer> m_help;
    QTimer m_menuTimer;
    bool m_menuTimerFirst = false;
    int m_menuBarLoads = 0;
    QList<QPointer<QLineEdit>> m_headerFields;
    QHash<QLineEdit *, std::function<QString()>> m_headerSources;
};
