#pragma once
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace ladora {

// Size of the preview of a w x h picture: at most 600 x 400, at least 170 wide, never enlarged
// beyond 100 per cent.
struct PreviewGeometry
{
    int displayWidth = 0;
    int displayHeight = 0;
    bool stretch = false;
    int scale = 100; // per cent, rounded
    int windowWidth() const { return displayWidth + 8; }
    int windowHeight() const { return displayHeight + 24; }
    QString caption(int w, int h) const;
};
PreviewGeometry previewGeometry(int w, int h);

// The picture preview: a tool window captioned "Vorschau" that never takes the focus from the
// window that asks for it, kept above that window and placed beside it on its screen, never covering
// it. Requests are debounced by a 55 ms timer; the last one wins. One window serves every editor.
class TPicturePreviewForm : public QWidget
{
    Q_OBJECT
public:
    static TPicturePreviewForm* instance(); // created on first use

    // A reference to show, or close set to hide the window. owner: the window the preview serves
    // (by default the active window).
    void request(const QString& reference, bool close = false, QWidget* owner = nullptr);
    // Runs a pending request now (tests, and before reading the window's state).
    void flush();
    // Closes the window and drops a pending request (every editor's end).
    static void closePreview();

    QString shownFile() const { return m_file; }
    const PreviewGeometry& geometryShown() const { return m_geometry; }

private:
    TPicturePreviewForm();
    void apply();
    void hidePreview();

    void takeOwner(QWidget* owner);

    QTimer m_timer;
    QPointer<QWidget> m_owner;
    QString m_reference;
    bool m_close = false;
    QString m_file;
    PreviewGeometry m_geometry;
    QLabel* m_label;
};

} // namespace ladora
