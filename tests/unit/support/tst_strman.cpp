/*
 * Checks the text helpers: TStringManager's Windows-1252 case tables and character classes, and
 * field access by separator. It also covers 1-based position search, replacement with flags, blank
 * trimming, reading numbers against a key alphabet, German decimal formatting and parsing, and
 * escaping for script string literals. Each _data slot supplies rows that its slot of the same
 * name runs and compares.
 */
#include "support/strman.h"
#include "support/jsstring.h"
#include "support/win1252.h"

#include <QTest>
#include <cmath>

using namespace ladora;

class TestStrMan : public QObject
{
    Q_OBJECT
private slots:
    void caseTablesCoverTheCodePage_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::newRow("ascii") << QStringLiteral("abcxyz") << QStringLiteral("ABCXYZ");
        QTest::newRow("umlauts") << QStringLiteral("äöü") << QStringLiteral("ÄÖÜ");
        QTest::newRow("accents") << QStringLiteral("éèêçñåøæþ") << QStringLiteral("ÉÈÊÇÑÅØÆÞ");
        // In these pairs the Unicode code point differs from the code-page byte, for example Ÿ is
        // U+0178 but byte 0x9F, so the tables must map by character.
        QTest::newRow("upper half of 1252 (0x8A/0x9A, 0x8C/0x9C, 0x8E/0x9E, 0xFF/0x9F)")
            << QStringLiteral("šœžÿ") << QStringLiteral("ŠŒŽŸ");
    }
    void caseTablesCoverTheCodePage()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        // Mapping in each direction must give back the other string of the row.
        const TStringManager& sm = TStringManager::instance();
        QCOMPARE(sm.upperCase(lower), upper);
        QCOMPARE(sm.lowerCase(upper), lower);
    }

    void caseMappingNeverLeavesTheCodePage()
    {
        // ß and µ have no single upper-case letter in Windows-1252 and must stay as they are,
        // otherwise a case-insensitive search shifts positions or writes '?' into files.
        const TStringManager& sm = TStringManager::instance();
        QCOMPARE(sm.upper(QChar(0xDF)), QChar(0xDF));
        QCOMPARE(sm.upper(QChar(0xB5)), QChar(0xB5));
        // Every byte 0 to 255 is decoded from Windows-1252, and both case mappings of it must
        // still be encodable there. A failure reports the byte in hex.
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            // Decoding one byte gives a one-character string, so at(0) is the character for that
            // byte.
            const QChar c = fromWin1252(&byte, 1).at(0);
            QVERIFY2(isWin1252(QString(sm.upper(c))), qPrintable(QString::number(b, 16)));
            QVERIFY2(isWin1252(QString(sm.lower(c))), qPrintable(QString::number(b, 16)));
        }
        // Outside the code page the Unicode mapping applies.
        QCOMPARE(sm.upper(QChar(0x0431)), QChar(0x0411));
    }

    void characterClasses()
    {
        const TStringManager& sm = TStringManager::instance();
        // Only ASCII 0 to 9 are digits, and isDigit agrees with the Digit bit of charClass.
        for (char c = '0'; c <= '9'; ++c) {
            QVERIFY(sm.isDigit(QLatin1Char(c)));
            QVERIFY(sm.charClass(QLatin1Char(c)) & TStringManager::Digit);
        }
        QVERIFY(!sm.isDigit(QChar(0x00B2))); // superscript two is no digit of a number
        QVERIFY(!sm.isDigit(QChar(0x0661)));
        // charClass returns a bit set, tab being both Separator and Control, so each check masks
        // one bit with &.
        QVERIFY(sm.charClass(QChar(0xE4)) & TStringManager::Letter);
        // Comma carries NumberPart, matching its role as decimal separator in germanDecimal.
        QVERIFY(sm.charClass(QLatin1Char(',')) & TStringManager::NumberPart);
        QVERIFY(sm.charClass(QLatin1Char('\t')) & TStringManager::Separator);
        QVERIFY(sm.charClass(QLatin1Char('\t')) & TStringManager::Control);
        QVERIFY(sm.charClass(QLatin1Char('!')) & TStringManager::Sign);
        // A plain letter has neither the Digit nor the Sign bit.
        QVERIFY(!(sm.charClass(QLatin1Char('a')) & (TStringManager::Digit | TStringManager::Sign)));
    }

    void fields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("field");
        // Fields count from 0, and the last field runs to the end of the text, so a blank inside
        // it stays.
        QTest::newRow("first") << "a;b"
                               << ";" << 0 << "a";
        QTest::newRow("last runs to the end") << "a;b;c d"
                                              << ";" << 2 << "c d";
        // An index past the last field or below 0 gives empty text, not an error.
        QTest::newRow("field 2 of two fields is empty") << "a;b"
                                                        << ";" << 2 << "";
        QTest::newRow("empty field in the middle") << "a;;c"
                                                   << ";" << 1 << "";
        QTest::newRow("negative index") << "a;b"
                                        << ";" << -1 << "";
        QTest::newRow("carriage return fields") << "lcss1\r1\r0\r3"
                                                << "\r" << 3 << "3";
        // A separator may be several characters long: "a::b::c" split on "::" gives b as field 1.
        QTest::newRow("separator of two characters") << "a::b::c"
                                                     << "::" << 1 << "b";
        QTest::newRow("no separator: whole text is field 0") << "abc"
                                                             << ";" << 0 << "abc";
    }
    void fields()
    {
        QFETCH(QString, text);
        QFETCH(QString, sep);
        QFETCH(int, n);
        QFETCH(QString, field);
        QCOMPARE(getField(n, text, sep), field);
    }

    void fieldAsInteger()
    {
        // getFieldInt trims blanks around the field, gives 0 for a field that is not wholly a
        // number or does not exist, and accepts a leading minus.
        QCOMPARE(getFieldInt(1, QStringLiteral("x; 42 ;y"), QStringLiteral(";")), 42);
        QCOMPARE(getFieldInt(1, QStringLiteral("x;4a;y"), QStringLiteral(";")), 0);
        QCOMPARE(getFieldInt(5, QStringLiteral("x;4;y"), QStringLiteral(";")), 0);
        QCOMPARE(getFieldInt(0, QStringLiteral("-7"), QStringLiteral(";")), -7);
    }

    void setField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("result");
        // Missing fields are created empty: "a" has only field 0, so writing field 3 adds three
        // separators, giving a;;;v.
        QTest::newRow("field 3 of one field appends three separators") << "a" << 3 << "v"
                                                                       << "a;;;v";
        QTest::newRow("replace middle") << "a;b;c" << 1 << "X"
                                        << "a;X;c";
        QTest::newRow("replace last") << "a;b;c" << 2 << ""
                                      << "a;b;";
        QTest::newRow("replace first of empty") << "" << 0 << "v"
                                                << "v";
        QTest::newRow("one past the end") << "a;b" << 2 << "c"
                                          << "a;b;c";
        // Empty text is one empty field 0, so writing field 2 first adds two separators: ;;v.
        QTest::newRow("empty text, field 2") << "" << 2 << "v"
                                             << ";;v";
    }
    void setField()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, value);
        QFETCH(QString, result);
        const QString out = ladora::setField(n, value, text, QStringLiteral(";"));
        QCOMPARE(out, result);
        // Reading the written field back must give the value, so setField and getField count
        // fields the same way.
        QCOMPARE(getField(n, out, QStringLiteral(";")), value);
    }

    void separatorsBeforeAfter()
    {
        const QString sep = QStringLiteral("=");
        // Matches do not overlap: "aaaa" holds "aa" twice, not three times, and "==" counts as two
        // separators.
        QCOMPARE(countSeparators(QStringLiteral("a=b==c"), sep), 3);
        QCOMPARE(countSeparators(QStringLiteral("abc"), sep), 0);
        QCOMPARE(countSeparators(QStringLiteral("aaaa"), QStringLiteral("aa")), 2);
        // The text is split at the first separator only. Without one, all of it lies before and
        // nothing after.
        QCOMPARE(beforeSeparator(QStringLiteral("key=val=x"), sep), QStringLiteral("key"));
        QCOMPARE(afterSeparator(QStringLiteral("key=val=x"), sep), QStringLiteral("val=x"));
        QCOMPARE(beforeSeparator(QStringLiteral("plain"), sep), QStringLiteral("plain"));
        QCOMPARE(afterSeparator(QStringLiteral("plain"), sep), QString());
    }

    void position_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("pos");
        // Start and result are 1-based, 0 meaning not found: from start 2 in abcab the next ab
        // begins at 4.
        QTest::newRow("start of text") << "ab"
                                       << "abcab" << true << 1 << 1;
        QTest::newRow("from start 2") << "ab"
                                      << "abcab" << true << 2 << 4;
        QTest::newRow("not found") << "x"
                                   << "abc" << true << 1 << 0;
        QTest::newRow("case differs") << "AB"
                                      << "xab" << true << 1 << 0;
        QTest::newRow("case ignored") << "AB"
                                      << "xab" << false << 1 << 2;
        // Ignoring case uses the code-page tables, so Ä matches ä, and in "Die äpfel" the match
        // starts at 5.
        QTest::newRow("umlaut case ignored") << "ÄPFEL"
                                             << "Die äpfel" << false << 1 << 5;
        // A start past the end and an empty pattern both give 0.
        QTest::newRow("start behind the end") << "a"
                                              << "abc" << true << 9 << 0;
        QTest::newRow("empty pattern") << ""
                                       << "abc" << true << 1 << 0;
    }
    void position()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, caseSensitive);
        QFETCH(int, start);
        QFETCH(int, pos);
        QCOMPARE(ladora::position(pattern, text, caseSensitive, start), pos);
    }

    void replace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("result");
        // Flag 0 replaces only the first match and is case-sensitive.
        QTest::newRow("first only") << "a-b-c"
                                    << "-"
                                    << "+" << 0 << "a+b-c";
        QTest::newRow("all") << "a-b-c"
                             << "-"
                             << "+" << kReplaceAll << "a+b+c";
        // After each replacement the search resumes behind the inserted text. Eight a become four:
        // each aa turns into one a that is not matched again.
        QTest::newRow("doubled letters: search goes on behind the insert") << "aaaaaaaa"
                                                                           << "aa"
                                                                           << "a" << kReplaceAll << "aaaa";
        // Because the inserted text is skipped, a new text that contains the pattern cannot loop:
        // x becomes xx once.
        QTest::newRow("new text contains the pattern") << "x"
                                                       << "x"
                                                       << "xx" << kReplaceAll << "xx";
        QTest::newRow("case kept without flag 2") << "Ab ab"
                                                  << "ab"
                                                  << "c" << kReplaceAll << "Ab c";
        QTest::newRow("ignore case") << "Ab ab AB"
                                     << "ab"
                                     << "c" << (kReplaceAll | kIgnoreCase) << "c c c";
        // Umlauts match regardless of case, and without kReplaceAll only the leading ÜBER changes.
        QTest::newRow("ignore case, umlauts, first only") << "ÜBER über"
                                                          << "über"
                                                          << "unter" << kIgnoreCase << "unter über";
        QTest::newRow("empty pattern changes nothing") << "abc"
                                                       << ""
                                                       << "x" << kReplaceAll << "abc";
        // The placeholder in either case becomes a real line break.
        QTest::newRow("crlf placeholder") << "a{crlf}b{CRLF}"
                                          << "{crlf}"
                                          << "\r\n"
                                          << (kReplaceAll | kIgnoreCase) << "a\r\nb\r\n";
    }
    void replace()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, newText);
        QFETCH(int, flags);
        QFETCH(QString, result);
        QCOMPARE(replaceText(text, pattern, newText, flags), result);
    }

    void textHelpers()
    {
        // Every occurrence of the character is removed, here all thousands dots.
        QCOMPARE(removeChar(QStringLiteral("1.234.567"), QLatin1Char('.')), QStringLiteral("1234567"));
        // textBetween takes the first start marker and the next end marker after it. With no end
        // marker it returns the rest of the text, and with no start marker it returns empty text.
        QCOMPARE(textBetween(QStringLiteral("x<b>fett</b><b>2</b>"), QStringLiteral("<b>"), QStringLiteral("</b>")),
                 QStringLiteral("fett"));
        QCOMPARE(textBetween(QStringLiteral("a=[rest"), QStringLiteral("["), QStringLiteral("]")),
                 QStringLiteral("rest"));
        QCOMPARE(textBetween(QStringLiteral("abc"), QStringLiteral("["), QStringLiteral("]")), QString());
        // the end marker is searched only behind the start marker
        QCOMPARE(textBetween(QStringLiteral("]a[b]"), QStringLiteral("["), QStringLiteral("]")), QStringLiteral("b"));
    }

    void trims_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("both");
        QTest::addColumn<QString>("right");
        // Blanks include tabs, line breaks and other control characters such as 0x01. trimBlanks
        // cuts them from both ends and trimRightBlanks only from the right.
        QTest::newRow("blanks and controls") << "\t \r\n ab c\x01 \n"
                                             << false << "ab c"
                                             << "\t \r\n ab c";
        // With upper set, the trimmed text is also upper-cased through the code-page tables.
        QTest::newRow("upper-casing umlauts") << " äb " << true << "ÄB"
                                              << " ÄB";
        // No-break space does not count as a blank and stays at both ends.
        QTest::newRow("no-break space is no blank")
            << QStringLiteral("\u00A0a\u00A0") << false << QStringLiteral("\u00A0a\u00A0")
            << QStringLiteral("\u00A0a\u00A0");
        QTest::newRow("only blanks") << " \t " << false << ""
                                     << "";
    }
    void trims()
    {
        QFETCH(QString, text);
        QFETCH(bool, upper);
        QFETCH(QString, both);
        QFETCH(QString, right);
        QCOMPARE(trimBlanks(text, upper), both);
        QCOMPARE(trimRightBlanks(text, upper), right);
    }

    void compareIgnoringBlanks()
    {
        // Blanks and line breaks are ignored anywhere in the text, not only at the ends. Letter
        // case matters unless the last argument is true.
        QVERIFY(sameIgnoringBlanks(QStringLiteral(" a b\r\n"), QStringLiteral("ab"), false));
        QVERIFY(!sameIgnoringBlanks(QStringLiteral("Äb"), QStringLiteral("äb"), false));
        QVERIFY(sameIgnoringBlanks(QStringLiteral("Ä b"), QStringLiteral("äB"), true));
        QVERIFY(!sameIgnoringBlanks(QStringLiteral("ab"), QStringLiteral("abc"), true));
    }

    void keyValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("alphabet");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QStringList>("messageParts");
        const QString hex = QStringLiteral("0123456789ABCDEF");
        // Each character's index in the alphabet is a digit, and the alphabet's length is the
        // base. For example, "ba" over "ab" is 1*2+0 = 2.
        QTest::newRow("hex") << "FF" << hex << true << qint64(255) << QStringList();
        QTest::newRow("hex colour") << "1E90FF" << hex << true << qint64(0x1E90FF) << QStringList();
        // Empty text is valid and yields 0.
        QTest::newRow("empty text") << "" << hex << true << qint64(0) << QStringList();
        QTest::newRow("binary") << "1010"
                                << "01" << true << qint64(10) << QStringList();
        QTest::newRow("own alphabet") << "ba"
                                      << "ab" << true << qint64(2) << QStringList();
        // On failure the value becomes 0 and the error names the problem, the function and the
        // class. This happens for an empty alphabet, a character not in it (lookup is
        // case-sensitive, so ff fails) or a result beyond 64 bits.
        QTest::newRow("no key") << "12"
                                << "" << false << qint64(0) << QStringList{"No Key", "Func: ", "Class: TStringManager"};
        QTest::newRow("character missing")
            << "1G" << hex << false << qint64(0)
            << QStringList{"Key: ", hex, " missing in \"", "G", "\" - not found in Key", "Func: ", "Class: "};
        QTest::newRow("lower case is not in the key")
            << "ff" << hex << false << qint64(0) << QStringList{"\"f\" - not found in Key"};
        // Seventeen hex digits need more than 64 bits.
        QTest::newRow("too large") << "FFFFFFFFFFFFFFFFF" << hex << false << qint64(0) << QStringList{"Func: "};
    }
    void keyValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, alphabet);
        QFETCH(bool, ok);
        QFETCH(qint64, value);
        QFETCH(QStringList, messageParts);
        // v starts at -1 so that a failure visibly writes 0. An error text must appear exactly
        // when the result is false.
        qint64 v = -1;
        QString error;
        QCOMPARE(ladora::keyValue(text, alphabet, &v, &error), ok);
        QCOMPARE(v, value);
        for (const QString& part : messageParts)
            QVERIFY2(error.contains(part), qPrintable(error));
        QCOMPARE(error.isEmpty(), ok);
    }

    void germanDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        // Dots are thousands separators when a comma follows, and a lone dot is read as the
        // decimal point.
        QTest::newRow("thousands dot and decimal comma") << "1.234,56" << true << 1234.56;
        QTest::newRow("two thousands dots") << "1.234.567,5" << true << 1234567.5;
        QTest::newRow("comma only") << "12,5" << true << 12.5;
        QTest::newRow("dot only stays a decimal point") << "12.5" << true << 12.5;
        QTest::newRow("blanks around") << " 3,00 " << true << 3.0;
        QTest::newRow("negative") << "-0,99" << true << -0.99;
        // Trailing text, empty input, a second comma or a word such as nan give ok false and value
        // 0.
        QTest::newRow("letters") << "12,5 EUR" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("not a number word") << "nan" << false << 0.0;
    }
    void germanDecimal()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // converted starts opposite to the expected flag, proving that germanDecimal writes the
        // flag on each path.
        bool converted = !ok;
        QCOMPARE(ladora::germanDecimal(text, &converted), value);
        QCOMPARE(converted, ok);
    }

    void germanNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("thousands");
        QTest::addColumn<QString>("text");
        QTest::newRow("price") << 12.5 << 2 << false << "12,50";
        // Dots group digits only above 999: 1234567.891 at two places becomes 1.234.567,89.
        QTest::newRow("grouped") << 1234567.891 << 2 << true << "1.234.567,89";
        QTest::newRow("three digits not grouped") << 999.0 << 2 << true << "999,00";
        // 2.675 is held slightly below itself in binary, yet it must still round up to 2,68.
        QTest::newRow("binary half rounds up") << 2.675 << 2 << false << "2,68";
        QTest::newRow("negative grouped") << -1234.5 << 2 << true << "-1.234,50";
        // A negative value that rounds to zero shows no minus sign.
        QTest::newRow("no minus zero") << -0.001 << 2 << false << "0,00";
        QTest::newRow("whole number") << 7.4 << 0 << false << "7";
    }
    void germanNumber()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(bool, thousands);
        QFETCH(QString, text);
        QCOMPARE(ladora::germanNumber(value, decimals, thousands), text);
        // At two places, parsing the text back must equal the value rounded to cents, so
        // formatting and parsing agree.
        if (decimals == 2)
            QCOMPARE(ladora::germanDecimal(text), std::round(value * 100) / 100);
    }
    void scriptStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("quote");
        QTest::addColumn<QString>("literal");
        // Only the selected quote is escaped: Double escapes ", Single escapes ' and Both escapes
        // each.
        const int dbl = int(JsQuote::Double), sgl = int(JsQuote::Single), both = int(JsQuote::Both);
        QTest::newRow("plain") << "Rosen & Tulpen" << dbl << "Rosen & Tulpen";
        QTest::newRow("only the quote in use") << "Peter's \"Rosen\"" << dbl << "Peter's \\\"Rosen\\\"";
        QTest::newRow("single") << "Peter's \"Rosen\"" << sgl << "Peter\\'s \"Rosen\"";
        QTest::newRow("both") << "Peter's \"Rosen\"" << both << "Peter\\'s \\\"Rosen\\\"";
        // Backslash, CR, LF and tab each become a two-character escape.
        QTest::newRow("backslash and breaks") << "a\\b\r\n\tc" << both << "a\\\\b\\r\\n\\tc";
        // The slash is escaped, so the literal cannot end an enclosing HTML script element.
        QTest::newRow("no end of script") << "</script>" << dbl << "<\\/script>";
        QTest::newRow("umlauts stay") << QString::fromUtf8("Gr\u00f6\u00dfe \u20ac") << sgl
                                      << QString::fromUtf8("Gr\u00f6\u00dfe \u20ac");
        QTest::newRow("outside the code page") << QString::fromUtf8("\u2028\u0141") << dbl << "\\u2028\\u0141";
    }

    void scriptStrings()
    {
        QFETCH(QString, text);
        QFETCH(int, quote);
        QFETCH(QString, literal);
        // The quote kind travels through the table as an int and is cast back to JsQuote here.
        QCOMPARE(jsString(text, JsQuote(quote)), literal);
    }
};

QTEST_GUILESS_MAIN(TestStrMan)
#include "tst_strman.moc"
