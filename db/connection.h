#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace db {

class ConnectionImpl;

enum class Dialect {
    SqlServer, // texts run unchanged
    Sqlite,    // texts run without the WITH (NOLOCK) hints
    Other,     // texts run unchanged
};

// Where the layer sends the errors that end a read. The framework connects it to its error box;
// by default the message goes to qWarning.
using ErrorSink = std::function<void(const QString &message)>;

// One open ODBC connection. It owns the statement declarations of the read layer, so a statement
// is prepared once for as long as the connection lives. Several results can be open at the same
// time (native in SQLite; for SQL Server the connection string needs MARS_Connection=yes).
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

    void setErrorSink(ErrorSink sink);
    void reportError(const QString &message) const;

    // How often and how long HandleReturnCode lets a busy or deadlocked fetch be repeated.
    void setRetryPolicy(int maxRepeats, int pauseMs);
    int maxRepeats() const;
    int repeatPauseMs() const;

    // Number of statements prepared on this connection so far (read layer and commands).
    int prepareCount() const;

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
