#pragma once
// What the publish tests share: a recording observer and small file helpers.
#include "loopbackservers.h"

#include "publish/ftpmirror.h"
#include "publish/ftppublisher.h"
#include "support/messages.h"

#include <QDirIterator>
#include <QMap>
#include <QTest>

#include <functional>
#include <memory>

namespace ladora::test {

inline const QString kUser = QStringLiteral("anna");
inline const QString kPassword = QStringLiteral("Ge#heim:42");

struct Observer : FtpUploadObserver
{
    bool cancel = false;
    int shown = 0;
    int position = -1;
    int maximum = -1;
    QStringList folders;
    std::function<void(int)> onShow; // called with the number of the file (1-based)
    std::function<void()> onPoll;    // called whenever the upload asks for a cancel

    bool cancelled() override
    {
        if (onPoll)
            onPoll();
        return cancel;
    }
    void setProgress(int p, int m) override
    {
        position = p;
        maximum = m;
    }
    void showFile(const QString& remoteFolder, const QString&) override
    {
        folders << remoteFolder;
        ++shown;
        if (onShow)
            onShow(shown);
    }
};

inline void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Relative path (as given) -> content of every file below root.
inline QMap<QString, QByteArray> tree(const QString& root, bool lowerCase)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString rel = QDir(root).relativeFilePath(path);
        out.insert(lowerCase ? rel.toLower() : rel, readFile(path));
    }
    return out;
}

inline QByteArray page(const QByteArray& date, const QByteArray& body)
{
    return "<html><head><META NAME=\"creation-date\" CONTENT=\"" + date + "\"></head>\r\n<body>" + body +
           "</body></html>\r\n";
}

// Folders of one test (FTP root, export, mirror), the demo export and the account that reaches it.
class PublishFixture
{
protected:
    QTemporaryDir m_dir;
    QString m_ftpRoot;
    QString m_export;
    QString m_mirror;
    std::unique_ptr<LoopbackServers> m_servers;

    // Fresh folders with the export of makeExport(), fresh servers (not started), an empty message log.
    bool makeFolders()
    {
        if (!m_dir.isValid())
            return false;
        m_ftpRoot = m_dir.filePath(QStringLiteral("ftproot"));
        m_export = m_dir.filePath(QStringLiteral("export"));
        m_mirror = m_dir.filePath(QStringLiteral("ftpexport"));
        for (const QString& d : {m_ftpRoot, m_export, m_mirror}) {
            QDir(d).removeRecursively();
            QDir().mkpath(d);
        }
        QDir().mkpath(m_ftpRoot + QStringLiteral("/shop"));
        makeExport();
        m_servers = std::make_unique<LoopbackServers>();
        Messages::resetLog();
        Messages::clearNextAnswers();
        return true;
    }

    FtpAccount account(const QString& remote = QStringLiteral("shop"), const QString& urlPath = QStringLiteral("shop"))
    {
        FtpAccount a;
        a.shopUrl = m_servers->httpUrl(urlPath);
        a.host = QStringLiteral("127.0.0.1");
        a.port = m_servers->ftpPort;
        a.passive = true;
        a.remoteFolder = remote;
        a.user = kUser;
        a.password = kPassword;
        a.onlyChanged = true;
        return a;
    }

    NetTimeouts shortTimeouts()
    {
        NetTimeouts t;
        t.connectMs = 5000;
        t.responseSec = 5;
        t.stallSec = 5;
        return t;
    }

    void makeExport()
    {
        writeFile(m_export + QStringLiteral("/Index.html"), page("01.01.2026 10:00:00", "Willkommen"));
        writeFile(m_export + QStringLiteral("/style.css"), "body { color: #000; }\r\n");
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary.append(char(i % 256)); // CR, LF and NUL bytes must arrive unchanged
        writeFile(m_export + QStringLiteral("/Bilder/Logo.GIF"), binary);
        writeFile(m_export + QStringLiteral("/Bilder/Unter/x.js"), "var a = 1;\n");
    }

    QStringList files() const { return collectUploadList(m_export); }

    // The export published with this account; the run's counts into stats.
    bool publishWith(const FtpAccount& a, FtpUploadStats* stats = nullptr)
    {
        FtpPublisher p(a);
        p.setTimeouts(shortTimeouts());
        const bool ok = p.publish(files(), m_export, m_mirror);
        if (stats)
            *stats = p.stats();
        return ok;
    }

    bool remoteEqualsExport(const QString& remote) { return remoteDifference(remote).isEmpty(); }

    // The files in which the server's folder and the export differ, with their sizes; empty when equal.
    QByteArray remoteDifference(const QString& remote)
    {
        const QMap<QString, QByteArray> server = tree(m_ftpRoot + QLatin1Char('/') + remote, false);
        const QMap<QString, QByteArray> local = tree(m_export, true);
        QByteArray out;
        QStringList names = server.keys() + local.keys();
        names.removeDuplicates();
        for (const QString& name : std::as_const(names)) {
            const auto s = server.constFind(name);
            const auto l = local.constFind(name);
            if (s != server.cend() && l != local.cend() && *s == *l)
                continue;
            out += ' ' + name.toUtf8() + " (server " +
                   (s == server.cend() ? QByteArray("-") : QByteArray::number(s->size())) + ", export " +
                   (l == local.cend() ? QByteArray("-") : QByteArray::number(l->size())) + ')';
        }
        return out;
    }

    // Every file with a mirror copy is on the server as it was sent.
    bool mirrorCopiesAreOnServer(const QString& remote)
    {
        const QMap<QString, QByteArray> copies = tree(m_mirror, true);
        const QMap<QString, QByteArray> server = tree(m_ftpRoot + QLatin1Char('/') + remote, false);
        for (auto it = copies.cbegin(); it != copies.cend(); ++it)
            if (server.value(it.key()) != it.value())
                return false;
        return true;
    }

    // A large file that is still on its way when the server dies or the user cancels.
    void addLargeFile()
    {
        QByteArray big(16 * 1024 * 1024, 'x');
        writeFile(m_export + QStringLiteral("/zdaten.bin"), big); // sorts after the two pages
    }

    // Arms the action on the third file (the large one) and runs it a few polls into its transfer.
    static void duringThirdFile(Observer& o, std::function<void()> action)
    {
        auto armed = std::make_shared<int>(-1);
        o.onShow = [armed](int n) {
            if (n == 3)
                *armed = 0;
        };
        o.onPoll = [armed, action] {
            if (*armed >= 0 && ++*armed == 3)
                action();
        };
    }
};

} // namespace ladora::test
