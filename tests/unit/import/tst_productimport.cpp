// The product import on a real shop database made from the empty template.
#include "common/sqlrows.h"
#include "common/testfolders.h"
#include "data/shopdb.h"
#include "import/productimport.h"

#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

namespace {

// Six selected fields whose order fixes the CSV column positions: article number, order number,
// name, short text, price and VAT rate, so a line holds at most six used values.
const char* kFields = "ArtikelNr=Artikelnummer;1\r\nBestellNr=Bestellnummer;1\r\nProduktbezeichnung=Bezeichnung;1\r\n"
                      "Kurzbeschreibung=Kurztext;1\r\nBetrag=Preis;1\r\nMwst=MwSt;1\r\n";

// A shop database folder copied from the built empty template, open on its own connection.
class Shop
{
public:
    // Every Shop uses this one connection name, so two Shop objects must not be alive at the same
    // time.
    Shop() : m_db(QStringLiteral("tst_productimport")) {}
    // Each step runs only if the one before succeeded: the temporary folder must exist before the
    // template is copied into its "db" subfolder, and the copy must be complete before the
    // database is opened there.
    bool open()
    {
        const QString tree = qEnvironmentVariable("LADORA_TREE");
        return m_dir.isValid() && test::copyTree(tree + QStringLiteral("/global/db/empty/db"), dbDir()) &&
               m_db.open(dbDir());
    }
    QString dbDir() const { return m_dir.filePath(QStringLiteral("db")); }
    QString folder() const { return m_dir.path(); }
    QSqlDatabase database() const { return m_db.database(); }
    // Runs one statement only; on failure the driver's error text goes to the test log, so a
    // failed QVERIFY around a seed statement shows the reason.
    bool exec(const QString& sql)
    {
        QSqlQuery q(database());
        if (q.exec(sql))
            return true;
        qWarning() << q.lastError().text();
        return false;
    }
    // The expected lists in the tests show each row as its columns joined by '|'.
    QStringList rows(const QString& sql) const { return test::sqlRows(database(), sql); }

private:
    // Declared before m_db, so it is destroyed after it: the database is closed before the
    // temporary folder and its files are removed.
    QTemporaryDir m_dir;
    ShopDb m_db;
};

// Answers the failure questions from a list and keeps every message.
class Observer : public ImportObserver
{
public:
    // Consumed from the front, one answer per question.
    QList<bool> answers;
    QStringList messages;
    // Called before the answer is taken, so a test can look at the database while the import waits
    // at a question.
    std::function<void()> onQuestion;
    // The answer is false for the last row and once the answers run out, so an empty list stops at
    // the first question. The int argument is not used.
    bool continueAfterError(const QString& text, bool lastRow, int) override
    {
        messages << text;
        if (onQuestion)
            onQuestion();
        return !lastRow && !answers.isEmpty() && answers.takeFirst();
    }
};

// Parses the field list, limits the CSV reader to as many columns as there are fields, and returns
// a default ImportResult when the bytes cannot be read as CSV. Otherwise one ProductImport runs
// over the whole table with the given category; category 0 is used where no assignment is wanted.
ImportResult importBytes(Shop& shop, const QByteArray& csv, const QString& fields, const ImportOptions& options,
                         int category, Observer* observer, const TemplatePlaces& places = TemplatePlaces())
{
    CsvTable table;
    CsvOptions o;
    const ImportFieldList list = ImportFieldList::parse(fields);
    o.maxColumns = int(list.fields.size());
    if (!readCsv(csv, o, &table))
        return {};
    ProductImport import(shop.database(), list, options, places, category);
    return import.run(table, observer);
}

// One result row per product and variant: the left join gives a product without a variant a single
// row with '-' for order number and price. Ordering by product id and then variant id keeps the
// expected lists stable.
const char* kProducts = "select p.ArtikelNr,p.Produktbezeichnung,p.Kurzbeschreibung,ifnull(v.BestellNr,'-'),"
                        "ifnull(v.Betrag,'-') from produkt p left join preis v on v.produkt_id=p.id order by p.id,v.id";

} // namespace

class TestProductImport : public QObject
{
    Q_OBJECT

private slots:
    void cases_data();
    void cases();
    void newProductColumns();
    void vatRates();
    void variantLabelContentAndDeliveryTime();
    void failedRowLeavesNothingHalfWritten();
    void pictures();
    void statisticsTexts();
};

void TestProductImport::cases_data()
{
    // Split on ";;" so that each piece is run by Shop::exec as a single statement.
    QTest::addColumn<QString>("seed"); // statements run before, separated by ';;'
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("products");
    // Counts from ImportResult::stats: rows read, products written, products assigned to the
    // category.
    QTest::addColumn<QString>("stats"); // rows/written/linked
    QTest::addColumn<QStringList>("errors");

    // Product 5 'A1' with two variants 'B1' (price 9) and 'B1b' (price 8), and one property tied
    // to product 5 and preis id 1.
    const QString seed = QStringLiteral(
        "insert into produkt (id,ArtikelNr,Produktbezeichnung,Kurzbeschreibung) values (5,'A1','Alt','alt');;"
        "insert into preis (produkt_id,BestellNr,Betrag) values (5,'B1',9);;"
        "insert into preis (produkt_id,BestellNr,Betrag) values (5,'B1b',8);;"
        "insert into eigenschaft (produkt_id,preis_id,Bezeichnung) values (5,1,'Farbe')");
    const QList<bool> none;

    // "12,50" is read with a decimal comma and stored as 12.5; the quoted fields keep their ';'
    // and the doubled quote becomes one quote.
    QTest::newRow("quoted separator and doubled quote")
        << QString() << QByteArray("A1;B1;\"Hut; rot\";\"Zoll \"\"3/4\"\"\";12,50\r\n") << false << false << none
        << QStringList{"A1|Hut; rot|Zoll \"3/4\"|B1|12.5"} << "1/1/1" << QStringList();
    QTest::newRow("empty article number takes the order number")
        << QString() << QByteArray(";B7;Schal;;5\n") << false << false << none << QStringList{"B7|Schal||B7|5"}
        << "1/1/1" << QStringList();
    QTest::newRow("empty order number takes the article number")
        << QString() << QByteArray("A7;;Schal;;5\n") << false << false << none << QStringList{"A7|Schal||A7|5"}
        << "1/1/1" << QStringList();
    // Nine values against six fields: the last three are never read, and the sixth value, 7, is
    // taken as the VAT rate.
    QTest::newRow("surplus values are ignored") << QString() << QByteArray("A1;B1;Hut;k;5;7;x;y;z\n") << false << false
                                                << none << QStringList{"A1|Hut|k|B1|5"} << "1/1/1" << QStringList();
    // An empty price gives a product without any preis row, hence '-|-'.
    QTest::newRow("without a price no variant") << QString() << QByteArray("A1;B1;Hut;k;;\n") << false << false << none
                                                << QStringList{"A1|Hut|k|-|-"} << "1/1/1" << QStringList();
    // The bytes are read as Windows-1252, so 0xF6, 0xDF and 0x80 arrive as ö, ß and €.
    QTest::newRow("Windows-1252 text") << QString()
                                       << QByteArray("A1;B1;Gr\xf6\xdf"
                                                     "e;\x80 5;1\n")
                                       << false << false << none << QStringList{"A1|Größe|€ 5|B1|1"} << "1/1/1"
                                       << QStringList();
    // The text is stored exactly as written, and the later select on produkt still works, so the
    // table is still there.
    QTest::newRow("quotes and SQL words are plain text")
        << QString() << QByteArray("\"A'1\"\" or 1=1\";B;\"x'); drop table produkt;--\";;1\n") << false << false << none
        << QStringList{"A'1\" or 1=1|x'); drop table produkt;--||B|1"} << "1/1/1" << QStringList();
    // Both "12,3,4" (not a number) and "-3" (negative) end up as price 0, without a question.
    QTest::newRow("a price that is no number counts as 0")
        << QString() << QByteArray("A1;B1;Hut;;12,3,4\nA2;B2;Schal;;-3\n") << false << false << none
        << QStringList{"A1|Hut||B1|0", "A2|Schal||B2|0"} << "2/2/2" << QStringList();
    // The second A1 row is refused with one question; the answer true skips it and the third row
    // is still imported: 3 rows read, 2 written and assigned.
    QTest::newRow("duplicate article number, skipped")
        << QString() << QByteArray("A1;B1;Hut;;1\nA1;B2;Hut 2;;2\nA2;B3;Schal;;3\n") << false << false
        << QList<bool>{true} << QStringList{"A1|Hut||B1|1", "A2|Schal||B3|3"} << "3/2/2"
        << QStringList{"Artikelnummer 'A1' ist in Importdatei doppelt eingetragen!"};
    // The answer false stops at the duplicate, so only 2 rows are counted and the third is never
    // read.
    QTest::newRow("duplicate article number, stopped")
        << QString() << QByteArray("A1;B1;Hut;;1\nA1;B2;Hut 2;;2\nA2;B3;Schal;;3\n") << false << false
        << QList<bool>{false} << QStringList{"A1|Hut||B1|1"} << "2/1/1"
        << QStringList{"Artikelnummer 'A1' ist in Importdatei doppelt eingetragen!"};
    // B1 already belongs to product 5 (article A1), so the new article A2 is refused; with no
    // answers the import stops and the seed rows stay as they were.
    QTest::newRow("order number of another product") << seed << QByteArray("A2;B1;Hut;;1\n") << false << false << none
                                                     << QStringList{"A1|Alt|alt|B1|9", "A1|Alt|alt|B1b|8"} << "1/0/0"
                                                     << QStringList{"Produkt mit BestellNr.: 'B1' existiert bereits!"};
    // Without overwrite the existing A1 keeps its texts and prices, yet it still counts as linked:
    // 0 written, 1 linked.
    QTest::newRow("without overwriting an existing product is still assigned")
        << seed << QByteArray("A1;B1;Neu;neu;1\n") << false << false << none
        << QStringList{"A1|Alt|alt|B1|9", "A1|Alt|alt|B1b|8"} << "1/0/1" << QStringList();
    // Only the variant with the matching order number B1 takes the new price; B1b keeps its 8.
    QTest::newRow("overwriting updates the product and its variant")
        << seed << QByteArray("A1;B1;Neu;neu;1\n") << true << false << none
        << QStringList{"A1|Neu|neu|B1|1", "A1|Neu|neu|B1b|8"} << "1/1/1" << QStringList();
    // clearFields with overwrite drops both old variants and leaves only the imported B9; cases()
    // also checks that the properties are gone.
    QTest::newRow("overwriting and emptying replaces the variants")
        << seed << QByteArray("A1;B9;Neu;neu;2\n") << true << true << none << QStringList{"A1|Neu|neu|B9|2"} << "1/1/1"
        << QStringList();
    QTest::newRow("missing product name") << QString() << QByteArray("A1;B1;;k;5\nA2;B2;Schal;;3\n") << false << false
                                          << QList<bool>{true} << QStringList{"A2|Schal||B2|3"} << "2/1/1"
                                          << QStringList{"Erwartetes Datenfeld 'Bezeichnung' nicht gefunden!"};
    // Values made only of blanks count as missing, so neither number can be used.
    QTest::newRow("no article and no order number")
        << QString() << QByteArray(" ; ;Hut;;1\n") << false << false << none << QStringList() << "1/0/0"
        << QStringList{"Erwartetes Datenfeld 'Artikelnummer / Bestellnummer' nicht gefunden!"};
    // The second line has only two values, so the required name in column 3 is missing; it is the
    // last row, so the import stops there without taking an answer.
    QTest::newRow("a line with fewer values")
        << QString() << QByteArray("A1;B1;Hut;k;5;19\nA2;B2\n") << false << false << none
        << QStringList{"A1|Hut|k|B1|5"} << "2/1/1"
        << QStringList{"Zeile 2, Spalte 3 (Bezeichnung): Der Wert fehlt, die Zeile enthält nur 2 Werte."};
    // 41 characters are one more than the 40 allowed for the article number, so nothing is
    // written.
    QTest::newRow("an article number too long for its column")
        << QString() << (QByteArray(41, 'X') + ";B1;Hut;;1\n") << false << false << none << QStringList() << "1/0/0"
        << QStringList{"Zeile 1, Spalte 1 (Artikelnummer): Der Wert ist länger als 40 Zeichen."};
}

// Each data row starts from a fresh copy of the empty template and is imported into category 12.
void TestProductImport::cases()
{
    QFETCH(QString, seed);
    QFETCH(QByteArray, csv);
    QFETCH(bool, overwrite);
    QFETCH(bool, clear);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, products);
    QFETCH(QString, stats);
    QFETCH(QStringList, errors);

    Shop shop;
    QVERIFY(shop.open());
    for (const QString& s : seed.split(QStringLiteral(";;"), Qt::SkipEmptyParts))
        QVERIFY(shop.exec(s));
    Observer observer;
    observer.answers = answers;
    ImportOptions options;
    options.overwrite = overwrite;
    options.clearFields = clear;
    // With two rows per batch, the three-row cases cross a batch boundary.
    options.batchRows = 2;
    const ImportResult r = importBytes(shop, csv, QString::fromLatin1(kFields), options, 12, &observer);

    QCOMPARE(shop.rows(QString::fromLatin1(kProducts)), products);
    QCOMPARE(QStringLiteral("%1/%2/%3").arg(r.stats.rows).arg(r.stats.written).arg(r.stats.linked), stats);
    QStringList firstLines;
    // Only the part before the first "\r\r" is compared, so added statistics or question text does
    // not affect the check.
    for (const QString& m : std::as_const(observer.messages))
        firstLines << m.section(QStringLiteral("\r\r"), 0, 0);
    QCOMPARE(firstLines, errors);
    // every product written or met is assigned once, and nothing else is
    QCOMPARE(shop.rows(QStringLiteral("select count(*) from zuordnung where kategorie_id=12")).value(0).toInt(),
             r.stats.linked);
    // Only cases with clearFields expect the seeded property to be gone.
    if (clear)
        QCOMPARE(shop.rows(QStringLiteral("select count(*) from eigenschaft")), QStringList{"0"});
}

// Imports two rows with more text and price columns; the field list is separated by '\n' alone,
// and no category is given.
void TestProductImport::newProductColumns()
{
    Shop shop;
    QVERIFY(shop.open());
    // every text field in use; "Detailbeschreibung" set makes the detail page visible
    const QString fields = QStringLiteral(
        "ArtikelNr=Nr;1\nProduktbezeichnung=Name;1\nUntertitel=U;1\nHersteller=H;1\nDetailbeschreibung=D;1\n"
        "Betrag=P;1\nBetrag2=P2;1\nAnzahl2=A2;1\nBetrag3=P3;0\nAnzahl3=A3;1\n");
    Observer observer;
    // A1: 10 and "9,5" give Betrag 10 and Betrag2 9.5 with quantity 5; "8" belongs to the
    // unselected Betrag3 and stays null; "zehn" for Anzahl3 gives 0 without a message. A2 leaves
    // everything empty.
    const ImportResult r = importBytes(shop, QByteArray("A1;Hut;rot;Fa. X;lang;10;9,5;5;8;zehn\nA2;Schal;;;;1;;;;\n"),
                                       fields, ImportOptions(), 0, &observer);
    QCOMPARE(r.end, ImportEnd::Completed);
    QCOMPARE(observer.messages, QStringList());
    QCOMPARE(shop.rows(QStringLiteral("select ArtikelNr,Untertitel,Hersteller,Detailbeschreibung,Sichtbar,"
                                      "Sichtbar_Detail,Umsatzsteuer_Id,Datum=date('now','localtime') from produkt")),
             (QStringList{"A1|rot|Fa. X|lang|1|1|0|1", "A2||||1|0|0|1"}));
    // graduated prices: numbers and quantities as given, an unselected field left alone, no number 0
    QCOMPARE(shop.rows(QStringLiteral("select BestellNr,Betrag,Betrag2,Anzahl2,ifnull(Betrag3,'null'),Anzahl3 "
                                      "from preis order by id")),
             (QStringList{"A1|10|9.5|5|null|0", "A2|1|0|0|null|0"}));
    // without a category nothing is assigned
    QCOMPARE(shop.rows(QStringLiteral("select count(*) from zuordnung")), QStringList{"0"});
    // With false as the second argument the text has no linked line, only the row count and the
    // written count.
    QCOMPARE(ProductImport::statisticsText(r.stats, false),
             QStringLiteral("Import-Statistik\r\rDatensatzanzahl:  \t2\rDavon importiert: \t2"));
}

// Rates are looked up by value: 19 finds the inserted id 3; "7,5" creates id 4 labelled "7,50 %"
// with value 7.5; "7,50" has the same value and reuses id 4; "abc" falls back to id 0, "Keine".
void TestProductImport::vatRates()
{
    Shop shop;
    QVERIFY(shop.open());
    QVERIFY(shop.exec(QStringLiteral("insert into ust (id,Bezeichnung,Wert) values (3,'19 %',19)")));
    Observer observer;
    importBytes(shop, QByteArray("A1;;Hut;;1;19\nA2;;Schal;;1;7,5\nA3;;Mütze;;1;7,50\nA4;;Tuch;;1;abc\n"),
                QString::fromLatin1(kFields), ImportOptions(), 0, &observer);
    QCOMPARE(shop.rows(QStringLiteral("select id,Bezeichnung,Wert from ust order by id")),
             (QStringList{"0|Keine|0", "3|19 %|19", "4|7,50 %|7.5"}));
    QCOMPARE(shop.rows(QStringLiteral("select Umsatzsteuer_Id from produkt order by id")),
             (QStringList{"3", "4", "4", "0"}));
}

// Imports delivery time, variant label, content, unit and reference fields and checks how units
// are stored and which rows are refused.
void TestProductImport::variantLabelContentAndDeliveryTime()
{
    Shop shop;
    QVERIFY(shop.open());
    // the default list offers every field the import understands
    const ImportFieldList defaults =
        ImportFieldList::loadDefault(qEnvironmentVariable("LADORA_TREE") + QStringLiteral("/global/listen"));
    for (const ImportTarget& t : importTargets())
        QVERIFY2(defaults.indexOf(QLatin1String(t.name)) >= 0, t.name);

    const QString fields = QStringLiteral("ArtikelNr=Nr;1\nProduktbezeichnung=Name;1\nBetrag=Preis;1\n"
                                          "Lieferzeit=Lieferzeit;1\nVariante=Variante;1\nInhalt=Inhalt;1\n"
                                          "Einheit=Einheit;1\nBezugsmenge=Bezug;1\nBezugseinheit=Bezugseinheit;1\n");
    // E1: unit "L" is stored as "l", and without a reference quantity 1 l is used. S1: 50 g gets
    // the reference 100 g. D1: "m2" and the Windows-1252 byte 0xB2 both become "m²". H1: no
    // content gives 0 and empty units. X1 to X5 (rows 5 to 9) are each refused.
    const QByteArray csv = "E1;Erde;7,99;2 Tage;\"Sack <40> & 'mehr'\";40;L;;\n"
                           "S1;Samen;2,45;;Packung 50 g;50;g;;\n"
                           "D1;Draht;12,90;;;25;m2;1;m\xb2\n"
                           "H1;Hut;5;;;;;;\n"
                           "X1;Null;1;;;0;kg;;\n"
                           "X2;Viel;1;;;viel;kg;;\n"
                           "X3;Falsch;1;;;2;l;1;kg\n"
                           "X4;Ohne;1;;;3;;;\n"
                           "X5;Fass;1;;;3;Fass;;\n";
    Observer observer;
    // One true answer for each of the five refused rows, so each one is skipped and the rows after
    // it are still imported.
    observer.answers = QList<bool>(5, true);
    importBytes(shop, csv, fields, ImportOptions(), 0, &observer);
    // without a reference of its own the usual one; units as they are stored
    QCOMPARE(shop.rows(QStringLiteral("select p.ArtikelNr,ifnull(p.Lieferzeit,''),v.Variante,v.Inhalt,v.Einheit,"
                                      "v.Bezugsmenge,v.Bezugseinheit from produkt p join preis v on "
                                      "v.produkt_id=p.id order by p.id")),
             (QStringList{"E1|2 Tage|Sack <40> & 'mehr'|40|l|1|l", "S1||Packung 50 g|50|g|100|g", "D1|||25|m²|1|m²",
                          "H1|||0||0|"}));
    QStringList firstLines;
    for (const QString& m : std::as_const(observer.messages))
        firstLines << m.section(QStringLiteral("\r\r"), 0, 0);
    QCOMPARE(firstLines, (QStringList{"Zeile 5: Inhalt: Geben Sie eine Menge größer als 0 an!",
                                      "Zeile 6, Spalte 6 (Inhalt): 'viel' ist keine gültige Zahl.",
                                      "Zeile 7: Bezugsmenge: 'kg' passt nicht zur Einheit 'l'!",
                                      "Zeile 8: Wählen Sie eine Einheit zum Inhalt!",
                                      "Zeile 9: Einheit: 'Fass' ist keine bekannte Einheit."}));
}

// Row 2 (A2, B2, price 2) is refused by the trigger. Afterwards the same numbers are used again:
// row 3 reuses order number B2 and row 4 reuses article A2. That only works if nothing of row 2
// stays in the database. Both answers are tried.
void TestProductImport::failedRowLeavesNothingHalfWritten()
{
    // The variant of the second row is refused by the database after its product row went in. The rows
    // after it reuse its order and article numbers, which are free again once the row is taken back.
    for (const bool goOn : {true, false}) {
        Shop shop;
        QVERIFY(shop.open());
        QVERIFY(shop.exec(QStringLiteral("create trigger preis.refuse before insert on preis when "
                                         "new.Betrag=2 begin select raise(abort,'verweigert'); end")));
        Observer observer;
        observer.answers = {goOn};
        // at the question the rows before are already committed: another connection sees them
        QStringList seen;
        // Opens a second connection on the same folder; a failing QVERIFY here ends only the
        // lambda, but the test is still marked as failed.
        observer.onQuestion = [&] {
            ShopDb other(QStringLiteral("tst_productimport_other"));
            QVERIFY(other.open(shop.dbDir()));
            QSqlQuery q(other.database());
            QVERIFY(q.exec(QStringLiteral("select ArtikelNr from produkt order by id")));
            while (q.next())
                seen << q.value(0).toString();
        };
        ImportOptions options;
        // All four rows fit in one batch, so row 1 is visible to the other connection only because
        // it was committed before the question.
        options.batchRows = 100;
        const ImportResult r =
            importBytes(shop, QByteArray("A1;B1;Hut;;1\nA2;B2;Schal;;2\nA3;B2;Tuch;;3\nA2;B4;Mütze;;4\n"),
                        QString::fromLatin1(kFields), options, 4, &observer);
        // Neither A2 nor any row after it is visible at the question.
        QCOMPARE(seen, QStringList{"A1"});
        QCOMPARE(observer.messages.size(), 1);
        QVERIFY(observer.messages[0].startsWith(QStringLiteral("Datenbankfehler: verweigert")));
        QVERIFY(observer.messages[0].endsWith(QStringLiteral("Trotzdem fortfahren?")));
        const QStringList expected =
            goOn ? QStringList{"A1|Hut||B1|1", "A3|Tuch||B2|3", "A2|Mütze||B4|4"} : QStringList{"A1|Hut||B1|1"};
        QCOMPARE(shop.rows(QString::fromLatin1(kProducts)), expected);
        // no id is lost to the row taken back
        QCOMPARE(shop.rows(QStringLiteral("select max(id)-min(id)+1=count(*) from produkt")), QStringList{"1"});
        QCOMPARE(shop.rows(QStringLiteral("select max(id)-min(id)+1=count(*) from preis")), QStringList{"1"});
        QCOMPARE(shop.rows(QStringLiteral("select count(*) from zuordnung")),
                 QStringList{QString::number(expected.size())});
        QCOMPARE(r.end, goOn ? ImportEnd::Completed : ImportEnd::Stopped);
        // failedRow counts from 0, so 1 is the second CSV line.
        QCOMPARE(r.failedRow, 1);
    }
    // enough rows for inserts of many rows at once: they are taken back as well, and only the refused row is missing
    Shop shop;
    QVERIFY(shop.open());
    QVERIFY(shop.exec(QStringLiteral("create trigger preis.refuse before insert on preis when "
                                     "new.Betrag=2 begin select raise(abort,'verweigert'); end")));
    QByteArray csv;
    // Row 45 (index 44) is the only one with price 2.
    for (int i = 1; i <= 70; ++i)
        csv += QStringLiteral("A%1;B%1;Hut;;%2\n").arg(i).arg(i == 45 ? 2 : 1).toUtf8();
    Observer observer;
    observer.answers = {true};
    ImportOptions options;
    // All 70 rows fall into a single batch.
    options.batchRows = 1000;
    const ImportResult r = importBytes(shop, csv, QString::fromLatin1(kFields), options, 4, &observer);
    QCOMPARE(observer.messages.size(), 1);
    QCOMPARE(r.failedRow, 44);
    QCOMPARE(r.stats.written, 69);
    // 69 products with contiguous ids and no A45; each one has exactly one variant and one
    // assignment.
    QCOMPARE(shop.rows(QStringLiteral("select count(*),max(id)-min(id)+1,sum(ArtikelNr='A45') from produkt")),
             QStringList{"69|69|0"});
    QCOMPARE(shop.rows(QStringLiteral("select count(*),count(distinct produkt_id) from preis")), QStringList{"69|69"});
    QCOMPARE(shop.rows(QStringLiteral("select count(*) from zuordnung")), QStringList{"69"});
}

// Checks the picture copy: a real PNG is copied into the shop, while a missing file and a text
// file are left as written.
void TestProductImport::pictures()
{
    Shop shop;
    QVERIFY(shop.open());
    QTemporaryDir source;
    // A 4×3 image saved as PNG, so the file is a readable picture.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(source.filePath(QStringLiteral("hut.png"))));
    QFile secret(source.filePath(QStringLiteral("geheim.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("nicht für das Netz");
    secret.close();

    // Uses the shop folder for two of the template folders, so copied pictures end up in its
    // "images" subfolder.
    const TemplatePlaces places = TemplatePlaces::forFolders(shop.folder(), QString(), shop.folder(), QString());
    const QString fields = QStringLiteral("ArtikelNr=Nr;1\nProduktbezeichnung=Name;1\nAbbildung=Bild;1\n"
                                          "Abbildung_Detail=Detailbild;1\n");
    // A1 names the PNG and a detail picture that does not exist; A2 names the text file and has no
    // detail picture.
    const QByteArray csv =
        (QStringLiteral("A1;Hut;%1;fehlt.jpg\nA2;Text;%2;\n")
             .arg(source.filePath(QStringLiteral("hut.png")), source.filePath(QStringLiteral("geheim.txt"))))
            .toUtf8();
    ImportOptions options;
    options.copyPictures = true;
    Observer observer;
    importBytes(shop, csv, fields, options, 0, &observer, places);
    QCOMPARE(observer.messages, QStringList());
    // the picture is copied and referenced by its name in the shop; a missing one and a file that is
    // no picture keep what the list said, and the latter is not copied
    QCOMPARE(shop.rows(QStringLiteral("select Abbildung,Abbildung_Detail,Sichtbar_Detail from produkt order by id")),
             (QStringList{"hut.png|fehlt.jpg|1", source.filePath(QStringLiteral("geheim.txt")) + "||0"}));
    QVERIFY(QFileInfo::exists(shop.folder() + QStringLiteral("/images/hut.png")));
    QVERIFY(!QFileInfo::exists(shop.folder() + QStringLiteral("/images/geheim.txt")));
}

// Builds a failure text with fixed statistics: rows 3, written 2, linked 1.
void TestProductImport::statisticsTexts()
{
    ImportStats s;
    s.rows = 3;
    s.written = 2;
    s.linked = 1;
    // The text is the message, a blank line, the statistics with the linked line, a note about the
    // data structure and the closing question, joined with '\r' and tab characters.
    QCOMPARE(ProductImport::failureText(QStringLiteral("Fehler"), s, true, false),
             QStringLiteral("Fehler\r\rImport-Statistik\r\rDatensatzanzahl:  \t3\rDavon importiert: \t2\r"
                            "Davon verknüpft:  \t1\r\rHinweis:\rDatenstruktur hat eventuell nicht das erwartete "
                            "Format\r\rTrotzdem fortfahren?"));
    // With the fourth argument true the closing question is left out.
    QVERIFY(!ProductImport::failureText(QStringLiteral("Fehler"), s, true, true).contains(QStringLiteral("Trotzdem")));
}

QTEST_GUILESS_MAIN(TestProductImport)
#include "tst_productimport.moc"
