/*
 * Builds the dialog that edits an FTP account and tests its connection, and the two entry points
 * that use it. setAccount copies an FtpAccount into the widgets and keeps it in m_loaded.
 * account() reads the widgets back on top of that copy, so fields without a widget pass through
 * unchanged. Each edit re-validates to enable Test and OK and refreshes the trusted fingerprint
 * shown for the entered server. Tests and uploads go through a publisher, the dialog's own or one
 * passed in, which reports to a nested forwarder that also sets the busy cursor. While a test
 * runs, OK, cancel, close and done are refused.
 */
#include "publish/ui/ftploginform.h"

#include "support/appstate.h"
#include "support/messages.h"
#include "support/tools.h"
#include "support/ui/memokeys.h"
#include "support/ui/opendocument.h"
#include "support/ui/placement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {
namespace {

// Key under which the window placement is restored in the constructor and saved in savePlacement;
// both must use the same key.
constexpr const char* kPlacementKey = "TFTPLoginForm";

// Stars instead of the style's dots: the password box shows "*".
class StarPasswordStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Only the password character is replaced; every other hint goes to the base style
        // unchanged.
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Italic and disabled, so the example text is greyed out and reads as a hint rather than a field
// label.
QLabel* exampleLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setItalic(true);
    label->setFont(f);
    label->setEnabled(false);
    return label;
}

} // namespace

// Forwards to the run's observer and shows the hourglass while the test runs.
class TFTPLoginForm::Observer : public FtpUploadObserver
{
public:
    // The run's own observer; it may be null, so every forward checks it first.
    FtpUploadObserver* outer = nullptr;

    // Without an outer observer nothing is ever cancelled.
    bool cancelled() override { return outer && outer->cancelled(); }
    void setProgress(int position, int maximum) override
    {
        if (outer)
            outer->setProgress(position, maximum);
    }
    void showFile(const QString& remoteFolder, const QString& localFile) override
    {
        if (outer)
            outer->showFile(remoteFolder, localFile);
    }
    void setBusy(bool busy) override
    {
        // The wait cursor is set only in a GUI application, since a core-only application has no
        // cursor. Override cursors stack, so each setBusy(true) needs a matching setBusy(false) to
        // restore the cursor.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            if (busy)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        }
        if (outer)
            outer->setBusy(busy);
    }
};

// m_publisher starts at m_ownPublisher, and the forwarder exists from the initializer list, so the
// publisher can be handed its observer right after the controls are built.
TFTPLoginForm::TFTPLoginForm(const QString& caption, QWidget* parent)
    : QDialog(parent), m_observer(std::make_unique<Observer>())
{
    setObjectName(QStringLiteral("FTPLoginForm"));
    setWindowTitle(caption);
    setMinimumSize(450, 360);
    buildControls();
    m_publisher->setObserver(m_observer.get());

    // When no stored placement is restored, a fixed starting size is used instead.
    if (!restorePlacement(this, QLatin1String(kPlacementKey)))
        resize(480, 380);
    // Loading an empty account computes the enabled states, the port default label and the
    // fingerprint once, before any caller loads real values.
    setAccount(FtpAccount());
}

TFTPLoginForm::~TFTPLoginForm() = default;

void TFTPLoginForm::buildControls()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));

    // "Verbindung"
    auto* connection = new QWidget(m_pages);
    connection->setObjectName(QStringLiteral("TabVerbindung"));
    auto* grid = new QGridLayout(connection);
    // row is advanced by the row++ inside the last addWidget of each line, so controls sharing a
    // grid row read the same value.
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Internet-Adresse Ihres Shops:"), connection), row, 0, 1, 2);
    grid->addWidget(exampleLabel(QStringLiteral("(z.B. %1)").arg(QLatin1String(kExampleShopUrl)), connection), row++, 2,
                    1, 2);
    m_url = new QLineEdit(connection);
    m_url->setObjectName(QStringLiteral("DBUrl"));
    m_explorerBtn = new QToolButton(connection);
    m_explorerBtn->setObjectName(QStringLiteral("ExplorerBtn"));
    m_explorerBtn->setAutoRaise(true);
    m_explorerBtn->setToolTip(QStringLiteral("Aufrufen"));
    m_explorerBtn->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(m_url);
    urlRow->addWidget(m_explorerBtn);
    grid->addLayout(urlRow, row++, 0, 1, 4);

    grid->addWidget(new QLabel(QStringLiteral("IP-Adresse oder Domain-Name\nIhres Internet Accounts:"), connection),
                    row, 0, 1, 2);
    grid->addWidget(exampleLabel(QStringLiteral("(z.B. %1)").arg(QLatin1String(kExampleFtpHost)), connection), row++, 2,
                    1, 2, Qt::AlignBottom);
    m_host = new QLineEdit(connection);
    m_host->setObjectName(QStringLiteral("DBHost"));
    grid->addWidget(m_host, row++, 0, 1, 4);

    grid->addWidget(new QLabel(QStringLiteral("Protokoll:"), connection), row, 0);
    m_protocol = new QComboBox(connection);
    m_protocol->setObjectName(QStringLiteral("DBProtokoll"));
    // The item data holds the protocol's number: setAccount finds an item with findData, and
    // account() converts it back with ftpProtocolFromNumber.
    for (const FtpProtocol p : {FtpProtocol::Ftp, FtpProtocol::Ftps, FtpProtocol::Sftp})
        m_protocol->addItem(ftpProtocolName(p), static_cast<int>(p));
    m_protocol->setToolTip(QStringLiteral("FTP überträgt das Passwort unverschlüsselt; FTPS und SFTP verschlüsseln "
                                          "die ganze Verbindung."));
    grid->addWidget(m_protocol, row++, 1);

    grid->addWidget(new QLabel(QStringLiteral("Port:"), connection), row, 0);
    m_port = new QLineEdit(connection);
    m_port->setObjectName(QStringLiteral("DBPort"));
    // Accepts zero to five digits, so an empty box is allowed while typing; the number itself is
    // converted by ftpPortFromText in account().
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), m_port));
    grid->addWidget(m_port, row, 1);
    m_portDefault = new QLabel(QStringLiteral("Standard: 21"), connection);
    grid->addWidget(m_portDefault, row++, 2, 1, 2);
    // a row of its own: beside the port the text had no room at the default size
    m_passive = new QCheckBox(QStringLiteral("Passiven Modus verwenden:"), connection);
    m_passive->setObjectName(QStringLiteral("DBPassiv"));
    // RightToLeft puts the check box after its text; m_automatik uses the same layout.
    m_passive->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(m_passive, row++, 0, 1, 4, Qt::AlignLeft);

    grid->addWidget(new QLabel(QStringLiteral("Entferntes Verzeichnis:"), connection), row, 0, 1, 2);
    m_root = new QLineEdit(connection);
    m_root->setObjectName(QStringLiteral("DBRoot"));
    grid->addWidget(m_root, row++, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Benutzername:"), connection), row, 0, 1, 2);
    m_user = new QLineEdit(connection);
    m_user->setObjectName(QStringLiteral("DBUsername"));
    grid->addWidget(m_user, row++, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Passwort:"), connection), row, 0, 1, 2);
    m_password = new QLineEdit(connection);
    m_password->setObjectName(QStringLiteral("DBPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* stars = new StarPasswordStyle;
    // QWidget::setStyle does not take ownership, so the style is parented to the password box and
    // deleted with it.
    stars->setParent(m_password);
    m_password->setStyle(stars);
    grid->addWidget(m_password, row++, 2, 1, 2);
    // The stretch below the last row keeps the rows packed at the top when the dialog grows.
    grid->setRowStretch(row, 1);
    m_pages->addTab(connection, QStringLiteral("Verbindung"));

    // "Erweitert"
    auto* advanced = new QWidget(m_pages);
    advanced->setObjectName(QStringLiteral("TabErweitert"));
    auto* adv = new QVBoxLayout(advanced);
    m_automatik = new QCheckBox(QStringLiteral("Nur geänderte Daten übertragen:"), advanced);
    m_automatik->setObjectName(QStringLiteral("DBAutomatik"));
    m_automatik->setLayoutDirection(Qt::RightToLeft);
    adv->addWidget(m_automatik, 0, Qt::AlignLeft);
    auto* connectionsRow = new QHBoxLayout;
    auto* connectionsLabel = new QLabel(QStringLiteral("Gleichzeitige &Verbindungen:"), advanced);
    m_connections = new QSpinBox(advanced);
    m_connections->setObjectName(QStringLiteral("DBVerbindungen"));
    // setAccount clamps the stored value to this same range.
    m_connections->setRange(1, kMaxFtpConnections);
    m_connections->setToolTip(QStringLiteral("Lässt Ihr Anbieter weniger Verbindungen zu, geht die Übertragung mit "
                                             "weniger weiter."));
    connectionsLabel->setBuddy(m_connections);
    connectionsRow->addWidget(connectionsLabel);
    connectionsRow->addWidget(m_connections);
    connectionsRow->addStretch(1);
    adv->addLayout(connectionsRow);
    auto* trustRow = new QHBoxLayout;
    auto* trustLabel = new QLabel(QStringLiteral("Angenommener &Fingerabdruck:"), advanced);
    m_fingerprint = new QLineEdit(advanced);
    m_fingerprint->setObjectName(QStringLiteral("Fingerabdruck"));
    // Read-only because the accepted fingerprint changes only through a test or the Forget button.
    m_fingerprint->setReadOnly(true);
    trustLabel->setBuddy(m_fingerprint);
    m_forgetBtn = new QPushButton(QStringLiteral("Ver&gessen"), advanced);
    m_forgetBtn->setObjectName(QStringLiteral("ForgetBtn"));
    // Not auto-default, so Enter in a field triggers OK, the default button, rather than Forget.
    m_forgetBtn->setAutoDefault(false);
    m_forgetBtn->setToolTip(QStringLiteral("Hat Ihr Anbieter das Zertifikat oder den SSH-Schlüssel erneuert, wird der "
                                           "neue bei der nächsten Verbindung gezeigt und erst auf Ihr Ja angenommen."));
    trustRow->addWidget(trustLabel);
    trustRow->addWidget(m_fingerprint, 1);
    trustRow->addWidget(m_forgetBtn);
    adv->addLayout(trustRow);
    m_outdated = new QGroupBox(QStringLiteral("Aktion für veraltete Seiten:"), advanced);
    m_outdated->setObjectName(QStringLiteral("GroupVeraltet"));
    auto* group = new QVBoxLayout(m_outdated);
    m_loeschen = new QCheckBox(QStringLiteral("... löschen"), m_outdated);
    m_loeschen->setObjectName(QStringLiteral("DBLoeschen"));
    m_ersetzen = new QCheckBox(QStringLiteral("... ersetzen durch folgendes:"), m_outdated);
    m_ersetzen->setObjectName(QStringLiteral("DBErsetzen"));
    m_dateiersatz = new QPlainTextEdit(m_outdated);
    m_dateiersatz->setObjectName(QStringLiteral("DBDateiersatz"));
    m_dateiersatz->setAutoFillBackground(true);
    tabMovesOn(m_dateiersatz);
    group->addWidget(m_loeschen);
    group->addWidget(m_ersetzen);
    group->addWidget(m_dateiersatz, 1);
    adv->addWidget(m_outdated, 1);
    m_pages->addTab(advanced, QStringLiteral("Erweitert"));

    // Buttons
    m_navigatorCancel = new QToolButton(this);
    m_navigatorCancel->setObjectName(QStringLiteral("DBNavigator"));
    m_navigatorCancel->setAutoRaise(true);
    m_navigatorCancel->setToolTip(QStringLiteral("Änderungen verwerfen"));
    m_navigatorCancel->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    m_testBtn = new QPushButton(QStringLiteral("&Testen"), this);
    m_testBtn->setObjectName(QStringLiteral("TestBtn"));
    m_testBtn->setAutoDefault(false);
    m_okBtn = new QPushButton(QStringLiteral("&Nehmen"), this);
    m_okBtn->setObjectName(QStringLiteral("btnOk"));
    m_okBtn->setDefault(true);
    m_cancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    m_cancelBtn->setObjectName(QStringLiteral("btnCancel"));
    m_cancelBtn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_navigatorCancel);
    buttons->addStretch(1);
    buttons->addWidget(m_testBtn);
    buttons->addWidget(m_okBtn);
    buttons->addWidget(m_cancelBtn);

    auto* main = new QVBoxLayout(this);
    main->addWidget(m_pages, 1);
    main->addLayout(buttons);

    // Host, port, folder and user re-validate on every keystroke; the URL does so through
    // urlChanged, which also updates the explorer button.
    for (QLineEdit* edit : {m_host, m_port, m_root, m_user})
        connect(edit, &QLineEdit::textChanged, this, &TFTPLoginForm::fieldChanged);
    connect(m_protocol, &QComboBox::currentIndexChanged, this, &TFTPLoginForm::protocolChanged);
    connect(m_forgetBtn, &QPushButton::clicked, this, &TFTPLoginForm::ForgetBtnClick);
    connect(m_url, &QLineEdit::textChanged, this, &TFTPLoginForm::urlChanged);
    connect(m_loeschen, &QCheckBox::toggled, this, &TFTPLoginForm::outdatedChanged);
    connect(m_ersetzen, &QCheckBox::toggled, this, &TFTPLoginForm::outdatedChanged);
    connect(m_okBtn, &QPushButton::clicked, this, &TFTPLoginForm::OkBtnClick);
    // Cancel goes through the reject() override, so it is refused while a test runs.
    connect(m_cancelBtn, &QPushButton::clicked, this, &TFTPLoginForm::reject);
    connect(m_testBtn, &QPushButton::clicked, this, &TFTPLoginForm::TestBtnClick);
    connect(m_explorerBtn, &QToolButton::clicked, this, &TFTPLoginForm::ExplorerBtnClick);
    connect(m_navigatorCancel, &QToolButton::clicked, this, &TFTPLoginForm::NavigatorCancelClick);
}

// m_loaded is what account() builds on and what Discard returns to. After the widgets are filled,
// the dependent states are recomputed and the host and folder are recorded as shown for the check
// in OkBtnClick.
void TFTPLoginForm::setAccount(const FtpAccount& account)
{
    m_loaded = account;
    m_url->setText(account.shopUrl);
    m_host->setText(account.host);
    {
        // The port as stored: no switch to the protocol's default while loading.
        const QSignalBlocker block(m_protocol);
        // findData gives -1 for a protocol not in the list; qMax then selects the first item, FTP.
        m_protocol->setCurrentIndex(qMax(0, m_protocol->findData(static_cast<int>(account.protocol))));
    }
    // A port of 0 or less appears as an empty box.
    m_port->setText(account.port > 0 ? QString::number(account.port) : QString());
    m_passive->setChecked(account.passive);
    // A stored value outside the spin box's range is clamped to it, for example 0 becomes 1.
    m_connections->setValue(qBound(1, account.connections, kMaxFtpConnections));
    m_root->setText(account.remoteFolder);
    m_user->setText(account.user);
    m_password->setText(account.password.toString());
    m_automatik->setChecked(account.onlyChanged);
    m_loeschen->setChecked(account.deleteOutdated);
    m_ersetzen->setChecked(account.replaceOutdated);
    m_dateiersatz->setPlainText(account.replacementText);
    // urlChanged and showProtocol each run fieldChanged. Validation and the fingerprint therefore
    // see the fully loaded widgets.
    urlChanged();
    outdatedChanged();
    showProtocol();
    // Recorded last, after every setter has run, so the recorded values match what the user sees.
    rememberShownValues();
}

FtpAccount TFTPLoginForm::account() const
{
    // Starting from m_loaded keeps the fingerprints and any other field without a widget. Every
    // field the dialog shows is overwritten from its widget.
    FtpAccount a = m_loaded;
    a.shopUrl = m_url->text();
    a.host = m_host->text();
    a.protocol = ftpProtocolFromNumber(m_protocol->currentData().toInt());
    a.port = ftpPortFromText(m_port->text());
    a.passive = m_passive->isChecked();
    a.connections = m_connections->value();
    a.remoteFolder = m_root->text();
    a.user = m_user->text();
    a.password = m_password->text();
    a.onlyChanged = m_automatik->isChecked();
    a.deleteOutdated = m_loeschen->isChecked();
    a.replaceOutdated = m_ersetzen->isChecked();
    a.replacementText = m_dateiersatz->toPlainText();
    return a;
}

void TFTPLoginForm::setObserver(FtpUploadObserver* observer)
{
    // Passing null detaches the run's observer; the busy cursor still works.
    m_observer->outer = observer;
}

void TFTPLoginForm::usePublisher(FtpPublisher* publisher)
{
    // nullptr returns to the dialog's own publisher. Either way the chosen publisher is pointed at
    // the forwarder.
    m_publisher = publisher ? publisher : &m_ownPublisher;
    m_publisher->setObserver(m_observer.get());
}

// These are the baseline that OkBtnClick compares against to decide whether the mirror folder must
// go.
void TFTPLoginForm::rememberShownValues()
{
    m_shownHost = m_host->text();
    m_shownRoot = m_root->text();
}

void TFTPLoginForm::fieldChanged()
{
    // Test and OK are enabled only while the account as now entered passes validation. The
    // fingerprint is refreshed too, since it depends on the entered server.
    const bool valid = validateFtpAccount(account()).ok();
    m_testBtn->setEnabled(valid);
    m_okBtn->setEnabled(valid);
    showTrusted();
}

void TFTPLoginForm::protocolChanged()
{
    // A port left at the other protocol's default follows the choice.
    const int port = ftpPortFromText(m_port->text());
    // A port equal to the FTP or the SFTP default is replaced by the default of the newly chosen
    // protocol; account() already reports the new selection here. A port matching neither default
    // stays as typed.
    if (port == defaultFtpPort(FtpProtocol::Ftp) || port == defaultFtpPort(FtpProtocol::Sftp))
        m_port->setText(QString::number(defaultFtpPort(account().protocol)));
    showProtocol();
}

void TFTPLoginForm::showProtocol()
{
    const FtpProtocol protocol = account().protocol;
    // The label always shows the default port of the protocol currently selected.
    m_portDefault->setText(QStringLiteral("Standard: %1").arg(defaultFtpPort(protocol)));
    // SFTP runs everything over its one connection.
    m_passive->setEnabled(protocol != FtpProtocol::Sftp);
    // The protocol is part of the account, so validation and the shown fingerprint are re-run.
    fieldChanged();
}

void TFTPLoginForm::showTrusted()
{
    const QString fingerprint = trustedFingerprint(account());
    m_fingerprint->setText(fingerprint);
    // Cursor at 0 shows the start of a fingerprint longer than the box; the full text is in the
    // tooltip.
    m_fingerprint->setCursorPosition(0);
    m_fingerprint->setToolTip(fingerprint);
    // Forget is enabled only when the entered server has an accepted fingerprint.
    m_forgetBtn->setEnabled(!fingerprint.isEmpty());
}

void TFTPLoginForm::ForgetBtnClick()
{
    FtpAccount a = account();
    // Only the fingerprints are copied back into m_loaded, because account() builds on m_loaded.
    // The dropped entry stays dropped, and other unsaved edits in the widgets are neither taken
    // nor lost.
    forgetTrusted(&a);
    m_loaded.fingerprints = a.fingerprints;
    showTrusted();
}

void TFTPLoginForm::urlChanged()
{
    // The explorer button works only for an address that passes the web-address check.
    m_explorerBtn->setEnabled(isValidWebAddress(m_url->text()));
    fieldChanged();
}

void TFTPLoginForm::outdatedChanged()
{
    // Deleting excludes replacing, so Replace is disabled while Delete is checked but keeps its
    // own checked state for account().
    m_ersetzen->setEnabled(!m_loeschen->isChecked());
    // The text is editable only when Replace is both checked and enabled. For example, with both
    // boxes checked the text is disabled.
    const bool memo = m_ersetzen->isChecked() && m_ersetzen->isEnabled();
    m_dateiersatz->setEnabled(memo);
    QPalette pal = m_dateiersatz->palette();
    // Editable text gets the dialog's Base colour; otherwise it gets the Window colour, so the
    // disabled box blends into the page.
    pal.setColor(QPalette::Base, memo ? palette().color(QPalette::Active, QPalette::Base)
                                      : palette().color(QPalette::Active, QPalette::Window));
    m_dateiersatz->setPalette(pal);
}

void TFTPLoginForm::focusField(FtpField field)
{
    // Nothing happens while the dialog is hidden, for example when an unattended upload validates
    // without showing it.
    if (!isVisible())
        return;
    QLineEdit* edit = nullptr;
    switch (field) {
    case FtpField::Url:
        edit = m_url;
        break;
    case FtpField::Host:
        edit = m_host;
        break;
    case FtpField::Port:
        edit = m_port;
        break;
    case FtpField::Root:
        edit = m_root;
        break;
    case FtpField::User:
        edit = m_user;
        break;
    case FtpField::None:
        return;
    }
    // Every field listed is on the connection page, so that page is shown before focusing.
    m_pages->setCurrentIndex(0);
    edit->setFocus();
}

void TFTPLoginForm::OkBtnClick()
{
    // Ignored while a test runs, like Cancel, close and done.
    if (m_testRunning)
        return;
    FtpField failed = FtpField::None;
    // On failure the validator reports the offending field, which then gets the focus.
    if (!validateFtpAccountWithMessage(account(), &failed)) {
        focusField(failed);
        return;
    }
    // Another server or folder: the mirror no longer tells what is there, so everything goes next time.
    if ((m_host->text() != m_shownHost || m_root->text() != m_shownRoot) && !m_mirrorFolder.isEmpty()) {
        deleteTree(m_mirrorFolder, true);
        m_mirrorDeleted = true;
    }
    accept();
}

void TFTPLoginForm::TestBtnClick()
{
    if (m_testRunning)
        return;
    FtpField failed = FtpField::None;
    if (!validateFtpAccountWithMessage(account(), &failed)) {
        focusField(failed);
        return;
    }
    // The flag is set for the whole test, so OK, Cancel, closing and done are refused until
    // testConnection and disconnect have returned.
    m_testRunning = true;
    m_publisher->setAccount(account());
    const bool ok = m_publisher->testConnection();
    m_publisher->disconnect();
    // A certificate or host key accepted during the test is kept with the account.
    m_loaded.fingerprints = m_publisher->account().fingerprints;
    m_testRunning = false;
    // Only success is reported here.
    if (ok)
        message(QStringLiteral("Verbindung erfolgreich getestet."), MsgType::Information);
}

void TFTPLoginForm::ExplorerBtnClick()
{
    // Surrounding spaces are trimmed before the address is opened.
    openDocument(m_url->text().trimmed());
}

void TFTPLoginForm::NavigatorCancelClick()
{
    // Discard reloads m_loaded. That is the last loaded account plus any trust change made by a
    // test or by Forget.
    setAccount(m_loaded);
}

void TFTPLoginForm::reject()
{
    if (m_testRunning)
        return;
    QDialog::reject();
}

void TFTPLoginForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows started by the program, such as each exec() call, re-record host and folder. A
    // show coming from the window system, such as restoring from minimized, does not.
    if (!event->spontaneous())
        rememberShownValues();
}

void TFTPLoginForm::closeEvent(QCloseEvent* event)
{
    if (m_testRunning) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFTPLoginForm::done(int result)
{
    if (m_testRunning)
        return;
    // done is the common path of accept and reject, so the placement is saved on every close that
    // is not refused.
    savePlacement();
    QDialog::done(result);
}

void TFTPLoginForm::savePlacement() const
{
    ladora::savePlacement(this, QLatin1String(kPlacementKey));
}

// *account is written only when the dialog is closed with OK; otherwise it is left as it was.
bool editFtpAccount(QWidget* parent, FtpAccount* account, const QString& mirrorFolder, const QString& caption)
{
    TFTPLoginForm form(caption, parent);
    form.setAccount(*account);
    form.setMirrorFolder(mirrorFolder);
    if (form.exec() != QDialog::Accepted)
        return false;
    *account = form.account();
    return true;
}

bool uploadSite(QWidget* parent, const QString& caption, FtpAccount* account, bool* accountChanged,
                const QStringList& files, const QString& exportDir, const QString& mirrorDir,
                FtpUploadObserver* observer, FtpUploadStats* stats, FtpPublisher* runPublisher)
{
    // Reset first, so every early return reports no change.
    if (accountChanged)
        *accountChanged = false;
    TFTPLoginForm form(caption, parent);
    form.setAccount(*account);
    form.setMirrorFolder(mirrorDir);
    form.setObserver(observer);
    form.usePublisher(runPublisher);
    // A reference to whichever publisher the form uses. It stays valid while the form exists.
    FtpPublisher& publisher = form.publisher();
    // An accepted certificate or host key is the owner's decision: it is saved with the account.
    const auto takeTrust = [&] {
        if (publisher.account().fingerprints == account->fingerprints)
            return;
        account->fingerprints = publisher.account().fingerprints;
        form.setAccount(*account);
        if (accountChanged)
            *accountChanged = true;
    };

    bool connected = false;
    // A test started ahead by the run is finished rather than repeated. The files are prepared
    // first, and the run publisher keeps the account it was started with.
    if (runPublisher && runPublisher->testAheadStarted()) {
        publisher.prepareUpload(files, exportDir, mirrorDir);
        connected = publisher.finishTestAhead();
    } else if (validateFtpAccount(*account).ok()) {
        publisher.setAccount(*account);
        publisher.prepareUpload(files, exportDir, mirrorDir);
        connected = publisher.testConnection();
    }
    takeTrust();
    while (!connected) {
        // A cancelled run ends before any dialog appears.
        if (observer && observer->cancelled())
            return false;
        // Nobody is there to answer the dialog in an unattended run: say why and give up.
        if (appState().autoStart) {
            // Shows the validation message for the stored account, then ends the upload as failed.
            validateFtpAccountWithMessage(*account);
            return false;
        }
        // A minimized main window is restored so the modal dialog is not hidden behind it.
        if (QWidget* top = parent ? parent->window() : nullptr; top && top->isMinimized())
            top->showNormal();
        // Giving up returns false; *account then holds only trust changes from takeTrust.
        if (form.exec() != QDialog::Accepted)
            return false;
        *account = form.account();
        // Taken values count as saved: discarding later edits goes back to them, not to the start.
        form.setAccount(*account);
        if (accountChanged)
            *accountChanged = true;
        publisher.setAccount(*account);
        publisher.prepareUpload(files, exportDir, mirrorDir);
        // Each accepted dialog gets a fresh test with the edited account and freshly prepared
        // files.
        connected = publisher.testConnection();
        takeTrust();
    }
    // The upload runs on the publisher whose test passed. Stats are copied even when the upload
    // fails, and the connection is closed before returning.
    const bool ok = publisher.upload(files, exportDir, mirrorDir);
    if (stats)
        *stats = publisher.stats();
    publisher.disconnect();
    return ok;
}

} // namespace ladora
