/*
 * Runs one generation in a modal dialog and shows its progress. runGeneration closes the shop
 * queries, builds the form and enters exec. The first show starts StartTimer, whose slot runs the
 * whole GenerationRun at once. The run reports through the setters, which only store values, and
 * through poll, which shows them and serves events when eventsDue allows, keeping Abbruch usable
 * mid-run. After the run, CloseTimer accepts the dialog; runGeneration then copies out the result
 * and written files and closes the queries again.
 */
#include "generator/ui/shopgeneratorform.h"

#include "data/datamodule.h"
#include "support/messages.h"
#include "support/wait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace ladora {

namespace {

bool applicationMinimized()
{
    // The active window counts; failing that, the first visible top-level window that is no
    // dialog.
    const QWidget* main = QApplication::activeWindow();
    if (!main) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow() && !qobject_cast<QDialog*>(w)) {
                main = w;
                break;
            }
    }
    return main && main->isMinimized();
}

// The data module's queries that the run's tables touch are closed around the run.
void closeShopQueries()
{
    if (TDM* dm = TDM::instance()) {
        dm->openShopQuery(false);
        dm->openActionQuery(false);
        dm->openPreisQuery(false);
        dm->openEigenschaftQuery(false);
        dm->openUstQuery(false);
    }
}

} // namespace

TShopGeneratorForm::TShopGeneratorForm(RunConfig config, QWidget* parent)
    : QDialog(parent), m_run(std::make_unique<GenerationRun>(std::move(config)))
{
    setObjectName(QStringLiteral("ShopGeneratorForm"));
    setWindowTitle(QStringLiteral("Generiere Daten..."));
    setModal(true);

    KategorieLabel = new QLabel(QStringLiteral("Kategorie:"), this);
    KategorieLabel->setObjectName(QStringLiteral("KategorieLabel"));
    KategorieEdit = new QLineEdit(this);
    KategorieEdit->setObjectName(QStringLiteral("KategorieEdit"));
    KategorieEdit->setReadOnly(true);
    KategorieEdit->setFocusPolicy(Qt::NoFocus);
    ProduktLabel = new QLabel(QStringLiteral("Produkt:"), this);
    ProduktLabel->setObjectName(QStringLiteral("ProduktLabel"));
    ProduktEdit = new QLineEdit(this);
    ProduktEdit->setObjectName(QStringLiteral("ProduktEdit"));
    ProduktEdit->setReadOnly(true);
    ProduktEdit->setFocusPolicy(Qt::NoFocus);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setDefault(true);
    ListView = new QListWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->hide();
    // Repeats, but its slot stops it on the first timeout, and m_started turns away any later one.
    StartTimer = new QTimer(this);
    StartTimer->setObjectName(QStringLiteral("StartTimer"));
    StartTimer->setInterval(100);
    StartTimer->setSingleShot(false);
    CloseTimer = new QTimer(this);
    CloseTimer->setObjectName(QStringLiteral("CloseTimer"));
    CloseTimer->setInterval(55);

    auto* grid = new QGridLayout(this);
    grid->addWidget(KategorieLabel, 0, 0);
    grid->addWidget(KategorieEdit, 0, 1);
    grid->addWidget(ProduktLabel, 1, 0);
    grid->addWidget(ProduktEdit, 1, 1);
    grid->addWidget(ProgressBar, 2, 0, 1, 2);
    grid->addWidget(CancelBtn, 3, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(ListView, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(420);

    connect(CancelBtn, &QPushButton::clicked, this, &TShopGeneratorForm::CancelBtnClick);
    connect(StartTimer, &QTimer::timeout, this, &TShopGeneratorForm::StartTimerTimer);
    connect(CloseTimer, &QTimer::timeout, this, &TShopGeneratorForm::CloseTimerTimer);

    // When the application is minimized, the form starts minimized after 1000 ms instead of 100.
    m_minimizeOnStart = applicationMinimized();
    if (m_minimizeOnStart)
        StartTimer->setInterval(1000);
}

TShopGeneratorForm::~TShopGeneratorForm() = default;

// Returns true only for RunResult::Success; written and result are filled only when their pointers
// are given.
bool TShopGeneratorForm::runGeneration(RunConfig config, const QString& caption, int helpContext, QWidget* parent,
                                       QStringList* written, RunResult* result)
{
    closeShopQueries();
    TShopGeneratorForm form(std::move(config), parent);
    if (helpContext > 0)
        form.setProperty("helpContext", helpContext);
    form.setWindowTitle(caption);
    form.KategorieEdit->clear();
    form.ProduktEdit->clear();
    form.exec();
    if (written)
        *written = form.m_run->writtenFiles();
    if (result)
        *result = form.m_result;
    closeShopQueries();
    QApplication::restoreOverrideCursor();
    QCoreApplication::processEvents();
    return form.m_result == RunResult::Success;
}

void TShopGeneratorForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The run is started on the first show only; later shows find m_started set.
    if (!m_running && !m_started)
        StartTimer->start();
}

void TShopGeneratorForm::StartTimerTimer()
{
    StartTimer->stop();
    if (m_started)
        return;
    m_started = true;
    if (m_minimizeOnStart)
        showMinimized();
    // The run blocks inside this slot; m_running makes closing be ignored and Escape ask to
    // cancel, until it returns.
    m_running = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_result = m_run->run(*this);
    // Shows the final texts and progress, which the last poll may not have shown.
    showTexts();
    QApplication::restoreOverrideCursor();
    m_running = false;
    CloseTimer->start();
}

void TShopGeneratorForm::CloseTimerTimer()
{
    CloseTimer->stop();
    accept();
}

void TShopGeneratorForm::CancelBtnClick()
{
    // Only a run in progress can be cancelled. The cursor is an arrow while the question is open,
    // and after one confirmed request the button is disabled so it is asked only once.
    if (!m_running)
        return;
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool stop = warningQuestion(QStringLiteral("Vorgang abbrechen"),
                                      QStringLiteral("Generierung soll abgebrochen werden!\r\rSind Sie sicher?"));
    QApplication::restoreOverrideCursor();
    if (stop) {
        CancelBtn->setEnabled(false);
        m_run->requestCancel();
    }
}

void TShopGeneratorForm::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TShopGeneratorForm::reject()
{
    // Escape is the Abbruch button while the run is active.
    if (m_running) {
        CancelBtnClick();
        return;
    }
    // Before the run starts, Escape does nothing.
    if (m_started)
        QDialog::reject();
}

void TShopGeneratorForm::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TShopGeneratorForm::setLabels(const QString& categoryLabel, const QString& productLabel)
{
    KategorieLabel->setText(categoryLabel);
    ProduktLabel->setText(productLabel);
}

// The run reports every product and file; the boxes and the bar show the latest state whenever the
// window is served (showTexts), which is often enough for the eye and far cheaper.
void TShopGeneratorForm::setCategoryText(const QString& text)
{
    m_categoryText = text;
    m_categoryChanged = true;
}

void TShopGeneratorForm::setProductText(const QString& text)
{
    m_productText = text;
    m_productChanged = true;
}

void TShopGeneratorForm::setProgressRange(int maximum)
{
    // The maximum is at least 1, so the bar never gets an empty range; 0 gives 0 to 1.
    ProgressBar->setRange(0, qMax(1, maximum));
    ProgressBar->setValue(0);
    m_progress = 0;
}

void TShopGeneratorForm::setProgress(int value)
{
    m_progress = value;
}

void TShopGeneratorForm::showTexts()
{
    if (m_categoryChanged) {
        m_categoryChanged = false;
        // The category is shortened in the middle to fit the box; the product text is set as it
        // is.
        KategorieEdit->setText(
            KategorieEdit->fontMetrics().elidedText(m_categoryText, Qt::ElideMiddle, KategorieEdit->width()));
    }
    if (m_productChanged) {
        m_productChanged = false;
        ProduktEdit->setText(m_productText);
    }
    if (ProgressBar->value() != m_progress)
        ProgressBar->setValue(m_progress);
}

bool TShopGeneratorForm::poll()
{
    // Widgets are only updated and events only served when eventsDue says so; the result is false
    // on every call.
    if (eventsDue()) {
        showTexts();
        QCoreApplication::processEvents();
    }
    return false;
}

} // namespace ladora
