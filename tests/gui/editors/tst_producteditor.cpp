// The product editor on a real shop database: creating with order numbers and properties, order
// numbers taken elsewhere, duplicating, cancelling, validation, the category link and deleting.
#include "common/dialogchecks.h"
#include "data/datamodule.h"
#include "data/schema.h"
#include "data/shopdb.h"
#include "editors/picturepreview.h"
#include "editors/pricedialog.h"
#include "editors/producteditor.h"
#include "support/appstate.h"
#include "support/messages.h"
#include "support/ui/editstring.h"
#include "support/ui/filedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace ladora;

namespace {

// A shop with VAT rates and one product "A-1" (id 1) with two order numbers, three properties and
// a link to category 10.
QString makeShop(const QTemporaryDir& tmp)
{
    // The database folder sits inside the caller's temporary directory, so it is removed along
    // with it. Any failure while building the fixture stops the whole run through qFatal, because
    // no test can go on without it.
    const QString db = tmp.filePath(QStringLiteral("shop/db"));
    QString error;
    if (!createShopTables(db, &error))
        qFatal("%s", qPrintable(error));
    // A separate ShopDb handle is used only to seed rows. It is destroyed when this function
    // returns, and each test then opens the folder through its own TDM.
    ShopDb sdb(QStringLiteral("fixture"));
    if (!sdb.open(db, &error))
        qFatal("%s", qPrintable(error));
    QSqlQuery q(sdb.database());
    // Price 11 carries two properties and price 12 carries one, so tests can check that properties
    // stay with their own order number. Each statement that fails stops the run and reports the
    // SQL with the driver's error text.
    for (const char* sql :
         {"insert into indexer values (100)", "insert into ust (id, Bezeichnung, Wert) values (0, 'keine', 0)",
          "insert into ust (id, Bezeichnung, Wert) values (1, 'voll', 19)",
          "insert into produkt (id, ArtikelNr, Produktbezeichnung, Sichtbar, Umsatzsteuer_Id, Abbildung, Ausrichtung, "
          "RahmenKurz, Datum) values (1, 'A-1', 'Rose', 1, 1, 'rose.jpg', 'center', 0, '2020-01-02')",
          "insert into preis (id, produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3) values (11, 1, "
          "'B-1', 12.5, 11, 10, 10, 50)",
          "insert into preis (id, produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3) values (12, 1, "
          "'B-2', 20, 0, 0, 0, 0)",
          "insert into eigenschaft (produkt_id, preis_id, Bezeichnung, Optionen) values (1, 11, 'Farbe', 'rot')",
          "insert into eigenschaft (produkt_id, preis_id, Bezeichnung, Optionen) values (1, 11, 'Größe', 'S')",
          "insert into eigenschaft (produkt_id, preis_id, Bezeichnung, Optionen) values (1, 12, 'Duft', 'stark')",
          "insert into zuordnung values (10, 1)"})
        if (!q.exec(QString::fromUtf8(sql)))
            qFatal("%s: %s", sql, qPrintable(q.lastError().text()));
    // The folder path is what the tests hand to setDatabaseFolder.
    return db;
}

// Each row is rendered as its column values joined by '|', in rowid order. Two dumps are therefore
// equal only when the same rows hold the same values in the same order.
QStringList dump(TDM& dm, const QString& table)
{
    QStringList rows;
    dm.openConnection();
    QSqlQuery q(dm.database());
    // The table name is formatted into the SQL text. Only the fixed table names used in this file
    // are passed here.
    q.exec(QStringLiteral("select * from %1 order by rowid").arg(table));
    while (q.next()) {
        QStringList values;
        // The column count is read from the current record, so every table is dumped in full
        // without a column list.
        for (int c = 0; c < q.record().count(); ++c)
            values << q.value(c).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// Each table's name comes before its rows. When two snapshots differ, the failure output then
// shows which of the four tables changed.
QStringList dumpAll(TDM& dm)
{
    QStringList all;
    for (const char* t : {"produkt", "preis", "eigenschaft", "zuordnung"})
        all << QString::fromLatin1(t) << dump(dm, QString::fromLatin1(t));
    return all;
}

// Formats a number the way the price dialog expects it typed: two decimals with a decimal comma,
// e.g. 12.5 gives "12,50" and 20 gives "20,00".
QString germanMoney(const QVariant& value)
{
    return QString::number(value.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Reads the first column of the single result as an int. The binds default to none for SQL without
// placeholders.
int count(TDM& dm, const QString& sql, const QVariantList& binds = {})
{
    return dm.singleValue(sql, binds).toInt();
}

// The order numbers of a product with the names and options of their properties.
QMap<QString, QStringList> variantsOf(TDM& dm, const QVariant& produktId)
{
    // Keys are order numbers, and QMap keeps them sorted. Each value lists "name=option" entries
    // in eigenschaft id order.
    QMap<QString, QStringList> result;
    QSqlQuery q(dm.database());
    q.prepare(
        QStringLiteral("select p.BestellNr, e.Bezeichnung, e.Optionen, e.produkt_id from eigenschaft e join preis "
                       "p on p.id = e.preis_id where p.produkt_id=? order by e.id"));
    q.addBindValue(produktId);
    q.exec();
    while (q.next()) {
        // A property whose own produkt_id differs from its price's product is also filed under
        // "wrong product". Any comparison against an expected map then fails visibly.
        if (q.value(3) != produktId)
            result[QStringLiteral("wrong product")] << q.value(1).toString();
        result[q.value(0).toString()] << q.value(1).toString() + QLatin1Char('=') + q.value(2).toString();
    }
    return result;
}

} // namespace

// Every test builds its own shop in a fresh temporary directory with its own TDM, so tests do not
// share database rows.
class TestProductEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void createWithTwoOrderNumbersAndThreePropertiesEach();
    void orderNumbersTakenAreRefused();
    void duplicateKeepsPricesAndPropertiesButNotArtikelNr_data();
    void duplicateKeepsPricesAndPropertiesButNotArtikelNr();
    void cancelLeavesTheRowAsItWas_data();
    void cancelLeavesTheRowAsItWas();
    void validationMessages();
    void linkBoxOfTheNode();
    void layoutAndKeyboard();
    void deleteRemovesEverything();
    void deletedOrderNumberTakesItsPropertiesAlong();
    void picturesChosenAndCopiedBetweenPages();
    void modalRunReportsWhatWasStored();
    void demoShopProductsOpenUnchangedAndDuplicate();

private:
    // Lives as long as the test object and is set as the install directory before each test in
    // init.
    QTemporaryDir m_install;
};

// Resets the global state the editor and the test doubles share: the fatal flag, the install
// directory, the message log, queued answers, queued price inputs, string-edit hooks, queued file
// names and the terminate hook. Without this, answers queued but not used by one test would answer
// dialogs in the next.
void TestProductEditor::init()
{
    appState().fatalError = false;
    appState().installDir = m_install.path();
    Messages::resetLog();
    Messages::clearNextAnswers();
    TShopPreisForm::clearNextInputs();
    TShopEditStringForm::clearHooks();
    FileDialog::clearNextFileNames();
    TDM::setTerminateHook({});
}

// Any test after which the application has set its fatal-error flag fails here, even if all of its
// own checks passed.
void TestProductEditor::cleanup()
{
    QVERIFY(!appState().fatalError);
}

void TestProductEditor::createWithTwoOrderNumbersAndThreePropertiesEach()
{
    QTemporaryDir tmp;
    TDM dm;
    QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.ActionQuery->append());
    // The third value shows up as the form's helpContext property, and the category name becomes
    // part of the link box text.
    TShopEditProductForm form(nullptr, {QStringLiteral("10"), QStringLiteral("Stauden & Gräser"), 11510});
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Produkt hinzufügen"));
    QCOMPARE(form.property("helpContext").toInt(), 11510);
    QVERIFY(!form.InfoBox->isHidden());
    QVERIFY(form.InfoBox->isChecked());
    // The '&' of the category name appears doubled, because a single '&' in a Qt button label
    // marks a mnemonic rather than showing the character.
    QCOMPARE(form.InfoBox->text(), QStringLiteral("Verknüpfung für Kategorie 'Stauden && Gräser' erstellen"));

    QTest::keyClicks(form.DBArtikelNr, QStringLiteral("N-100"));
    QTest::keyClicks(form.DBBezeichnung, QStringLiteral("Lavendel"));
    QTest::keyClicks(form.DBLieferzeit, QStringLiteral("Lieferzeit: 1 Woche"));
    const QStringList numbers{QStringLiteral("N-100-a"), QStringLiteral("N-100-b")};
    // Queued inputs are used one per PreisInsert, in order. German-formatted fields must arrive as
    // numbers, e.g. "1.234,50" becomes 1234.5 and "999,9" becomes 999.9. "1 l" is split into
    // Bezugsmenge 1 and Bezugseinheit "l", as checked further down.
    TShopPreisForm::setNextInput({numbers[0], QStringLiteral("1.234,50"), QStringLiteral("1.100,00"),
                                  QStringLiteral("10"), QStringLiteral("999,9"), QStringLiteral("50"),
                                  QStringLiteral("Größe XL"), QStringLiteral("0,75"), QStringLiteral("l"),
                                  QStringLiteral("1 l")});
    // The second order number gets only a number and an amount. The empty fields let the test
    // check that no content data is stored for it.
    TShopPreisForm::setNextInput({numbers[1], QStringLiteral("4,9"), {}, {}, {}, {}});
    // Each order number gets three properties. The names are passed with surrounding spaces, while
    // the expected stored names have none, so the editor must trim them. The options typed into
    // DBOptionen belong to the property just inserted.
    for (int i = 0; i < 2; ++i) {
        form.PreisInsert();
        for (int p = 0; p < 3; ++p) {
            TShopEditStringForm::setNextText(QStringLiteral(" Eigenschaft %1-%2 ").arg(i).arg(p));
            form.EigenschaftInsert();
            QTest::keyClicks(form.DBOptionen, QStringLiteral("Option %1-%2").arg(i).arg(p));
        }
    }
    // Entering valid data must not raise any message.
    QCOMPARE(Messages::count(), 0);
    QCOMPARE(dm.MemPreisTable->recordCount(), 2);
    QCOMPARE(dm.MemEigenschaftTable->recordCount(), 6);
    // nothing reaches the database before the save
    QCOMPARE(count(dm, QStringLiteral("select count(*) from preis")), 2);

    // Answers the "take the changes?" question that OkBtnClick asks before storing.
    Messages::setNextAnswer(MsgAnswer::Yes);
    form.OkBtnClick();
    QCOMPARE(Messages::last().text, QStringLiteral("Aktuelle Änderungen übernehmen?"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(form.somethingStored());
    // The fixture product already has id 1, so a newly stored product must have a larger id.
    const QVariant id = form.savedId().toLongLong();
    QVERIFY(id.toLongLong() > 1);

    QSqlQuery q(dm.database());
    QVERIFY(q.exec(QStringLiteral("select ArtikelNr, Produktbezeichnung, Datum, Umsatzsteuer_Id, Lieferzeit from "
                                  "produkt where id=%1")
                       .arg(id.toLongLong())));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("N-100"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("Lavendel"));
    // The date is set to today on save. It is not left empty and not taken from elsewhere.
    QCOMPARE(q.value(2).toString(), QDate::currentDate().toString(Qt::ISODate));
    // No rate was chosen, so the product refers to the fixture's rate row with id 0.
    QCOMPARE(q.value(3).toInt(), 0);
    QCOMPARE(q.value(4).toString(), QStringLiteral("Lieferzeit: 1 Woche"));

    // Ordering by BestellNr puts "N-100-a" before "N-100-b", matching the order of the numbers
    // list.
    QVERIFY(q.exec(QStringLiteral("select BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, Anzahl3, Variante, Inhalt, "
                                  "Einheit, Bezugsmenge, Bezugseinheit from preis where produkt_id=%1 order by "
                                  "BestellNr")
                       .arg(id.toLongLong())));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), numbers[0]);
    QCOMPARE(q.value(1).toDouble(), 1234.5);
    QCOMPARE(q.value(2).toDouble(), 1100.0);
    QCOMPARE(q.value(3).toInt(), 10);
    QCOMPARE(q.value(4).toDouble(), 999.9);
    QCOMPARE(q.value(5).toInt(), 50);
    QCOMPARE(q.value(6).toString(), QStringLiteral("Größe XL"));
    QCOMPARE(q.value(7).toDouble(), 0.75);
    QCOMPARE(q.value(8).toString(), QStringLiteral("l"));
    QCOMPARE(q.value(9).toDouble(), 1.0);
    QCOMPARE(q.value(10).toString(), QStringLiteral("l"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), numbers[1]);
    QCOMPARE(q.value(1).toDouble(), 4.9);
    // no content data: nothing stored that would show a price per unit
    QCOMPARE(q.value(6).toString(), QString());
    QCOMPARE(q.value(7).toDouble(), 0.0);
    QCOMPARE(q.value(8).toString(), QString());
    QVERIFY(!q.next());

    const QMap<QString, QStringList> variants = variantsOf(dm, id);
    // QMap's sorted keys equal the numbers list only if both order numbers, and no others, carry
    // properties.
    QCOMPARE(variants.keys(), numbers);
    for (int i = 0; i < 2; ++i) {
        QStringList expected;
        for (int p = 0; p < 3; ++p)
            expected << QStringLiteral("Eigenschaft %1-%2=Option %1-%2").arg(i).arg(p);
        QCOMPARE(variants.value(numbers[i]), expected);
    }
    // All six properties carry the new product's id. The link to category 10 exists because the
    // link box was left checked.
    QCOMPARE(count(dm, QStringLiteral("select count(*) from eigenschaft where produkt_id=?"), {id}), 6);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from zuordnung where kategorie_id=10 and produkt_id=?"), {id}),
             1);
}

void TestProductEditor::orderNumbersTakenAreRefused()
{
    QTemporaryDir tmp;
    TDM dm;
    QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.ActionQuery->append());
    // With empty parameters there is no category, so no link is offered.
    TShopEditProductForm form(nullptr, {});
    QVERIFY(form.InfoBox->isHidden());
    // The refusal text used for order numbers taken while entering a price. It has '\r' line
    // breaks and ends in a note about data being reset.
    const QString taken = QStringLiteral("Produkt mit BestellNr.: '%1' existiert bereits!\r\rHinweis:\rDaten werden "
                                         "zurückgesetzt.");

    // another product's number
    TShopPreisForm::setNextInput({QStringLiteral("B-1"), QStringLiteral("1")});
    form.PreisInsert();
    QCOMPARE(Messages::last().text, taken.arg(QStringLiteral("B-1")));
    // A refused insert leaves no row in the memory table.
    QCOMPARE(dm.MemPreisTable->recordCount(), 0);

    // a number already in the editor
    TShopPreisForm::setNextInput({QStringLiteral("N-1"), QStringLiteral("1")});
    form.PreisInsert();
    TShopPreisForm::setNextInput({QStringLiteral("N-1"), QStringLiteral("2")});
    form.PreisInsert();
    QCOMPARE(Messages::last().text, taken.arg(QStringLiteral("N-1")));
    // The first N-1 was kept. The second one, clashing with a row already in the editor, was
    // refused.
    QCOMPARE(dm.MemPreisTable->recordCount(), 1);

    // editing keeps its own number; another product's number is refused and changes nothing
    TShopPreisForm::setNextInput({QStringLiteral("N-1"), QStringLiteral("2,50")});
    // PreisEdit works on the current row. Keeping the row's own number is not a clash, so "2,50"
    // is taken as 2.5.
    form.PreisEdit();
    QCOMPARE(dm.MemPreisTable->value(0, QStringLiteral("Betrag")).toDouble(), 2.5);
    // B-2 belongs to product 1 in the fixture, so the edit is refused and neither the number nor
    // the amount of the row changes.
    TShopPreisForm::setNextInput({QStringLiteral("B-2"), QStringLiteral("3")});
    form.PreisEdit();
    QCOMPARE(Messages::last().text, taken.arg(QStringLiteral("B-2")));
    QCOMPARE(dm.MemPreisTable->value(0, QStringLiteral("BestellNr")).toString(), QStringLiteral("N-1"));
    QCOMPARE(dm.MemPreisTable->value(0, QStringLiteral("Betrag")).toDouble(), 2.5);

    // a quote is bound, not formatted, and stored as typed
    TShopPreisForm::setNextInput({QStringLiteral("O'Neil"), QStringLiteral("7")});
    form.PreisInsert();
    QCOMPARE(dm.MemPreisTable->recordCount(), 2);
    // An article number is needed for OK to pass validation (see validationMessages), so one is
    // typed before saving.
    QTest::keyClicks(form.DBArtikelNr, QStringLiteral("N"));
    Messages::setNextAnswer(MsgAnswer::Yes);
    form.OkBtnClick();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // Exactly one stored price row must contain the quoted number as a whole field between '|'
    // separators.
    QCOMPARE(dump(dm, QStringLiteral("preis")).filter(QStringLiteral("|O'Neil|")).size(), 1);

    // the memory table shows money with a decimal comma
    QCOMPARE(dm.MemPreisTable->data(dm.MemPreisTable->index(0, dm.MemPreisTable->fieldIndex(QStringLiteral("Betrag")))),
             QVariant(QStringLiteral("2,50")));
}

void TestProductEditor::duplicateKeepsPricesAndPropertiesButNotArtikelNr_data()
{
    // Each row runs the same checks after duplication, starting either from the explorer's command
    // or from the editor's own button.
    QTest::addColumn<bool>("fromExplorer");
    QTest::newRow("explorer command") << true;
    QTest::newRow("editor button") << false;
}

// Product 1 is located first, so it is the source of the copy on both paths.
void TestProductEditor::duplicateKeepsPricesAndPropertiesButNotArtikelNr()
{
    QFETCH(bool, fromExplorer);
    QTemporaryDir tmp;
    TDM dm;
    QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.ActionQuery->locate(QStringLiteral("id"), 1));
    if (fromExplorer) {
        // what the explorer's "Duplizieren..." does before the editor opens
        QVERIFY(prepareProductDuplicate());
        dm.takeRecordCopy();
        QVERIFY(dm.ActionQuery->append());
        dm.applyRecordCopy();
    }
    TShopEditProductForm form(nullptr, {QStringLiteral("10"), QStringLiteral("Rosen"), 11520});
    if (!fromExplorer) {
        // On this path the form opens on the existing product, where duplicating is allowed, and
        // the button switches it to adding a copy.
        QVERIFY(form.DuplicateBtn->isEnabled());
        form.DuplicateBtnClick();
    }
    // Both paths must end alike: add mode, the duplicate button off, the article number cleared,
    // and the other fields, prices and properties copied.
    QCOMPARE(form.windowTitle(), QStringLiteral("Produkt hinzufügen"));
    QVERIFY(!form.DuplicateBtn->isEnabled());
    QCOMPARE(form.DBArtikelNr->text(), QString());
    QCOMPARE(form.DBBezeichnung->text(), QStringLiteral("Rose"));
    QCOMPARE(form.DBAbbildung->text(), QStringLiteral("rose.jpg"));
    QCOMPARE(form.DBUmsatzsteuer_Id->currentText(), QStringLiteral("voll"));
    TMemTable* prices = dm.MemPreisTable;
    QCOMPARE(prices->recordCount(), 2);
    QCOMPARE(prices->value(0, QStringLiteral("BestellNr")).toString(), QStringLiteral("B-1"));
    QCOMPARE(prices->value(0, QStringLiteral("Betrag3")).toDouble(), 10.0);
    QCOMPARE(prices->value(0, QStringLiteral("Anzahl3")).toInt(), 50);
    QCOMPARE(dm.MemEigenschaftTable->recordCount(), 3);
    QCOMPARE(dm.variantCopyBuffer(), QString()); // the snapshots were used up

    // saved unchanged, the copied order numbers are still the source's
    QTest::keyClicks(form.DBArtikelNr, QStringLiteral("A-2"));
    Messages::setNextAnswer(MsgAnswer::Yes);
    form.OkBtnClick();
    // The message at save time has no reset note, unlike the text used during price entry. The
    // form stays open and no product is added.
    QCOMPARE(Messages::last().text, QStringLiteral("Produkt mit BestellNr.: 'B-1' existiert bereits!"));
    QVERIFY(form.result() != QDialog::Accepted);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from produkt")), 1);

    // moveTo selects the row PreisEdit works on. The first row is given its original tier values
    // 12,50 / 11 / 10 / 10 / 50 under a new number, so the stored tiers can be checked below.
    prices->moveTo(0);
    TShopPreisForm::setNextInput({QStringLiteral("B-1x"), QStringLiteral("12,50"), QStringLiteral("11"),
                                  QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("50")});
    form.PreisEdit();
    prices->moveTo(1);
    TShopPreisForm::setNextInput({QStringLiteral("B-2x"), QStringLiteral("20")});
    form.PreisEdit();
    Messages::setNextAnswer(MsgAnswer::Yes);
    form.OkBtnClick();
    QCOMPARE(form.result(), int(QDialog::Accepted));

    const QVariant id = form.savedId().toLongLong();
    QVERIFY(id.toLongLong() > 1);
    QCOMPARE(dm.singleValue(QStringLiteral("select ArtikelNr from produkt where id=?"), {id}).toString(),
             QStringLiteral("A-2"));
    QCOMPARE(dm.singleValue(QStringLiteral("select Produktbezeichnung from produkt where id=?"), {id}).toString(),
             QStringLiteral("Rose"));
    // The renamed row kept its amounts, e.g. Anzahl3 50 and Betrag2 11 as in the fixture's price
    // 11.
    QCOMPARE(dm.singleValue(QStringLiteral("select Anzahl3 from preis where BestellNr='B-1x'")).toInt(), 50);
    QCOMPARE(dm.singleValue(QStringLiteral("select Betrag2 from preis where BestellNr='B-1x'")).toDouble(), 11.0);
    QMap<QString, QStringList> expected;
    expected[QStringLiteral("B-1x")] = QStringList{QStringLiteral("Farbe=rot"), QStringLiteral("Größe=S")};
    expected[QStringLiteral("B-2x")] = QStringList{QStringLiteral("Duft=stark")};
    // The properties followed their prices to the new numbers: two on B-1x and one on B-2x.
    QCOMPARE(variantsOf(dm, id), expected);
    // the source keeps its own rows
    QMap<QString, QStringList> source;
    source[QStringLiteral("B-1")] = expected[QStringLiteral("B-1x")];
    source[QStringLiteral("B-2")] = expected[QStringLiteral("B-2x")];
    QCOMPARE(variantsOf(dm, 1), source);
    // Two links to category 10: the source's and the copy's.
    QCOMPARE(count(dm, QStringLiteral("select count(*) from zuordnung where kategorie_id=10")), 2);
}

void TestProductEditor::cancelLeavesTheRowAsItWas_data()
{
    // Three ways of leaving the editor without storing.
    QTest::addColumn<QString>("how");
    QTest::newRow("Abbruch") << "cancel";
    QTest::newRow("closing, answer No") << "close";
    QTest::newRow("discard button, then Nehmen") << "discard";
}

// The snapshot is taken before the query is opened and before any editing, so every table must
// match it at the end.
void TestProductEditor::cancelLeavesTheRowAsItWas()
{
    QFETCH(QString, how);
    QTemporaryDir tmp;
    TDM dm;
    QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
    const QStringList before = dumpAll(dm);
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.ActionQuery->locate(QStringLiteral("id"), 1));
    TShopEditProductForm form(nullptr, {QStringLiteral("10"), QStringLiteral("Rosen"), 11521});
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Produkt bearbeiten"));
    // Nothing is pending yet, so there is nothing to discard.
    QVERIFY(!form.NavCancelBtn->isEnabled());

    // The edits touch a text field, two check boxes, a new price, a deleted property, an option
    // text and the link box. All of them must be undone.
    QTest::keyClicks(form.DBBezeichnung, QStringLiteral(" neu"));
    form.DBSichtbar->click();
    form.Design2CheckKurz->click();
    TShopPreisForm::setNextInput({QStringLiteral("N-5"), QStringLiteral("5")});
    form.PreisInsert();
    dm.MemPreisTable->moveTo(0);
    form.EigenschaftDelete();
    QTest::keyClicks(form.DBOptionen, QStringLiteral("blau"));
    form.InfoBox->click();
    // Pending changes make discarding possible and block duplicating.
    QVERIFY(form.NavCancelBtn->isEnabled());
    QVERIFY(!form.DuplicateBtn->isEnabled());

    if (how == QLatin1String("cancel")) {
        form.CancelBtnClick();
        QCOMPARE(form.result(), int(QDialog::Rejected));
    } else if (how == QLatin1String("close")) {
        // Answering Cancel to the question keeps the form open. Answering No then closes it
        // without storing.
        Messages::setNextAnswer(MsgAnswer::Cancel);
        form.close();
        QVERIFY(form.isVisible());
        QCOMPARE(Messages::last().text, QStringLiteral("Aktuelle Änderungen übernehmen?"));
        QCOMPARE(Messages::last().buttons, MsgButtons::YesNoCancel);
        Messages::setNextAnswer(MsgAnswer::No);
        form.close();
        QVERIFY(!form.isVisible());
    } else {
        // Discarding puts back the stored values: the name, the checked link box for the linked
        // product 1, both prices and the three properties.
        form.NavCancel();
        QVERIFY(!form.NavCancelBtn->isEnabled());
        QCOMPARE(form.DBBezeichnung->text(), QStringLiteral("Rose"));
        QVERIFY(form.InfoBox->isChecked());
        QCOMPARE(dm.MemPreisTable->recordCount(), 2);
        QCOMPARE(dm.MemEigenschaftTable->recordCount(), 3);
        const int before = Messages::count();
        // With nothing pending and the link as stored, OK accepts without asking anything.
        form.OkBtnClick();
        QCOMPARE(Messages::count(), before); // nothing pending, the link unchanged: no question
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }
    // On all three paths nothing was stored and all four tables equal the snapshot.
    QVERIFY(!form.somethingStored());
    QCOMPARE(dumpAll(dm), before);
}

void TestProductEditor::validationMessages()
{
    QTemporaryDir tmp;
    TDM dm;
    QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.ActionQuery->append());
    TShopEditProductForm form(nullptr, {});
    form.show();

    // properties need an order number, options a property
    form.EigenschaftInsert();
    QCOMPARE(Messages::last().text, QStringLiteral("Geben Sie einen Betrag an!"));
    // With no property, typed options are refused and the text stays empty.
    QTest::keyClicks(form.DBOptionen, QStringLiteral("x"));
    QCOMPARE(Messages::last().text, QStringLiteral("Geben Sie eine Eigenschaft an!"));
    QCOMPARE(form.DBOptionen->toPlainText(), QString());
    // The log is cleared so the next check proves that the paste itself raised the message.
    Messages::resetLog();
    // Text inserted without key events is refused as well.
    form.DBOptionen->insertPlainText(QStringLiteral("pasted")); // as the context menu's paste does
    QCOMPARE(Messages::last().text, QStringLiteral("Geben Sie eine Eigenschaft an!"));
    QCOMPARE(form.DBOptionen->toPlainText(), QString());

    // text stops at the declared column length
    QCOMPARE(form.DBArtikelNr->maxLength(), 40);
    QCOMPARE(form.DBHersteller->maxLength(), 100);
    QTest::keyClicks(form.DBArtikelNr, QString(45, QLatin1Char('7')));
    QCOMPARE(form.DBArtikelNr->text().size(), 40);
    form.DBArtikelNr->clear();
    // Blanks are set directly on the query, bypassing the widget. The message below shows that a
    // number made only of spaces counts as missing.
    dm.ActionQuery->setValue(QStringLiteral("ArtikelNr"), QStringLiteral("   "));

    // Starting on another page lets the test see the editor switch back to page 0, where the
    // missing field is.
    form.PageControl->setCurrentIndex(1);
    Messages::setNextAnswer(MsgAnswer::Yes);
    form.OkBtnClick();
    QCOMPARE(Messages::last().text, QStringLiteral("Geben Sie eine ArtikelNr. an!"));
    QCOMPARE(form.PageControl->currentIndex(), 0);
    QVERIFY(form.isVisible());

    // an article number of another product: refused, and everything typed stays for the owner to
    // change just the number
    QTest::keyClicks(form.DBBezeichnung, QStringLiteral("Zitronenthymian"));
    QTest::keyClicks(form.DBArtikelNr, QStringLiteral("A-1"));
    form.PageControl->setCurrentIndex(1);
    Messages::setNextAnswer(MsgAnswer::Yes);
    form.OkBtnClick();
    QCOMPARE(Messages::last().text, QStringLiteral("Produkt mit ArtikelNr.: 'A-1' existiert bereits!"));
    QVERIFY(form.isVisible());
    // The refused save leaves the query in edit state and puts the focus on the number field, so
    // only the number needs changing.
    QVERIFY(dm.ActionQuery->isModified());
    QCOMPARE(form.DBArtikelNr->text(), QStringLiteral("A-1"));
    QCOMPARE(form.DBBezeichnung->text(), QStringLiteral("Zitronenthymian"));
    QCOMPARE(form.PageControl->currentIndex(), 0);
    QCOMPARE(form.focusWidget(), form.DBArtikelNr);
    // The refused save added no product.
    QCOMPARE(count(dm, QStringLiteral("select count(*) from produkt")), 1);

    // The final check expects exactly 'A-2', so the typed text must replace the refused number
    // rather than extend it.
    QTest::keyClicks(form.DBArtikelNr, QStringLiteral("A-2"));
    Messages::setNextAnswer(MsgAnswer::Yes);
    form.OkBtnClick();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(count(dm, QStringLiteral("select count(*) from produkt where ArtikelNr='A-2' and "
                                      "Produktbezeichnung='Zitronenthymian'")),
             1);
}

void TestProductEditor::linkBoxOfTheNode()
{
    QTemporaryDir tmp;
    TDM dm;
    QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.ActionQuery->locate(QStringLiteral("id"), 1));
    {
        // an existing product not linked to the node offers no link
        TShopEditProductForm form(nullptr, {QStringLiteral("20"), QStringLiteral("Tulpen"), 11521});
        QVERIFY(form.InfoBox->isHidden());
    }
    TShopEditProductForm form(nullptr, {QStringLiteral("10"), QStringLiteral("Rosen"), 11521});
    form.show();
    QVERIFY(!form.InfoBox->isHidden());
    // Unchecking the link does not modify the product row. The link is handled apart from the
    // query.
    form.InfoBox->click();
    QVERIFY(!dm.ActionQuery->isModified());

    // OK asks before deleting the link, with No as the default answer. Cancel keeps the form open
    // and the link in place.
    Messages::setNextAnswer(MsgAnswer::Cancel);
    form.OkBtnClick();
    QCOMPARE(Messages::last().caption, QStringLiteral("Verknüpfung löschen"));
    QCOMPARE(Messages::last().text, QStringLiteral("Verknüpfung löschen\r\rVerknüpfung für Produkt mit ArtikelNr.: "
                                                   "'A-1' in Kategorie 'Rosen' soll gelöscht werden!\r\rSind Sie "
                                                   "sicher?"));
    QCOMPARE(Messages::last().defaultAnswer, MsgAnswer::No);
    QVERIFY(form.isVisible());
    QCOMPARE(count(dm, QStringLiteral("select count(*) from zuordnung where kategorie_id=10")), 1);

    // Yes accepts the form, counts as something stored and removes the link.
    Messages::setNextAnswer(MsgAnswer::Yes);
    form.OkBtnClick();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(form.somethingStored());
    QCOMPARE(count(dm, QStringLiteral("select count(*) from zuordnung where kategorie_id=10")), 0);
}

// At the default size every text shows; Tab walks the fields as they are read and leaves the memos
// and grids, Ctrl+Tab types a tab into a memo.
void TestProductEditor::layoutAndKeyboard()
{
    QTemporaryDir tmp;
    TDM dm;
    QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.ActionQuery->locate(QStringLiteral("id"), 1));
    TShopEditProductForm form(nullptr, {QStringLiteral("10"), QStringLiteral("Rosen & Tulpen"), 11521});
    // Problems from both layout checks are collected so that one failure lists them all.
    QStringList problems = test::textsFit(&form);
    // Each pair names a widget and the widget Tab must reach next from it.
    problems << test::tabOrder(&form, {{"DBArtikelNr", "DBBezeichnung"},
                                       {"DBBezeichnung", "DBUntertitel"},
                                       {"DBUntertitel", "DBSichtbar"},
                                       {"DBSichtbar", "DBSichtbar_Detail"},
                                       {"DBSichtbar_Detail", "DBLieferzeit"},
                                       {"DBLieferzeit", "PageControl"},
                                       {"DBKuerzbeschreibung", "WrapKurz"},
                                       {"WrapKurz", "DBAbbildung"},
                                       {"DBAbbildung", "ChoosePictureBtn"},
                                       {"DBAusrichtung", "Design2CheckKurz"},
                                       {"DBUmsatzsteuer_Id", "BetragGrid"},
                                       {"BetragGrid", "PreisInsertBtn"},
                                       {"BezeichnungGrid", "DBOptionen"},
                                       {"DBOptionen", "EigenschaftInsertBtn"},
                                       {"DBHersteller", "DBAusrichtung_Detail"},
                                       {"DBDetailbeschreibung", "WrapLang"},
                                       {"OkBtn", "CancelBtn"}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

    form.PageControl->setCurrentIndex(0);
    form.DBKuerzbeschreibung->setFocus();
    form.DBKuerzbeschreibung->setPlainText(QStringLiteral("a"));
    form.DBKuerzbeschreibung->moveCursor(QTextCursor::End);
    // Ctrl+Tab inserts a tab character and stays on the page. The value reaches the query at once,
    // without saving.
    QTest::keyClick(form.DBKuerzbeschreibung, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(form.DBKuerzbeschreibung, QStringLiteral("b"));
    QCOMPARE(form.DBKuerzbeschreibung->toPlainText(), QStringLiteral("a\tb"));
    QCOMPARE(form.PageControl->currentIndex(), 0);
    QCOMPARE(dm.ActionQuery->value(QStringLiteral("Kurzbeschreibung")).toString(), QStringLiteral("a\tb"));
    // A plain Tab leaves the memo and adds no character.
    QTest::keyClick(form.DBKuerzbeschreibung, Qt::Key_Tab);
    QCOMPARE(form.DBKuerzbeschreibung->toPlainText(), QStringLiteral("a\tb"));
    QVERIFY(form.focusWidget() != form.DBKuerzbeschreibung);
}

void TestProductEditor::deleteRemovesEverything()
{
    QTemporaryDir tmp;
    TDM dm;
    QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.ActionQuery->locate(QStringLiteral("id"), 1));
    TShopEditProductForm form(nullptr, {});
    // Answering No to the delete question leaves the product in place.
    Messages::setNextAnswer(MsgAnswer::No);
    form.NavDelete();
    QCOMPARE(Messages::last().caption, QStringLiteral("Produkt löschen"));
    QCOMPARE(count(dm, QStringLiteral("select count(*) from produkt")), 1);
    // Yes removes the product and all its prices, properties and links, and empties the memory
    // price table.
    Messages::setNextAnswer(MsgAnswer::Yes);
    form.NavDelete();
    QVERIFY(form.somethingStored());
    for (const char* t : {"produkt", "preis", "eigenschaft", "zuordnung"})
        QCOMPARE(dump(dm, QString::fromLatin1(t)), QStringList());
    QCOMPARE(dm.MemPreisTable->recordCount(), 0);
}

void TestProductEditor::picturesChosenAndCopiedBetweenPages()
{
    QTemporaryDir tmp;
    TDM dm;
    QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.ActionQuery->locate(QStringLiteral("id"), 1));
    TShopEditProductForm form(nullptr, {});
    form.show();
    // The fixture has a short picture and no detail picture, so only copying to the detail page is
    // possible.
    QVERIFY(form.CopyToDetailBtn->isEnabled());
    QVERIFY(!form.CopyToShortBtn->isEnabled());

    const QString picture = tmp.filePath(QStringLiteral("bild.png"));
    // A 100x50 image gives the preview title its size and a 100% scale.
    QVERIFY(QImage(100, 50, QImage::Format_RGB32).save(picture));
    FileDialog::setNextFileName(picture);
    // true selects the detail picture. It is stored as an absolute path, the editor switches to
    // page 1, and the product counts as changed.
    form.ChoosePictureClick(true);
    QCOMPARE(FileDialog::lastRequest().caption, QStringLiteral("Bild wählen"));
    QCOMPARE(form.DBAbbildung_Detail->text(), QFileInfo(picture).absoluteFilePath());
    QCOMPARE(form.PageControl->currentIndex(), 1);
    QVERIFY(dm.ActionQuery->isModified());
    // The preview is flushed before its state is checked.
    TPicturePreviewForm::instance()->flush();
    QVERIFY(TPicturePreviewForm::instance()->isVisible());
    QCOMPARE(TPicturePreviewForm::instance()->windowTitle(), QStringLiteral("Vorschau (100x50) 100%"));

    // a whole path longer than the column is not taken
    const QString deep = tmp.filePath(QString(120, QLatin1Char('d')) + QLatin1Char('/') + QString(120, 'e'));
    QVERIFY(QDir().mkpath(deep));
    QVERIFY(QFile::copy(picture, deep + QStringLiteral("/bild.png")));
    FileDialog::setNextFileName(deep + QStringLiteral("/bild.png"));
    // false selects the short picture, which keeps "rose.jpg" after the refusal.
    form.ChoosePictureClick(false);
    QVERIFY(Messages::last().text.startsWith(QStringLiteral("Der Name der Abbildung ist länger als 255 Zeichen")));
    QCOMPARE(form.DBAbbildung->text(), QStringLiteral("rose.jpg"));

    // copying onto a filled field asks first
    Messages::setNextAnswer(MsgAnswer::No);
    form.CopyPictureClick(false);
    QCOMPARE(Messages::last().caption, QStringLiteral("Warnung"));
    QCOMPARE(Messages::last().text,
             QStringLiteral("Vorhandene Abbildung in Kurzinfo soll ersetzt werden\r\rSind Sie sicher?"));
    QCOMPARE(form.DBAbbildung->text(), QStringLiteral("rose.jpg"));
    Messages::setNextAnswer(MsgAnswer::Yes);
    // Yes makes both fields equal.
    form.CopyPictureClick(false);
    QCOMPARE(form.DBAbbildung->text(), form.DBAbbildung_Detail->text());
    const int asked = Messages::count();
    form.CopyPictureClick(true); // equal: nothing happens
    QCOMPARE(Messages::count(), asked);
    // Cancelling leaves the stored picture as it was.
    form.CancelBtnClick();
    QCOMPARE(dm.singleValue(QStringLiteral("select Abbildung from produkt where id=1")),
             QVariant(QStringLiteral("rose.jpg")));
}

void TestProductEditor::deletedOrderNumberTakesItsPropertiesAlong()
{
    QTemporaryDir tmp;
    TDM dm;
    QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.ActionQuery->locate(QStringLiteral("id"), 1));
    TShopEditProductForm form(nullptr, {});
    // Deletes order number B-1, which carries two properties.
    dm.MemPreisTable->moveTo(0);
    form.PreisDelete();
    QVERIFY(dm.ActionQuery->isModified()); // a price change counts as a product change
    QCOMPARE(form.windowTitle(), QStringLiteral("Produkt bearbeiten"));
    Messages::setNextAnswer(MsgAnswer::Yes);
    // Posting asks a Yes/No question, and after Yes the query is no longer in edit state.
    form.NavPost();
    QCOMPARE(Messages::last().buttons, MsgButtons::YesNo);
    QVERIFY(!dm.ActionQuery->isModified());
    QMap<QString, QStringList> expected;
    expected[QStringLiteral("B-2")] = QStringList{QStringLiteral("Duft=stark")};
    // Only B-2 with its property remains, and no other properties exist.
    QCOMPARE(variantsOf(dm, 1), expected);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from eigenschaft")), 1);
    // the row got a new id, and its property follows it
    QVERIFY(dm.singleValue(QStringLiteral("select id from preis where BestellNr='B-2'")).toInt() != 12);
    // Posting also set the date to today, replacing the fixture's date.
    QCOMPARE(dm.singleValue(QStringLiteral("select Datum from produkt where id=1")).toString(),
             QDate::currentDate().toString(Qt::ISODate));
}

void TestProductEditor::modalRunReportsWhatWasStored()
{
    QTemporaryDir tmp;
    TDM dm;
    QVERIFY(dm.setDatabaseFolder(makeShop(tmp)));
    const QStringList before = dumpAll(dm);
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.ActionQuery->append());
    // editProduct blocks in a modal loop. The zero-delay timer is therefore queued before the call
    // and runs inside that loop, finds the modal editor, types an article number and then either
    // takes the changes with Yes or leaves with Escape.
    auto drive = [](const QString& artikelNr, bool take) {
        QTimer::singleShot(0, [=] {
            auto* form = qobject_cast<TShopEditProductForm*>(QApplication::activeModalWidget());
            QVERIFY(form);
            QTest::keyClicks(form->DBArtikelNr, artikelNr);
            if (take) {
                Messages::setNextAnswer(MsgAnswer::Yes);
                form->OkBtn->click();
            } else {
                QTest::keyClick(form, Qt::Key_Escape);
            }
        });
    };
    drive(QStringLiteral("N-7"), false);
    QString savedId;
    // Leaving with Escape returns false, reports no id and leaves every table as in the snapshot.
    QVERIFY(!editProduct(nullptr, {}, &savedId));
    QVERIFY(savedId.isEmpty());
    QCOMPARE(dumpAll(dm), before);

    // A fresh row is appended for the second run.
    QVERIFY(dm.ActionQuery->append());
    drive(QStringLiteral("N-8"), true);
    // Taking the changes returns true with the new product's id, and the category parameters add a
    // second link to category 10.
    QVERIFY(editProduct(nullptr, {QStringLiteral("10"), QStringLiteral("Rosen"), 11510}, &savedId));
    QCOMPARE(dm.singleValue(QStringLiteral("select ArtikelNr from produkt where id=?"), {savedId.toLongLong()}),
             QVariant(QStringLiteral("N-8")));
    QCOMPARE(count(dm, QStringLiteral("select count(*) from zuordnung where kategorie_id=10")), 2);
    // After the modal run the copy buffer is empty and the price query is closed.
    QCOMPARE(dm.variantCopyBuffer(), QString());
    QVERIFY(!dm.PreisQuery->isActive());
}

void TestProductEditor::demoShopProductsOpenUnchangedAndDuplicate()
{
    // The demo template's folder is found through the LADORA_TREE environment variable. The test
    // is skipped when the template is absent.
    const QString demo = qEnvironmentVariable("LADORA_TREE") + QStringLiteral("/global/db/demoshop/db");
    if (!QFileInfo::exists(demo + QStringLiteral("/produkt.db")))
        QSKIP("the demo shop template is not built");
    QTemporaryDir tmp;
    const QString db = tmp.filePath(QStringLiteral("db"));
    QVERIFY(QDir().mkpath(db));
    // The template is copied so that saving the duplicate changes only the copy.
    for (const QString& f : QDir(demo).entryList(QDir::Files))
        QVERIFY(QFile::copy(demo + QLatin1Char('/') + f, db + QLatin1Char('/') + f));
    TDM dm;
    QVERIFY(dm.setDatabaseFolder(db));
    QVERIFY(dm.openActionQuery(true));
    QVERIFY(dm.ActionQuery->recordCount() > 0);

    // opening shows a product without changing it
    QString withProperties;
    // Each product is opened in turn, and its form is destroyed at the end of each pass. Opening
    // must not modify the row, must show its article number and must load every price. The first
    // product with more than one property becomes the source for duplicating.
    for (int r = 0; r < dm.ActionQuery->recordCount(); ++r) {
        dm.ActionQuery->moveTo(r);
        TShopEditProductForm form(nullptr, {});
        QVERIFY2(!dm.ActionQuery->isModified(), qPrintable(form.DBArtikelNr->text()));
        QCOMPARE(form.DBArtikelNr->text(), dm.ActionQuery->value(QStringLiteral("ArtikelNr")).toString());
        QCOMPARE(dm.MemPreisTable->recordCount(), dm.PreisQuery->recordCount());
        if (withProperties.isEmpty() && dm.MemEigenschaftTable->recordCount() > 1)
            withProperties = dm.ActionQuery->value(QStringLiteral("id")).toString();
    }
    QVERIFY(!withProperties.isEmpty());
    // Opening every demo product raised no message.
    QCOMPARE(Messages::count(), 0);

    const QVariant source = withProperties.toLongLong();
    const int products = count(dm, QStringLiteral("select count(*) from produkt"));
    const QMap<QString, QStringList> sourceVariants = variantsOf(dm, source);
    QVERIFY(dm.ActionQuery->locate(QStringLiteral("id"), source));
    // Same sequence as the explorer's duplicate command in
    // duplicateKeepsPricesAndPropertiesButNotArtikelNr.
    QVERIFY(prepareProductDuplicate());
    dm.takeRecordCopy();
    QVERIFY(dm.ActionQuery->append());
    dm.applyRecordCopy();
    TShopEditProductForm form(nullptr, {});
    QTest::keyClicks(form.DBArtikelNr, QStringLiteral("KOPIE-1"));
    QMap<QString, QStringList> expected;
    // Every copied order number gets "-K" appended and keeps its amount, re-typed with a decimal
    // comma. Only numbers that carried properties in the source are expected, because variantsOf
    // lists only order numbers with properties.
    for (int r = 0; r < dm.MemPreisTable->recordCount(); ++r) {
        dm.MemPreisTable->moveTo(r);
        const QString old = dm.MemPreisTable->value(r, QStringLiteral("BestellNr")).toString();
        const QString renamed = old + QStringLiteral("-K");
        TShopPreisForm::setNextInput({renamed, germanMoney(dm.MemPreisTable->value(r, QStringLiteral("Betrag")))});
        form.PreisEdit();
        if (sourceVariants.contains(old))
            expected[renamed] = sourceVariants.value(old);
    }
    Messages::setNextAnswer(MsgAnswer::Yes);
    form.OkBtnClick();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // One product was added, the copy's properties sit under the renamed numbers, and the source's
    // are unchanged.
    QCOMPARE(count(dm, QStringLiteral("select count(*) from produkt")), products + 1);
    QCOMPARE(variantsOf(dm, form.savedId().toLongLong()), expected);
    QCOMPARE(variantsOf(dm, source), sourceVariants);
}

// Creates the application object and runs every private slot. The moc file is included because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestProductEditor)
#include "tst_producteditor.moc"
