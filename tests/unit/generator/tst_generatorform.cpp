/*
 * Tests the generation progress window against a fixture shop that has one category holding one
 * product. A blocking run must write s1.html and leave no run active. A cancel click during a run
 * goes through a scripted confirmation answered yes or no. The text boxes and progress bar show
 * only the last value reported once the window has served its events.
 */
#include "genfixture.h"

#include "generator/ui/shopgeneratorform.h"
#include "support/messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace ladora;

// The progress window drives a real run on a fixture shop.
class TestGeneratorForm : public QObject
{
    Q_OBJECT

private slots:
    void runsAndCloses();
    void abbruchAsksAndStops_data();
    void abbruchAsksAndStops();
    void boxesShowTheLatestReport();
};

namespace {

// Builds a run for shop number 1 from the fixture's directories, connection, category tree and
// design loader, so every test runs the same real generation.
RunConfig configFor(GenFixture& f)
{
    RunConfig c;
    c.installDir = f.installDir();
    c.shopDir = f.shopDir();
    c.shopNr = 1;
    c.shopName = QStringLiteral("Testshop");
    c.connectionName = f.connectionName();
    c.tree = f.tree;
    c.loadDesign = f.designLoader();
    return c;
}

} // namespace

void TestGeneratorForm::runsAndCloses()
{
    GenFixture f;
    QVERIFY(f.ok());
    f.addCategory(QStringLiteral("Eins"), 1);
    f.assign(1, f.addProduct(QStringLiteral("Tasse"), QStringLiteral("A-1")));
    QStringList written;
    // The run must list s1.html among the files it wrote, and afterwards GenerationRun must no
    // longer report an active run.
    QVERIFY(
        TShopGeneratorForm::runGeneration(configFor(f), QStringLiteral("Generiere Daten..."), 0, nullptr, &written));
    QVERIFY(written.contains(QStringLiteral("s1.html")));
    QVERIFY(!GenerationRun::isRunning());
}

void TestGeneratorForm::abbruchAsksAndStops_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("Ja") << true;
    QTest::newRow("Nein") << false;
}

void TestGeneratorForm::abbruchAsksAndStops()
{
    QFETCH(bool, answerYes);
    GenFixture f;
    QVERIFY(f.ok());
    f.addCategory(QStringLiteral("Eins"), 1);
    f.assign(1, f.addProduct(QStringLiteral("Tasse"), QStringLiteral("A-1")));

    TShopGeneratorForm form(configFor(f));
    QCOMPARE(form.CancelBtn->text(), QStringLiteral("Abbruch"));
    Messages::resetLog();
    // The confirmation raised by the cancel button consumes this answer. Ja expects a Cancelled
    // result and a disabled button; Nein lets the run finish with Success and leaves the button
    // enabled.
    Messages::setNextAnswer(answerYes ? MsgAnswer::Yes : MsgAnswer::No);
    // The click comes while the run polls, i.e. while it is active.
    bool clicked = false;
    // The outer single shot starts a zero-interval timer once exec() is spinning. That timer
    // clicks only while form.running() is true, and only once because of clicked, then stops
    // itself so no second confirmation appears.
    QTimer::singleShot(0, &form, [&] {
        QTimer* t = new QTimer(&form);
        QObject::connect(t, &QTimer::timeout, &form, [&, t] {
            if (form.running() && !clicked) {
                clicked = true;
                form.CancelBtn->click();
                t->stop();
            }
        });
        t->start(0);
    });
    form.exec();
    QVERIFY(clicked);
    // The log was reset before exec(), so last() can only be the confirmation asked by the cancel
    // click.
    QCOMPARE(Messages::last().text, QStringLiteral("Generierung soll abgebrochen werden!\r\rSind Sie sicher?"));
    QCOMPARE(Messages::last().caption, QStringLiteral("Vorgang abbrechen"));
    QCOMPARE(form.result(), answerYes ? RunResult::Cancelled : RunResult::Success);
    QCOMPARE(form.CancelBtn->isEnabled(), !answerYes);
}

// The run reports thousands of texts a second; the window shows the latest one whenever it is served.
void TestGeneratorForm::boxesShowTheLatestReport()
{
    GenFixture f;
    QVERIFY(f.ok());
    TShopGeneratorForm form(configFor(f));
    form.setCategoryText(QStringLiteral("Kategorie 1"));
    form.setProductText(QStringLiteral("Tasse"));
    form.setProductText(QStringLiteral("Kanne"));
    form.setProgressRange(10);
    form.setProgress(7);
    // The boxes were set twice for the product and once for the rest; after the wait, poll() must
    // return false and each widget must hold the latest value, Kanne rather than Tasse.
    QTest::qWait(30);
    QVERIFY(!form.poll());
    QCOMPARE(form.KategorieEdit->text(), QStringLiteral("Kategorie 1"));
    QCOMPARE(form.ProduktEdit->text(), QStringLiteral("Kanne"));
    QCOMPARE(form.ProgressBar->value(), 7);
}

QTEST_MAIN(TestGeneratorForm)
#include "tst_generatorform.moc"
