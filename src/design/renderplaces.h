#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

namespace ladora {

// Remembers the names in folders already listed, so that finding a name without regard to case
// costs one listing per folder and run instead of one per lookup. Only for the length of one run:
// files added meanwhile are seen only when their name is spelled exactly.
class FolderNameCache
{
public:
    // Real name of the entry of folder whose name equals name without regard to case; empty if none.
    QString find(const QString& folder, const QString& name);

private:
    QHash<QString, QHash<QString, QString>> m_folders; // folder -> lower-case name -> real name
};

// The folders where templates and pictures are searched, handed to every lookup instead of being
// read from globals, so that tests can use their own folders.
struct TemplatePlaces
{
    QString installDir;         // the working folder of relative references
    QString designDir;          // shopvorlagen/<design> as it is really called; empty: no design
    QString globalTemplatesDir; // global/vorlagen
    QString poolDir;            // global/pool
    QString globalImagesDir;    // global/images
    QString shopImagesDir;      // images of the shop folder
    // Stand in for the fixed picture import folders "c:\image-import\" and "d:\image-import\" of the
    // old program: by default the folder "image-import" in the user's home folder.
    QStringList importDirs;
    // Pictures used by generated pages are copied here ("images" of the export folder). Empty when
    // nothing is generated: the picture URL is then the local file URL (designer preview).
    QString exportImagesDir;
    std::shared_ptr<FolderNameCache> cache; // optional, per run
    // Told about every picture that could not be copied into the export folder.
    std::function<void(const QString& message)> copyFailed;

    // Places of an installation, a design (its name as stored; unsafe or unknown names give no
    // design folder), a shop folder and an export folder (either may be empty).
    static TemplatePlaces forFolders(const QString& installDir, const QString& designName, const QString& shopDir,
                                     const QString& exportDir);
    // Places of the installation and the open shop.
    static TemplatePlaces current(const QString& designName, bool withExport);
};

// Finds the real path of relative below base without regard to case; '\' counts as '/', doubled
// separators as one. A relative path that climbs out ("..", a drive) gives the empty text.
QString resolveBelow(const TemplatePlaces& places, const QString& base, const QString& relative);

// Template lookup: design folder \ sub-folder \ name, then global templates \ sub-folder \ name.
// Sub-folders used: "" (pages), "css", "js". Empty when not found or when the name climbs out.
QString templateLookup(const TemplatePlaces& places, const QString& fileName, const QString& subFolder = QString());
// Folder lookup: the same for a folder ("extern").
QString folderLookup(const TemplatePlaces& places, const QString& subFolder);
// Reads a template (Windows-1252); a missing template reads as the empty text.
QString readTemplate(const TemplatePlaces& places, const QString& fileName, const QString& subFolder = QString());

// The 27 global graphics placeholders and their design variables.
struct GlobalGraphic
{
    const char* placeholder; // "{G_HOME}"
    const char* variable;    // "gHome"
};
const std::array<GlobalGraphic, 27>& globalGraphics();

// Picture lookup: full path of an existing picture file, or empty.
QString pictureLookup(const TemplatePlaces& places, const QString& reference);
// The reference an editor stores for a picture file the user chose (inverse of the lookup).
QString pictureReferenceFromFile(const TemplatePlaces& places, const QString& path, bool graphics);
// The same after copying the file into folder (Ctrl held while taking a picture over). Empty with a
// German message when the copy fails.
QString pictureReferenceCopied(const TemplatePlaces& places, const QString& path, const QString& folder, bool graphics,
                               QString* error = nullptr);
// The text written into a page for a picture: "extern/…" for a file below the design's extern folder,
// else "images/<file name>" with the picture copied there (copy set). pagePrefix goes in front of the
// relative form for files that do not sit beside the pages ("../" for style sheets). A reference that
// names no existing file comes back unchanged.
QString pictureUrl(const TemplatePlaces& places, const QString& reference, bool copy = true,
                   const QString& pagePrefix = QString());

struct PictureSize
{
    QString path; // empty when the picture is missing or its size cannot be read
    int width = 0;
    int height = 0;
};
PictureSize pictureSize(const TemplatePlaces& places, const QString& reference);

} // namespace ladora
