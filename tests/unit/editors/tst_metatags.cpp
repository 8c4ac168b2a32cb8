// The meta-tag block: reading it into fields, writing it back, the lines kept unchanged, and the
// reader the generator takes the shop's description and keywords with.
#include "support/metatags.h"

#include <QtTest>

using namespace ladora;

namespace {

// Splits at CRLF, the line break the model's result uses, so the result can be compared line by
// line.
QStringList lines(const QString& block)
{
    return block.split(QStringLiteral("\r\n"));
}

} // namespace

// Each test builds a MetaTagModel from a block. The second argument of open says whether automatic
// description and keyword texts are offered.
class TestMetaTags : public QObject
{
    Q_OBJECT

private slots:
    // An empty block with automatic texts gives ten default lines. Neither standard nor discard is
    // enabled, because nothing was read and nothing has changed yet.
    void emptyBlockGivesTheDefaults()
    {
        MetaTagModel m;
        m.open(QString(), true);
        QVERIFY(!m.standardEnabled);
        QVERIFY(!m.discardEnabled);
        QCOMPARE(
            lines(m.result()),
            QStringList({QStringLiteral("<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=iso-8859-1\">"),
                         QStringLiteral("<META HTTP-EQUIV=\"content-language\" CONTENT=\"de\">"),
                         QStringLiteral("<META NAME=\"description\" CONTENT=\"{AUTOMATIC_DESCRIPTIONS}\">"),
                         QStringLiteral("<META NAME=\"keywords\" CONTENT=\"{AUTOMATIC_KEYWORDS}\">"),
                         QStringLiteral("<META NAME=\"creation-date\" CONTENT=\"{AUTOMATIC_DATE}\">"),
                         QStringLiteral("<META NAME=\"revisit-after\" CONTENT=\"10 days\">"),
                         QStringLiteral("<META NAME=\"robots\" CONTENT=\"INDEX,FOLLOW\">"),
                         QStringLiteral("<META NAME=\"audience\" CONTENT=\"Alle\">"),
                         QStringLiteral("<META NAME=\"page-type\" CONTENT=\"Produktinfo\">"),
                         QStringLiteral("<META NAME=\"page-topic\" CONTENT=\"Branche Produkt\">")}));
        // without the automatic texts the description and keywords stay out
        m.open(QString(), false);
        QVERIFY(!m.result().contains(QLatin1String("description")));
        QVERIFY(!m.result().contains(QLatin1String("keywords")));
        // discarding an empty block leaves the fields cleared, not at their defaults
        m.open(QString(), true);
        m.discard();
        // cleared() is what discard leaves when the block that was opened is empty.
        QVERIFY(m.fields == MetaTagFields::cleared());
        QVERIFY(!m.standardEnabled);
    }

    // Expected lines must appear in the given order. Other lines may lie between them.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QStringList>("expected"); // lines of the result that must be there, in order

        QTest::newRow("lower case line is recognised and rewritten with the table's prefix")
            << QStringLiteral("<meta name=\"description\" content=\"Rosen und Kräuter\">")
            << QStringList{QStringLiteral("<META NAME=\"description\" CONTENT=\"Rosen und Kräuter\">")};
        QTest::newRow("tag broken over two lines is joined")
            << QStringLiteral("<META NAME=\"keywords\" CONTENT=\"rosen,\r\n   kräuter, stauden\">")
            << QStringList{QStringLiteral("<META NAME=\"keywords\" CONTENT=\"rosen,kräuter,stauden\">")};
        // Known tags are generated first, so author comes before page-topic. The title, the
        // comment and the unknown meta tag follow in their original order.
        QTest::newRow("title, comment and foreign tag kept after the generated lines")
            << QStringLiteral("<TITLE>Gartenshop</TITLE>\r\n<!-- von Hand -->\r\n<META NAME=\"author\" "
                              "CONTENT=\"Erika\">\r\n<META NAME=\"geo.region\" CONTENT=\"DE-BY\">")
            << QStringList{QStringLiteral("<META NAME=\"author\" CONTENT=\"Erika\">"),
                           QStringLiteral("<META NAME=\"page-topic\" CONTENT=\"Branche Produkt\">"),
                           QStringLiteral("<TITLE>Gartenshop</TITLE>"), QStringLiteral("<!-- von Hand -->"),
                           QStringLiteral("<META NAME=\"geo.region\" CONTENT=\"DE-BY\">")};
        QTest::newRow("unknown language becomes Deutsch")
            << QStringLiteral("<META HTTP-EQUIV=\"content-language\" CONTENT=\"xx\">")
            << QStringList{QStringLiteral("<META HTTP-EQUIV=\"content-language\" CONTENT=\"de\">")};
        QTest::newRow("no-cache writes pragma and cache-control")
            << QStringLiteral("<META HTTP-EQUIV=\"pragma\" CONTENT=\"NO-CACHE\">")
            << QStringList{QStringLiteral("<META HTTP-EQUIV=\"pragma\" CONTENT=\"no-cache\">"),
                           QStringLiteral("<META HTTP-EQUIV=\"cache-control\" CONTENT=\"no-cache\">")};
        // Choices match in any case and are written in the table's spelling: noindex,follow
        // becomes NOINDEX,FOLLOW, kinder becomes Kinder, and UTF-8 becomes utf-8. content-type
        // comes out before robots, whatever the input order.
        QTest::newRow("choices by code and by text, any case")
            << QStringLiteral("<META NAME=\"robots\" CONTENT=\"noindex,follow\">\r\n<META NAME=\"audience\" "
                              "CONTENT=\"kinder\">\r\n<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; "
                              "charset=UTF-8\">")
            << QStringList{QStringLiteral("<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=utf-8\">"),
                           QStringLiteral("<META NAME=\"robots\" CONTENT=\"NOINDEX,FOLLOW\">"),
                           QStringLiteral("<META NAME=\"audience\" CONTENT=\"Kinder\">")};
    }

    void roundTrip()
    {
        QFETCH(QString, block);
        QFETCH(QStringList, expected);
        MetaTagModel m;
        m.open(block, true);
        QVERIFY(m.standardEnabled);
        const QStringList got = lines(m.result());
        // at moves past each line found, so indexOf searching from there also checks the order.
        qsizetype at = 0;
        for (const QString& e : expected) {
            const qsizetype i = got.indexOf(e, at);
            QVERIFY2(i >= 0, qPrintable(e + QStringLiteral("\nnot in order in\n") + got.join(QLatin1Char('\n'))));
            at = i + 1;
        }
        // opening the result again gives the same block: nothing is added twice
        MetaTagModel again;
        again.open(m.result(), true);
        QCOMPARE(again.result(), m.result());
    }

    void valuesAndBoxes()
    {
        MetaTagModel m;
        m.open(QStringLiteral("<META NAME=\"creation-date\" CONTENT=\"{AUTOMATIC_DATE}\">\r\n"
                              "<META HTTP-EQUIV=\"cache-control\" CONTENT=\"no-cache\">"),
               true);
        QVERIFY(m.fields.autoDate);
        QVERIFY(!m.fields.noCache); // cache-control alone is not read
        // Turning the automatic date off stores the given QDate as year-month-day, with the month
        // and day written as two digits.
        m.setAutoDate(false, QDate(2024, 3, 9));
        QCOMPARE(m.fields.date, QStringLiteral("2024-03-09"));
        // a value typed with double quotes is written as typed and read without them
        m.fields.author = QStringLiteral("Erika \"Rosen\" M.");
        // changed() marks the fields as edited, which enables discard.
        m.changed();
        QVERIFY(m.discardEnabled);
        QVERIFY(m.result().contains(QStringLiteral("CONTENT=\"Erika \"Rosen\" M.\">")));
        MetaTagModel back;
        back.open(m.result(), true);
        // The author was written with the double quotes as typed; reading it back drops them.
        QCOMPARE(back.fields.author, QStringLiteral("Erika Rosen M."));
        // without the automatic texts offered the placeholder stays an editable text
        MetaTagModel shopWide;
        // Without automatic texts on offer, the placeholder is read as plain description text and
        // not as the automatic flag.
        shopWide.open(QStringLiteral("<META NAME=\"description\" CONTENT=\"{AUTOMATIC_DESCRIPTIONS}\">"), false);
        QVERIFY(!shopWide.fields.autoDescription);
        QCOMPARE(shopWide.fields.description, QStringLiteral("{AUTOMATIC_DESCRIPTIONS}"));
        // "Änderungen verwerfen" reads the given block again
        m.discard();
        // discard reads the block given to open again, so the automatic date is back, the author
        // is empty, and discard is disabled.
        QVERIFY(m.fields.autoDate);
        QVERIFY(m.fields.author.isEmpty());
        QVERIFY(!m.discardEnabled);
    }

    void reader_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        const QString shop = QStringLiteral("<META HTTP-EQUIV=\"content-language\" CONTENT=\"de\">\r\n"
                                            "<meta name=\"Description\" content=\"Alles für den Garten\">\r\n"
                                            "<META NAME=\"keywords\" CONTENT=\"rosen,\r\n kräuter\">");
        // Tag names match in any case, and the value comes back as written.
        QTest::newRow("description any case")
            << shop << QStringLiteral("description") << QStringLiteral("Alles für den Garten");
        // The keywords tag is broken over two lines and is joined before it is read, so
        // "rosen,\r\n kräuter" gives "rosen,kräuter".
        QTest::newRow("keywords joined first") << shop << QStringLiteral("keywords") << QStringLiteral("rosen,kräuter");
        // A tag that is not in the block, or an empty block, gives an empty string.
        QTest::newRow("missing tag") << shop << QStringLiteral("author") << QString();
        // A line that names description but has no CONTENT is skipped, and the later tag is read.
        QTest::newRow("line without content skipped")
            << QStringLiteral("<!-- description folgt -->\r\n<META NAME=\"description\" CONTENT=\"B\">")
            << QStringLiteral("description") << QStringLiteral("B");
        QTest::newRow("empty block") << QString() << QStringLiteral("description") << QString();
    }

    void reader()
    {
        QFETCH(QString, block);
        QFETCH(QString, name);
        QFETCH(QString, value);
        // metaTagValue takes the tag name and the block and returns the CONTENT of that tag.
        QCOMPARE(metaTagValue(name, block), value);
    }
};

QTEST_GUILESS_MAIN(TestMetaTags)
#include "tst_metatags.moc"
