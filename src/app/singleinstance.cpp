#include "app/singleinstance.h"

#include "support/platform.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace ladora {

namespace {
constexpr QByteArrayView kRaise("raise\n");
constexpr QByteArrayView kDone("ok\n");
} // namespace

SingleInstance::SingleInstance(const QString& title, QObject* parent) : QObject(parent), m_name(serverName(title)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString& title)
{
    // Hashed: the title is a setting and may hold characters a socket name cannot.
    const QByteArray hash =
        QCryptographicHash::hash((title + QLatin1Char('\n') + currentUserKey()).toUtf8(), QCryptographicHash::Sha1)
            .toHex();
    return QStringLiteral("ladora-") + QString::fromLatin1(hash.left(20));
}

bool SingleInstance::askRunningCopyToRaise(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRaise.data(), kRaise.size());
    socket.waitForBytesWritten(timeoutMs);
    // A socket left behind by a crashed copy accepts nothing; only an answer proves a living copy.
    while (socket.bytesAvailable() < kDone.size()) {
        if (!socket.waitForReadyRead(timeoutMs))
            break;
    }
    return socket.readAll().startsWith(kDone);
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    if (m_server->listen(m_name))
        return true;
    // A stale socket of a copy that did not end cleanly.
    QLocalServer::removeServer(m_name);
    return m_server->listen(m_name);
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kRaise.toByteArray()) {
                emit raiseRequested();
                socket->write(kDone.data(), kDone.size());
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

} // namespace ladora
