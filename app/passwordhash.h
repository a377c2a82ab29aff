#pragma once

#include <QString>

// Salted, memory-hard password hashes in libsodium's self-describing string form.
class PasswordHash
{
public:
    enum class Cost { Interactive, Minimal };

    // Empty on failure (out of memory); the plain password is wiped from the scratch buffer.
    static QString make(const QString &password, Cost cost = Cost::Interactive);
    // The cost parameters are read from the hash itself, so old and new hashes both verify.
    static bool verify(const QString &hash, const QString &password);
};
