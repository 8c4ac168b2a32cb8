#include "publish/peeridentity.h"

#include <QCryptographicHash>
#include <curl/curl.h>

namespace ladora {
namespace {

// One DER element at pos: its tag, where its content starts and how long it is.
struct Element
{
    unsigned char tag = 0;
    qsizetype content = 0;
    qsizetype length = 0;
    qsizetype end() const { return content + length; }
};

bool readElement(const QByteArray& der, qsizetype pos, qsizetype limit, Element* out)
{
    if (pos + 2 > limit)
        return false;
    out->tag = static_cast<unsigned char>(der[pos]);
    const auto first = static_cast<unsigned char>(der[pos + 1]);
    qsizetype p = pos + 2;
    qsizetype length = 0;
    if (first < 0x80) {
        length = first;
    } else {
        const int bytes = first & 0x7f;
        if (bytes == 0 || bytes > 4 || p + bytes > limit)
            return false;
        for (int i = 0; i < bytes; ++i)
            length = (length << 8) | static_cast<unsigned char>(der[p++]);
    }
    out->content = p;
    out->length = length;
    return length >= 0 && out->end() <= limit;
}

QString hexPairs(const QByteArray& digest)
{
    return QString::fromLatin1(digest.toHex(':').toUpper());
}

} // namespace

QString sshFingerprint(const QByteArray& keyBlob)
{
    const QByteArray digest = QCryptographicHash::hash(keyBlob, QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:") +
           QString::fromLatin1(digest.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
}

QString sshKeyTypeName(int curlKeyType)
{
    switch (curlKeyType) {
    case CURLKHTYPE_RSA1:
        return QStringLiteral("rsa1");
    case CURLKHTYPE_RSA:
        return QStringLiteral("ssh-rsa");
    case CURLKHTYPE_DSS:
        return QStringLiteral("ssh-dss");
    case CURLKHTYPE_ECDSA:
        return QStringLiteral("ecdsa");
    case CURLKHTYPE_ED25519:
        return QStringLiteral("ssh-ed25519");
    default:
        return QStringLiteral("unbekannt");
    }
}

QByteArray subjectPublicKeyInfo(const QByteArray& der)
{
    // Certificate ::= SEQUENCE { tbsCertificate SEQUENCE { [0] version OPTIONAL, serialNumber, signature,
    // issuer, validity, subject, subjectPublicKeyInfo, ... }, ... }
    Element cert;
    Element tbs;
    if (!readElement(der, 0, der.size(), &cert) || cert.tag != 0x30 ||
        !readElement(der, cert.content, cert.end(), &tbs) || tbs.tag != 0x30)
        return {};
    qsizetype pos = tbs.content;
    Element e;
    if (!readElement(der, pos, tbs.end(), &e))
        return {};
    if (e.tag == 0xA0)
        pos = e.end();
    // serialNumber, signature, issuer, validity, subject
    for (int skip = 0; skip < 5; ++skip) {
        if (!readElement(der, pos, tbs.end(), &e))
            return {};
        pos = e.end();
    }
    if (!readElement(der, pos, tbs.end(), &e) || e.tag != 0x30)
        return {};
    return der.mid(pos, e.end() - pos);
}

PeerIdentity certificateIdentity(const QByteArray& pem)
{
    PeerIdentity id;
    const qsizetype begin = pem.indexOf("-----BEGIN CERTIFICATE-----");
    const qsizetype end = pem.indexOf("-----END CERTIFICATE-----");
    if (begin < 0 || end < begin)
        return id;
    const qsizetype start = begin + qstrlen("-----BEGIN CERTIFICATE-----");
    const QByteArray der = QByteArray::fromBase64(pem.mid(start, end - start).simplified().replace(' ', ""));
    const QByteArray spki = subjectPublicKeyInfo(der);
    if (spki.isEmpty())
        return id;
    id.problem = PeerIdentity::Problem::Unknown;
    id.fingerprint = hexPairs(QCryptographicHash::hash(der, QCryptographicHash::Sha256));
    id.pin = QStringLiteral("sha256//") +
             QString::fromLatin1(QCryptographicHash::hash(spki, QCryptographicHash::Sha256).toBase64());
    return id;
}

} // namespace ladora
