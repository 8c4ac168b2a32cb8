#pragma once
#include "publish/ftpaccount.h"
#include "publish/ftppublisher.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace ladora {

// The FTP account dialog. It edits an FtpAccount value; loading it from and saving it to the shop's
// settings row is the caller's business. It also runs the connection test, and its publisher keeps
// the connection of a passed test open for the upload that follows.
class TFTPLoginForm : public QDialog
{
    Q_OBJECT

public:
    explicit TFTPLoginForm(const QString& caption, QWidget* parent = nullptr);
    ~TFTPLoginForm() override;

    void setAccount(const FtpAccount& account);
    FtpAccount account() const;

    // The mirror folder of the shop: deleted completely on OK when host or remote folder changed.
    void setMirrorFolder(const QString& folder) { m_mirrorFolder = folder; }
    bool mirrorDeleted() const { return m_mirrorDeleted; }

    // Progress and cancel of the run the dialog belongs to (the generation run during an upload).
    void setObserver(FtpUploadObserver* observer);
    FtpPublisher& publisher() { return *m_publisher; }
    // Tests and uploads go through this publisher instead of the dialog's own (a publish run's, whose
    // connection test may already be under way).
    void usePublisher(FtpPublisher* publisher);
    bool testRunning() const { return m_testRunning; }

    void OkBtnClick();
    void TestBtnClick();
    void ExplorerBtnClick();
    void NavigatorCancelClick();
    // Drops the accepted certificate or host key of the server now entered.
    void ForgetBtnClick();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    class Observer;

    void buildControls();
    void fieldChanged();
    void urlChanged();
    void outdatedChanged();
    void protocolChanged();
    void showProtocol();
    void showTrusted();
    void focusField(FtpField field);
    void rememberShownValues();
    void savePlacement() const;

    QTabWidget* m_pages = nullptr;
    QLineEdit* m_url = nullptr;
    QToolButton* m_explorerBtn = nullptr;
    QLineEdit* m_host = nullptr;
    QComboBox* m_protocol = nullptr;
    QLineEdit* m_port = nullptr;
    QLabel* m_portDefault = nullptr;
    QCheckBox* m_passive = nullptr;
    QLineEdit* m_root = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_automatik = nullptr;
    QSpinBox* m_connections = nullptr;
    QLineEdit* m_fingerprint = nullptr;
    QPushButton* m_forgetBtn = nullptr;
    QGroupBox* m_outdated = nullptr;
    QCheckBox* m_loeschen = nullptr;
    QCheckBox* m_ersetzen = nullptr;
    QPlainTextEdit* m_dateiersatz = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QPushButton* m_testBtn = nullptr;
    QToolButton* m_navigatorCancel = nullptr;

    FtpAccount m_loaded; // fields the dialog does not show travel through unchanged
    QString m_shownHost;
    QString m_shownRoot;
    QString m_mirrorFolder;
    bool m_mirrorDeleted = false;
    bool m_testRunning = false;
    std::unique_ptr<Observer> m_observer;
    FtpPublisher m_ownPublisher;
    FtpPublisher* m_publisher = &m_ownPublisher;
};

// "FTP Einstellungen...": shows the dialog modally; true when it was closed with OK, and then
// account holds the edited values for the caller to save.
bool editFtpAccount(QWidget* parent, FtpAccount* account, const QString& mirrorFolder,
                    const QString& caption = QStringLiteral("Verbinden mit..."));

// The upload of the publish run. Connects silently when the account is valid and its test passes;
// otherwise (unless cancelled, and never in an unattended run) shows the dialog until the test
// passes or the user gives up. accountChanged reports edits the caller must save.
// publisher: the run's publisher whose connection test was started ahead (nullptr: a test of its own).
bool uploadSite(QWidget* parent, const QString& caption, FtpAccount* account, bool* accountChanged,
                const QStringList& files, const QString& exportDir, const QString& mirrorDir,
                FtpUploadObserver* observer, FtpUploadStats* stats = nullptr, FtpPublisher* publisher = nullptr);

} // namespace ladora
