/*
 * Chooses a picture file and turns it into a stored reference; all lookups and stored forms use
 * the places from editorPlaces. choosePictureReference reopens the file dialog until it gets a
 * readable picture, and in icon mode one of at most 18 x 18 pixels. It then either copies the file
 * into a shop folder or refers to the file where it lies. choosePictureInto runs the chooser for a
 * line edit and refuses pictures outside the shop.
 */
#include "editors/picturechooser.h"

#include "editors/core/editorplaces.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/ui/filedialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>

namespace ladora {

namespace {

// Each entry is a caption and its pattern, separated by '|'.
const char* kFilter = "Alle (*.png;*.gif;*.jpg)|*.png;*.gif;*.jpg|Portable Netzwerk Grafik (*.png)|*.png|"
                      "CompuServe GIF Bild (*.gif)|*.gif|JPEG-Grafikdatei (*.jpg)|*.jpg";
const char* kIconFilter = "CompuServe GIF Bild (*.gif)|*.gif";

} // namespace

QString resolvePictureReference(const QString& reference)
{
    if (reference.trimmed().isEmpty())
        return {};
    return pictureLookup(editorPlaces(), reference);
}

bool ctrlHeld()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool choosePictureReference(QWidget* parent, QString* reference, bool iconMode, const std::function<bool()>& copyToShop,
                            const QString& copyFolder)
{
    const TemplatePlaces places = editorPlaces();
    const QString resolved = reference->trimmed().isEmpty() ? QString() : pictureLookup(places, *reference);
    // The dialog starts at the resolved file when it exists; otherwise it starts at the raw
    // reference. A reference containing a colon that does not resolve gives no start.
    QString start;
    if (!resolved.isEmpty() && QFileInfo::exists(resolved))
        start = QFileInfo(resolved).absoluteFilePath();
    else if (!reference->contains(QLatin1Char(':')))
        start = *reference;
    const QString filter = QString::fromLatin1(iconMode ? kIconFilter : kFilter);
    QString file;
    for (;;) {
        file = FileDialog::getOpenPictureName(parent, QStringLiteral("Bild wählen"), filter, start);
        if (file.isEmpty())
            return false;
        if (!QImageReader(file).canRead()) {
            message(QStringLiteral("Die Datei '%1' ist keine Abbildung.").arg(QDir::toNativeSeparators(file)),
                    MsgType::Warning);
            // A refused file becomes the next start, so the dialog reopens where the user was.
            start = file;
            continue;
        }
        if (!iconMode)
            break;
        const QSize size = QImageReader(file).size();
        // A size the reader cannot tell is refused. For example, 16 x 16 passes, while 20 x 16 is
        // refused with the message.
        if (size.isValid() && size.width() <= 18 && size.height() <= 18)
            break;
        message(QStringLiteral("Abbildung darf max. 18x18 groß sein."), MsgType::Information);
        start = file;
    }
    const QString folder = copyFolder.isEmpty() ? places.shopImagesDir : copyFolder;
    // copyToShop is asked only after a file is chosen, so the default checks Ctrl at that moment.
    // With both copyFolder and shopImagesDir empty, no copy is made.
    if (copyToShop && copyToShop() && !folder.isEmpty()) {
        QString error;
        const QString copied = pictureReferenceCopied(places, file, folder, false, &error);
        // A failed copy shows the error and leaves the caller's reference unchanged.
        if (copied.isEmpty()) {
            message(error, MsgType::Error);
            return false;
        }
        *reference = copied;
        return true;
    }
    *reference = pictureReferenceFromFile(places, file, false);
    return true;
}

bool choosePictureInto(QWidget* parent, QLineEdit* target, bool iconMode)
{
    QString reference = target->text();
    if (!choosePictureReference(parent, &reference, iconMode))
        return false;
    // A refused picture leaves target's text unchanged.
    if (pictureOutsideShop(editorPlaces(), reference)) {
        message(pictureOutsideMessage(QStringLiteral("Abbildung:"), reference), MsgType::Information);
        return false;
    }
    target->setText(reference);
    target->setFocus();
    return true;
}

} // namespace ladora
