#pragma once
// A server or proxy a test starts: a child process that writes the ports it listens on into a file.
// It is stopped by its own process id when the object goes away, also when the test fails half-way.
#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace ladora::test {

class HelperProcess
{
public:
    HelperProcess() = default;
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;
    ~HelperProcess() { stop(); }

    // The file the child writes its ports into ("PORT [PORT...]").
    QString portFile() const { return m_dir.filePath(QStringLiteral("ports")); }

    // Starts the program and waits until the port file names `count` ports (none: not at all).
    bool start(const QString& program, const QStringList& arguments, int count)
    {
        stop();
        ports.clear();
        QFile::remove(portFile());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, arguments);
        if (!m_process.waitForStarted(10000))
            return false;
        if (count == 0)
            return true; // the caller knows the port
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            QFile f(portFile());
            if (f.open(QIODevice::ReadOnly)) {
                const QList<QByteArray> parts = f.readAll().split(' ');
                if (parts.size() >= count) {
                    for (const QByteArray& p : parts)
                        ports << p.toInt();
                    return true;
                }
            }
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return false;
    }

    // Starts a Python script of the test tree with Debian's interpreter.
    bool startScript(const QString& script, const QStringList& arguments, int count)
    {
        const QString path = qEnvironmentVariable("LADORA_SOURCE_DIR") + QStringLiteral("/tests/") + script;
        return start(QStringLiteral("/usr/bin/python3"), QStringList{path} + arguments, count);
    }

    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 pid() const { return m_process.processId(); }

    // Ends the child at once, as a crash or a cut line would.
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

    QList<int> ports;

private:
    QProcess m_process;
    QTemporaryDir m_dir;
};

} // namespace ladora::test
