// The upgrade window over a run on a small installation: its look, the run it starts by itself, the
// error it shows and the timer that closes it.
#include "../../unit/upgrade/oldshop.h"

#include "support/appstate.h"
#include "support/installation.h"
#include "support/messages.h"
#include "support/stringcrypt.h"
#include "upgrade/ui/upgradeform.h"

#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;
using namespace upgradetest;

namespace {

// One registered shop of the old structure and both shop templates.
struct Installation
{
    // Install folder for one slot, deleted together with the struct.
    QTemporaryDir dir;
    QString error;
    bool ok = false;

    Installation()
    {
        appState() = AppState();
        appState().installDir = dir.path();
        shopRegister().clear();
        Messages::resetLog();
        QDir().mkpath(dllDir());
        // Stops at the first copy that fails, leaving its reason in error and ok false. If every
        // copy succeeds, shop 1 and both templates hold a database in the old structure.
        ok = copyOldDatabase(shopsDir() + "/1/db", &error) && copyOldDatabase(emptyTemplateDir() + "/db", &error) &&
             copyOldDatabase(demoTemplateDir() + "/db", &error);
        TStringListCrypt reg;
        // Registers shop 1 under the name "Gartenshop", which the error message in
        // errorIsShownAndWindowCloses reports.
        reg << QStringLiteral("1;Gartenshop");
        reg.SaveToFile(registerFile());
    }
    ~Installation()
    {
        // Resets the global state so later slots do not see this temporary install folder or this
        // register.
        appState() = AppState();
        shopRegister().clear();
    }

    static UpgradeSettings settings()
    {
        UpgradeSettings s;
        s.webAddress = QStringLiteral("www.example.org");
        s.database.busyTimeoutMs = 0;
        return s;
    }
};

} // namespace

class TestUpgradeForm : public QObject
{
    Q_OBJECT

private slots:
    void runsWhenShownAndClosesItself();
    void errorIsShownAndWindowCloses();
};

void TestUpgradeForm::runsWhenShownAndClosesItself()
{
    Installation inst;
    QVERIFY2(inst.ok, qPrintable(inst.error));
    UpgradeRun run(Installation::settings());
    QString error;
    // The run is prepared before the form is built on it.
    QVERIFY(run.prepare(&error));
    TUpgradeForm form(run);

    QCOMPARE(form.windowTitle(), QStringLiteral("Upgrade V2.11"));
    QCOMPARE(form.Label1->text(), QStringLiteral("Datenanpassung"));
    QCOMPARE(form.Label2->text(), QStringLiteral("Shopdaten werden überprüft ..."));
    QCOMPARE(form.StatusLabel->text(), QStringLiteral("Status"));
    // With neither a close button nor a system menu, the user cannot close the window while the
    // run is going.
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));
    QCOMPARE(form.findChild<QWidget*>(QStringLiteral("TopPanel"))->palette().color(QPalette::Window),
             QColor(Qt::white));
    QVERIFY(!form.Image1->pixmap().isNull());

    form.show();
    // Escape is ignored while the run is still going.
    QTest::keyClick(&form, Qt::Key_Escape); // no effect before the run is over
    QVERIFY(form.isVisible());
    QVERIFY(!form.finished());
    for (QLabel* label : {form.Label1, form.Label2, form.StatusLabel})
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));

    // The run starts by itself once the form is shown; finished() is polled for up to 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(form.finished(), 60000);
    QVERIFY(form.succeeded());
    // The maximum is three, the number of databases the Installation copied.
    QCOMPARE(form.ProgressBar->maximum(), 3);
    QCOMPARE(form.ProgressBar->value(), 3);
    QCOMPARE(form.StatusLabel->text(), QStringLiteral("Shop: DemoShop"));
    QCOMPARE(Messages::count(), 0);
    // The window then closes itself by a timer, waited for here for up to 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 10000);
    QVERIFY(form.size().width() >= form.sizeHint().width());
}

void TestUpgradeForm::errorIsShownAndWindowCloses()
{
    Installation inst;
    QVERIFY2(inst.ok, qPrintable(inst.error));
    // Alters the registered shop's database so that adjusting it fails.
    QVERIFY2(degradeDatabase(shopsDir() + "/1/db", {{"zuordnung", {"produkt_id"}, {}}}, &inst.error),
             qPrintable(inst.error));
    UpgradeRun run(Installation::settings());
    QString error;
    QVERIFY(run.prepare(&error));
    TUpgradeForm form(run);
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(form.finished(), 60000);
    QVERIFY(!form.succeeded());
    QCOMPARE(Messages::count(), 1);
    QCOMPARE(Messages::last().type, MsgType::Error);
    QVERIFY2(Messages::last().text.contains(QStringLiteral("Der Shop 'Gartenshop' kann nicht angepasst werden")),
             qPrintable(Messages::last().text));
    // The progress bar stays at 0 because the run did not count a step before the error.
    QCOMPARE(form.ProgressBar->value(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 10000);
}

QTEST_MAIN(TestUpgradeForm)
#include "tst_upgradeform.moc"
