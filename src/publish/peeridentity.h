#pragma once
#include "publish/ftpsession.h"

#include <QByteArray>
#include <QString>

namespace ladora {

// OpenSSH's form of a host key's fingerprint: "SHA256:" and the unpadded base64 of the key's digest.
QString sshFingerprint(const QByteArray& keyBlob);
// "ssh-ed25519" and so on for libcurl's key type numbers.
QString sshKeyTypeName(int curlKeyType);

// The identity of a certificate given in PEM form: its SHA-256 fingerprint as hex pairs and, as the
// pin, libcurl's form of its public key's digest ("sha256//" + base64). The problem is Unknown for a
// readable certificate and None when the text holds none.
PeerIdentity certificateIdentity(const QByteArray& pem);

// The DER bytes of the SubjectPublicKeyInfo inside a DER certificate; empty when it cannot be read.
QByteArray subjectPublicKeyInfo(const QByteArray& certificateDer);
// The end of a DER certificate's validity (UTC); invalid when it cannot be read.
QDateTime certificateValidUntil(const QByteArray& certificateDer);

} // namespace ladora
