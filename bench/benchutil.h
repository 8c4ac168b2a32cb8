#pragma once
// Helpers every benchmark program shares.
#include <QByteArray>
#include <QFile>

namespace ladora::bench {

// Peak resident memory of this process in MB; 0 where the system does not say.
inline double peakMegabytes()
{
#ifdef __linux__
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
#endif
    return 0;
}

} // namespace ladora::bench
