#pragma once
#include "upgrade/upgraderun.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

namespace ladora {

// The window of the upgrade program: a view on the run. It starts the run once it is shown, cannot
// be closed before the run is over, shows an error through the error display and closes itself by
// timer.
class TUpgradeForm : public QDialog, public UpgradeObserver
{
    Q_OBJECT

public:
    explicit TUpgradeForm(UpgradeRun& run, QWidget* parent = nullptr);

    bool finished() const { return m_finished; }
    bool succeeded() const { return m_succeeded; }

    // UpgradeObserver
    void setMaximum(int steps) override;
    void setStatus(const QString& text) override;
    void step() override;
    void pause(int ms) override;

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* StatusLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QTimer* CloseTimer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void FormActivate();
    void CloseTimerTimer();

    UpgradeRun& m_run;
    bool m_started = false;
    bool m_running = false;
    bool m_finished = false;
    bool m_succeeded = false;
};

} // namespace ladora
