#pragma once

#include <QByteArray>
#include <QString>

// Salted, memory-hard password hashes in libsodium's self-describing string form. A password is
// the bytes the user typed; a QString is taken as its UTF-8 bytes.
class PasswordHash
{
public:
    enum class Cost { Interactive, Minimal };

    // Empty on failure (out of memory); a UTF-8 copy made of a QString is wiped afterwards.
    static QString make(const QByteArray &password, Cost cost = Cost::Interactive);
    static QString make(const QString &password, Cost cost = Cost::Interactive);
    // The cost parameters are read from the hash itself, so old and new hashes both verify.
    static bool verify(const QString &hash, const QByteArray &password);
    static bool verify(const QString &hash, const QString &password);
    // The work of a verification against a hash no password matches, made once per process with the
    // interactive cost; always false. A user without a password then takes as long to refuse as
    // one with a wrong password. Call prepare() early so that the first refusal is not the slow one.
    static bool verifyAgainstNothing(const QByteArray &password);
    static void prepare();

    // How many verifications have run in this process, real or against nothing.
    static int verifications();
};
