// The field text editor's rules without its window: size limits by field type, the value "Ok"
// stores, line counting, text files in both encodings, and storing into a real shop table.
#include "data/dataset.h"
#include "data/fieldtext.h"
#include "data/memtable.h"
#include "data/schema.h"
#include "data/shopdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

// This registers FieldTextType as a metatype, which QTest::addColumn and QFETCH need for the type
// column; without it those uses do not compile.
Q_DECLARE_METATYPE(FieldTextType)

class TestFieldText : public QObject
{
    Q_OBJECT

private slots:
    void limits_data();
    void limits();
    void values_data();
    void values();
    void lineCount_data();
    void lineCount();
    void files_data();
    void files();
    void encodingKeepsEveryCharacter();
    void dataSetFieldsFollowTheSchema();
    void memTableFieldTakesTheGivenKind();
};

void TestFieldText::limits_data()
{
    QTest::addColumn<FieldTextType>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    // Only a text field uses the declared size; each numeric type listed has a fixed limit
    // whatever the size, and the remaining types get 65000.
    QTest::newRow("text") << FieldTextType::FixedText << 40 << 40;
    QTest::newRow("small integer") << FieldTextType::SmallInt << 0 << 6;
    QTest::newRow("unsigned small integer") << FieldTextType::Word << 0 << 6;
    QTest::newRow("integer") << FieldTextType::Integer << 0 << 11;
    QTest::newRow("float") << FieldTextType::Float << 0 << 16;
    QTest::newRow("blob") << FieldTextType::Blob << 0 << 65000;
    QTest::newRow("memo") << FieldTextType::Memo << 0 << 65000;
    QTest::newRow("formatted memo") << FieldTextType::FormattedMemo << 0 << 65000;
    QTest::newRow("other") << FieldTextType::Other << 0 << 65000;
}

void TestFieldText::limits()
{
    QFETCH(FieldTextType, type);
    QFETCH(int, size);
    QFETCH(int, limit);
    // The braces build a kind from a type and a size, the same pair that the field wrappers return
    // from kind().
    QCOMPARE(fieldTextLimit({type, size}), limit);
}

void TestFieldText::values_data()
{
    QTest::addColumn<FieldTextType>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("assign");
    QTest::addColumn<QVariant>("value");
    // Text kinds keep spaces and line ends exactly as typed.
    QTest::newRow("text unchanged") << FieldTextType::FixedText << " a b " << true << true << QVariant(" a b ");
    QTest::newRow("memo unchanged") << FieldTextType::Memo << "x\r\ny " << true << true << QVariant("x\r\ny ");
    // Numeric kinds are trimmed first, and blank numeric input stores a null value.
    QTest::newRow("integer trimmed") << FieldTextType::Integer << " 42 " << true << true << QVariant(42LL);
    QTest::newRow("integer empty is null") << FieldTextType::Integer << "  " << true << true << QVariant();
    // Rejected input covers a non-number, a value outside the type's range and a negative value
    // for Word; each returns false with an error, but assigned is still reported true.
    QTest::newRow("integer not a number") << FieldTextType::Integer << "4x" << false << true << QVariant();
    QTest::newRow("small integer range") << FieldTextType::SmallInt << "40000" << false << true << QVariant();
    QTest::newRow("word negative") << FieldTextType::Word << "-1" << false << true << QVariant();
    QTest::newRow("float point") << FieldTextType::Float << "12.5" << true << true << QVariant(12.5);
    // A comma is accepted as the decimal separator, so both spellings give 12.5; a second
    // separator makes the value invalid.
    QTest::newRow("float comma") << FieldTextType::Float << " 12,5 " << true << true << QVariant(12.5);
    QTest::newRow("float second point") << FieldTextType::Float << "1.2.3" << false << true << QVariant();
    // Other kinds succeed but report nothing to assign.
    QTest::newRow("other not assigned") << FieldTextType::Other << "1" << true << false << QVariant();
}

void TestFieldText::values()
{
    QFETCH(FieldTextType, type);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(bool, assign);
    QFETCH(QVariant, value);
    QVariant got;
    bool assigned = false;
    QString error;
    QCOMPARE(fieldTextValue({type, 0}, text, &got, &assigned, &error), ok);
    QCOMPARE(assigned, assign);
    // In every row, success and an empty error message go together.
    QCOMPARE(error.isEmpty(), ok);
    // Values are compared through toString, so the check does not depend on the exact QVariant
    // type that was returned, for example int against the qlonglong 42.
    if (ok && assign) {
        QCOMPARE(got.isNull(), value.isNull());
        if (!value.isNull())
            QCOMPARE(got.toString(), value.toString());
    }
}

void TestFieldText::lineCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    // Zero and more than one line take the plural label.
    QTest::newRow("empty") << ""
                           << "0 Zeilen";
    QTest::newRow("one") << "abc"
                         << "1 Zeile";
    // A final line end does not start a new line, but an empty line between two others counts as
    // one.
    QTest::newRow("closing line end") << "abc\r\n"
                                      << "1 Zeile";
    QTest::newRow("two crlf") << "a\r\nb"
                              << "2 Zeilen";
    QTest::newRow("empty line between") << "a\n\nb"
                                        << "3 Zeilen";
}

void TestFieldText::lineCount()
{
    QFETCH(QString, text);
    QFETCH(QString, label);
    QCOMPARE(fieldTextLineLabel(fieldTextLineCount(text)), label);
}

void TestFieldText::files_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Bytes that are not valid UTF-8 are read as Windows-1252, whereas valid UTF-8 with or without
    // a byte-order mark is read as UTF-8 and the mark dropped.
    QTest::newRow("windows-1252") << QByteArray("Gr\xF6\xDF"
                                                "e \x80")
                                  << QStringLiteral("Größe €");
    QTest::newRow("utf-8") << QByteArray("Gr\xC3\xB6\xC3\x9F"
                                         "e \xE2\x82\xAC")
                           << QStringLiteral("Größe €");
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF\xC3\xA4") << QStringLiteral("ä");
    // Pure ASCII reads the same either way, line ends kept.
    QTest::newRow("plain ascii") << QByteArray("a\r\nb") << QStringLiteral("a\r\nb");
}

void TestFieldText::files()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeFieldTextFile(bytes), text);
}

void TestFieldText::encodingKeepsEveryCharacter()
{
    // what fits Windows-1252 stays one byte a character, with CR LF line ends
    QCOMPARE(encodeFieldTextFile(QStringLiteral("ä\nb")), QByteArray("\xE4\r\nb"));
    // a character outside it switches the whole file to UTF-8, read back the same
    const QString wide = QStringLiteral("Kőrös\r\nzł");
    const QByteArray bytes = encodeFieldTextFile(wide);
    // The UTF-8 output begins with the byte-order mark, and decoding recognises it to give back
    // the exact string.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(decodeFieldTextFile(bytes), wide);
}

void TestFieldText::dataSetFieldsFollowTheSchema()
{
    // Each run builds a fresh shop database inside a temporary directory, which is removed when
    // tmp goes out of scope.
    QTemporaryDir tmp;
    const QString db = tmp.filePath(QStringLiteral("db"));
    QString error;
    QVERIFY2(createShopTables(db, &error), qPrintable(error));
    ShopDb shop(QStringLiteral("fieldtext"));
    QVERIFY2(shop.open(db, &error), qPrintable(error));
    QSqlQuery q(shop.database());
    // A single price row gives each data set a current record to read and edit.
    QVERIFY(q.exec(QStringLiteral("insert into preis (produkt_id, BestellNr, Betrag) values (1, 'B1', 1)")));

    TSqlDataSet set(QStringLiteral("PreisQuery"));
    // With an update table set, field kinds come from that table's schema: BestellNr is fixed text
    // of size 40 and Anzahl2 an integer.
    set.setUpdateTable(QStringLiteral("preis"));
    set.setStatement(QStringLiteral("select * from preis"));
    QVERIFY(set.open(shop.database()));
    // An unknown field name yields a wrapper whose hasField is false.
    QVERIFY(!DataSetFieldText(&set, QStringLiteral("gibtsnicht")).hasField());
    QCOMPARE(DataSetFieldText(&set, QStringLiteral("BestellNr")).kind().type, FieldTextType::FixedText);
    QCOMPARE(fieldTextLimit(DataSetFieldText(&set, QStringLiteral("BestellNr")).kind()), 40);
    QCOMPARE(DataSetFieldText(&set, QStringLiteral("Anzahl2")).kind().type, FieldTextType::Integer);

    // a floating-point field edited to 12.5 goes in through the text 12,5
    DataSetFieldText betrag(&set, QStringLiteral("Betrag"));
    QCOMPARE(betrag.kind().type, FieldTextType::Float);
    QVariant value;
    bool assign = false;
    // The kind's parser turns the text into the value that store writes; afterwards the set is
    // back in Browse state.
    QVERIFY(fieldTextValue(betrag.kind(), QStringLiteral("12.5"), &value, &assign));
    QVERIFY(betrag.store(value, &error));
    QCOMPARE(set.state(), TSqlDataSet::State::Browse);
    // Reading the value through a separate query confirms that the change reached the database.
    QVERIFY(q.exec(QStringLiteral("select Betrag from preis")) && q.next());
    QCOMPARE(q.value(0).toDouble(), 12.5);

    // a set that cannot be written: the change is cancelled and the reason handed back
    TSqlDataSet readOnly(QStringLiteral("SuchQuery"));
    readOnly.setStatement(QStringLiteral("select BestellNr from preis"));
    QVERIFY(readOnly.open(shop.database()));
    DataSetFieldText nr(&readOnly, QStringLiteral("BestellNr"));
    QCOMPARE(nr.kind().type, FieldTextType::Memo); // no update table: the type of the values
    error.clear();
    // The failed store is checked three ways: a false result, a non-empty message, and the row
    // still reading B1 in Browse state.
    QVERIFY(!nr.store(QStringLiteral("X"), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readOnly.state(), TSqlDataSet::State::Browse);
    QCOMPARE(readOnly.value(QStringLiteral("BestellNr")).toString(), QStringLiteral("B1"));
}

void TestFieldText::memTableFieldTakesTheGivenKind()
{
    TMemTable table(QStringLiteral("Vorschau"));
    // openEmpty declares the column names, and appendRow fills them in the same order, leaving the
    // second column empty.
    table.openEmpty({QStringLiteral("Produktbezeichnung"), QStringLiteral("Kurzbeschreibung")});
    table.appendRow({QStringLiteral("Rose"), QString()});
    // A memory table has no schema, so the kind is passed in, and its size of 255 becomes the
    // limit.
    MemTableFieldText name(&table, QStringLiteral("Produktbezeichnung"), {FieldTextType::FixedText, 255});
    QCOMPARE(fieldTextLimit(name.kind()), 255);
    QCOMPARE(name.text(), QStringLiteral("Rose"));
    QString error;
    // store writes straight into the row that is read back at index 0.
    QVERIFY(name.store(QStringLiteral("Tulpe"), &error));
    QCOMPARE(table.value(0, QStringLiteral("Produktbezeichnung")).toString(), QStringLiteral("Tulpe"));
    // A column that does not exist reports no field.
    QVERIFY(!MemTableFieldText(&table, QStringLiteral("Hersteller")).hasField());
}

QTEST_GUILESS_MAIN(TestFieldText)
#include "tst_fieldtext.moc"
