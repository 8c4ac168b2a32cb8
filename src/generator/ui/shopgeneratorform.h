#pragma once
#include "generator/run.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace ladora {

// The progress window of a generation run: a view on the run, which reports through RunObserver.
// The window cannot be closed while the run is active; "Abbruch" asks and then stops the run.
class TShopGeneratorForm : public QDialog, public RunObserver
{
    Q_OBJECT

public:
    explicit TShopGeneratorForm(RunConfig config, QWidget* parent = nullptr);
    ~TShopGeneratorForm() override;

    // Shows the window modally and runs the generation in it; true when the run finished without
    // error and without cancel (publish mode: and the upload succeeded). A failed upload ends the run
    // as cancelled.
    static bool runGeneration(RunConfig config, const QString& caption, int helpContext, QWidget* parent = nullptr,
                              QStringList* written = nullptr, RunResult* result = nullptr);

    RunResult result() const { return m_result; }
    bool running() const { return m_running; }
    const GenerationRun& generationRun() const { return *m_run; }

    // RunObserver
    void setCaption(const QString& caption) override;
    void setLabels(const QString& categoryLabel, const QString& productLabel) override;
    void setCategoryText(const QString& text) override;
    void setProductText(const QString& text) override;
    void setProgressRange(int maximum) override;
    void setProgress(int value) override;
    bool poll() override;

    QLabel* KategorieLabel = nullptr;
    QLineEdit* KategorieEdit = nullptr;
    QLabel* ProduktLabel = nullptr;
    QLineEdit* ProduktEdit = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* CancelBtn = nullptr;
    QListWidget* ListView = nullptr;
    QTimer* StartTimer = nullptr;
    QTimer* CloseTimer = nullptr;

public slots:
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void StartTimerTimer();
    void CloseTimerTimer();
    void showTexts();

    std::unique_ptr<GenerationRun> m_run;
    RunResult m_result = RunResult::Failed;
    bool m_running = false;
    bool m_started = false;
    bool m_minimizeOnStart = false;
    QString m_categoryText;
    QString m_productText;
    bool m_categoryChanged = false;
    bool m_productChanged = false;
    int m_progress = 0;
};

} // namespace ladora
