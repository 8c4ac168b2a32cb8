// The shop setup's core on a copy of the empty shop template: what it loads, the checks, the VAT
// rates that may not go, the save-mark rewrite of rates and shipping methods, and a failed write
// that leaves tables and files as they were.
#include "common/testfolders.h"
#include "data/datamodule.h"
#include "data/fields.h"
#include "design/designfiles.h"
#include "design/designvars.h"
#include "editors/core/shopsetup.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

// Each test function, and each data row of it, runs on its own copy of the empty shop template,
// which init makes and cleanup leaves behind. So writes made by one row never reach another.
class TestShopSetup : public QObject
{
    Q_OBJECT

private:
    // The temporary folder lives as long as the test object, so every copy made by init stays
    // under it until the whole run ends.
    QTemporaryDir m_dir;
    QString m_shop;
    DesignPlaces m_places;
    // Rebuilt in init on the current copy's db folder and dropped in cleanup, so no test reaches
    // another test's database.
    std::unique_ptr<TDM> m_dm;

    // Runs the query on the data module's database and turns each row into its column values
    // joined by '|', e.g. "1|voll|19|0". A query that fails to run yields no rows and so an empty
    // list.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        QSqlQuery q(m_dm->database());
        q.exec(sql);
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < q.record().count(); ++c)
                values << q.value(c).toString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    // Reads a file of the current shop folder as raw bytes. A missing or unreadable file gives an
    // empty array, so comparisons before and after a save also cover a file that was never there.
    QByteArray file(const QString& name) const
    {
        QFile f(QDir(m_shop).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        // The tree holding the built template comes from the environment. Without the template the
        // test is skipped rather than failed.
        const QString tree = qEnvironmentVariable("LADORA_TREE");
        if (!QFileInfo::exists(tree + QStringLiteral("/global/db/empty/db/shop.db")))
            QSKIP("the empty shop template is not built");
        // The folder is named after the test function and data tag with spaces removed, e.g.
        // refusedValues with "negative fee" gives "shoprefusedValuesnegativefee". Every data row
        // therefore gets a fresh copy.
        m_shop = m_dir.filePath(QStringLiteral("shop%1%2")
                                    .arg(QString::fromLatin1(QTest::currentTestFunction()),
                                         QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' '))));
        QVERIFY(test::copyTree(tree + QStringLiteral("/global/db/empty"), m_shop));
        m_places = DesignPlaces{tree + QStringLiteral("/shopvorlagen"), m_shop};
        // The design variables are global; resetting them before loading "!Standard" keeps values
        // set by an earlier test out of this one.
        designVars().resetToDefaults();
        QString error;
        QVERIFY2(loadDesign(designVars(), QStringLiteral("!Standard"), m_places, &error), qPrintable(error));
        m_dm = std::make_unique<TDM>();
        TDM::setTerminateHook([] {});
        QVERIFY(m_dm->setDatabaseFolder(m_shop + QStringLiteral("/db")));
        QVERIFY(m_dm->openConnection());
    }

    void cleanup() { m_dm.reset(); }

    // The template starts with only the permanent rate stored, five cards and an order-sent link
    // with kennung 70. Edits to every part of the data are then saved in one go and read back from
    // the tables and files.
    void loadEditSave()
    {
        ShopSetup s(m_dm.get(), m_places);
        QString error;
        QVERIFY2(s.load(&error), qPrintable(error));
        QVERIFY(s.data.vat.isEmpty()); // the permanent rate is not listed
        QCOMPARE(s.storedRates().size(), 1);
        QCOMPARE(s.data.cards.size(), 5);
        QCOMPARE(s.data.orderSent.kennung, 70);
        QVERIFY(s.data.orderForm.orderRequired.contains(QStringLiteral("EMAIL")));
        QVERIFY(!s.data.orderForm.deliveryShown.contains(QStringLiteral("TELEFON")));
        QVERIFY(!s.modified());

        // Rates with id -1 are not stored yet. The query below shows the save gives them ids 1 and
        // 2 in list order, after the permanent rate 0.
        s.data.vat = {{-1, QStringLiteral("voll"), 19}, {-1, QStringLiteral("ermäßigt"), 7.5}};
        s.data.shop[QStringLiteral("Browsertitel")] = QStringLiteral("Gartenshop Müller");
        s.data.shop[QStringLiteral("Nachnahmegebühr")] = 6.9;
        // The CRLF inside the design value comes out as {crlf} in globals.dat, as checked further
        // down.
        s.data.design[QStringLiteral("ShopTitel")] = QStringLiteral("Gärtnerei\r\nMüller");
        s.data.cards[0].offered = true;
        s.data.orderSent.bezeichnung = QStringLiteral("Danke!");
        s.data.orderForm.orderRequired.insert(QStringLiteral("TELEFON"));
        s.data.orderForm.agreementVisible = true;
        s.data.orderForm.agreementText = QStringLiteral("Ich stimme zu.\r\nAGB gelesen.");
        // modified() compares the edited data with what was last loaded or saved, so it turns
        // false again right after a successful save.
        QVERIFY(s.modified());
        QVERIFY2(s.save(&error), qPrintable(error));
        QVERIFY(!s.modified());

        // Rate 0 'Keine' is still there unchanged next to the two new rows, and 7.5 keeps its
        // fraction.
        QCOMPARE(rows(QStringLiteral("select id, Bezeichnung, Wert, Spezial from ust order by id")),
                 QStringList({QStringLiteral("0|Keine|0|0"), QStringLiteral("1|voll|19|0"),
                              QStringLiteral("2|ermäßigt|7.5|0")}));
        QCOMPARE(s.data.vat.at(0).id, 1); // read back with their ids
        QCOMPARE(rows(QStringLiteral("select Browsertitel, \"Nachnahmegebühr\" from shop")),
                 QStringList{QStringLiteral("Gartenshop Müller|6.9")});
        QCOMPARE(rows(QStringLiteral("select Kreditkarte_Sichtbar from kreditkarte where Kreditkartenname='Visa'")),
                 QStringList{QStringLiteral("1")});
        QCOMPARE(rows(QStringLiteral("select Bezeichnung from link where kennung=70")),
                 QStringList{QStringLiteral("Danke!")});
        // fields.dat holds the order form as KEY=value lines ended by CRLF. Line breaks inside a
        // value are written as {crlf}.
        const QByteArray fields = file(QStringLiteral("fields.dat"));
        QVERIFY(fields.contains("ADRESS_TELEFON_MUST=1\r\n"));
        QVERIFY(fields.contains("AGREEMENT_VISIBLE=1\r\n"));
        QVERIFY(fields.contains("AGREEMENT_TEXT=Ich stimme zu.{crlf}AGB gelesen.\r\n"));
        QVERIFY(fields.contains("ADRESS_NAME_CHECKTEXT=")); // keys the dialog does not edit stay
        // The umlauts are expected as single Latin-1 bytes, so globals.dat is written in that
        // encoding rather than UTF-8.
        QVERIFY(file(QStringLiteral("globals.dat")).contains("ShopTitel=G\xe4rtnerei{crlf}M\xfcller\r\n"));

        // shipping methods refer to stored rates; the second save keeps the rates as they are
        s.data.domestic = {{-1, QStringLiteral("Paket"), 4.9, 1, true, 50}};
        s.data.foreign = {{-1, QStringLiteral("EU"), 14.9, 1, false, 0}};
        QVERIFY2(s.save(&error), qPrintable(error));
        // Inland comes from which list a method is in: 1 for domestic, 0 for foreign. Rate index 1
        // in both methods became Umsatzsteuer_Id 1, the stored "voll".
        QCOMPARE(rows(QStringLiteral("select Versandart, Versandkosten, Inland, Umsatzsteuer_Id, Versand_Entfall, "
                                     "Versand_Entfall_Ab from versand order by id")),
                 QStringList({QStringLiteral("Paket|4.9|1|1|1|50"), QStringLiteral("EU|14.9|0|1|0|0")}));
        // The whole foreign row, id included, is kept so the next save can be shown not to rewrite
        // it.
        const QStringList foreignBefore = rows(QStringLiteral("select * from versand where inland=0"));

        // removing the domestic method deletes its row, the foreign one stays untouched
        s.data.domestic.clear();
        QVERIFY2(s.save(&error), qPrintable(error));
        QVERIFY(rows(QStringLiteral("select * from versand where inland=1")).isEmpty());
        QCOMPARE(rows(QStringLiteral("select * from versand where inland=0")), foreignBefore);
        // removing every rate never removes the permanent one
        s.data.foreign.clear();
        s.data.vat.clear();
        // With every listed rate and method gone, only the permanent rate 0 is left in ust.
        QVERIFY2(s.save(&error), qPrintable(error));
        QCOMPARE(rows(QStringLiteral("select id, Bezeichnung from ust")), QStringList{QStringLiteral("0|Keine")});
    }

    // Each row adds one reference to rate id 1: from a product, from a shipping method, or from
    // the cash-on-delivery fee's rate column. "nobody" adds none, so the rate may be deleted.
    void rateInUse_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("hint");
        QTest::newRow("product") << QStringLiteral("insert into produkt (ArtikelNr, Umsatzsteuer_Id) values ('A', 1)")
                                 << QStringLiteral("Produktverknüpfung vorhanden.");
        QTest::newRow("shipping") << QStringLiteral("insert into versand (Versandart, Inland, Umsatzsteuer_Id) "
                                                    "values ('Paket', 1, 1)")
                                  << QStringLiteral("Versandartverknüpfung vorhanden.");
        QTest::newRow("fee") << QStringLiteral("update shop set \"Nachnahmegebühr_Ust_Id\"=1")
                             << QStringLiteral("Nachnahmeverknüpfung vorhanden.");
        QTest::newRow("nobody") << QString() << QString();
    }

    void rateInUse()
    {
        QFETCH(QString, user);
        QFETCH(QString, hint);
        QSqlQuery q(m_dm->database());
        // Rate 1 is inserted before load, so it is the first listed rate, since the permanent rate
        // 0 is never listed.
        QVERIFY(q.exec(QStringLiteral("insert into ust (id, Bezeichnung, Wert) values (1, 'voll', 19)")));
        if (!user.isEmpty())
            QVERIFY(q.exec(user));
        ShopSetup s(m_dm.get(), m_places);
        QVERIFY(s.load());
        const QString refusal = s.vatInUse(s.data.vat.at(0));
        if (hint.isEmpty()) {
            QVERIFY(refusal.isEmpty());
            return;
        }
        // An empty string from vatInUse means the rate may go. A refusal joins the title, the
        // message and "Hinweis:" with bare CR characters and ends with the reason for the
        // reference found.
        QCOMPARE(refusal, QStringLiteral("Umsatzsteuersatz löschen\r\rUmsatzsteuersatz 'voll' kann nicht gelöscht "
                                         "werden!\r\rHinweis:\r") +
                              hint);
    }

    // field names the value validate() should reject, and an empty field means nothing is
    // rejected. Both sample addresses are refused, while an empty script address passes.
    void refusedValues_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("field");
        QTest::newRow("script address") << QStringLiteral("Bestellung_Action") << QVariant(QStringLiteral("www.x.de"))
                                        << QStringLiteral("Bestellung_Action");
        QTest::newRow("order e-mail") << QStringLiteral("Email_Bestellung") << QVariant(QStringLiteral("bestellung"))
                                      << QStringLiteral("Email_Bestellung");
        QTest::newRow("negative fee") << QStringLiteral("Nachnahmegebühr") << QVariant(-1.0)
                                      << QStringLiteral("Nachnahmegebühr");
        QTest::newRow("empty addresses are allowed")
            << QStringLiteral("Bestellung_Action") << QVariant(QString()) << QString();
    }

    void refusedValues()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, field);
        ShopSetup s(m_dm.get(), m_places);
        QVERIFY(s.load());
        s.data.shop[column] = value;
        // Both the reported field and isEmpty() must agree with the row, so a rejection always
        // names a field.
        QCOMPARE(s.validate().field, field);
        QCOMPARE(s.validate().isEmpty(), field.isEmpty());
    }

    // Amounts are read in German notation, with '.' grouping thousands and ',' as the decimal
    // mark: "1.234,50" gives 1234.5. Letters, negative amounts and a name of blanks are rejected,
    // each naming its field.
    void dialogValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::newRow("German notation") << QStringLiteral("x") << QStringLiteral("1.234,50") << QString() << 1234.5;
        QTest::newRow("comma") << QStringLiteral("x") << QStringLiteral("7,5") << QString() << 7.5;
        QTest::newRow("letters") << QStringLiteral("x") << QStringLiteral("vier") << QStringLiteral("Versandkosten")
                                 << 0.0;
        QTest::newRow("negative") << QStringLiteral("x") << QStringLiteral("-2") << QStringLiteral("Versandkosten")
                                  << 0.0;
        QTest::newRow("blank name") << QStringLiteral("  ") << QStringLiteral("1") << QStringLiteral("Bezeichnung")
                                    << 0.0;
    }

    void dialogValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(QString, field);
        QFETCH(double, value);
        ShippingMethod m;
        const SetupProblem p = checkShippingMethod(name, amount, QString(), &m);
        QCOMPARE(p.field, field);
        if (field.isEmpty())
            QCOMPARE(m.cost, value);
        else
            QVERIFY(!p.message.isEmpty());
        // the same amount as a VAT rate: only 0 to 100
        double rate = 0;
        const SetupProblem r = checkVatRate(name, amount, &rate);
        // The same amount checked as a VAT rate passes only when it would pass as a cost and is at
        // most 100. So 7,5 passes, while 1.234,50 fails although it is a valid cost.
        QCOMPARE(r.isEmpty(), field.isEmpty() && value <= 100);
    }

    // Removing globals.dat makes the design write fail. The save must then report an error and
    // leave the shop row, the ust table and fields.dat exactly as before: it writes everything or
    // nothing.
    void failedWriteLeavesEverything()
    {
        ShopSetup s(m_dm.get(), m_places);
        QVERIFY(s.load());
        const QStringList shopBefore = rows(QStringLiteral("select * from shop"));
        const QByteArray fieldsBefore = file(QStringLiteral("fields.dat"));
        s.data.shop[QStringLiteral("Browsertitel")] = QStringLiteral("neu");
        s.data.vat = {{-1, QStringLiteral("voll"), 19}};
        s.data.orderForm.agreementVisible = true;
        s.data.design[QStringLiteral("ShopTitel")] = QStringLiteral("neu");
        // the design cannot be written without its globals file
        QVERIFY(QFile::remove(QDir(m_shop).filePath(QStringLiteral("globals.dat"))));
        QString error;
        QVERIFY(!s.save(&error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(rows(QStringLiteral("select * from shop")), shopBefore);
        // The unsaved rate "voll" never reached the table, so only the permanent rate 0 remains.
        QCOMPARE(rows(QStringLiteral("select id from ust")), QStringList{QStringLiteral("0")});
        QCOMPARE(file(QStringLiteral("fields.dat")), fieldsBefore);
        QVERIFY(s.modified()); // the edits are still there to be saved once the file is back
    }
};

QTEST_MAIN(TestShopSetup)
#include "tst_shopsetup.moc"
