/*
 * Keeps stored passwords sealed with a libsodium secretbox under a random key held in a per-user
 * file. protectSecret and revealSecret each fetch the key through loadKey, which creates the file
 * on first use and refuses a file other users can reach. Both wipe their copy of the key with
 * sodium_memzero once the box is sealed or opened. Values without the prefix pass through
 * unchanged, so plain and protected values can sit side by side.
 */
#include "data/secret.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <sodium.h>

namespace ladora {

namespace {

constexpr const char* kKeyFile = "ladora.key";

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Reads the key, creating it on first use. The file is created exclusively with owner-only rights,
// so a second process racing us reads the winner's key instead of overwriting it.
bool loadKey(QByteArray* key, QString* error)
{
    // sodium_init may be called on every load, because it returns 1 when already initialised,
    // which passes this check.
    if (sodium_init() < 0)
        return fail(error, QStringLiteral("Die Verschlüsselungsbibliothek kann nicht gestartet werden."));
    const QString dir = secretKeyDir();
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return fail(error, QStringLiteral("Der Ordner für den Schlüssel kann nicht angelegt werden."));
    const QString path = QDir(dir).filePath(QString::fromLatin1(kKeyFile));
    QFile file(path);
    if (!file.exists()) {
        QByteArray fresh(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
        randombytes_buf(fresh.data(), size_t(fresh.size()));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            const bool written = file.write(fresh) == fresh.size() && file.flush();
            file.close();
            // A short or unflushed write is deleted, so the next call creates the key afresh
            // instead of failing on a damaged file.
            if (!written) {
                file.remove();
                return fail(error, QStringLiteral("Der Schlüssel kann nicht geschrieben werden."));
            }
        }
        sodium_memzero(fresh.data(), size_t(fresh.size()));
    }
    // a key others can read protects nothing: tightened, or not used
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The permissions are read again after setPermissions, and the key is refused only when group
    // or other bits are still set.
    if ((file.permissions() & others) &&
        (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || (file.permissions() & others)))
        return fail(error, QStringLiteral("Die Schlüsseldatei %1 ist für andere Benutzer lesbar, und ihre Rechte "
                                          "können nicht auf den Besitzer beschränkt werden.")
                               .arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Der Schlüssel kann nicht gelesen werden."));
    *key = file.readAll();
    // crypto_secretbox_KEYBYTES is 32. A file of any other length, an empty one included, is
    // refused rather than used.
    if (key->size() != crypto_secretbox_KEYBYTES)
        return fail(error, QStringLiteral("Die Schlüsseldatei ist beschädigt."));
    return true;
}

} // namespace

QString secretKeyDir()
{
    const QString env = qEnvironmentVariable("LADORA_KEY_DIR");
    if (!env.isEmpty())
        return env;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (!config.isEmpty())
        return config;
    return QDir::home().filePath(QStringLiteral(".config/ladora"));
}

bool isProtectedSecret(const QString& stored)
{
    return stored.startsWith(QLatin1String(kSecretPrefix));
}

bool protectSecret(const QString& plain, QString* stored, QString* error)
{
    if (plain.isEmpty()) {
        stored->clear();
        return true;
    }
    // An already protected value is kept as it stands instead of being sealed a second time.
    if (isProtectedSecret(plain)) {
        *stored = plain;
        return true;
    }
    QByteArray key;
    if (!loadKey(&key, error))
        return false;
    const QByteArray message = plain.toUtf8();
    // Layout: a 24-byte nonce, then the 16-byte MAC and the ciphertext. Example: a 10-byte
    // password gives 24 + 16 + 10 = 50 bytes, which is 68 base64 characters, or 73 with the
    // prefix.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A fresh random nonce on each call means the same password is stored differently each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    sodium_memzero(key.data(), size_t(key.size()));
    *stored = QString::fromLatin1(kSecretPrefix) + QString::fromLatin1(out.toBase64());
    return true;
}

bool revealSecret(const QString& stored, QString* plain, QString* error)
{
    if (!isProtectedSecret(stored)) {
        *plain = stored;
        return true;
    }
    // With AbortOnBase64DecodingErrors, invalid input decodes to an empty array, which the size
    // check below reports as damage.
    const QByteArray raw = QByteArray::fromBase64(stored.mid(int(qstrlen(kSecretPrefix))).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // Anything shorter than nonce plus MAC (40 bytes) cannot hold a box, and the message size
    // computed below would be negative.
    if (raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return fail(error, QStringLiteral("Das gespeicherte Passwort ist beschädigt. Bitte geben Sie es neu ein."));
    QByteArray key;
    if (!loadKey(&key, error))
        return false;
    const auto* nonce = reinterpret_cast<const unsigned char*>(raw.constData());
    const qsizetype boxSize = raw.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray message(boxSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    const int rc = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
        static_cast<unsigned long long>(boxSize), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
    sodium_memzero(key.data(), size_t(key.size()));
    // A nonzero result means the MAC did not verify, either because the key file differs or
    // because the data was altered. In that case plain is left unwritten.
    if (rc != 0)
        return fail(error, QStringLiteral("Das gespeicherte Passwort kann mit dem Schlüssel dieses Benutzers nicht "
                                          "gelesen werden. Bitte geben Sie es neu ein."));
    *plain = QString::fromUtf8(message);
    return true;
}

} // namespace ladora
