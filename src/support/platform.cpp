#include "support/platform.h"

#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <sys/prctl.h>
#endif

namespace ladora {

QString currentUserKey()
{
#ifdef Q_OS_UNIX
    return QStringLiteral("uid:") + QString::number(::getuid());
#else
    // Without a numeric user id the profile folder names the account.
    return QStringLiteral("home:") + QDir::homePath();
#endif
}

void startBrowser(const QUrl& url, QObject* context, std::function<void()> failed)
{
    const auto fail = [context = QPointer<QObject>(context), failed] {
        if (context && failed)
            QTimer::singleShot(0, context, failed);
    };
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop opener returns as soon as xdg-open runs, whether a browser follows or not; its exit
    // status says it. A browser that keeps xdg-open waiting is running, so nothing more is heard.
    if (const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open")); !opener.isEmpty()) {
        auto* process = new QProcess;
        process->setProgram(opener);
        process->setArguments({url.toString(QUrl::FullyEncoded)});
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, process, [process, fail](int code, QProcess::ExitStatus status) {
            if (status != QProcess::NormalExit || code != 0)
                fail();
            process->deleteLater();
        });
        QObject::connect(process, &QProcess::errorOccurred, process, [process, fail](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                fail();
                process->deleteLater();
            }
        });
        process->start();
        return;
    }
#endif
    if (!QDesktopServices::openUrl(url))
        fail();
}

bool disableCoreDumps()
{
    bool ok = true;
#ifdef Q_OS_UNIX
    const rlimit none{0, 0};
    ok = setrlimit(RLIMIT_CORE, &none) == 0;
#endif
#ifdef Q_OS_LINUX
    // A core handler that pipes the dump to a program ignores the size limit; this flag it honours.
    ok = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && ok;
#endif
    return ok;
}

void adviseLargePages(void* data, qsizetype size)
{
#ifdef Q_OS_LINUX
    // the advice covers whole pages of the buffer; the system uses large ones where they fit inside
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr begin = (quintptr(data) + page - 1) & ~(page - 1);
    const quintptr end = quintptr(data) + quintptr(size);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace ladora
