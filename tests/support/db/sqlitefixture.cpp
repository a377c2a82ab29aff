/*
 * Builds a temporary SQLite file from a script and hands out ODBC connections to it. The
 * constructor picks the path and runs the script through exec, which opens and closes its own
 * sqlite3 handle each time, so none of them stays open beside the ODBC connections. connection()
 * and openConnection() both start from the same path.
 */
#include "tests/support/db/sqlitefixture.h"

#include "demo/demodatabase.h"

#include <sqlite3.h>
#include <stdexcept>

SqliteFixture::SqliteFixture(const QString &sql)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no se pudo crear la carpeta temporal de la base de prueba");
    m_path = m_dir.filePath(QStringLiteral("fixture.db"));
    exec(sql.isEmpty() ? QStringLiteral("PRAGMA user_version = 1;") : sql);
}

// Members go in reverse order of declaration, so m_connection closes before m_dir removes the
// folder with the file.
SqliteFixture::~SqliteFixture() = default;

void SqliteFixture::exec(const QString &sql) const
{
    sqlite3 *handle = nullptr;
    const QByteArray file = m_path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually gives back a handle even when opening fails; it carries the message and
        // must still be closed.
        const std::string error = handle ? sqlite3_errmsg(handle) : "sin memoria";
        sqlite3_close(handle);
        throw std::runtime_error("no se pudo abrir la base de prueba: " + error);
    }
    sqlite3_busy_timeout(handle, 2000);
    // A test file need not survive a power cut; syncing every insert made fixtures slow.
    sqlite3_exec(handle, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;", nullptr, nullptr, nullptr);
    char *error = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_exec(handle, text.constData(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(handle);
    if (rc != SQLITE_OK)
        throw std::runtime_error("error en el SQL de la base de prueba: " + message);
}

QString SqliteFixture::connectionString() const
{
    return DemoDatabase::connectionString(m_path);
}

db::Connection &SqliteFixture::connection()
{
    if (!m_connection)
        m_connection = std::make_unique<db::Connection>(connectionString());
    return *m_connection;
}

std::unique_ptr<db::Connection> SqliteFixture::openConnection() const
{
    return std::make_unique<db::Connection>(connectionString());
}
