// A preview run of the generator over a copy of the demo shop template with the installed designs:
// the sample data must pass every check of the run and give the pages it is meant to exercise.
#include "common/testfolders.h"
#include "data/shopdb.h"
#include "data/shoptree.h"
#include "design/designfiles.h"
#include "design/designvars.h"
#include "generator/run.h"
#include "support/win1252.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using ladora::test::copyTree;

using namespace ladora;

namespace {

class CollectingObserver : public RunObserver
{
public:
    QStringList categories;
    void setCategoryText(const QString& text) override { categories << text; }
};

} // namespace

class TestDemoGeneration : public QObject
{
    Q_OBJECT

private slots:
    void previewRunOverDemoShop()
    {
        const QString tree = qEnvironmentVariable("LADORA_TREE");
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString shopDir = tmp.path() + QStringLiteral("/DemoShop");
        QVERIFY(copyTree(tree + QStringLiteral("/global/db/demoshop"), shopDir));

        ShopDb db(QStringLiteral("tst_demogeneration"));
        QString error;
        QVERIFY2(db.open(shopDir + QStringLiteral("/db"), &error), qPrintable(error));
        TShopTree shopTree;
        QVERIFY2(shopTree.load(shopDir + QStringLiteral("/Tree.dat"), &error), qPrintable(error));

        RunConfig c;
        c.preview = true;
        c.installDir = tree; // only read: the run writes below the shop folder
        c.shopDir = shopDir;
        c.shopNr = 0;
        c.shopName = QStringLiteral("DemoShop");
        c.connectionName = db.connectionName();
        c.tree = shopTree;
        c.generatorUrl = QStringLiteral("www.example.org");
        const DesignPlaces places{tree + QStringLiteral("/shopvorlagen"), shopDir};
        c.loadDesign = [places](QString* err) {
            designVars().resetToDefaults();
            return loadDesign(designVars(), QStringLiteral("!Standard"), places, err);
        };
        GenerationRun run(c);
        CollectingObserver observer;
        const RunResult result = run.run(observer);
        QVERIFY2(result == RunResult::Success, qPrintable(run.errorMessage()));

        const QString out = run.exportDir();
        const auto has = [&](const QString& rel) { return QFileInfo::exists(out + QLatin1Char('/') + rel); };
        const auto productId = [&](const char* artikelNr) {
            QSqlQuery q(db.database());
            q.prepare(QStringLiteral("select id from produkt where ArtikelNr=:nr"));
            q.bindValue(QStringLiteral(":nr"), QString::fromLatin1(artikelNr));
            return q.exec() && q.next() ? q.value(0).toInt() : -1;
        };
        QVERIFY(has(QStringLiteral("index.html")));
        QVERIFY(has(QStringLiteral("index_home.html")));
        // Category pages: a visible one with products, one with only header content, none for hidden ones.
        QVERIFY(has(QStringLiteral("s3.html")));
        QVERIFY(has(QStringLiteral("s2.html")));
        QVERIFY(!has(QStringLiteral("s21.html")));
        QVERIFY(!has(QStringLiteral("s22.html")));
        QVERIFY(!has(QStringLiteral("s16.html"))); // spacer
        QVERIFY(!has(QStringLiteral("s20.html"))); // external page
        // Detail pages only for visible products that have one.
        QVERIFY(has(QStringLiteral("a%1.html").arg(productId("GW-1001"))));
        QVERIFY(!has(QStringLiteral("a%1.html").arg(productId("GW-1004"))));
        QVERIFY(!has(QStringLiteral("a%1.html").arg(productId("GW-2004"))));
        // No page for a category without header content and without products of its own.
        QVERIFY(!has(QStringLiteral("s12.html")));
        // Cart and order logic with the demo's shipping, payment and card data.
        QVERIFY(has(QStringLiteral("js/js_basket.js")));
        QFile basket(out + QStringLiteral("/js/js_basket.js"));
        QVERIFY(basket.open(QIODevice::ReadOnly));
        const QString script = fromWin1252(basket.readAll());
        QVERIFY(script.contains(QStringLiteral("'DHL Paket (2-4 Werktage)',4.90,19.00,50.00")));
        QVERIFY(script.contains(QStringLiteral("versandart_ausland[0],'Paket EU-Ausland',14.90,19.00,150.00")));
        QVERIFY(script.contains(QStringLiteral("zahlungsweise_nachnahme[0],'',6.90,19.00,250.00")));
        QVERIFY(script.contains(QStringLiteral("'Visa',0.00,0.00,0.00")));
        QVERIFY(!script.contains(QStringLiteral("'Discover'")));
        // Product pictures are copied for the pages.
        QVERIFY(has(QStringLiteral("images/basilikum_k.jpg")));
        // The run visited the categories of the demo.
        QVERIFY(observer.categories.contains(QStringLiteral("Kräuter")));
    }
};

QTEST_MAIN(TestDemoGeneration)
#include "tst_demogeneration.moc"
