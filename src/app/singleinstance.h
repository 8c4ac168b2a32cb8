#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

namespace ladora {

// Keeps one copy of the program per user and application title. The first copy listens on a local
// socket; a later copy connects, asks it to bring its window forward, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& title, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket name: derived from the title and the real user id, so another user's copy does not
    // count and the environment (USER unset or shared) cannot split one user's copies.
    static QString serverName(const QString& title);

    // True when another copy answered the raise request; this copy should then end.
    bool askRunningCopyToRaise(int timeoutMs = 2000) const;
    // Starts listening; false when the socket cannot be created.
    bool listen();
    const QString& name() const { return m_name; }

signals:
    void raiseRequested();

private:
    void onNewConnection();

    QString m_name;
    QLocalServer* m_server = nullptr;
};

} // namespace ladora
