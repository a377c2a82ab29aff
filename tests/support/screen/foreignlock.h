#pragma once

#include <QString>
#include <atomic>
#include <sqlite3.h>

// Another program holding a SQLite file locked through its own connection: while it lives nobody
// else reads or writes the file.
class ForeignLock
{
public:
    explicit ForeignLock(const QString &path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &m_db) == SQLITE_OK)
            m_locked = sqlite3_exec(m_db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ForeignLock()
    {
        release();
        sqlite3_close(m_db);
    }
    ForeignLock(const ForeignLock &) = delete;
    ForeignLock &operator=(const ForeignLock &) = delete;

    bool locked() const { return m_locked; }
    // May be called from another thread, while the file's reader waits.
    void release()
    {
        if (m_locked.exchange(false))
            sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    }

private:
    sqlite3 *m_db = nullptr;
    std::atomic<bool> m_locked{false};
};
