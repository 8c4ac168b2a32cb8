/*
 * The dialog both shows the upgrade and drives it. Showing it schedules FormActivate, which runs
 * UpgradeRun::run with the form as observer, so setMaximum, setStatus and step move the bar and
 * the status line during the run. The window flags ask for a title bar without system buttons.
 * Until m_finished is set, closeEvent and reject refuse to close. Afterwards a single-shot timer
 * closes the dialog after kCloseDelayMs.
 */
#include "upgrade/ui/upgradeform.h"
#include "support/appstate.h"
#include "support/errors.h"
#include "support/wait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace ladora {

namespace {
constexpr int kCloseDelayMs = 500;
}

TUpgradeForm::TUpgradeForm(UpgradeRun& run, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_run(run)
{
    setObjectName(QStringLiteral("UpgradeForm"));
    setWindowTitle(QStringLiteral("%1 %2").arg(QStringLiteral("Upgrade"), QLatin1String(kVersionText)));

    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("TopPanel"));
    top->setAutoFillBackground(true);
    QPalette white = top->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    top->setPalette(white);
    Image1 = new QLabel(top);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    Label1 = new QLabel(QStringLiteral("Datenanpassung"), top);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = new QLabel(QStringLiteral("Shopdaten werden überprüft ..."), top);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->addWidget(Image1, 0, Qt::AlignTop);
    topLayout->addSpacing(8);
    topLayout->addLayout(texts, 1);

    StatusLabel = new QLabel(QStringLiteral("Status"), this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    CloseTimer = new QTimer(this);
    CloseTimer->setObjectName(QStringLiteral("CloseTimer"));
    CloseTimer->setSingleShot(true);
    CloseTimer->setInterval(kCloseDelayMs);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(top);
    auto* lower = new QVBoxLayout;
    lower->setContentsMargins(12, 4, 12, 0);
    lower->addWidget(StatusLabel);
    lower->addWidget(ProgressBar);
    layout->addLayout(lower);
    // wide enough for a shop or design name in the status line
    ProgressBar->setMinimumWidth(380);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CloseTimer, &QTimer::timeout, this, &TUpgradeForm::CloseTimerTimer);

    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TUpgradeForm::setMaximum(int steps)
{
    // Zero steps gives the range 0..1 rather than 0..0, which QProgressBar would show as a busy
    // indicator.
    ProgressBar->setRange(0, qMax(1, steps));
    ProgressBar->setValue(0);
}

void TUpgradeForm::setStatus(const QString& text)
{
    StatusLabel->setText(text);
}

void TUpgradeForm::step()
{
    // Capped, so extra step() calls beyond the maximum leave the bar full.
    ProgressBar->setValue(qMin(ProgressBar->maximum(), ProgressBar->value() + 1));
}

void TUpgradeForm::pause(int ms)
{
    waitMs(ms);
}

void TUpgradeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The run starts once the window is on the screen, from the event loop.
    if (!m_started)
        QTimer::singleShot(0, this, &TUpgradeForm::FormActivate);
}

void TUpgradeForm::FormActivate()
{
    // Guards against a queued call arriving after the run has already started.
    if (m_started)
        return;
    m_started = true;
    m_running = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    // Blocks inside this slot until the run returns.
    m_succeeded = m_run.run(*this, &error);
    QApplication::restoreOverrideCursor();
    m_running = false;
    if (!m_succeeded)
        showError(error);
    m_finished = true;
    // Started on success and failure alike; CloseTimerTimer then calls close(), which closeEvent
    // now lets through.
    CloseTimer->start();
}

void TUpgradeForm::CloseTimerTimer()
{
    close();
}

void TUpgradeForm::closeEvent(QCloseEvent* event)
{
    // Ignored until the run is over, so neither the window system nor the timer can close the
    // dialog early.
    if (!m_finished)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TUpgradeForm::reject()
{
    // Escape and other rejects are swallowed until the run is over.
    if (m_finished)
        QDialog::reject();
}

} // namespace ladora
