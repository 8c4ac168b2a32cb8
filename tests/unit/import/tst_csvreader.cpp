// The reader of import files: how bytes become rows and values.
#include "import/csvreader.h"
#include "import/importfields.h"

#include <QtTest>

using namespace ladora;

namespace {

// Every row as its values joined by '|'.
QStringList rowsOf(const CsvTable& t)
{
    QStringList rows;
    std::vector<CsvValue> values;
    for (int r = 0; r < t.rowCount(); ++r) {
        // One vector is handed to split for every row, and text turns each value it holds into a
        // QString, so each entry of the result reads like "a|b".
        t.split(r, &values);
        QStringList texts;
        for (const CsvValue& v : values)
            texts << t.text(v);
        rows << texts.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// Each slot with a _data partner runs once per newRow there, and QFETCH reads that row's columns
// by the names given to addColumn.
class TestCsvReader : public QObject
{
    Q_OBJECT

private slots:
    void splitting_data();
    void splitting();
    void encodings_data();
    void encodings();
    void lineNumbersAndColumns();
    void refusesBinary_data();
    void refusesBinary();
    void utf8ForTheDatabase();
    void fieldListFormat();
};

void TestCsvReader::splitting_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("startLine");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("CR LF") << QByteArray("a;b\r\nc;d\r\n") << ";" << 1 << QStringList{"a|b", "c|d"};
    QTest::newRow("LF only") << QByteArray("a;b\nc;d\n") << ";" << 1 << QStringList{"a|b", "c|d"};
    QTest::newRow("CR only") << QByteArray("a;b\rc;d") << ";" << 1 << QStringList{"a|b", "c|d"};
    // A value that opens with a quote keeps the separator inside it, so "x;y" stays one value and
    // z is the second.
    QTest::newRow("quoted separator") << QByteArray("\"x;y\";z\r\n") << ";" << 1 << QStringList{"x;y|z"};
    QTest::newRow("doubled quote") << QByteArray("\"Zoll \"\"3/4\"\"\";1\r\n") << ";" << 1
                                   << QStringList{"Zoll \"3/4\"|1"};
    // The CR LF inside the quotes belongs to the value and does not end the row, so the file holds
    // two rows, not three.
    QTest::newRow("quoted line break") << QByteArray("\"zwei\r\nZeilen\";b\r\nc;d") << ";" << 1
                                       << QStringList{"zwei\r\nZeilen|b", "c|d"};
    // The quotes stay in the text, yet the ';' between them still does not split: the first value
    // is ab"c;d"e and only the last ';' separates f.
    QTest::newRow("quote inside a plain value stays")
        << QByteArray("ab\"c;d\"e;f\n") << ";" << 1 << QStringList{"ab\"c;d\"e|f"};
    QTest::newRow("empty values") << QByteArray(";;\n") << ";" << 1 << QStringList{"||"};
    // A bare LF and a bare CR LF both count as empty lines and give no row.
    QTest::newRow("empty lines are no rows") << QByteArray("a\n\n\r\nb\n") << ";" << 1 << QStringList{"a", "b"};
    QTest::newRow("start line skips the header")
        << QByteArray("Nr;Name\n1;Hut\n2;Schal\n") << ";" << 2 << QStringList{"1|Hut", "2|Schal"};
    // A start line past the end is no error: readCsv still succeeds, with zero rows.
    QTest::newRow("start line beyond the file") << QByteArray("a\nb\n") << ";" << 5 << QStringList{};
    QTest::newRow("tab") << QByteArray("a\tb;c\n") << "\t" << 1 << QStringList{"a|b;c"};
    QTest::newRow("no line end at the end") << QByteArray("a;b") << ";" << 1 << QStringList{"a|b"};
    // An empty byte array reads successfully and gives no rows.
    QTest::newRow("empty file") << QByteArray() << ";" << 1 << QStringList{};
    QTest::newRow("separator of the other kind") << QByteArray("a§b\n") << "§" << 1 << QStringList{"a|b"};
}

void TestCsvReader::splitting()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, separator);
    QFETCH(int, startLine);
    QFETCH(QStringList, rows);
    CsvOptions o;
    // The first code point of the string is the separator, so a separator outside ASCII such as
    // '§' is one code point and not two UTF-16 units.
    o.separator = separator.toUcs4().first();
    o.startLine = startLine;
    CsvTable t;
    QString error;
    QVERIFY2(readCsv(bytes, o, &t, &error), qPrintable(error));
    QCOMPARE(rowsOf(t), rows);
}

void TestCsvReader::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("first");

    const QString text = QStringLiteral("Größe €");
    // The same text as the expected QString, written in Windows-1252 bytes, one byte per
    // character.
    QTest::newRow("Windows-1252") << QByteArray("Gr\xf6\xdf"
                                                "e \x80;x\r\n")
                                  << int(CsvEncoding::Windows1252) << text;
    QTest::newRow("UTF-8") << (text.toUtf8() + ";x\n") << int(CsvEncoding::Utf8) << text;
    QTest::newRow("UTF-8 with byte-order mark")
        << (QByteArray("\xef\xbb\xbf") + text.toUtf8() + ";x\n") << int(CsvEncoding::Utf8) << text;
    // The loop writes each UTF-16 unit low byte first after the mark, so this is the little-endian
    // form; the test still expects encoding() to report Utf8.
    QByteArray utf16("\xff\xfe");
    for (QChar c : text + QStringLiteral(";x\r\n")) {
        utf16.append(char(c.unicode() & 0xff));
        utf16.append(char(c.unicode() >> 8));
    }
    QTest::newRow("UTF-16 with byte-order mark") << utf16 << int(CsvEncoding::Utf8) << text;
    // a mark in front of bytes that are no UTF-8 (an editor's mistake) does not decide
    QTest::newRow("byte-order mark before Windows-1252") << QByteArray("\xef\xbb\xbfGr\xf6\xdf"
                                                                       "e \x80;x\n")
                                                         << int(CsvEncoding::Windows1252) << text;
}

void TestCsvReader::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, first);
    CsvTable t;
    QVERIFY(readCsv(bytes, CsvOptions(), &t));
    QCOMPARE(int(t.encoding()), encoding);
    QCOMPARE(t.rowCount(), 1);
    std::vector<CsvValue> values;
    t.split(0, &values);
    QCOMPARE(values.size(), size_t(2));
    QCOMPARE(t.text(values[0]), first);
    // characters counts the value's characters the way QString does: "Größe €" gives 7 in every
    // encoding here.
    QCOMPARE(t.characters(values[0]), first.size());
}

void TestCsvReader::lineNumbersAndColumns()
{
    // rows keep the file line they begin on, also after a quoted line break and an empty line
    const QByteArray bytes("Kopf\r\n1;\"a\r\nb\";c;d\r\n\r\n2;e\r\n");
    CsvOptions o;
    o.startLine = 2;
    // The first data row has four values (1, a CR LF b, c, d), yet the column count is capped at 2
    // by this limit.
    o.maxColumns = 2;
    CsvTable t;
    QVERIFY(readCsv(bytes, o, &t));
    QCOMPARE(t.rowCount(), 2);
    QCOMPARE(t.lineOf(0), 2);
    QCOMPARE(t.lineOf(1), 5);
    // the column count comes from the first row, capped by the field list; values beyond stay readable
    QCOMPARE(t.columnCount(), 2);
    std::vector<CsvValue> values;
    t.split(0, &values);
    QCOMPARE(values.size(), size_t(4));
}

void TestCsvReader::refusesBinary_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("startLine");
    // The explicit length keeps the embedded zero bytes; without it the array would end at the
    // first zero.
    QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << 1;
    // far into a long file, inside quotes, and on a line before the start line: every byte is looked at
    const QByteArray rows = QByteArray("A1;\"Gartenschlauch 20 m\";12,50\r\n").repeated(50);
    QTest::newRow("last byte") << rows + QByteArray(1, '\0') << 1;
    // 16 is the length of this literal, so the zero in the middle of the quoted value is kept.
    QTest::newRow("quoted") << rows + QByteArray("A2;\"Rasen\0m\";1\r\n", 16) + rows << 1;
    QTest::newRow("before start line") << QByteArray("Kopf\0;x\r\n", 10) + rows << 3;
}

void TestCsvReader::refusesBinary()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, startLine);
    CsvOptions options;
    options.startLine = startLine;
    CsvTable t;
    QString error;
    QVERIFY(!readCsv(bytes, options, &t, &error));
    QCOMPARE(error, QStringLiteral("Die Datei ist keine Textdatei."));
    // A refused file leaves the table with no rows.
    QCOMPARE(t.rowCount(), 0);
}

void TestCsvReader::utf8ForTheDatabase()
{
    // file bytes go to the database as UTF-8, untouched where they already are
    CsvTable t;
    // The byte 0xFC on its own is no UTF-8, so the file is read as Windows-1252 and the quoted
    // value also loses its doubled quote.
    QVERIFY(readCsv(QByteArray("plain;\"M\xfc\"\"ller\"\n"), CsvOptions(), &t));
    std::vector<CsvValue> values;
    t.split(0, &values);
    // The same scratch string serves both calls; each result is copied into a std::string right
    // away, before the next call to utf8.
    std::string scratch;
    QCOMPARE(QByteArray::fromStdString(std::string(t.utf8(values[0], &scratch))), QByteArray("plain"));
    QCOMPARE(QString::fromStdString(std::string(t.utf8(values[1], &scratch))), QStringLiteral("Mü\"ller"));
}

void TestCsvReader::fieldListFormat()
{
    // "name=label;flag"; a label may hold '=' but the flag is what follows the last ';'
    const ImportFieldList list = ImportFieldList::parse(
        QStringLiteral("ArtikelNr=Artikelnummer;1\r\nBetrag=Preis = brutto;0\r\n\r\nMwst=MwSt.-Satz (%);1\r\n"));
    // The empty line between the entries gives no field, so three lines with content give three
    // fields.
    QCOMPARE(list.fields.size(), 3);
    QCOMPARE(list.fields[1].label, QStringLiteral("Preis = brutto"));
    QVERIFY(list.fields[0].selected && !list.fields[1].selected && list.fields[2].selected);
    // Writing the list out and parsing it again must give back the same text.
    QCOMPARE(ImportFieldList::parse(list.toText()).toText(), list.toText());
    // The lookup ignores case: "mwst" finds the field named "Mwst" at index 2.
    QCOMPARE(list.indexOf(QStringLiteral("mwst")), 2);
}

QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
