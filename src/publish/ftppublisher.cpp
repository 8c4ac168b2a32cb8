/*
 * Uploads the exported files to the account's server through an FtpSession with several parallel
 * store slots. publish checks the account, starts the mirror checks ahead, tests the connection
 * and then calls upload. upload takes one check per file in list order and skips unchanged files
 * unless the server's copy looks damaged. It makes sure each remote folder exists before the first
 * file in it, and starts a store on a free slot. A finished store is checked by size, then
 * mirrored, retried once or given up; a refused extra connection lowers the slot count. Remote
 * listings, missing folders and unlisted folders are kept in members and are not cleared by
 * upload.
 */
#include "publish/ftppublisher.h"

#include "publish/ftpmirror.h"
#include "support/errors.h"
#include "support/wait.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <optional>

namespace ladora {

struct FtpPublisher::InFlight
{
    QString file;       // the local file
    QString remotePath; // absolute on the server
    FtpMirror::Check check;
    // Counts the starts of the store: a file that fails on the first attempt gets one retry.
    int attempt = 1;
};

FtpPublisher::FtpPublisher(const FtpAccount& account) : m_account(account)
{
    // Lets long session operations stop when the publisher is cancelled.
    m_session.setCancelCheck([this] { return cancelled(); });
}

FtpPublisher::~FtpPublisher()
{
    stopTestAhead();
}

void FtpPublisher::setAccount(const FtpAccount& account)
{
    disconnect();
    m_account = account;
    // The account dialog may have emptied the mirror folder: what was compared ahead is void.
    m_ahead.reset();
}

void FtpPublisher::prepareUpload(const QStringList& files, const QString& exportDir, const QString& mirrorDir)
{
    // Resetting first joins the previous worker before a new one starts.
    m_ahead.reset();
    // A test running ahead reads the mirror folder it was started with.
    if (!m_aheadThread.joinable())
        m_mirrorDir = mirrorDir;
    // keepUnchanged is set when every file is sent, because then each file needs its content.
    m_ahead = std::make_unique<MirrorCheckAhead>(exportDir, mirrorDir, files, !m_account.onlyChanged);
}

void FtpPublisher::setTimeouts(const NetTimeouts& timeouts)
{
    m_timeouts = timeouts;
    m_session.setTimeouts(timeouts);
}

void FtpPublisher::disconnect()
{
    stopTestAhead();
    m_session.close();
}

QString FtpPublisher::absoluteRemote(const QString& normalizedFolder) const
{
    // Example: login "/Home/User/" and "/shop/" give "/Home/User//shop/", which becomes
    // "/Home/User/shop/". Case is kept.
    return normalizeLoginFolder(m_loginFolder + QLatin1Char('/') + normalizedFolder);
}

QString FtpPublisher::remoteFolderOfAccount() const
{
    return normalizeRemotePath(m_account.remoteFolder.trimmed());
}

bool FtpPublisher::changeFolder(const QString& absolute, bool showErrors)
{
    if (!isSafeFtpArgument(absolute)) {
        if (showErrors && !cancelled())
            sayError(QStringLiteral("Ungültiger Verzeichnisname: %1").arg(absolute));
        return false;
    }
    const FtpReply r = m_session.changeFolder(absolute);
    if (r.positive())
        return true;
    // In silent mode a transport failure only closes the session; callers then use isConnected to
    // tell a lost connection from a plain refusal.
    if (!r.transportOk()) {
        if (showErrors)
            failConnection(r.errorText);
        else
            m_session.close();
        return false;
    }
    if (showErrors && !cancelled())
        sayError(QStringLiteral("FTP-Verzeichnis '%1' nicht vorhanden!\r\r%2").arg(absolute, r.replyText).trimmed());
    return false;
}

bool FtpPublisher::createFolderPath(const QString& normalizedFolder)
{
    // Example: "/shop/img/" tries "/shop/" and then "/shop/img/", each made absolute under the
    // login folder.
    const QStringList parts = normalizedFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString level = QStringLiteral("/");
    for (const QString& part : parts) {
        level += part + QLatin1Char('/');
        if (cancelled()) {
            m_session.close();
            return false;
        }
        const QString absolute = absoluteRemote(level);
        if (!isSafeFtpArgument(absolute)) {
            failConnection(QStringLiteral("Ungültiger Verzeichnisname: %1").arg(absolute));
            return false;
        }
        // A level that already exists is entered rather than created.
        if (changeFolder(absolute, false))
            continue;
        if (!m_session.isConnected()) {
            failConnection(QString::fromLatin1(kResConnectionLost));
            return false;
        }
        const FtpReply r = m_session.makeFolder(absolute);
        if (!r.transportOk()) {
            failConnection(r.errorText);
            return false;
        }
        // Some servers answer MKD oddly although the folder is there afterwards.
        switch (r.replyCode) {
        case 150:
        case 200:
        case 226:
        case 250:
        case 257:
            // Dropping the folder from m_missingFolders means remoteCopyDamaged lists it again
            // instead of treating every file in it as damaged.
            m_missingFolders.remove(absolute);
            continue;
        case 550:
            failConnection(QStringLiteral("FTP-Verzeichnis '%1' nicht vorhanden!\r\r").arg(normalizedFolder) +
                           ftpHintText());
            return false;
        default:
            failConnection(r.replyText.isEmpty() ? r.errorText : r.replyText);
            return false;
        }
    }
    return true;
}

// The folder of the next file: known to be there, or changed to, or created.
bool FtpPublisher::ensureFolder(const QString& folder, const QString& absolute)
{
    // First a silent try; creating the path and then an attempt that reports errors follow only
    // while the connection still stands.
    if (changeFolder(absolute, false))
        return true;
    if (!m_session.isConnected()) {
        failConnection(QString::fromLatin1(kResConnectionLost));
        return false;
    }
    if (!createFolderPath(folder) || !changeFolder(absolute, true)) {
        m_session.close();
        return false;
    }
    return true;
}

// An unchanged file is sent again when the server's copy is missing or has another size than the
// mirror copy, so the next upload repairs what a cut transfer (or anyone else) left broken.
bool FtpPublisher::remoteCopyDamaged(const QString& absoluteFolder, const QString& name, qint64 mirrorSize)
{
    // When a folder is missing, every file in it counts as damaged.
    if (m_missingFolders.contains(absoluteFolder))
        return true;
    // Without a listing the mirror is all there is to go by.
    if (m_unlistedFolders.contains(absoluteFolder))
        return false;
    // Each folder is listed once and kept in m_remote. A name absent from the listing gives -1, so
    // a file that has a mirror copy counts as damaged; for example, a listed 1200 against a mirror
    // copy of 1234 means the file is sent.
    auto it = m_remote.constFind(absoluteFolder);
    if (it == m_remote.constEnd()) {
        RemoteFolder files;
        const FtpReply r = m_session.listFolder(absoluteFolder, &files);
        if (r.positive()) {
            it = m_remote.insert(absoluteFolder, files);
        } else if (r.transportOk() && r.replyCode == 550) {
            m_missingFolders.insert(absoluteFolder);
            return true;
        } else {
            m_unlistedFolders.insert(absoluteFolder);
            return false;
        }
    }
    return it->value(name, -1) != mirrorSize;
}

// A transfer counts as done only when every byte went out and the server reports the file's size.
bool FtpPublisher::verifyStore(const InFlight& item, const FtpReply& reply, QString* problem)
{
    const qint64 expected = item.check.content.size();
    if (!reply.positive()) {
        *problem = reply.transportOk() ? reply.replyText : reply.errorText;
        return false;
    }
    qint64 remote = reply.remoteSize;
    // A negative size means the store reply carried no size, so the server is asked for it.
    if (remote < 0) {
        const FtpReply asked = m_session.remoteSize(item.remotePath, &remote);
        if (!asked.transportOk()) {
            *problem = asked.errorText;
            return false;
        }
        // A server that reports sizes in no way at all leaves only the count of bytes sent.
        if (remote < 0 && !asked.positive() && asked.replyCode != 550 && asked.replyCode != 450)
            remote = reply.sentBytes;
    }
    // Example: expected 1000, sent 1000, reported 800 gives "Nur 800 von 1000". If 600 bytes were
    // sent and no size is known, the count is min(0, 600), which gives "Nur 0 von 1000".
    if (reply.sentBytes == expected && remote == expected)
        return true;
    *problem = QStringLiteral("Nur %1 von %2 Bytes sind auf dem Server angekommen.")
                   .arg(qMax<qint64>(0, qMin(remote < 0 ? 0 : remote, reply.sentBytes)))
                   .arg(expected);
    return false;
}

bool FtpPublisher::upload(const QStringList& files, const QString& exportDir, const QString& mirrorDir)
{
    m_stats = {};
    // A connection test still running ahead must finish first; if it fails, the upload ends.
    if (m_aheadThread.joinable() && !finishTestAhead())
        return false;
    m_mirrorDir = mirrorDir;
    // An open connection is reused without a new test.
    if (!m_session.isConnected() && !testConnection())
        return false;

    // 3. Remote folder with a leading "/"; files are placed relative to the export folder.
    QString remoteBase = m_account.remoteFolder.trimmed();
    if (!remoteBase.startsWith(QLatin1Char('/')))
        remoteBase.prepend(QLatin1Char('/'));
    const FtpMirror mirror(exportDir, mirrorDir);
    std::unique_ptr<MirrorCheckAhead> ahead = std::move(m_ahead);
    // The checks started by prepareUpload are used only if they were made for exactly these
    // inputs; otherwise a new worker starts.
    if (!ahead || !ahead->serves(files, exportDir, mirrorDir, !m_account.onlyChanged))
        ahead = std::make_unique<MirrorCheckAhead>(exportDir, mirrorDir, files, !m_account.onlyChanged);

    // 4.
    const int total = static_cast<int>(files.size());
    int done = 0;
    if (m_observer)
        m_observer->setProgress(0, total);

    // 5. Files are handed out in list order to the free connections; a folder is there before its
    // first file starts.
    m_session.setParallelSlots(m_account.connections);
    // Slot 0 is unused because freeSlot returns 0 for "none free"; slots run from 1 to
    // kMaxFtpConnections.
    std::array<std::optional<InFlight>, kMaxFtpConnections + 1> flight;
    // The account's own folder counts as present without a check.
    QSet<QString> readyFolders{absoluteRemote(remoteFolderOfAccount())};
    int next = 0;
    QString failure;
    // Keeps the message and returns false so that callers can return it directly. The message is
    // shown only at the end, after disconnecting.
    const auto fail = [this, &failure](const QString& message) {
        failure = message;
        return false;
    };
    const auto stepDone = [this, &done, total] {
        ++done;
        if (m_observer)
            m_observer->setProgress(done, total);
    };
    const auto freeSlot = [this, &flight] {
        for (int s = 1; s <= m_session.parallelSlots(); ++s)
            if (!flight[static_cast<size_t>(s)])
                return s;
        return 0;
    };
    const auto startNext = [&]() -> bool {
        const QString& file = files.at(next);
        QString relFolder;
        if (!mirror.relativeFolderOf(file, &relFolder))
            return fail(QStringLiteral("Datei %1 liegt nicht im Exportordner.").arg(QDir::toNativeSeparators(file)));
        const QString folder = normalizeRemotePath(remoteBase + QLatin1Char('/') + relFolder);
        const QString absolute = absoluteRemote(folder);
        const QString name = QFileInfo(file).fileName().toLower();
        if (m_observer)
            m_observer->showFile(folder, file);
        keepWindowAlive();
        ++m_stats.files;
        ++next;
        // Checks come strictly in list order, so each list entry that gets this far takes exactly
        // one check, skipped files included.
        FtpMirror::Check check = ahead->next([] { keepWindowAlive(); });
        if (!check.readOk)
            return fail(check.error);
        bool send = check.changed || !m_account.onlyChanged;
        if (!send && remoteCopyDamaged(absolute, name, check.mirrorSize)) {
            // Listing the folder may have lost the connection.
            if (!m_session.isConnected())
                return fail(QString::fromLatin1(kResConnectionLost));
            // The copy was read without its content; read it again to send it.
            check = mirror.check(file);
            if (!check.readOk)
                return fail(check.error);
            check.mirrorCurrent = false;
            send = true;
            ++m_stats.repaired;
        }
        if (!send) {
            ++m_stats.skipped;
            stepDone();
            return true;
        }
        if (!isSafeFtpArgument(name))
            return fail(QStringLiteral("Ungültiger Dateiname: %1").arg(name));
        if (!readyFolders.contains(absolute)) {
            // ensureFolder reports its own failure, so failure stays empty and nothing more is
            // shown.
            if (!ensureFolder(folder, absolute))
                return false; // the message has been shown
            readyFolders.insert(absolute);
        }
        // Never 0 here, because the calling loop starts a file only while a slot is free.
        const int s = freeSlot();
        auto& item = flight[static_cast<size_t>(s)];
        item = InFlight{file, absolute + name, std::move(check), 1};
        // The store reads the content in place inside the flight array, whose elements never move,
        // so the content must stay there until the slot finishes.
        if (!m_session.startStore(s, item->remotePath, &item->check.content))
            return fail(QString::fromLatin1(kResConnectionLost));
        return true;
    };

    bool ok = true;
    while (ok) {
        if (cancelled()) {
            ok = false;
            break;
        }
        // Every free slot is filled before waiting, as long as files remain.
        while (ok && next < total && freeSlot() > 0)
            ok = startNext();
        if (!ok)
            break;
        // No active store but files left can happen when every file so far was skipped; the loop
        // then goes on starting files.
        if (m_session.activeStores() == 0) {
            if (next >= total)
                break;
            continue;
        }
        const QList<FtpSession::Finished> finished = m_session.waitForStores();
        for (const FtpSession::Finished& f : finished) {
            std::optional<InFlight>& item = flight[static_cast<size_t>(f.slot)];
            // A cancel, or a slot with no item, ends the upload; each further finished slot is
            // only cleared.
            if (!item || f.reply.cancelled || cancelled()) {
                item.reset();
                ok = false;
                continue;
            }
            QString problem;
            // Once ok is false, later stores in the same batch are neither verified nor mirrored.
            if (ok && verifyStore(*item, f.reply, &problem)) {
                ++m_stats.sent;
                // The copy follows the confirmed transfer, so a file that did not arrive whole is sent
                // again next time.
                QString error;
                // No copy is written when the mirror already holds exactly these bytes.
                if (!item->check.mirrorCurrent && !mirror.remember(item->file, item->check.content, &error))
                    ok = fail(error);
                item.reset();
                stepDone();
                continue;
            }
            if (!ok) {
                item.reset();
                continue;
            }
            // The server refused one more connection: go on with fewer, the file goes again.
            if (f.reply.setupFailed && m_session.parallelSlots() > 1) {
                m_session.limitConnections(m_session.parallelSlots() - 1);
            } else if (item->attempt < 2 && m_session.isConnected()) {
                ++item->attempt;
            } else {
                ok = fail(QStringLiteral("Die Datei '%1' konnte nicht übertragen werden.\r\r%2")
                              .arg(item->remotePath, problem));
                item.reset();
                continue;
            }
            if (!m_session.startStore(f.slot, item->remotePath, &item->check.content))
                ok = fail(QString::fromLatin1(kResConnectionLost));
        }
    }
    // Any failure or cancel closes every connection; the message is shown only when the upload was
    // not cancelled.
    if (!ok) {
        disconnect();
        if (!failure.isEmpty() && !cancelled())
            sayError(failure);
        return false;
    }
    return true;
}

bool FtpPublisher::publish(const QStringList& files, const QString& exportDir, const QString& mirrorDir)
{
    if (!validateFtpAccountWithMessage(m_account))
        return false;
    // The checks start before the connection test, so the comparison runs while the server is
    // being reached.
    prepareUpload(files, exportDir, mirrorDir);
    if (!testConnection())
        return false;
    return upload(files, exportDir, mirrorDir);
}

} // namespace ladora
