#pragma once

#include "db/dialect.h"

#include <QString>
#include <functional>
#include <memory>

namespace db {

class ConnectionImpl;

// Where the layer sends the errors that end a read. The framework connects it to its error box;
// by default the message goes to qWarning.
using ErrorSink = std::function<void(const QString &message)>;

// Told true when the layer starts waiting for a busy or locked database (the first repeat of a
// call) and false when that wait ends, with success or with the final report.
using WaitObserver = std::function<void(bool waiting)>;

// One open ODBC connection. It owns the statement declarations of the read layer, so a statement
// is prepared once for as long as the connection lives. Several results can be open at the same
// time (native in SQLite and psqlODBC; for SQL Server the connection string needs
// MARS_Connection=yes).
class Connection
{
public:
    // Opens the connection or throws db::Error with a Spanish message that carries SQLSTATE and
    // the driver's text; a password of the connection string never appears in it.
    explicit Connection(const QString &connectionString);
    ~Connection();

    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    Dialect dialect() const;
    QString dbmsName() const;

    // The text as this connection runs it.
    QString adaptSql(const QString &sql) const;
    static QString adaptSql(Dialect dialect, const QString &sql);

    void setErrorSink(ErrorSink sink);
    // Always passed on; the layer's own reports go through reportOnce().
    void reportError(const QString &message) const;

    // Passes the message to the error sink unless the same key was already reported since the last
    // beginUserAction(): a screen that reads a list again after the box closes does not get the
    // same box again. Returns whether it was passed on.
    bool reportOnce(const QString &key, const QString &message);

    // The user did something new (a key, a click): the errors met from now on are reported again.
    void beginUserAction();

    void setWaitObserver(WaitObserver observer);

    // How often and how long HandleReturnCode lets a busy or deadlocked fetch be repeated.
    void setRetryPolicy(int maxRepeats, int pauseMs);
    int maxRepeats() const;
    int repeatPauseMs() const;

    // Round trips so far (read layer and commands): statements prepared, executions, and block
    // fetches that reached the driver (rows served from a block already fetched do not count).
    int prepareCount() const;
    int executeCount() const;
    int fetchCount() const;

    // Number of fetches repeated so far because the database was busy or chose a deadlock victim.
    int repeatedCalls() const;

    // The connection string with every password replaced by "****".
    static QString masked(const QString &connectionString);

    // Set to 1 before each fetch; HandleReturnCode clears it unless the fetch is to be repeated.
    int RepeatCall = 0;

    ConnectionImpl &impl() { return *m_impl; }
    const ConnectionImpl &impl() const { return *m_impl; }

private:
    std::unique_ptr<ConnectionImpl> m_impl;
};

} // namespace db
