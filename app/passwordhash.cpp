#include "app/passwordhash.h"

#include <QByteArray>
#include <sodium.h>

namespace {

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Holds the UTF-8 password only as long as needed and wipes it afterwards.
class Secret
{
public:
    explicit Secret(const QString &text) : m_bytes(text.toUtf8()) {}
    ~Secret() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    Secret(const Secret &) = delete;
    Secret &operator=(const Secret &) = delete;
    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

QString PasswordHash::make(const QString &password, Cost cost)
{
    if (!sodiumReady())
        return {};
    const Secret secret(password);
    char out[crypto_pwhash_STRBYTES] = {};
    const unsigned long long ops = cost == Cost::Minimal ? crypto_pwhash_OPSLIMIT_MIN
                                                         : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = cost == Cost::Minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, secret.data(), secret.size(), ops, mem) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString &hash, const QString &password)
{
    if (!sodiumReady())
        return false;
    const QByteArray stored = hash.trimmed().toLatin1();
    if (stored.isEmpty() || stored.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    const Secret secret(password);
    return crypto_pwhash_str_verify(stored.constData(), secret.data(), secret.size()) == 0;
}
