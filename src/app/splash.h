#pragma once
#include <QDialog>

class QLabel;

namespace ladora {

// The splash window (483 x 400, borderless, centred): a picture drawn in code, "<title> Build <version>"
// near the top and the maker's notice line at the bottom. During start-up it is modeless and the user
// cannot close it; as the about box it is modal and a click or Escape closes it.
class TSplashForm : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { StartUp, About };
    explicit TSplashForm(Mode mode, QWidget* parent = nullptr);

    static void showAbout(QWidget* parent);
    // Ends the start-up splash (the main window calls this once it is ready).
    void finish();

    static QString buildText();
    static QString noticeText();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override;

private:
    Mode m_mode;
    bool m_finishing = false;
    QLabel* m_buildLabel = nullptr;
    QLabel* m_noticeLabel = nullptr;
};

} // namespace ladora
