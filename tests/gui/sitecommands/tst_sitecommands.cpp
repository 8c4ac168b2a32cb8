// The explorer's site commands on a shop made from the built demo template in a throw-away copy of
// the installation tree: preview served over the loopback address, category preview, FTP settings.
#include "../../unit/publish/loopbackservers.h"
#include "common/testfolders.h"

#include "app/explorertree.h"
#include "app/shopexplorer.h"
#include "app/sitecommands.h"
#include "data/datamodule.h"
#include "generator/previewserver.h"
#include "publish/ftpmirror.h"
#include "publish/ui/ftploginform.h"
#include "support/appstate.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/shopmanager.h"
#include "support/shopregister.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using ladora::test::copyDataFolders;

using namespace ladora;

namespace {

// A copy of the built installation tree (the program left out) with one shop from the demo template.
struct Installation
{
    QTemporaryDir dir;
    QString root;
    bool ok = false;

    explicit Installation(bool demoShop)
    {
        root = dir.path();
        copyDataFolders(root);
        QDir().mkpath(root + QStringLiteral("/shops"));
        appState() = AppState();
        appState().installDir = root;
        shopRegister().clear();
        Messages::clearNextAnswers();
        Messages::resetLog();
        ok = demoShop ? openDemoShop() : createShop(QStringLiteral("Gartenshop"), QStringLiteral("DemoShop"));
    }
    ~Installation()
    {
        appState() = AppState();
        shopRegister().clear();
    }
};

QByteArray fetch(const QUrl& url, int* status)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QVariant shopColumn(const QString& column)
{
    QSqlQuery q(TDM::instance()->database());
    if (!q.exec(QStringLiteral("select ") + column + QStringLiteral(" from shop")) || !q.next())
        return QVariant();
    return q.value(0);
}

} // namespace

class TestSiteCommands : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Installation> inst;
    std::unique_ptr<TShopExplorerForm> w;
    QList<QUrl> opened;

    // Check with QVERIFY(open(...)) so a failed set-up ends the test function.
    bool open(bool demo)
    {
        inst = std::make_unique<Installation>(demo);
        if (!inst->ok)
            return false;
        w = std::make_unique<TShopExplorerForm>();
        wireSiteCommands(w.get());
        opened.clear();
        setBrowserOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        return w->loadShop();
    }

    // The category node of the demo shop that "Kategorie Vorschau" accepts first.
    TShopTreeItem* previewableCategory()
    {
        for (TShopTreeItem* n : w->tree()->allNodes()) {
            if (!w->tree()->isCategory(n))
                continue;
            w->tree()->setCurrentItem(n);
            if (w->action(QStringLiteral("ActionCategoryPreview"))->isEnabled())
                return n;
        }
        return nullptr;
    }

private slots:
    void cleanup()
    {
        setBrowserOpener({});
        w.reset();
        inst.reset();
    }

    // F8: the run writes the site, the program's server hands out exactly the written start page.
    void previewServesStartPage()
    {
        QVERIFY(open(false));
        QAction* preview = w->action(QStringLiteral("ActionPreview"));
        QVERIFY(preview->isEnabled());
        preview->trigger();
        QCOMPARE(opened.size(), 1);
        const QUrl url = opened.first();
        QCOMPARE(url.scheme(), QStringLiteral("http"));
        QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
        const QString page = url.path().mid(1);
        QVERIFY2(!page.isEmpty() && !page.contains(QLatin1Char('/')), qPrintable(url.toString()));
        int status = 0;
        const QByteArray body = fetch(url, &status);
        QCOMPARE(status, 200);
        QCOMPARE(body, fileBytes(exportDir() + QLatin1Char('/') + page));
        // The frameset is served beside it, whatever the start page is.
        const QByteArray index = fetch(previewServer().urlFor(QStringLiteral("index.html")), &status);
        QCOMPARE(status, 200);
        QCOMPARE(index, fileBytes(exportDir() + QStringLiteral("/index.html")));
        QVERIFY(index.contains("frame"));
        QVERIFY(!explorerFlags().commandGuard);

        // A second preview keeps the one server.
        const quint16 port = previewServer().port();
        preview->trigger();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.last().port(), int(port));

        // F12 opens the written frameset through the same server.
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_F12);
        QCOMPARE(opened.size(), 3);
        QCOMPARE(opened.last(), previewServer().urlFor(QStringLiteral("index.html")));
    }

    // No browser comes up, because none can be started or the one started gives up at once (the
    // desktop's opener ends with an error): a message names the address to click or copy. While the
    // server runs its address stays on the status bar.
    void previewAddressShownWhenNoBrowserStarts_data()
    {
        QTest::addColumn<bool>("viaDesktopOpener");
        QTest::newRow("browser cannot be started") << false;
        QTest::newRow("desktop opener fails afterwards") << true;
    }
    void previewAddressShownWhenNoBrowserStarts()
    {
        QFETCH(bool, viaDesktopOpener);
        QVERIFY(open(false));
        QTemporaryDir bin;
        const QByteArray path = qgetenv("PATH");
        auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
        if (viaDesktopOpener) {
            // xdg-open as it ends when no browser is there
            QFile opener(bin.filePath(QStringLiteral("xdg-open")));
            QVERIFY(opener.open(QIODevice::WriteOnly));
            opener.write("#!/bin/sh\nexit 3\n");
            opener.close();
            QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
            qputenv("PATH", bin.path().toLocal8Bit());
            setBrowserOpener({});
        } else {
            setBrowserOpener([](const QUrl&) { return false; });
        }
        w->action(QStringLiteral("ActionPreview"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(Messages::count(), 1, 20000);
        const QUrl start = previewServer().urlFor(QStringLiteral("index.html"));
        QCOMPARE(Messages::last().type, MsgType::Warning);
        QVERIFY(Messages::last().text.startsWith(QLatin1String("Der Browser konnte nicht gestartet werden.")));
        QCOMPARE(QUrl(Messages::last().link).host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(QUrl(Messages::last().link).port(), start.port());
        int status = 0;
        fetch(QUrl(Messages::last().link), &status);
        QCOMPARE(status, 200);

        QLabel* label = w->previewAddressLabel();
        QVERIFY(label->isVisibleTo(w.get()));
        QVERIFY(label->text().contains(previewServer().urlFor(QString()).toString()));
        QVERIFY(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        // a click on it opens the preview again
        QList<QUrl> clicked;
        w->openPreviewAddress = [&clicked](const QUrl& url) { clicked << url; };
        emit label->linkActivated(previewServer().urlFor(QString()).toString());
        QCOMPARE(clicked, QList<QUrl>{previewServer().urlFor(QString())});
    }

    // "Kategorie Vorschau" opens the category's page; the path is gone for the next whole preview.
    void categoryPreviewOpensCategoryPage()
    {
        QVERIFY(open(false));
        TShopTreeItem* category = previewableCategory();
        QVERIFY2(category, "no category of the demo shop can be previewed");
        const QString id = category->cell(CellId);
        w->action(QStringLiteral("ActionCategoryPreview"))->trigger();
        QCOMPARE(opened.size(), 1);
        const QString expected = QStringLiteral("/s%1.html").arg(id).toLower();
        QCOMPARE(opened.first().path(), expected);
        int status = 0;
        QCOMPARE(fetch(opened.first(), &status), fileBytes(exportDir() + expected));
        QCOMPARE(status, 200);
        // Only that category's page is written in a category preview.
        int categoryPages = 0;
        for (const QString& f : QDir(exportDir()).entryList({QStringLiteral("s*.html")}, QDir::Files))
            categoryPages += f.at(1).isDigit() ? 1 : 0;
        QCOMPARE(categoryPages, 1);

        w->action(QStringLiteral("ActionPreview"))->trigger();
        QCOMPARE(opened.size(), 2);
        QVERIFY(opened.last().path() != expected);
        QVERIFY(QDir(exportDir()).entryList({QStringLiteral("s*.html")}, QDir::Files).size() > 1);
    }

    // A failed run opens nothing and leaves no path behind.
    void failedRunOpensNothing()
    {
        QVERIFY(open(false));
        // An order address that is no e-mail address stops the run (the demo shop has a cart).
        QSqlQuery q(TDM::instance()->database());
        QVERIFY(q.exec(QStringLiteral("update shop set Email_Bestellung='kein-mail'")));
        TShopTreeItem* category = previewableCategory();
        QVERIFY(category);
        Messages::resetLog();
        w->action(QStringLiteral("ActionCategoryPreview"))->trigger();
        QVERIFY(opened.isEmpty());
        QVERIFY(Messages::last().text.contains(QStringLiteral("EMail Adresse in der Bestellung")));
        QVERIFY(!explorerFlags().commandGuard);
    }

    void enabledStates_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::newRow("own shop") << false;
        QTest::newRow("demo shop") << true;
    }
    void enabledStates()
    {
        QFETCH(bool, demo);
        QVERIFY(open(demo));
        QVERIFY(w->action(QStringLiteral("ActionPreview"))->isEnabled());
        QCOMPARE(w->action(QStringLiteral("ActionPublish"))->isEnabled(), !demo);
        QCOMPARE(w->action(QStringLiteral("ActionFTPSettings"))->isEnabled(), !demo);
    }

    // F9 with a wrong stored password: the account dialog comes up after the failed logins, the
    // corrected account uploads the site and is saved afterwards.
    void publishWithCorrectedAccount()
    {
        QVERIFY(open(false));
        QTemporaryDir ftpRoot;
        QVERIFY(QDir().mkpath(ftpRoot.path() + QStringLiteral("/shop")));
        LoopbackServers servers;
        QVERIFY(servers.start(ftpRoot.path(), QStringLiteral("gaertner"), QStringLiteral("richtig")));
        FtpAccount account = loadShopFtpAccount();
        account.shopUrl = servers.httpUrl(QStringLiteral("shop"));
        account.host = QStringLiteral("127.0.0.1");
        account.port = servers.ftpPort;
        account.remoteFolder = QStringLiteral("shop");
        account.user = QStringLiteral("gaertner");
        account.password = QStringLiteral("falsch");
        QVERIFY(saveShopFtpAccount(account));

        int dialogs = 0;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* dlg = qobject_cast<TFTPLoginForm*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            ++dialogs;
            dlg->findChild<QLineEdit*>(QStringLiteral("DBPassword"))->setText(QStringLiteral("richtig"));
            dlg->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        });
        answer.start(50);
        QList<MessageRequest> shown;
        Messages::setHandler([&shown](const MessageRequest& r) {
            shown << r;
            return r.defaultAnswer;
        });
        w->action(QStringLiteral("ActionPublish"))->trigger();
        answer.stop();
        QCOMPARE(dialogs, 1);
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].text.contains(QStringLiteral("Benutzer gaertner")));
        // The end says how many files went, with the shop's address to open.
        const int generated = int(collectUploadList(exportDir()).size());
        const QString done =
            QStringLiteral("Veröffentlichung abgeschlossen: %1 Dateien übertragen, 0 unverändert.").arg(generated);
        QCOMPARE(shown[1].type, MsgType::Information);
        QCOMPARE(shown[1].text, done);
        QCOMPARE(shown[1].link, account.shopUrl);
        QCOMPARE(w->statusBar()->currentMessage(), done);
        QVERIFY(opened.isEmpty()); // publishing opens no browser
        QCOMPARE(TDM::instance()->shopPassword(QStringLiteral("ftp_passwort")), QStringLiteral("richtig"));
        QVERIFY(!shopColumn(QStringLiteral("ftp_passwort")).toString().contains(QStringLiteral("richtig")));
        // Every generated file arrived.
        QDirIterator it(exportDir(), QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            const QString remote =
                ftpRoot.path() + QStringLiteral("/shop/") + QDir(exportDir()).relativeFilePath(path).toLower();
            QVERIFY2(fileBytes(remote) == fileBytes(path), qPrintable(remote));
            ++files;
        }
        QVERIFY(files > 20);

        // Published again without a change: nothing goes, and the count says so.
        shown.clear();
        w->action(QStringLiteral("ActionPublish"))->trigger();
        Messages::setHandler({});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text,
                 QStringLiteral("Veröffentlichung abgeschlossen: 0 Dateien übertragen, %1 unverändert.").arg(files));
    }

    // "FTP Einstellungen...": the dialog shows the row, OK stores it with the password protected.
    void ftpSettingsStoreAccount()
    {
        QVERIFY(open(false));
        FtpAccount before = loadShopFtpAccount();
        QCOMPARE(before.host, shopColumn(QStringLiteral("ftp_server")).toString());
        bool shownHost = false;
        QTimer::singleShot(0, this, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            auto* host = dlg->findChild<QLineEdit*>(QStringLiteral("DBHost"));
            shownHost = host->text() == before.host;
            host->setText(QStringLiteral("ftp.gartenshop.example"));
            dlg->findChild<QLineEdit*>(QStringLiteral("DBUsername"))->setText(QStringLiteral("gaertner"));
            dlg->findChild<QLineEdit*>(QStringLiteral("DBPassword"))->setText(QStringLiteral("Geheim&1"));
            dlg->findChild<QComboBox*>(QStringLiteral("DBProtokoll"))->setCurrentText(QStringLiteral("SFTP"));
            dlg->findChild<QLineEdit*>(QStringLiteral("DBPort"))->setText(QStringLiteral("2121"));
            dlg->findChild<QSpinBox*>(QStringLiteral("DBVerbindungen"))->setValue(5);
            dlg->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        });
        w->action(QStringLiteral("ActionFTPSettings"))->trigger();
        QVERIFY(shownHost);
        QCOMPARE(shopColumn(QStringLiteral("ftp_server")).toString(), QStringLiteral("ftp.gartenshop.example"));
        QCOMPARE(shopColumn(QStringLiteral("ftp_benutzername")).toString(), QStringLiteral("gaertner"));
        QCOMPARE(shopColumn(QStringLiteral("ftp_port")).toInt(), 2121);
        QCOMPARE(shopColumn(QStringLiteral("ftp_protokoll")).toInt(), int(FtpProtocol::Sftp));
        QCOMPARE(shopColumn(QStringLiteral("ftp_verbindungen")).toInt(), 5);
        const QString stored = shopColumn(QStringLiteral("ftp_passwort")).toString();
        QVERIFY(!stored.isEmpty());
        QVERIFY(!stored.contains(QStringLiteral("Geheim")));
        QCOMPARE(TDM::instance()->shopPassword(QStringLiteral("ftp_passwort")), QStringLiteral("Geheim&1"));
        const FtpAccount after = loadShopFtpAccount();
        QCOMPARE(after.password.toString(), QStringLiteral("Geheim&1"));
        QCOMPARE(after.protocol, FtpProtocol::Sftp);
        QCOMPARE(after.connections, 5);
        QCOMPARE(after.remoteFolder, before.remoteFolder);
        QCOMPARE(after.shopUrl, before.shopUrl);

        // Abbruch keeps the row as it is.
        QTimer::singleShot(0, this, [] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->findChild<QLineEdit*>(QStringLiteral("DBHost"))->setText(QStringLiteral("anders.example"));
            dlg->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        });
        w->action(QStringLiteral("ActionFTPSettings"))->trigger();
        QCOMPARE(shopColumn(QStringLiteral("ftp_server")).toString(), QStringLiteral("ftp.gartenshop.example"));
    }
};

QTEST_MAIN(TestSiteCommands)
#include "tst_sitecommands.moc"
