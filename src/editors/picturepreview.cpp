/*
 * Shows picture previews in one shared tool window. request only records the reference and
 * restarts a single-shot 55 ms timer, so a burst of requests ends in one apply for the last of
 * them. apply resolves the reference, reads the image, sizes it through previewGeometry, moves the
 * window onto its owner and places it beside that owner. hidePreview clears the shown file and
 * geometry, so the next apply reads the picture again.
 */
#include "editors/picturepreview.h"

#include "editors/picturechooser.h"
#include "support/ui/placement.h"

#include <QApplication>

#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace ladora {

QString PreviewGeometry::caption(int w, int h) const
{
    // For example, caption(800, 300) with scale 68 gives "Vorschau (800x300) 68%".
    return QStringLiteral("Vorschau (%1x%2) %3%4").arg(w).arg(h).arg(scale).arg(QStringLiteral("%"));
}

PreviewGeometry previewGeometry(int w, int h)
{
    PreviewGeometry g;
    if (w <= 0 || h <= 0)
        return g;
    double dw = w;
    double dh = h;
    // Any picture over 600 wide or 400 high is marked for stretching.
    g.stretch = w > 600 || h > 400;
    // Wide pictures shrink by width and all others by height, in steps of 1.1 that keep the aspect
    // ratio. For example, 800 x 300 takes four steps to 546.4 x 204.9, which gives a scale of 68.
    if (w > h && w > 600) {
        while (dw > 600) {
            dw /= 1.1;
            dh /= 1.1;
        }
    } else if (h > 400) {
        while (dh > 400) {
            dw /= 1.1;
            dh /= 1.1;
        }
    }
    // Narrow results grow back to at least 170 wide. For example, 100 x 50 needs six steps, to
    // 177.2 x 88.6.
    while (dw < 170) {
        dw *= 1.1;
        dh *= 1.1;
    }
    double scale = dw * 100.0 / w;
    // In that 100 x 50 case the scale of 177 is cut to 100 and dh exceeds 50, so it becomes 60.
    // The window is then 177 wide for the caption, and the picture keeps its own size.
    if (scale > 100) {
        // small pictures are shown as they are, in a window wide enough for its caption
        g.stretch = false;
        scale = 100;
        if (dh > h)
            dh = h + 10;
    }
    g.displayWidth = int(dw);
    g.displayHeight = int(dh);
    g.scale = int(std::lround(scale));
    return g;
}

namespace {
// The QPointer turns null when the window is destroyed, for example together with an owner it was
// reparented to. instance then builds a new window.
QPointer<TPicturePreviewForm>& theInstance()
{
    static QPointer<TPicturePreviewForm> form;
    return form;
}
} // namespace

TPicturePreviewForm::TPicturePreviewForm() : QWidget(nullptr, Qt::Tool | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("TPicturePreviewForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Vorschau"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Image"));
    m_label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    m_timer.setSingleShot(true);
    m_timer.setInterval(55);
    connect(&m_timer, &QTimer::timeout, this, &TPicturePreviewForm::apply);
}

TPicturePreviewForm* TPicturePreviewForm::instance()
{
    if (!theInstance())
        theInstance() = new TPicturePreviewForm;
    return theInstance();
}

void TPicturePreviewForm::request(const QString& reference, bool close, QWidget* owner)
{
    if (!owner)
        owner = QApplication::activeWindow();
    // The preview never becomes its own owner; in that case the previous owner is kept.
    if (owner && owner->window() != this)
        m_owner = owner->window();
    m_reference = reference;
    m_close = close;
    // start() restarts a running timer, so each request pushes apply back another 55 ms.
    m_timer.start();
}

void TPicturePreviewForm::flush()
{
    if (m_timer.isActive()) {
        m_timer.stop();
        apply();
    }
}

void TPicturePreviewForm::closePreview()
{
    // Closing does not create the window when none exists.
    if (TPicturePreviewForm* form = theInstance()) {
        form->m_timer.stop();
        form->hidePreview();
    }
}

void TPicturePreviewForm::hidePreview()
{
    m_file.clear();
    m_geometry = {};
    m_label->clear();
    hide();
}

void TPicturePreviewForm::apply()
{
    if (m_close) {
        hidePreview();
        return;
    }
    const QString file = resolvePictureReference(m_reference);
    // PDFs, missing files and references that do not resolve all hide the window.
    if (file.isEmpty() || !QFileInfo(file).isFile() || file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        hidePreview();
        return;
    }
    // When the same file is already visible, apply returns without reloading or moving the window.
    if (file == m_file && isVisible())
        return;
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull() || image.width() == 0) {
        hidePreview();
        return;
    }
    const int w = image.width();
    const int h = image.height();
    m_geometry = previewGeometry(w, h);
    QPixmap pixmap = QPixmap::fromImage(image);
    if (m_geometry.stretch)
        pixmap = pixmap.scaled(m_geometry.displayWidth, m_geometry.displayHeight, Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    m_label->setPixmap(pixmap);
    m_file = file;
    takeOwner(m_owner);
    setWindowTitle(m_geometry.caption(w, h));
    // The window is the display size plus 8 pixels in width and 24 in height.
    setFixedSize(m_geometry.windowWidth(), m_geometry.windowHeight());
    // Once shown where the user may move it, it only moves again when it would cover its owner or
    // leave the screen.
    if (!isVisible() || !isPlacedBeside(this, m_owner))
        placeBeside(this, m_owner);
    show();
}

void TPicturePreviewForm::takeOwner(QWidget* owner)
{
    // A tool window belongs to its owner: the window manager keeps it above that window, even
    // a maximised one.
    if (!owner || parentWidget() == owner)
        return;
    const Qt::WindowFlags flags = windowFlags();
    // Passing the current flags matters because setParent without them resets the widget's window
    // flags, which would drop Tool and the no-focus flag.
    setParent(owner, flags);
}

} // namespace ladora
