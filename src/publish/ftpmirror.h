#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ladora {

// Every file below the export folder, a folder's own files (sorted by name) before its sub-folders.
QStringList collectUploadList(const QString& exportDir);

// Equal for the upload: in ".html" files the first creation-date meta element is left out of the
// comparison when both texts carry one, so a page rebuilt without other changes is not sent again.
bool sameForUpload(const QByteArray& a, const QByteArray& b, bool html);

// The mirror folder holds a copy of every file as it was last sent, under the same relative path as
// in the export folder. It decides which files have changed since the last upload.
class FtpMirror
{
public:
    FtpMirror(const QString& exportDir, const QString& mirrorDir);

    struct Check
    {
        bool readOk = false;
        bool changed = true;        // differs from the mirror copy (or there is none)
        bool mirrorCurrent = false; // the mirror copy is byte for byte the file
        QByteArray content;         // the file, read once: it is what gets sent and mirrored
        QString error;
    };
    Check check(const QString& localFile) const;

    // Records a file as sent. Called only after its transfer succeeded, so a file whose transfer
    // failed counts as changed at the next upload.
    bool remember(const QString& localFile, const QByteArray& content, QString* error = nullptr) const;

    // Path of the copy; empty for a file outside the export folder.
    QString mirrorPathOf(const QString& localFile) const;
    // The file's folder relative to the export folder with "/" separators, empty for the export
    // folder itself; false for a file outside it.
    bool relativeFolderOf(const QString& localFile, QString* folder) const;

private:
    QString m_exportDir;
    QString m_mirrorDir;
};

} // namespace ladora
