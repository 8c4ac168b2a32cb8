#pragma once
#include "import/progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ladora {

// The small window shown while pictures are converted: a text, the progress and "Abbruch". The work
// runs on the window thread and asks poll() between steps.
class TWaitForm : public QDialog, public WorkProgress
{
    Q_OBJECT

public:
    TWaitForm(const QString& caption, const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text) override;
    void setProgress(int done, int total) override;
    bool poll() override;
    bool cancelled() const { return m_cancelled; }

    QLabel* TextLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* CancelBtn = nullptr;

public slots:
    void CancelBtnClick();

protected:
    // Only "Abbruch" ends the wait; Escape and the close box ask for it too.
    void reject() override;

private:
    bool m_cancelled = false;
};

} // namespace ladora
