/*
 * Turns a password into a salted libsodium string and checks a password against such a string. The
 * QString overloads convert to UTF-8, hand over to the QByteArray ones and wipe the copy they
 * made. A check against a missing or unreadable hash still does the hashing work, using a decoy
 * hash built once per process and kept in a static.
 */
#include "app/passwordhash.h"

#include <atomic>
#include <sodium.h>

namespace {

bool sodiumReady()
{
    // sodium_init() gives 0 the first time, 1 when the library is already set up and -1 on
    // failure, so both good answers pass. The static keeps the outcome, a failure included, until
    // the process ends.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::atomic<int> g_verifications{0};

// A hash of a random password nobody knows, thrown away at once.
const QByteArray &nothingsHash()
{
    static const QByteArray hash = [] {
        QByteArray unknown(32, '\0');
        randombytes_buf(unknown.data(), size_t(unknown.size()));
        const QString made = PasswordHash::make(unknown);
        sodium_memzero(unknown.data(), size_t(unknown.size()));
        return made.toLatin1();
    }();
    return hash;
}

} // namespace

QString PasswordHash::make(const QByteArray &password, Cost cost)
{
    if (!sodiumReady())
        return {};
    char out[crypto_pwhash_STRBYTES] = {};
    const unsigned long long ops = cost == Cost::Minimal ? crypto_pwhash_OPSLIMIT_MIN
                                                         : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = cost == Cost::Minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    // The salt is drawn anew on each call, so the same password gives a different string every
    // time; two hashes can't be compared as text, only through verify().
    if (crypto_pwhash_str(out, password.constData(), static_cast<unsigned long long>(password.size()), ops, mem) != 0)
        return {};
    return QString::fromLatin1(out);
}

QString PasswordHash::make(const QString &password, Cost cost)
{
    QByteArray bytes = password.toUtf8();
    const QString hash = make(bytes, cost);
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    return hash;
}

bool PasswordHash::verify(const QString &hash, const QByteArray &password)
{
    ++g_verifications;
    if (!sodiumReady())
        return false;
    const QByteArray stored = hash.trimmed().toLatin1();
    // The rehash test serves as a parser here: 0 means the string has the interactive cost, 1 that
    // its cost differs, -1 that it can't be read. A hash made with Cost::Minimal gives 1 and so
    // still counts as readable.
    const bool readable = !stored.isEmpty() && stored.size() < qsizetype(crypto_pwhash_STRBYTES) &&
                          crypto_pwhash_str_needs_rehash(stored.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                         crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
    // an unreadable hash is refused after the same work as a wrong password
    const QByteArray &against = readable ? stored : nothingsHash();
    const bool match = crypto_pwhash_str_verify(against.constData(), password.constData(),
                                                static_cast<unsigned long long>(password.size())) == 0;
    // A match alone isn't enough, since it may have been made against the decoy.
    return readable && match;
}

bool PasswordHash::verify(const QString &hash, const QString &password)
{
    QByteArray bytes = password.toUtf8();
    const bool ok = verify(hash, bytes);
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    return ok;
}

bool PasswordHash::verifyAgainstNothing(const QByteArray &password)
{
    verify(QString(), password);
    return false;
}

void PasswordHash::prepare()
{
    if (sodiumReady())
        nothingsHash();
}

int PasswordHash::verifications()
{
    return g_verifications.load();
}
