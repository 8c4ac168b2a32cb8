// The FTP account dialog: enabling, validation order, outdated-pages group, mirror deletion,
// placement, and the dialog shown by the upload after a failed silent test.
#include "../../unit/publish/loopbackservers.h"
#include "common/dialogchecks.h"

#include "common/dialogchecks.h"
#include "publish/ftpmirror.h"
#include "publish/ui/ftploginform.h"
#include "support/appstate.h"
#include "support/messages.h"
#include "support/tools.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace ladora;

namespace {

// Builds an account that passes every check the form makes. It has a proxy set, so round trips
// also cover the proxy fields. Each test changes single fields of this account to reach one
// particular case.
FtpAccount validAccount()
{
    FtpAccount a;
    a.shopUrl = QStringLiteral("http://www.beispiel.de/shop");
    a.host = QStringLiteral("ftp.beispiel.de");
    a.port = 21;
    a.remoteFolder = QStringLiteral("shop");
    a.user = QStringLiteral("anna");
    a.password = QStringLiteral("geheim");
    a.httpProxy = true;
    a.proxyHost = QStringLiteral("proxy.local");
    a.proxyPort = 3128;
    return a;
}

// Looks up a named child widget of type T and stops the whole run with qFatal when it is missing,
// so a renamed control fails at once instead of leaving a null pointer for the caller.
template <typename T> T* child(QWidget* form, const char* name)
{
    T* w = form->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("control %s missing", name);
    return w;
}

// Creates the parent folders first, because QFile does not create directories. It writes only when
// the open succeeds, so callers that depend on the file check for it afterwards.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

} // namespace

// Drives the FTP login dialog through its named child widgets, its slots and uploadSite. It checks
// what the code reports through the Messages log.
class TestFtpLoginForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_install;

private slots:
    // Runs once, before any form exists, so every form in every test reads and writes its settings
    // under the temporary install folder.
    void initTestCase()
    {
        appState().installDir = m_install.path(); // the settings file goes there, never into the tree
    }

    // Runs before each test function and each data row. Resetting the log makes every
    // Messages::count() check count only the current test's messages. Clearing the next answers
    // keeps replies prepared in one test from reaching another.
    void init()
    {
        Messages::resetLog();
        Messages::clearNextAnswers();
    }

    // Checks the captions, button texts and masked password field. Then it checks that account()
    // returns exactly what setAccount received. Finally it checks that the discard button brings
    // back those values after fields were edited.
    void controlsAndRoundTrip()
    {
        TFTPLoginForm form(QStringLiteral("Verbinden mit..."));
        QCOMPARE(form.windowTitle(), QStringLiteral("Verbinden mit..."));
        QCOMPARE(form.minimumSize(), QSize(450, 360));
        auto* pages = child<QTabWidget>(&form, "PageControl");
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->tabText(0), QStringLiteral("Verbindung"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Erweitert"));
        QCOMPARE(child<QPushButton>(&form, "btnOk")->text(), QStringLiteral("&Nehmen"));
        QCOMPARE(child<QPushButton>(&form, "btnCancel")->text(), QStringLiteral("Abbruch"));
        QCOMPARE(child<QPushButton>(&form, "TestBtn")->text(), QStringLiteral("&Testen"));
        QCOMPARE(child<QToolButton>(&form, "ExplorerBtn")->toolTip(), QStringLiteral("Aufrufen"));
        QCOMPARE(child<QToolButton>(&form, "DBNavigator")->toolTip(), QStringLiteral("Änderungen verwerfen"));
        auto* password = child<QLineEdit>(&form, "DBPassword");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password), int('*'));

        FtpAccount a = validAccount();
        // Sets the flags and the replacement text explicitly, so the round trip covers them as
        // well as the proxy fields.
        a.passive = false;
        a.onlyChanged = false;
        a.replaceOutdated = true;
        a.replacementText = QStringLiteral("<html>Umgezogen</html>");
        form.setAccount(a);
        QCOMPARE(form.account(), a); // proxy fields travel through unchanged

        // Edits one line edit and one check box so the discard has something to undo. The second
        // comparison shows that DBNavigator restores the values given to setAccount, not the ones
        // typed since.
        child<QLineEdit>(&form, "DBHost")->setText(QStringLiteral("anders.de"));
        child<QCheckBox>(&form, "DBLoeschen")->setChecked(true);
        QTest::mouseClick(child<QToolButton>(&form, "DBNavigator"), Qt::LeftButton);
        QCOMPARE(form.account(), a);
    }

    // The default size shows every text; Tab follows the fields as they are read, and leaves the memo.
    void layoutAtDefaultSize()
    {
        // Removes any stored geometry first, because a size saved earlier, for instance by
        // placementStored, would replace the default size checked below.
        QSettings(settingsFilePath(), QSettings::IniFormat).remove(QStringLiteral("TFTPLoginForm/Geometry"));
        TFTPLoginForm form(QStringLiteral("Verbinden mit..."));
        FtpAccount a = validAccount();
        a.replaceOutdated = true;
        a.protocol = FtpProtocol::Ftps;
        PeerIdentity cert; // a certificate's fingerprint is 95 characters long
        cert.pin = QStringLiteral("sha256//AAAA");
        // 32 bytes become 64 hex digits joined by 31 colons, 95 characters in all: a full-length
        // fingerprint the Fingerabdruck field must show without cutting.
        cert.fingerprint = QString::fromLatin1(QByteArray(32, '\xAB').toHex(':').toUpper());
        // Records the identity on the account with protocol Ftps, so the fingerprint field is
        // filled when textsFit measures the texts.
        rememberTrusted(&a, cert);
        form.setAccount(a);
        QCOMPARE(form.size(), QSize(480, 380));
        // Both helpers return lists of problem descriptions. An empty combined list means every
        // text fits and every listed Tab step holds, and the joined list becomes the failure
        // message otherwise.
        QStringList problems = test::textsFit(&form);
        // Only the listed pairs are checked, so the jumps from DBPassword to the second page, from
        // DBLoeschen to DBErsetzen and from DBNavigator to TestBtn are not tested. The pair
        // DBDateiersatz to DBNavigator requires that Tab leaves the memo rather than being typed
        // into it.
        problems << test::tabOrder(&form, {{"DBUrl", "ExplorerBtn"},
                                           {"ExplorerBtn", "DBHost"},
                                           {"DBHost", "DBProtokoll"},
                                           {"DBProtokoll", "DBPort"},
                                           {"DBPort", "DBPassiv"},
                                           {"DBPassiv", "DBRoot"},
                                           {"DBRoot", "DBUsername"},
                                           {"DBUsername", "DBPassword"},
                                           {"DBAutomatik", "DBVerbindungen"},
                                           {"DBVerbindungen", "Fingerabdruck"},
                                           {"Fingerabdruck", "ForgetBtn"},
                                           {"ForgetBtn", "DBLoeschen"},
                                           {"DBErsetzen", "DBDateiersatz"},
                                           {"DBDateiersatz", "DBNavigator"},
                                           {"TestBtn", "btnOk"},
                                           {"btnOk", "btnCancel"}});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // Each row puts one text into one line edit of a valid account. valid is the expected state of
    // both TestBtn and btnOk, and explorer is the expected state of ExplorerBtn, which only the
    // two address rows turn off.
    void enabling_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("explorer");
        QTest::newRow("all valid") << "DBRoot"
                                   << "neu" << true << true;
        QTest::newRow("address empty") << "DBUrl"
                                       << "" << false << false;
        // An address without a scheme counts as invalid, just like an empty one, and disables the
        // explorer button too.
        QTest::newRow("address invalid") << "DBUrl"
                                         << "www.beispiel.de" << false << false;
        // A host made only of blanks counts as empty.
        QTest::newRow("host blank") << "DBHost"
                                    << "  " << false << true;
        QTest::newRow("port empty") << "DBPort"
                                    << "" << false << true;
        QTest::newRow("port zero") << "DBPort"
                                   << "0" << false << true;
        QTest::newRow("user empty") << "DBUsername"
                                    << "" << false << true;
        // An empty password passes, so both buttons stay enabled.
        QTest::newRow("password empty is fine") << "DBPassword"
                                                << "" << true << true;
    }

    void enabling()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(bool, explorer);
        TFTPLoginForm form(QStringLiteral("x"));
        form.setAccount(validAccount());
        QVERIFY(child<QPushButton>(&form, "TestBtn")->isEnabled());
        // Uses findChild with a QString name instead of child<>, so a wrong control name in a data
        // row fails that row through QVERIFY rather than aborting the run.
        auto* edit = form.findChild<QLineEdit*>(control);
        QVERIFY(edit);
        edit->setText(text);
        QCOMPARE(child<QPushButton>(&form, "TestBtn")->isEnabled(), valid);
        QCOMPARE(child<QPushButton>(&form, "btnOk")->isEnabled(), valid);
        QCOMPARE(child<QToolButton>(&form, "ExplorerBtn")->isEnabled(), explorer);
        // Typing only greys buttons out. Validation messages appear when Ok or Test is clicked, as
        // okValidatesInOrderAndFocuses shows.
        QCOMPARE(Messages::count(), 0); // silent
    }

    // Loads an SFTP account with a non-default port and five connections. It checks that the
    // controls show these values unchanged and that passive mode is disabled for SFTP. Then it
    // switches protocols to check how the port follows them.
    void protocolAndConnections()
    {
        TFTPLoginForm form(QStringLiteral("x"));
        FtpAccount a = validAccount();
        a.protocol = FtpProtocol::Sftp;
        a.port = 2222;
        a.connections = 5;
        form.setAccount(a);
        auto* protocol = child<QComboBox>(&form, "DBProtokoll");
        QCOMPARE(protocol->currentText(), QStringLiteral("SFTP"));
        QCOMPARE(child<QLineEdit>(&form, "DBPort")->text(), QStringLiteral("2222")); // as stored
        QCOMPARE(child<QSpinBox>(&form, "DBVerbindungen")->value(), 5);
        QVERIFY(!child<QCheckBox>(&form, "DBPassiv")->isEnabled());
        QCOMPARE(form.account(), a);

        // A port at the default follows the protocol; any other stays.
        protocol->setCurrentText(QStringLiteral("FTPS"));
        // 2222 is no protocol's default, so switching to FTPS keeps it.
        QCOMPARE(form.account().port, 2222);
        // 21 is the FTP default, so the next switch replaces it with 22 for SFTP, and a label then
        // shows "Standard: 22".
        child<QLineEdit>(&form, "DBPort")->setText(QStringLiteral("21"));
        protocol->setCurrentText(QStringLiteral("SFTP"));
        QCOMPARE(form.account().port, 22);
        bool hint = false;
        for (QLabel* l : form.findChildren<QLabel*>())
            hint = hint || l->text() == QLatin1String("Standard: 22");
        QVERIFY(hint);
        // Back on FTP, 22 counts as a default again and becomes 21, and passive mode is enabled
        // once more.
        protocol->setCurrentText(QStringLiteral("FTP"));
        QCOMPARE(form.account().port, 21);
        QCOMPARE(form.account().protocol, FtpProtocol::Ftp);
        QVERIFY(child<QCheckBox>(&form, "DBPassiv")->isEnabled());
        auto* connections = child<QSpinBox>(&form, "DBVerbindungen");
        // The number of connections is bounded to 1 through 8.
        QCOMPARE(connections->minimum(), 1);
        QCOMPARE(connections->maximum(), 8);
    }

    // The accepted identity of the server now entered is shown and can be forgotten; those of other
    // servers stay.
    void acceptedFingerprintForgotten()
    {
        // Builds an account that trusts two servers. The first host gets AB:CD. A copy on
        // ftp.anderer.de adds EF:01. Copying other.fingerprints back gives the account both
        // entries.
        FtpAccount a = validAccount();
        a.protocol = FtpProtocol::Ftps;
        PeerIdentity cert;
        cert.pin = QStringLiteral("sha256//AAAA");
        cert.fingerprint = QStringLiteral("AB:CD");
        rememberTrusted(&a, cert);
        FtpAccount other = a;
        other.host = QStringLiteral("ftp.anderer.de");
        cert.fingerprint = QStringLiteral("EF:01");
        rememberTrusted(&other, cert);
        a.fingerprints = other.fingerprints;

        TFTPLoginForm form(QStringLiteral("x"));
        form.setAccount(a);
        auto* shown = child<QLineEdit>(&form, "Fingerabdruck");
        auto* forget = child<QPushButton>(&form, "ForgetBtn");
        QCOMPARE(shown->text(), QStringLiteral("AB:CD"));
        QVERIFY(forget->isEnabled());
        // Switching to SFTP changes which server identity applies, so the field empties and
        // ForgetBtn is disabled.
        child<QComboBox>(&form, "DBProtokoll")->setCurrentText(QStringLiteral("SFTP"));
        QVERIFY(shown->text().isEmpty());
        QVERIFY(!forget->isEnabled());
        // Restores FTPS and sets port 21 again, so the fields match the remembered identity before
        // the forget click.
        child<QComboBox>(&form, "DBProtokoll")->setCurrentText(QStringLiteral("FTPS"));
        child<QLineEdit>(&form, "DBPort")->setText(QStringLiteral("21"));
        QTest::mouseClick(forget, Qt::LeftButton);
        QVERIFY(shown->text().isEmpty());
        // After forgetting, the current server has no pin. The entry for ftp.anderer.de survives,
        // checked by looking it up through a copy of the account carrying that host.
        QVERIFY(trustedPin(form.account()).isEmpty());
        FtpAccount stillThere = form.account();
        stillThere.host = QStringLiteral("ftp.anderer.de");
        QCOMPARE(trustedFingerprint(stillThere), QStringLiteral("EF:01"));
    }

    // keyClicks types key by key as a user would, so the field's filtering runs on each character
    // and drops the letter: "2a1" becomes "21".
    void portTakesDigitsOnly()
    {
        TFTPLoginForm form(QStringLiteral("x"));
        form.setAccount(validAccount());
        auto* port = child<QLineEdit>(&form, "DBPort");
        port->clear();
        QTest::keyClicks(port, QStringLiteral("2a1"));
        QCOMPARE(port->text(), QStringLiteral("21"));
    }

    // Rows give the two check boxes and the expected enabled state of DBErsetzen and the memo.
    // Deleting outdated pages disables replacing. The memo is enabled only while replacing is
    // checked and not overruled by deleting.
    void outdatedPagesGroup_data()
    {
        QTest::addColumn<bool>("loeschen");
        QTest::addColumn<bool>("ersetzen");
        QTest::addColumn<bool>("ersetzenEnabled");
        QTest::addColumn<bool>("memoEnabled");
        QTest::newRow("neither") << false << false << true << false;
        QTest::newRow("replace") << false << true << true << true;
        QTest::newRow("delete") << true << false << false << false;
        QTest::newRow("delete wins over replace") << true << true << false << false;
    }

    void outdatedPagesGroup()
    {
        QFETCH(bool, loeschen);
        QFETCH(bool, ersetzen);
        QFETCH(bool, ersetzenEnabled);
        QFETCH(bool, memoEnabled);
        TFTPLoginForm form(QStringLiteral("x"));
        form.setAccount(validAccount());
        // DBErsetzen is set before DBLoeschen, so the last row turns delete on while replace is
        // already checked.
        child<QCheckBox>(&form, "DBErsetzen")->setChecked(ersetzen);
        child<QCheckBox>(&form, "DBLoeschen")->setChecked(loeschen);
        QCOMPARE(child<QCheckBox>(&form, "DBErsetzen")->isEnabled(), ersetzenEnabled);
        auto* memo = child<QPlainTextEdit>(&form, "DBDateiersatz");
        QCOMPARE(memo->isEnabled(), memoEnabled);
        // The memo's base colour equals the form's active base colour exactly when the memo is
        // enabled, so a disabled memo also looks different.
        QCOMPARE(memo->palette().color(QPalette::Base) == form.palette().color(QPalette::Active, QPalette::Base),
                 memoEnabled);
    }

    // Host and user are both missing. The first check reports only the host, and a later call
    // reports the user once the host is filled.
    void okValidatesInOrderAndFocuses()
    {
        TFTPLoginForm form(QStringLiteral("x"));
        FtpAccount a = validAccount();
        a.host.clear();
        a.user.clear();
        form.setAccount(a);
        form.show();
        // The form must be shown and exposed before focusWidget can name the field that failed.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Starts on the second page to show that a failed check switches back to the page holding
        // the field.
        child<QTabWidget>(&form, "PageControl")->setCurrentIndex(1);
        form.OkBtnClick();
        QVERIFY(form.isVisible());
        // The failed check neither accepts nor closes the dialog, so result() stays Rejected.
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().type, MsgType::Information);
        QCOMPARE(Messages::last().text, QStringLiteral("Keine Adresse für Internet Account angegeben!"));
        QCOMPARE(child<QTabWidget>(&form, "PageControl")->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&form, "DBHost"));

        child<QLineEdit>(&form, "DBHost")->setText(QStringLiteral("ftp.x.de"));
        form.TestBtnClick(); // validation first: no network is touched
        QCOMPARE(Messages::last().text, QStringLiteral("Keinen Benutzer angegeben!"));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&form, "DBUsername"));
    }

    // Rows name the field changed before Ok and whether the local mirror folder goes. Changing the
    // host or the remote folder deletes it. Changing only the user or the shop address keeps it.
    void mirrorDeletedWhenTargetChanges_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("host") << "DBHost"
                              << "ftp.anders.de" << true;
        QTest::newRow("remote folder") << "DBRoot"
                                       << "shop2" << true;
        QTest::newRow("user only") << "DBUsername"
                                   << "bert" << false;
        QTest::newRow("address only") << "DBUrl"
                                      << "http://www.anders.de" << false;
    }

    void mirrorDeletedWhenTargetChanges()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(bool, deleted);
        // The mirror holds a file inside a subfolder, so a deletion has to remove a non-empty
        // tree.
        QTemporaryDir shop;
        const QString mirror = shop.filePath(QStringLiteral("ftpexport"));
        writeFile(mirror + QStringLiteral("/bilder/a.gif"), "x");
        TFTPLoginForm form(QStringLiteral("x"));
        form.setAccount(validAccount());
        // The form deletes this folder on Ok when the target changed, and mirrorDeleted() reports
        // whether it did.
        form.setMirrorFolder(mirror);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.findChild<QLineEdit*>(control)->setText(text);
        QTest::mouseClick(child<QPushButton>(&form, "btnOk"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.mirrorDeleted(), deleted);
        QCOMPARE(QFileInfo::exists(mirror), !deleted);
        // Also shows that Ok takes the edit into the account: the host equals the new text only in
        // the host row.
        QCOMPARE(form.account().host, control == QLatin1String("DBHost") ? text : validAccount().host);
    }

    // The first form is resized and cancelled inside its own scope, so it is gone before the
    // settings are read. The geometry is stored despite the cancel, and a new form opens at that
    // size.
    void placementStored()
    {
        {
            TFTPLoginForm form(QStringLiteral("x"));
            form.setAccount(validAccount());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.resize(610, 470);
            form.reject();
        }
        QSettings settings(settingsFilePath(), QSettings::IniFormat);
        QVERIFY(settings.value(QStringLiteral("TFTPLoginForm/Geometry")).isValid());
        TFTPLoginForm again(QStringLiteral("x"));
        QCOMPARE(again.size(), QSize(610, 470));
    }

    void testButtonAgainstLoopbackServer()
    {
        QTemporaryDir root;
        // The remote folder "shop" of validAccount must exist under the server root for the test
        // to reach it.
        QDir().mkpath(root.filePath(QStringLiteral("shop")));
        LoopbackServers servers;
        QVERIFY(servers.start(root.path(), QStringLiteral("anna"), QStringLiteral("geheim")));
        FtpAccount a = validAccount();
        // Turns the proxy off so the shop address goes straight to the local HTTP server.
        a.httpProxy = false;
        a.shopUrl = servers.httpUrl(QStringLiteral("shop/"));
        a.host = QStringLiteral("127.0.0.1");
        a.port = servers.ftpPort;
        TFTPLoginForm form(QStringLiteral("x"));
        form.setAccount(a);
        // A successful test leaves exactly one message, no test still running, no open connection
        // and no override cursor.
        QTest::mouseClick(child<QPushButton>(&form, "TestBtn"), Qt::LeftButton);
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().text, QStringLiteral("Verbindung erfolgreich getestet."));
        QVERIFY(!form.testRunning());
        QVERIFY(!form.publisher().isConnected());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // uploadSite first logs in silently with the wrong password. When that fails it opens the
    // dialog, which the timer fills with the right password and accepts.
    void uploadShowsDialogAfterFailedTest()
    {
        QTemporaryDir dir;
        const QString ftpRoot = dir.filePath(QStringLiteral("root"));
        const QString exportDir = dir.filePath(QStringLiteral("export"));
        const QString mirror = dir.filePath(QStringLiteral("ftpexport"));
        QDir().mkpath(ftpRoot + QStringLiteral("/shop"));
        writeFile(exportDir + QStringLiteral("/index.html"), "<html></html>");
        writeFile(exportDir + QStringLiteral("/bilder/Logo.gif"), "GIF89a");
        LoopbackServers servers;
        QVERIFY(servers.start(ftpRoot, QStringLiteral("anna"), QStringLiteral("geheim")));
        FtpAccount a = validAccount();
        a.httpProxy = false;
        a.shopUrl = servers.httpUrl(QStringLiteral("shop"));
        a.host = QStringLiteral("127.0.0.1");
        a.port = servers.ftpPort;
        a.password = QStringLiteral("vertippt");

        // The user corrects the password in the dialog and takes it.
        int dialogs = 0;
        // The dialog is modal, so uploadSite does not return while it is open. A timer firing
        // every 20 ms inside the dialog's event loop plays the user.
        QTimer fixer;
        connect(&fixer, &QTimer::timeout, this, [&] {
            auto* form = qobject_cast<TFTPLoginForm*>(QApplication::activeModalWidget());
            // Ignores ticks without a visible login form. dialogs therefore counts the dialogs
            // actually shown, and it must end at one.
            if (!form || !form->isVisible())
                return;
            ++dialogs;
            form->findChild<QLineEdit*>(QStringLiteral("DBPassword"))->setText(QStringLiteral("geheim"));
            form->OkBtnClick();
        });
        fixer.start(20);
        bool changed = false;
        FtpUploadStats stats;
        QVERIFY(uploadSite(nullptr, QStringLiteral("Verbinden mit..."), &a, &changed, collectUploadList(exportDir),
                           exportDir, mirror, nullptr, &stats));
        fixer.stop();
        QCOMPARE(dialogs, 1);
        // changed is set, and the password in a is replaced by the one accepted in the dialog.
        QVERIFY(changed);
        QCOMPARE(a.password.toString(), QStringLiteral("geheim"));
        // Both files are sent, and the GIF is found under its lower-case name logo.gif.
        QCOMPARE(stats.sent, 2);
        QVERIFY(QFile::exists(ftpRoot + QStringLiteral("/shop/bilder/logo.gif")));
        // One warning for the rejected silent login, naming the user and never the password.
        QCOMPARE(Messages::count(), 1);
        QVERIFY(Messages::last().text.contains(QStringLiteral("Benutzer anna")));
        QVERIFY(!Messages::last().text.contains(QStringLiteral("vertippt")));
    }

    // Shows two dialogs in a row. The first takes another wrong password. The second edits the
    // password and discards the edit, which must restore the password taken in the first round
    // rather than the one the upload began with.
    void discardAfterTakenValuesKeepsThem()
    {
        QTemporaryDir dir;
        const QString ftpRoot = dir.filePath(QStringLiteral("root"));
        QDir().mkpath(ftpRoot + QStringLiteral("/shop"));
        LoopbackServers servers;
        QVERIFY(servers.start(ftpRoot, QStringLiteral("anna"), QStringLiteral("geheim")));
        FtpAccount a = validAccount();
        a.httpProxy = false;
        a.shopUrl = servers.httpUrl(QStringLiteral("shop"));
        a.host = QStringLiteral("127.0.0.1");
        a.port = servers.ftpPort;
        a.password = QStringLiteral("vertippt");

        // First round: another wrong password is taken. Second round: an edit is discarded, which must
        // bring back the taken password, not the one the upload started with.
        QStringList discarded;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            auto* form = qobject_cast<TFTPLoginForm*>(QApplication::activeModalWidget());
            if (!form || !form->isVisible())
                return;
            auto* password = form->findChild<QLineEdit*>(QStringLiteral("DBPassword"));
            // The password field tells the round apart. The first dialog shows the starting
            // password "vertippt", and the second shows "auch-falsch", taken in round one.
            if (password->text() == QLatin1String("vertippt")) {
                password->setText(QStringLiteral("auch-falsch"));
            } else {
                password->setText(QStringLiteral("x"));
                QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("DBNavigator")), Qt::LeftButton);
                // Records what the discard restored, then enters the right password so the upload
                // can finish.
                discarded << password->text();
                password->setText(QStringLiteral("geheim"));
            }
            form->OkBtnClick();
        });
        user.start(20);
        bool changed = false;
        // An empty upload list and empty folders, so only the login and the dialogs matter here.
        QVERIFY(uploadSite(nullptr, QStringLiteral("x"), &a, &changed, {}, QString(), QString(), nullptr));
        user.stop();
        QCOMPARE(discarded, QStringList({QStringLiteral("auch-falsch")}));
        QCOMPARE(a.password.toString(), QStringLiteral("geheim"));
    }

    void unattendedUploadNeverShowsDialog()
    {
        // autoStart marks an unattended run. With the user missing, uploadSite must fail without a
        // dialog, set changed to false although it began true, and log the validation message
        // once.
        appState().autoStart = true;
        FtpAccount a = validAccount();
        a.user.clear();
        bool changed = true;
        const bool ok = uploadSite(nullptr, QStringLiteral("x"), &a, &changed, {}, QString(), QString(), nullptr);
        // Reset before the checks, so a failing QVERIFY, which returns at once, does not leave
        // autoStart set for later tests.
        appState().autoStart = false;
        QVERIFY(!ok);
        QVERIFY(!changed);
        QCOMPARE(Messages::count(), 1);
        QCOMPARE(Messages::last().text, QStringLiteral("Keinen Benutzer angegeben!"));
    }
};

QTEST_MAIN(TestFtpLoginForm)
#include "tst_ftploginform.moc"
