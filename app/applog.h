#pragma once

#include <QFile>
#include <QString>

// The log of `zel --log FILE`: one time-stamped entry per connection, error and run, appended to
// the file (several runs and processes may share it), which only its owner may read. Every text is
// masked first, also against the connection string of the command line: no password reaches it.
class AppLog
{
public:
    // False, with the reason in Spanish, when the file cannot be opened for appending.
    bool open(const QString &path, QString &error);
    bool isOpen() const { return m_file.isOpen(); }

    // The connection string or data source name of the command line.
    void setGiven(const QString &given) { m_given = given; }

    // kind: one Spanish word ("inicio", "conexión", "error"...). Nothing happens while not open.
    // The lines of a text after its first are indented under it.
    void write(const QString &kind, const QString &text);

private:
    QFile m_file;
    QString m_given;
};
