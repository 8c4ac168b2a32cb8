#pragma once
// The cut-transfer proxy (cutproxy.py) between a test and a loopback server: it forwards every
// connection and cuts the ones that grow longer than a number of bytes, with FIN or RST, control
// connections or FTP data connections.
#include "helperprocess.h"

namespace ladora::test {

struct Cut
{
    enum class Kind { None, Control, Data };
    Kind kind = Kind::None;
    int nth = 1;          // from which connection of that kind on (1: the first)
    int afterBytes = 0;   // bytes let through before the cut, both directions counted; shorter ones pass
    bool reset = false;   // RST instead of FIN
    bool swallow = false; // keep reading from the client, so it thinks every byte arrived
    int times = 1;        // cuts before the proxy only forwards
};

class CutProxy
{
public:
    // ftp: rewrite the passive replies so data connections pass the proxy too (plain FTP only).
    bool start(int targetPort, const Cut& cut, bool ftp = true)
    {
        QStringList args{m_process.portFile(), QString::number(targetPort)};
        if (ftp)
            args << QStringLiteral("--ftp");
        if (cut.kind != Cut::Kind::None) {
            args << QStringLiteral("--cut")
                 << (cut.kind == Cut::Kind::Control ? QStringLiteral("control") : QStringLiteral("data"))
                 << QStringLiteral("--nth") << QString::number(cut.nth) << QStringLiteral("--after")
                 << QString::number(cut.afterBytes) << QStringLiteral("--how")
                 << (cut.reset ? QStringLiteral("rst") : QStringLiteral("fin")) << QStringLiteral("--times")
                 << QString::number(cut.times);
            if (cut.swallow)
                args << QStringLiteral("--swallow");
        }
        if (!m_process.startScript(QStringLiteral("common/cutproxy.py"), args, 1))
            return false;
        port = m_process.ports.value(0);
        return port > 0;
    }
    void stop() { m_process.stop(); }

    int port = 0;

private:
    HelperProcess m_process;
};

} // namespace ladora::test
