#pragma once
#include <QString>

namespace ladora {

// Passwords kept in the shop table (ftp_passwort, HTTP_ProxyPasswort) are stored protected with a
// libsodium secretbox under a per-user key. The key file "ladora.key" lies in the user's own
// configuration folder (QStandardPaths::AppConfigLocation, else ~/.config/ladora; the environment
// variable LADORA_KEY_DIR overrides both), is created with mode 0600 on first use and never leaves
// it. Stored form: "enc1:" + base64(nonce | box). A value without the prefix is a plain password
// from an older shop: it is accepted as it is and protected at the next save.
inline constexpr const char* kSecretPrefix = "enc1:";

QString secretKeyDir();
bool isProtectedSecret(const QString& stored);
// The stored form of a password; an empty password stays empty. False with a German message when
// the key cannot be read or created.
bool protectSecret(const QString& plain, QString* stored, QString* error = nullptr);
// The password of a stored value. A plain value comes back unchanged. False with a German message
// (never containing the value) when a protected value cannot be opened with this user's key.
bool revealSecret(const QString& stored, QString* plain, QString* error = nullptr);

} // namespace ladora
