/*
 * Derives what identifies a server. For an SSH host key it gives the SHA-256 fingerprint and names
 * curl's key type. For a PEM certificate it gives the fingerprint of the whole certificate, its
 * end of validity, and a pin made from the hash of its subjectPublicKeyInfo. A minimal DER reader
 * walks the nested SEQUENCEs, and tbsField steps over the optional version and a given number of
 * fields to reach the one wanted. Any parse failure returns an empty result rather than a partial
 * one.
 */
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

// Reads one tag-length header. A length byte below 0x80 is the length itself; otherwise its low 7
// bits give how many length bytes follow. Example: 30 82 01 0A gives tag 0x30, length 0x010A =
// 266, and content starting at pos + 4. The element is rejected when its content would run past
// limit.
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
        // A count of zero (indefinite length) is rejected, and so is one above 4, which keeps the
        // assembled length within 32 bits.
        if (bytes == 0 || bytes > 4 || p + bytes > limit)
            return false;
        for (int i = 0; i < bytes; ++i)
            length = (length << 8) | static_cast<unsigned char>(der[p++]);
    }
    out->content = p;
    out->length = length;
    return length >= 0 && out->end() <= limit;
}

// Upper-case hex joined by colons, for example bytes 0xAB 0x01 become "AB:01".
QString hexPairs(const QByteArray& digest)
{
    return QString::fromLatin1(digest.toHex(':').toUpper());
}

// Certificate ::= SEQUENCE { tbsCertificate SEQUENCE { [0] version OPTIONAL, serialNumber, signature,
// issuer, validity, subject, subjectPublicKeyInfo, ... }, ... }
// The element of tbsCertificate that follows `skip` elements after the version.
bool tbsField(const QByteArray& der, int skip, Element* out, qsizetype* start)
{
    Element cert;
    Element tbs;
    if (!readElement(der, 0, der.size(), &cert) || cert.tag != 0x30 ||
        !readElement(der, cert.content, cert.end(), &tbs) || tbs.tag != 0x30)
        return false;
    qsizetype pos = tbs.content;
    Element e;
    if (!readElement(der, pos, tbs.end(), &e))
        return false;
    // The version is present only as context tag [0]; it is skipped here so that skip counts from
    // serialNumber.
    if (e.tag == 0xA0)
        pos = e.end();
    for (int i = 0; i < skip; ++i) {
        if (!readElement(der, pos, tbs.end(), &e))
            return false;
        pos = e.end();
    }
    *start = pos;
    return readElement(der, pos, tbs.end(), out);
}

} // namespace

// Unpadded base64 of the SHA-256 digest of the raw key blob, behind the "SHA256:" prefix.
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
    // after serialNumber, signature, issuer, validity, subject
    Element e;
    qsizetype start = 0;
    // Five fields are skipped to land on subjectPublicKeyInfo. The whole encoded SEQUENCE is
    // returned because the pin hashes exactly those bytes.
    if (!tbsField(der, 5, &e, &start) || e.tag != 0x30)
        return {};
    return der.mid(start, e.end() - start);
}

QDateTime certificateValidUntil(const QByteArray& der)
{
    // Validity ::= SEQUENCE { notBefore Time, notAfter Time }, after serialNumber, signature, issuer
    Element validity;
    qsizetype start = 0;
    Element notBefore;
    Element notAfter;
    if (!tbsField(der, 3, &validity, &start) || validity.tag != 0x30 ||
        !readElement(der, validity.content, validity.end(), &notBefore) ||
        !readElement(der, notBefore.end(), validity.end(), &notAfter))
        return {};
    const QString text = QString::fromLatin1(der.mid(notAfter.content, notAfter.length));
    QDateTime when;
    // If a two-digit year parses to before 1950, it is moved forward a century, so "30…" ends as
    // 2030 while "99…" stays 1999.
    if (notAfter.tag == 0x17) { // UTCTime: two-digit years, 1950 to 2049
        when = QDateTime::fromString(text, QStringLiteral("yyMMddHHmmss'Z'"));
        if (when.isValid() && when.date().year() < 1950)
            when = when.addYears(100);
    } else if (notAfter.tag == 0x18) { // GeneralizedTime
        when = QDateTime::fromString(text, QStringLiteral("yyyyMMddHHmmss'Z'"));
    }
    // Both formats end in 'Z', so the parsed wall time is marked as UTC rather than local time.
    if (when.isValid())
        when.setTimeSpec(Qt::UTC);
    return when;
}

PeerIdentity certificateIdentity(const QByteArray& pem)
{
    PeerIdentity id;
    // Only the first certificate block is used. If the first END marker comes before the first
    // BEGIN, nothing is returned.
    const qsizetype begin = pem.indexOf("-----BEGIN CERTIFICATE-----");
    const qsizetype end = pem.indexOf("-----END CERTIFICATE-----");
    if (begin < 0 || end < begin)
        return id;
    const qsizetype start = begin + qstrlen("-----BEGIN CERTIFICATE-----");
    // simplified() and the removal of spaces strip line breaks and padding, so only base64
    // characters are decoded.
    const QByteArray der = QByteArray::fromBase64(pem.mid(start, end - start).simplified().replace(' ', ""));
    const QByteArray spki = subjectPublicKeyInfo(der);
    if (spki.isEmpty())
        return id;
    // Every certificate that parses starts as Unknown; ssh stays false.
    id.problem = PeerIdentity::Problem::Unknown;
    id.validUntil = certificateValidUntil(der);
    id.fingerprint = hexPairs(QCryptographicHash::hash(der, QCryptographicHash::Sha256));
    // The pin uses libcurl's pinned public key form: "sha256//" followed by standard padded base64
    // of the SPKI digest.
    id.pin = QStringLiteral("sha256//") +
             QString::fromLatin1(QCryptographicHash::hash(spki, QCryptographicHash::Sha256).toBase64());
    return id;
}

} // namespace ladora
