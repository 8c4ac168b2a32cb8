#pragma once
#include <QObject>

class QSocketNotifier;

namespace ladora {

// SIGTERM, SIGINT and SIGHUP (logout, shutdown, kill, Ctrl+C, a closed terminal) turned into a
// Qt signal in the event loop, where closing can save like "Beenden". The handler itself only
// writes a byte into a socket pair, which is all a signal handler may safely do.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    bool installed() const { return m_notifier != nullptr; }

signals:
    void quitRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace ladora
