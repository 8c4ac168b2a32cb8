/*
 * Serves the files of one folder over HTTP on the loopback address for the preview. serve()
 * resolves the folder to its canonical path and starts a QTcpServer on a port the system picks.
 * Each accepted socket gets a buffer in m_pending, and readRequest appends bytes to it until the
 * header and the declared body have arrived. answer then maps the target to a file below the
 * canonical root, and respond writes the whole reply at once and closes the connection, so each
 * connection carries one request.
 */
#include "generator/previewserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace ladora {
namespace {

// Requests larger than this are refused; the forms of a shop post a few kilobytes.
constexpr qsizetype kMaxRequest = 4 * 1024 * 1024;

// The type is chosen by the lowercased suffix of the resolved path, so "A.HTML" is served as HTML.
// Unknown suffixes, and files without one, get application/octet-stream.
QByteArray contentType(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    // Generated pages and scripts are Windows-1252.
    if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
        return "text/html; charset=windows-1252";
    if (ext == QLatin1String("css"))
        return "text/css; charset=windows-1252";
    if (ext == QLatin1String("js"))
        return "application/javascript; charset=windows-1252";
    if (ext == QLatin1String("xml"))
        return "application/xml";
    if (ext == QLatin1String("txt"))
        return "text/plain; charset=windows-1252";
    if (ext == QLatin1String("gif"))
        return "image/gif";
    if (ext == QLatin1String("png"))
        return "image/png";
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return "image/jpeg";
    if (ext == QLatin1String("ico"))
        return "image/x-icon";
    if (ext == QLatin1String("svg"))
        return "image/svg+xml";
    if (ext == QLatin1String("pdf"))
        return "application/pdf";
    return "application/octet-stream";
}

// Content-Length is always the size of the body, even when withBody is false, so a HEAD reply
// reports the size of the page it leaves out. "Connection: close" together with disconnectFromHost
// ends the connection after this one reply.
void respond(QTcpSocket* socket, int code, const QByteArray& reason, const QByteArray& type, const QByteArray& body,
             bool withBody)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason + "\r\n";
    head += "Content-Type: " + type + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    socket->write(head);
    if (withBody)
        socket->write(body);
    socket->disconnectFromHost();
}

} // namespace

PreviewServer::PreviewServer(QObject* parent) : QObject(parent) {}

PreviewServer::~PreviewServer()
{
    stop();
}

// The root is taken again on every call, even when the server already listens, so a second call
// switches the served folder and keeps the port.
bool PreviewServer::serve(const QString& root, QString* error)
{
    m_root = root;
    m_canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (m_canonicalRoot.isEmpty()) {
        if (error)
            *error = QStringLiteral("Verzeichnis %1 nicht gefunden!").arg(QDir::toNativeSeparators(root));
        return false;
    }
    if (m_server && m_server->isListening())
        return true;
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &PreviewServer::acceptConnections);
    }
    // Port 0 lets the system choose a free port. port() reports it and urlFor builds addresses
    // with it.
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        if (error)
            *error = QStringLiteral("Die Vorschau kann nicht gestartet werden: %1").arg(m_server->errorString());
        return false;
    }
    return true;
}

// Closes the listener but keeps the QTcpServer object and its connection, so a later serve() can
// listen again. Sockets that were already answered are no longer in m_pending.
void PreviewServer::stop()
{
    if (m_server)
        m_server->close();
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
        it.key()->abort();
    m_pending.clear();
}

bool PreviewServer::isListening() const
{
    return m_server && m_server->isListening();
}

quint16 PreviewServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QUrl PreviewServer::urlFor(const QString& relativePath) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    QString path = relativePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    url.setPath(path);
    return url;
}

void PreviewServer::acceptConnections()
{
    // One newConnection signal can stand for several waiting sockets, so the loop drains them all.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // The empty buffer marks a socket that is still reading its request. readRequest ignores
        // sockets that are no longer in the map, so bytes arriving after the answer are dropped.
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void PreviewServer::readRequest(QTcpSocket* socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    QByteArray& buffer = it.value();
    buffer += socket->readAll();
    // The limit is checked on the accumulated buffer before any parsing. The 413 reply is sent
    // without a body.
    if (buffer.size() > kMaxRequest) {
        m_pending.erase(it);
        respond(socket, 413, "Payload Too Large", "text/plain", {}, false);
        return;
    }
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    qsizetype contentLength = 0;
    // Index 0 is the request line. Header names are compared without case and mid(15) skips
    // "content-length:". A missing or unreadable length counts as 0, so a GET is complete at the
    // end of its header. When the header appears twice, the last one wins.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.toLower().startsWith("content-length:"))
            contentLength = line.mid(15).trimmed().toLongLong();
    }
    // Example: a header ending at byte 200 with a length of 50 needs at least 254 buffered bytes
    // (200 + 4 + 50).
    if (buffer.size() < headerEnd + 4 + contentLength)
        return; // the form body is still on its way
    // "GET /a.html HTTP/1.1" splits into method and target. A short line yields empty values,
    // which answer refuses with 405. The entry is erased first so that later bytes on the socket
    // are ignored.
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    m_pending.erase(it);
    answer(socket, request.value(0), request.value(1));
}

// The body of a POST is never looked at. The method only decides between 405, a reply with a body,
// and a HEAD reply without one.
void PreviewServer::answer(QTcpSocket* socket, const QByteArray& method, const QByteArray& target)
{
    const bool head = method == "HEAD";
    if (method != "GET" && method != "POST" && !head) {
        respond(socket, 405, "Method Not Allowed", "text/plain", "Method Not Allowed", true);
        return;
    }
    QByteArray rawPath = target;
    // The query and the fragment are cut off before percent-decoding, so an encoded "%3F" stays
    // part of the file name.
    const qsizetype q = rawPath.indexOf('?');
    if (q >= 0)
        rawPath.truncate(q);
    const qsizetype h = rawPath.indexOf('#');
    if (h >= 0)
        rawPath.truncate(h);
    QString path = QUrl::fromPercentEncoding(rawPath);
    // Example: "/" and "/css/" become "/index.html" and "/css/index.html".
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        path += QLatin1String("index.html");
    // Resolve and check: nothing outside the served folder is answered.
    const QString local = QFileInfo(m_canonicalRoot + QLatin1Char('/') + path).canonicalFilePath();
    // canonicalFilePath resolves ".." and links and is empty for a missing file. The prefix test
    // includes the slash, so neither the root itself nor a sibling such as "export2" passes.
    // Folders fail isFile.
    if (local.isEmpty() || !local.startsWith(m_canonicalRoot + QLatin1Char('/')) || !QFileInfo(local).isFile()) {
        respond(socket, 404, "Not Found", "text/plain", "Not Found", !head);
        return;
    }
    QFile file(local);
    // A file that exists but cannot be opened gets 403, not 404.
    if (!file.open(QIODevice::ReadOnly)) {
        respond(socket, 403, "Forbidden", "text/plain", "Forbidden", !head);
        return;
    }
    // The whole file is read into memory and sent as one reply.
    respond(socket, 200, "OK", contentType(local), file.readAll(), !head);
}

} // namespace ladora
