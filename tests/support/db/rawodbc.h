#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A plain ODBC connection past the code under test, for fixtures: runs texts as they are and reads
// every value back as text. Failures throw std::runtime_error with the driver's diagnostics.
class RawOdbc
{
public:
    explicit RawOdbc(const QString &connectionString);
    ~RawOdbc();

    RawOdbc(const RawOdbc &) = delete;
    RawOdbc &operator=(const RawOdbc &) = delete;

    void exec(const QString &sql) const;

    // NULL reads as "<null>"; dates, floats and decimals as SQLite's own text shows them
    // ("2021-01-04 00:00:00.000", "2.0", "12.5", "3015"), so that a test reads one text on every engine.
    QList<QStringList> query(const QString &sql) const;

private:
    void *m_env = nullptr;
    void *m_dbc = nullptr;
};
