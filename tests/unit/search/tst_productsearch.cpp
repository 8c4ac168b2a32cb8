// The product search statements on a real shop database: every field, every fixed option, the
// visibility choice, cut products, German case folding and characters that must be taken literally.
#include "data/productsearch.h"
#include "data/schema.h"
#include "data/shopdb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

// Both enums are used as QTest data columns and in QFETCH, which needs them registered as
// metatypes.
Q_DECLARE_METATYPE(SearchField)
Q_DECLARE_METATYPE(SearchOption)

class TestProductSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textSearch_data();
    void textSearch();
    void optionSearch_data();
    void optionSearch();
    void refusals_data();
    void refusals();
    void folding_data();
    void folding();

private:
    // Returns the second column of each result row in order, or a single marker string when
    // prepare, exec or the column shape fails, so every failure shows up as a mismatch in
    // QCOMPARE.
    QStringList run(const ProductSearchRequest& request);

    QTemporaryDir m_dir;
    // Declared after m_dir, so the database object is built after the temporary folder exists and
    // destroyed before that folder is removed.
    ShopDb m_shop{QStringLiteral("productsearch")};
};

// Runs once; every test reads the same five products. P2 is invisible, P5 is cut, P1 has two
// prices and P2 none, P3 is linked to two categories, and the picture columns mix NULL, empty and
// blank values.
void TestProductSearch::initTestCase()
{
    QString error;
    const QString db = m_dir.filePath(QStringLiteral("db"));
    QVERIFY2(createShopTables(db, &error), qPrintable(error));
    QVERIFY2(m_shop.open(db, &error), qPrintable(error));
    // Registers the SQL function called as ladora_contains in folding; it must come after the
    // database is open.
    QVERIFY(registerSearchFunctions(m_shop.database()));
    QSqlQuery q(m_shop.database());
    // A nullptr in the two picture columns is bound as SQL NULL, an empty string as empty text, so
    // the "without picture" option can be checked against both.
    const struct
    {
        int id;
        const char* nr;
        const char* name;
        const char* subtitle;
        const char* maker;
        const char* shortText;
        const char* longText;
        const char* special;
        const char* appendix;
        int visible;
        int cut;
        const char* picture;
        const char* detailPicture;
    } products[] = {
        {1, "P1", "Größe 50% Rabatt", "", "", "", "", "", "", 1, 0, "p1.jpg", ""},
        {2, "P2", "Gießkanne", "", "Müller & Söhne", "Für GROSSE Gärten", "", "", "", 0, 0, nullptr, nullptr},
        {3, "P3", "Rosen_schere 'Profi'", "mit \"Griff\"", "", "", "ÄPFEL und Birnen", "", "", 1, 0, " ", "p3.jpg"},
        {4, "P4", "Straßenbesen", "", "", "", "", "extra hart", "Anleitung.pdf", 1, 0, nullptr, ""},
        {5, "P5", "Größe Test", "", "", "", "", "", "", 1, 1, "p5.jpg", ""},
    };
    q.prepare(QStringLiteral("insert into produkt (id, ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, "
                             "Kurzbeschreibung, Detailbeschreibung, Besonderheiten, Anhang, Sichtbar, ausgeschnitten, "
                             "Abbildung, Abbildung_Detail) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (const auto& p : products) {
        // The thirteen values follow the order of the columns in the insert, one positional bind
        // each.
        const QVariantList values{p.id,
                                  QString::fromUtf8(p.nr),
                                  QString::fromUtf8(p.name),
                                  QString::fromUtf8(p.subtitle),
                                  QString::fromUtf8(p.maker),
                                  QString::fromUtf8(p.shortText),
                                  QString::fromUtf8(p.longText),
                                  QString::fromUtf8(p.special),
                                  QString::fromUtf8(p.appendix),
                                  p.visible,
                                  p.cut,
                                  p.picture ? QVariant(QString::fromUtf8(p.picture)) : QVariant(),
                                  p.detailPicture ? QVariant(QString::fromUtf8(p.detailPicture)) : QVariant()};
        for (const QVariant& v : values)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    // exec with a text replaces the prepared insert on the same query; the prices and links go in
    // after all products exist.
    for (const char* sql : {"insert into preis (produkt_id, BestellNr) values (1, 'B1a')",
                            "insert into preis (produkt_id, BestellNr) values (1, 'B1b')",
                            "insert into preis (produkt_id, BestellNr) values (3, 'B3')",
                            "insert into preis (produkt_id, BestellNr) values (4, 'B4')",
                            "insert into preis (produkt_id, BestellNr) values (5, 'B5')",
                            "insert into zuordnung (kategorie_id, produkt_id) values (10, 1)",
                            "insert into zuordnung (kategorie_id, produkt_id) values (11, 3)",
                            "insert into zuordnung (kategorie_id, produkt_id) values (12, 3)",
                            "insert into zuordnung (kategorie_id, produkt_id) values (10, 5)"})
        QVERIFY2(q.exec(QString::fromUtf8(sql)), sql);
}

QStringList TestProductSearch::run(const ProductSearchRequest& request)
{
    const SearchStatement s = searchStatement(request);
    QSqlQuery q(m_shop.database());
    if (!q.prepare(s.sql))
        return {QStringLiteral("prepare: ") + q.lastError().text()};
    for (const QVariant& b : s.binds)
        q.addBindValue(b);
    if (!q.exec())
        return {QStringLiteral("exec: ") + q.lastError().text()};
    QStringList found;
    while (q.next()) {
        // Every statement must return six columns with id first; the article number is then read
        // from the second column.
        if (q.record().count() != 6 || q.record().fieldName(0) != QLatin1String("id"))
            return {QStringLiteral("columns")};
        found << q.value(1).toString();
    }
    return found;
}

void TestProductSearch::textSearch_data()
{
    QTest::addColumn<SearchField>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("invisible");
    QTest::addColumn<QStringList>("found");
    const auto all = QStringList();
    // P1 has the prices B1a and B1b, so "b1" matches it twice; joined price rows give one result
    // row per price.
    QTest::newRow("order number, one row per price")
        << SearchField::BestellNr << "b1" << true << true << QStringList{"P1", "P1"};
    // "B" matches all five order numbers, but P2 has no price and P5 is cut, leaving P1 twice, P3
    // and P4.
    QTest::newRow("order number needs a price")
        << SearchField::BestellNr << "B" << true << true << QStringList{"P1", "P1", "P3", "P4"};
    QTest::newRow("article number") << SearchField::ArtikelNr << "p3" << true << true << QStringList{"P3"};
    // The leading blank is kept, so " besen" does not match inside "Straßenbesen"; only the
    // refusal check treats blank-only text specially.
    QTest::newRow("blanks count") << SearchField::Produktbezeichnung << " besen" << true << true << QStringList();
    QTest::newRow("blank inside") << SearchField::Produktbezeichnung << "e 5" << true << true
                                  << QStringList{"P1", "P1"};
    QTest::newRow("umlaut and sharp s in any case")
        << SearchField::Produktbezeichnung << "GRÖSSE" << true << true << QStringList{"P1", "P1"};
    QTest::newRow("sharp s typed") << SearchField::Produktbezeichnung << "straße" << true << true << QStringList{"P4"};
    // "%" and "_" are matched as plain characters: "%" finds only "50%" in P1, "_" only
    // "Rosen_schere" in P3.
    QTest::newRow("percent is a character")
        << SearchField::Produktbezeichnung << "%" << true << true << QStringList{"P1", "P1"};
    QTest::newRow("underscore is a character")
        << SearchField::Produktbezeichnung << "_" << true << true << QStringList{"P3"};
    QTest::newRow("single quotes") << SearchField::Produktbezeichnung << "'profi'" << true << true << QStringList{"P3"};
    QTest::newRow("double quotes") << SearchField::Untertitel << "\"Griff\"" << true << true << QStringList{"P3"};
    QTest::newRow("maker") << SearchField::Hersteller << "MÜLLER & s" << true << true << QStringList{"P2"};
    QTest::newRow("short text, two words")
        << SearchField::Kurzbeschreibung << "große gärten" << true << true << QStringList{"P2"};
    QTest::newRow("long text") << SearchField::Langbeschreibung << "äpfel UND" << true << true << QStringList{"P3"};
    QTest::newRow("special features") << SearchField::Besonderheiten << "HART" << true << true << QStringList{"P4"};
    QTest::newRow("appendix") << SearchField::Anhang << "anleitung.PDF" << true << true << QStringList{"P4"};
    // P1 is found by "s" only because its ß folds to ss; P5 would match as well but is cut.
    QTest::newRow("all fields") << SearchField::AlleFelder << "s" << true << true
                                << QStringList{"P1", "P1", "P2", "P3", "P4"};
    QTest::newRow("all fields, long text only")
        << SearchField::AlleFelder << "birnen" << true << true << QStringList{"P3"};
    QTest::newRow("only invisible") << SearchField::Produktbezeichnung << "e" << false << true << QStringList{"P2"};
    // P2 "Gießkanne" contains "ie" but is invisible, so with only visible products nothing is
    // found.
    QTest::newRow("only visible") << SearchField::Produktbezeichnung << "ie" << true << false << all;
    QTest::newRow("cut products never") << SearchField::ArtikelNr << "P5" << true << true << all;
}

void TestProductSearch::textSearch()
{
    QFETCH(SearchField, field);
    QFETCH(QString, text);
    QFETCH(bool, visible);
    QFETCH(bool, invisible);
    QFETCH(QStringList, found);
    ProductSearchRequest r;
    r.field = field;
    r.text = text;
    r.visible = visible;
    r.invisible = invisible;
    // the text is always bound, never part of the statement
    const SearchStatement s = searchStatement(r);
    // One bind per placeholder, and each holds the text exactly as typed, so folding and the
    // literal % and _ cannot come from rewriting the bound text.
    QCOMPARE(s.sql.count(QLatin1Char('?')), s.binds.size());
    QVERIFY(!s.binds.isEmpty());
    for (const QVariant& b : s.binds)
        QCOMPARE(b.toString(), text);
    QCOMPARE(run(r), found);
}

void TestProductSearch::optionSearch_data()
{
    QTest::addColumn<SearchOption>("option");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("visible") << SearchOption::Sichtbar << QStringList{"P1", "P1", "P3", "P4"};
    QTest::newRow("invisible") << SearchOption::Unsichtbar << QStringList{"P2"};
    // P3 is linked twice yet appears once, while P1 appears twice from its two price rows:
    // duplicates come from prices, not from links.
    QTest::newRow("linked, once per price row") << SearchOption::Verknuepft << QStringList{"P1", "P1", "P3"};
    QTest::newRow("not linked") << SearchOption::Unverknuepft << QStringList{"P2", "P4"};
    QTest::newRow("with price") << SearchOption::MitPreis << QStringList{"P1", "P1", "P3", "P4"};
    QTest::newRow("without price") << SearchOption::OhnePreis << QStringList{"P2"};
    // P3 counts as with picture although its main picture is a single blank and only its detail
    // picture names a file; P4 with NULL and empty counts as without.
    QTest::newRow("with picture") << SearchOption::MitAbbildung << QStringList{"P1", "P1", "P3"};
    QTest::newRow("without picture, empty or missing") << SearchOption::OhneAbbildung << QStringList{"P2", "P4"};
}

void TestProductSearch::optionSearch()
{
    QFETCH(SearchOption, option);
    QFETCH(QStringList, found);
    ProductSearchRequest r;
    r.optionPage = true;
    r.option = option;
    // Both boxes off would be refused on the text page; on the option page checkSearchRequest must
    // accept it and the option alone decides.
    r.visible = false; // the text page's boxes do not count here
    r.invisible = false;
    QVERIFY(checkSearchRequest(r).message.isEmpty());
    QCOMPARE(run(r), found);
}

void TestProductSearch::refusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("invisible");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    // Blank-only text is refused with the focus on the text field, although a search text with a
    // leading blank is searched as it stands.
    QTest::newRow("blanks only") << "   " << true << true << "Geben Sie einen Suchtext an!"
                                 << int(SearchRefusal::Focus::Text);
    QTest::newRow("no visibility") << "x" << false << false
                                   << "Wählen Sie mindestens eine der folgenden Optionen:\r\rSichtbare "
                                      "Produkte\rUnsichtbare Produkte"
                                   << int(SearchRefusal::Focus::Visible);
    // The visibility check is passed as soon as one of the two boxes is set.
    QTest::newRow("fine") << "x" << false << true << "" << int(SearchRefusal::Focus::None);
}

void TestProductSearch::refusals()
{
    QFETCH(QString, text);
    QFETCH(bool, visible);
    QFETCH(bool, invisible);
    QFETCH(QString, message);
    QFETCH(int, focus);
    ProductSearchRequest r;
    r.text = text;
    r.visible = visible;
    r.invisible = invisible;
    const SearchRefusal refusal = checkSearchRequest(r);
    QCOMPARE(refusal.message, message);
    QCOMPARE(int(refusal.focus), focus);
}

void TestProductSearch::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("match");
    QTest::newRow("ascii") << "Rosenschere"
                           << "SCHERE" << true;
    QTest::newRow("umlauts") << "ÄÖÜ äöü"
                             << "äöü ÄÖÜ" << true;
    QTest::newRow("sharp s as ss") << "Maßband"
                                   << "MASSBAND" << true;
    // ß and ss stand for each other in both directions: "MASSBAND" contains "maß".
    QTest::newRow("ss as sharp s") << "MASSBAND"
                                   << "maß" << true;
    // Case folding also covers letters beyond Latin-1.
    QTest::newRow("beyond latin-1") << "Kőrös ŁÓDŹ"
                                    << "łódź" << true;
    // Checks that matching continues correctly after a letter beyond Latin-1 earlier in the text.
    QTest::newRow("after such a letter") << "Ő Ärger"
                                         << "ärger" << true;
    // Folding changes case only: Ä is not reduced to A.
    QTest::newRow("no match") << "Äpfel"
                              << "apfel" << false;
}

void TestProductSearch::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, match);
    QSqlQuery q(m_shop.database());
    // Calls the registered function directly with text first and pattern second; the result is
    // read as a boolean.
    QVERIFY(q.prepare(QStringLiteral("select ladora_contains(?, ?)")));
    q.addBindValue(text);
    q.addBindValue(pattern);
    QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
    QCOMPARE(q.value(0).toBool(), match);
}

QTEST_GUILESS_MAIN(TestProductSearch)
#include "tst_productsearch.moc"
