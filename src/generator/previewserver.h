#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace ladora {

// Browsers block frames, scripts and cookies of pages opened from the disk, so the preview serves the
// export folder over HTTP on the loopback address. Only files below the served folder are answered.
// A POST (the order and contact forms of a preview post to local pages) is answered like a GET.
class PreviewServer : public QObject
{
    Q_OBJECT
public:
    explicit PreviewServer(QObject* parent = nullptr);
    ~PreviewServer() override;

    // Starts (or keeps) listening on 127.0.0.1 at a free port and serves root from now on.
    bool serve(const QString& root, QString* error = nullptr);
    void stop();
    bool isListening() const;
    quint16 port() const;
    QString root() const { return m_root; }
    // Address of a file given relative to the served folder.
    QUrl urlFor(const QString& relativePath) const;

private:
    void acceptConnections();
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& method, const QByteArray& target);

    QTcpServer* m_server = nullptr;
    QString m_root;
    QString m_canonicalRoot;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

} // namespace ladora
