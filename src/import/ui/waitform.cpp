/*
 * Implements WorkProgress as a small window: the constructor builds a text label, a progress bar
 * that starts as a busy indicator, and an Abbruch button. setText and setProgress update them, and
 * poll calls keepWindowAlive before reporting whether cancelling was asked for. The button, Escape
 * and the close request only set a flag that the work sees on its next poll; the window does not
 * close itself.
 */
#include "import/ui/waitform.h"

#include "support/wait.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ladora {

TWaitForm::TWaitForm(const QString& caption, const QString& text, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TWaitForm"));
    setWindowTitle(caption);
    // CustomizeWindowHint with only the title hint leaves out the close and other title-bar
    // buttons where the platform honours these hints.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    TextLabel = new QLabel(text, this);
    TextLabel->setObjectName(QStringLiteral("TextLabel"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // A range of 0 to 0 shows the bar as a busy indicator until setProgress sets a real total.
    ProgressBar->setRange(0, 0);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, &TWaitForm::CancelBtnClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TextLabel);
    layout->addWidget(ProgressBar);
    layout->addWidget(CancelBtn, 0, Qt::AlignHCenter);
    // Wide enough for the text: at least 320, or the label's width plus 40, e.g. a 400-wide text
    // gives 440.
    setMinimumWidth(qMax(320, TextLabel->sizeHint().width() + 40));
}

void TWaitForm::setText(const QString& text)
{
    TextLabel->setText(text);
}

void TWaitForm::setProgress(int done, int total)
{
    // The range changes only when the total does; a total of 0 turns the bar back into a busy
    // indicator.
    if (ProgressBar->maximum() != total)
        ProgressBar->setRange(0, total);
    ProgressBar->setValue(done);
    // Shown as "done von total", e.g. "3 von 10".
    ProgressBar->setFormat(QStringLiteral("%1 von %2").arg(done).arg(total));
}

bool TWaitForm::poll()
{
    keepWindowAlive();
    return m_cancelled;
}

void TWaitForm::CancelBtnClick()
{
    // The flag is never reset, so every later poll returns true.
    m_cancelled = true;
    CancelBtn->setEnabled(false);
}

void TWaitForm::reject()
{
    // Goes to the cancel flag instead of QDialog::reject, so the dialog stays open.
    CancelBtnClick();
}

} // namespace ladora
