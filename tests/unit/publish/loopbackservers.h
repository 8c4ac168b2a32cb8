#pragma once
// A pyftpdlib FTP server and an HTTP server on 127.0.0.1, started for one test and stopped by
// their own process id when the object goes away (also when the test fails half-way).
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/types.h>

class LoopbackServers
{
public:
    LoopbackServers() = default;
    LoopbackServers(const LoopbackServers&) = delete;
    LoopbackServers& operator=(const LoopbackServers&) = delete;
    ~LoopbackServers() { stop(); }

    // httpRoot empty: the HTTP server serves the FTP root.
    bool start(const QString& ftpRoot, const QString& user, const QString& password, const QString& httpRoot = {})
    {
        stop();
        const QString portFile = m_portDir.filePath(QStringLiteral("ports"));
        QFile::remove(portFile);
        const QString script =
            qEnvironmentVariable("LADORA_SOURCE_DIR") + QStringLiteral("/tests/unit/publish/ftpserver.py");
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {script, ftpRoot, user, password, portFile, httpRoot.isEmpty() ? ftpRoot : httpRoot});
        if (!m_process.waitForStarted(10000))
            return false;
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            QFile f(portFile);
            if (f.open(QIODevice::ReadOnly)) {
                const QList<QByteArray> parts = f.readAll().split(' ');
                if (parts.size() == 2) {
                    ftpPort = parts[0].toInt();
                    httpPort = parts[1].toInt();
                    return ftpPort > 0 && httpPort > 0;
                }
            }
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return false;
    }

    // Ends the servers at once, as a crash or a cut line would.
    void kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
            m_process.waitForFinished(5000);
        }
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000))
                kill();
        }
    }

    QString httpUrl(const QString& path = {}) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(httpPort).arg(path);
    }

    int ftpPort = 0;
    int httpPort = 0;

private:
    QProcess m_process;
    QTemporaryDir m_portDir;
};
