/*
 * Starts a PreviewServer on a temporary export folder and checks over real HTTP what it serves and
 * what it refuses. fetch goes through QNetworkAccessManager for ordinary GET and POST requests.
 * rawRequest writes bytes on a plain socket, so path-climbing requests reach the server unchanged.
 * initTestCase writes the files once, and each test builds its own server.
 */
#include "generator/previewserver.h"
#include "support/fileio.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ladora;

namespace {

// status stays 0 when no HTTP answer arrived, from a timeout or a connection error.
struct Reply
{
    int status = 0;
    QByteArray body;
    QByteArray type;
};

// A null postBody means GET; any non-null body, even an empty one, means POST. The wait ends on
// finished or after 5 s.
Reply fetch(const QUrl& url, const QByteArray& postBody = {})
{
    QNetworkAccessManager nam;
    QNetworkRequest request(url);
    QNetworkReply* reply = nullptr;
    if (postBody.isNull()) {
        reply = nam.get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        reply = nam.post(request, postBody);
    }
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    Reply r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.body = reply->readAll();
    r.type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    delete reply;
    return r;
}

// Sends a raw request line, because a URL class would normalise away the "..".
QByteArray rawRequest(quint16 port, const QByteArray& line)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(3000))
        return {};
    // The Host header and the blank line complete an HTTP/1.1 request.
    socket.write(line + "\r\nHost: x\r\n\r\n");
    QByteArray all;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000 && socket.state() == QAbstractSocket::ConnectedState) {
        // The server runs in this same thread, so without processEvents it could never answer.
        QCoreApplication::processEvents();
        if (socket.waitForReadyRead(50))
            all += socket.readAll();
    }
    return all + socket.readAll();
}

} // namespace

class TestPreviewServer : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_export;

private slots:
    void initTestCase()
    {
        // secret.txt sits one level above the served folder, the target of the climb requests
        // below.
        m_export = m_dir.filePath(QStringLiteral("shop/export"));
        QVERIFY(QDir().mkpath(m_export + QStringLiteral("/images")));
        QVERIFY(writeFileAtomic(m_export + QStringLiteral("/index.html"), "<html>Gr\xF6\xDF"
                                                                          "e</html>"));
        QVERIFY(writeFileAtomic(m_export + QStringLiteral("/bestellung_nio.html"), "nio"));
        QVERIFY(writeFileAtomic(m_export + QStringLiteral("/images/logo.gif"), "GIF89a"));
        QVERIFY(writeFileAtomic(m_dir.filePath(QStringLiteral("shop/secret.txt")), "geheim"));
    }

    void servesFilesOfTheFolderOnly()
    {
        PreviewServer server;
        QString error;
        QVERIFY2(server.serve(m_export, &error), qPrintable(error));
        QCOMPARE(server.urlFor(QStringLiteral("index.html")).host(), QStringLiteral("127.0.0.1"));

        Reply r = fetch(server.urlFor(QStringLiteral("index.html")));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, QByteArray("<html>Gr\xF6\xDF"
                                    "e</html>"));
        // The body bytes pass through unchanged, and the charset is stated in the content type.
        QVERIFY(r.type.contains("windows-1252"));

        r = fetch(server.urlFor(QStringLiteral("/")));
        QCOMPARE(r.status, 200);
        r = fetch(server.urlFor(QStringLiteral("images/logo.gif")));
        QCOMPARE(r.type, QByteArray("image/gif"));
        r = fetch(server.urlFor(QStringLiteral("missing.html")));
        QCOMPARE(r.status, 404);

        // The preview's order form posts to a local page.
        r = fetch(server.urlFor(QStringLiteral("bestellung_nio.html")), "name=M%C3%BCller&menge=2");
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, QByteArray("nio"));

        // A request that climbs out of the folder must get 404, and none of the secret file's
        // text.
        const QByteArray climb = rawRequest(server.port(), "GET /../secret.txt HTTP/1.1");
        QVERIFY2(climb.startsWith("HTTP/1.1 404"), climb.constData());
        QVERIFY(!climb.contains("geheim"));
        const QByteArray encoded = rawRequest(server.port(), "GET /%2e%2e/secret.txt HTTP/1.1");
        QVERIFY(encoded.startsWith("HTTP/1.1 404"));
    }

    void missingFolderIsRefused()
    {
        PreviewServer server;
        QString error;
        // serve returns false and sets the error text when the folder does not exist.
        QVERIFY(!server.serve(m_dir.filePath(QStringLiteral("nothing")), &error));
        QVERIFY(error.contains(QStringLiteral("nicht gefunden")));
    }
};

QTEST_GUILESS_MAIN(TestPreviewServer)
#include "tst_previewserver.moc"
