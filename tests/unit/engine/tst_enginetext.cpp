/*
 * Unit tests for the text helpers that fill design templates: web-address and e-mail checks,
 * HTML-to-text conversion and caption extraction, HTML detection, line breaks turned into HTML,
 * placeholder filling and block cutting, the ordered steps of PlaceholderTable, and the low-level
 * search functions checked against QString's own answers. Each data-driven slot pairs a _data
 * method, which declares columns and rows, with a test method that fetches them by column name.
 * The column names and types in each pair must therefore match. Each slot stands alone, and
 * QTEST_GUILESS_MAIN runs them in declaration order without a GUI application.
 */
#include "design/renderfill.h"
#include "design/rendertext.h"
#include "design/textappend.h"

#include <QTest>

using namespace ladora;

class TestEngineText : public QObject
{
    Q_OBJECT

private slots:
    void webAddress_data();
    void webAddress();
    void htmlToText_data();
    void htmlToText();
    void caption_data();
    void caption();
    void htmlTests();
    void textToHtmlAndBreaks();
    void smallTests();
    void fillNeverRescans();
    void cutBlock_data();
    void cutBlock();
    void braceTokens();
    void tableKeepsStepOrder();
    void tableFirstOccurrence();
    void searchesAnswerAsQt();
};

void TestEngineText::webAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // The two http rows and the two javascript rows sit on either side of a length boundary: the
    // row one character shorter than the accepted one is rejected.
    QTest::newRow("http 11 chars") << "http://a.de" << false;
    QTest::newRow("http 12 chars") << "http://ab.de" << true;
    QTest::newRow("javascript 15") << "javascript:abcd" << false;
    QTest::newRow("javascript 16") << "javascript:abcde" << true;
    // An upper-case scheme with spaces on both sides is accepted, so the check trims the text and
    // ignores case in the scheme.
    QTest::newRow("any case, trimmed") << "  HTTPS://ab.de  " << true;
    // A backslash, a missing double slash after the scheme, and schemes other than http, https and
    // javascript are all rejected, even when the text is long enough.
    QTest::newRow("backslash") << "http://ab.de\\x" << false;
    QTest::newRow("no slashes") << "http:abcdefgh" << false;
    QTest::newRow("other scheme") << "ftp://abcd.de" << false;
    QTest::newRow("empty") << "" << false;
}

void TestEngineText::webAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidWebAddress(text), valid);
}

void TestEngineText::htmlToText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    // Paragraph boundaries become the separator, and &nbsp; becomes a plain space, which gives "A
    // B C".
    QTest::newRow("paragraphs with nbsp") << "<p>A&nbsp;B</p><p>C</p>"
                                          << " "
                                          << "A B C";
    QTest::newRow("table cells") << "<table><tr><th>a</th><td>b</td></tr></table>"
                                 << " "
                                 << "a b";
    // Everything inside head, script, style and form disappears, with tags matched in any case, so
    // only x and y remain and they are joined without a separator.
    QTest::newRow("head script style form dropped")
        << "<html><HEAD><title>t</title></head><body>x<SCRIPT>var a=1;</script><style>p{}</style>"
           "<form action=y><input></form>y</body></html>"
        << " "
        << "xy";
    // <BR> becomes the separator argument, not a line end.
    QTest::newRow("line break to separator") << "a<BR>b"
                                             << "|"
                                             << "a|b";
    // Named entities are decoded; &euro; maps to the character 0x20AC.
    QTest::newRow("entities") << "&lt;b&gt; &amp; &quot;q&quot; &euro;"
                              << " " << QString("<b> & \"q\" ") + QChar(0x20AC);
    // CR LF pairs already in the text pass through untouched.
    QTest::newRow("line ends survive") << "a\r\nb"
                                       << " "
                                       << "a\r\nb";
    // A '<' inside a tag nests, so the tag ends only at the matching '>'; "<a <b>>" is removed as
    // a single tag.
    QTest::newRow("nested brackets") << "x<a <b>>y"
                                     << " "
                                     << "xy";
    // Brace tokens give literal characters that survive as text: {lt} and {gt} give angle
    // brackets, {sp} a space and {cl} CR LF.
    QTest::newRow("escape tokens") << "{lt}b{gt}{sp}{cl}"
                                   << " "
                                   << "<b> \r\n";
    QTest::newRow("divisions") << "<div>a</div><div>b</div>"
                               << " "
                               << "a b";
}

void TestEngineText::htmlToText()
{
    QFETCH(QString, html);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    // The ladora:: qualifier is needed because inside this member the slot of the same name would
    // hide the free function.
    QCOMPARE(ladora::htmlToText(html, separator), text);
}

void TestEngineText::caption_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("text");
    // A caption falls back to the image title, then to its alt text, and only when the HTML has no
    // text of its own.
    QTest::newRow("image with title") << "<img src='a.gif' title='Shop'>" << false << "Shop";
    QTest::newRow("alt when no title") << "<img src='a.gif' alt='Bild'>" << false << "Bild";
    QTest::newRow("text wins") << "<b>Hallo</b><img title='Shop'>" << false << "Hallo";
    // With neither title nor alt, the input comes back unchanged, unless keep is set, in which
    // case the result is empty.
    QTest::newRow("nothing: input back") << "<img src='a.gif'>" << false << "<img src='a.gif'>";
    QTest::newRow("nothing, keep: empty") << "<img src='a.gif'>" << true << "";
}

void TestEngineText::caption()
{
    QFETCH(QString, html);
    QFETCH(bool, keep);
    QFETCH(QString, text);
    QCOMPARE(htmlToTextCaption(html, " ", keep), text);
}

void TestEngineText::htmlTests()
{
    // With the strict flag, inline markup such as <b> no longer counts, while table and img tags
    // count either way; a lone '<' between words is never HTML.
    QVERIFY(looksLikeHtml("  <b>x</b> ", false));
    QVERIFY(!looksLikeHtml("<b>x</b>", true));
    QVERIFY(looksLikeHtml("<TABLE><tr></tr></table>", true));
    QVERIFY(looksLikeHtml("text <img src=x>", true));
    QVERIFY(!looksLikeHtml("a < b", false));
    // A complete document needs both html and body closed, in any letter case.
    QVERIFY(isCompleteHtml("<HTML><body></BODY></html>"));
    QVERIFY(!isCompleteHtml("<html><body></body>"));
}

void TestEngineText::textToHtmlAndBreaks()
{
    // CR LF, a lone CR and a lone LF each become one <br>, and the apostrophe is swapped for the
    // character 0xB4.
    QCOMPARE(textToHtml("a\r\nb\rc\nd'e"), QString("a<br>b<br>c<br>d") + QChar(0xB4) + "e");
    QCOMPARE(keepHtmlOrBreakLines("a\r\nb"), QString("a<br>b"));
    // Text that already contains a table tag is kept verbatim, line ends included; plain text has
    // its line ends converted.
    const QString html = "<table>\r\n<tr></tr></table>";
    QCOMPARE(keepHtmlOrBreakLines(html), html);
}

void TestEngineText::smallTests()
{
    QVERIFY(isValidEmail(" a@b.de "));
    QVERIFY(!isValidEmail("ab.de"));
    QVERIFY(!isValidEmail("   "));
    QCOMPARE(yesNo(true), QString("yes"));
    QCOMPARE(yesNo(false), QString("no"));
    QCOMPARE(colourReference(" FF0000 "), QString("#FF0000"));
    QCOMPARE(colourReference("#"), QString());
    QCOMPARE(colourReference(""), QString());
}

void TestEngineText::fillNeverRescans()
{
    // fillAll replaces each original occurrence once and carries on after the inserted text, so
    // the "{A}" inside "{A}x" is not filled again; it returns the count, 2.
    QString t = "{A}-{A}";
    QCOMPARE(fillAll(t, u"{A}", "{A}x"), 2);
    QCOMPARE(t, QString("{A}x-{A}x"));
    t = "{A}-{A}";
    // An empty replacement deletes only the first occurrence and still reports success; a needle
    // that is absent gives false and leaves t unchanged.
    QVERIFY(fillFirst(t, u"{A}", QString()));
    QCOMPARE(t, QString("-{A}"));
    QVERIFY(!fillFirst(t, u"{B}", "b"));
}

void TestEngineText::cutBlock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("inner");
    // cutBlock returns the text between the markers and removes it together with the start marker,
    // but leaves the end marker in place.
    QTest::newRow("block") << "a{X_START}in{X_ENDE}b"
                           << "a{X_ENDE}b"
                           << "in";
    // Markers in the wrong order, or a missing marker, leave the text unchanged and give an empty
    // result.
    QTest::newRow("end before start") << "a{X_ENDE}in{X_START}b"
                                      << "a{X_ENDE}in{X_START}b"
                                      << "";
    QTest::newRow("no end marker") << "a{X_START}in"
                                   << "a{X_START}in"
                                   << "";
    QTest::newRow("no start marker") << "a in{X_ENDE}"
                                     << "a in{X_ENDE}"
                                     << "";
}

void TestEngineText::cutBlock()
{
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(QString, inner);
    // Qualified for the same reason as in htmlToText: the slot's own name would hide the free
    // function.
    QCOMPARE(ladora::cutBlock(text, u"{X_START}", u"{X_ENDE}"), inner);
    QCOMPARE(text, after);
}

void TestEngineText::braceTokens()
{
    // Each {...} token is replaced by the filler, while an unclosed brace stays as it is.
    QCOMPARE(removeBraceTokens("a{B}c{D}e", "-"), QString("a-c-e"));
    QCOMPARE(removeBraceTokens("a{b", "-"), QString("a{b"));
    // Tokens do not nest: the first '{' runs to the first '}', so "{b{c}" goes and the trailing
    // "d}" remains.
    QCOMPARE(removeBraceTokens("a{b{c}d}", ""), QString("ad}"));
    QString t = "x{K_START}y{K_ENDE}z";
    // keepBlock drops both markers and keeps the content between them in place.
    keepBlock(t, u"{K_START}", u"{K_ENDE}");
    QCOMPARE(t, QString("xyz"));
}

void TestEngineText::tableKeepsStepOrder()
{
    // Filling one after the other: an earlier value is searched by later steps, never by its own or
    // an earlier one.
    PlaceholderTable t;
    // Trace: step {A} runs first, so the {B} in its value is filled by step two and its {C} by
    // step three, while its own {A} stays. The {A} brought in by {B}'s value arrives after step
    // one and stays. {D} has no step.
    t.add("{A}", "a[{B}{A}]");
    t.add("{B}", "b[{A}{C}]");
    t.add("{C}", "c");
    QCOMPARE(t.apply("{A}|{B}|{C}|{D}"), QString("a[b[{A}c]{A}]|b[{A}c]|c|{D}"));
    int calls = 0;
    PlaceholderTable lazy;
    // The lazy value is computed once and reused across apply calls, so calls stays 1 after two
    // applies; a nullopt result leaves {Q} in the text.
    lazy.addLazy("{P}", [&calls]() -> std::optional<QString> {
        ++calls;
        return QString("p");
    });
    lazy.addLazy("{Q}", []() -> std::optional<QString> { return std::nullopt; });
    QCOMPARE(lazy.apply("{P}{Q}{P}"), QString("p{Q}p"));
    QCOMPARE(lazy.apply("{P}"), QString("p"));
    QCOMPARE(calls, 1);
    // Text without placeholders, CSS braces that match no key and an unclosed brace all pass
    // through, and a key after them is still found.
    QCOMPARE(lazy.apply("no braces"), QString("no braces"));
    QCOMPARE(lazy.apply("css{color:red} {x {P}"), QString("css{color:red} {x p"));
}

void TestEngineText::tableFirstOccurrence()
{
    PlaceholderTable t;
    // FillMode::First replaces only the first occurrence present when its step runs.
    t.add("{F}", "f", FillMode::First);
    t.add("{V}", "v[{F}]");
    // {F} runs before {V}, so the {F} inserted by {V} is never seen: the first original {F}
    // becomes "f" and the second stays.
    QCOMPARE(t.apply("{V}{F}{F}"), QString("v[{F}]f{F}"));
    QCOMPARE(t.apply("{F}{V}"), QString("fv[{F}]"));
    // A first-only step after the one that inserted it: the inserted occurrence is the first.
    PlaceholderTable u;
    u.add("{V}", "v[{F}]");
    u.add("{F}", "f", FillMode::First);
    // Here {V} runs first, so its inserted {F} becomes the first occurrence and takes the fill,
    // while both original {F} stay.
    QCOMPARE(u.apply("{V}{F}{F}"), QString("v[f]{F}{F}"));
    QCOMPARE(u.apply("{F}{V}"), QString("fv[{F}]"));
}

// The vector searches against Qt's own answers: every start position, needles of one to a dozen
// characters, texts of a small alphabet (so matches and near-misses are frequent) across the eight-
// character blocks, non-Latin characters included.
void TestEngineText::searchesAnswerAsQt()
{
    // A small alphabet of braces, letters, an apostrophe and two non-ASCII characters makes
    // matches and near misses likely.
    const QString alphabet = QStringLiteral("{}ab'\u00E4\u20AC");
    // The fixed seed makes the sequence, and so any failure, repeat on every run; the shift keeps
    // only the upper bits of the congruential step.
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int length = int(next() % 40);
        for (int i = 0; i < length; ++i)
            text += alphabet[int(next() % alphabet.size())];
        QString needle;
        const int m = 1 + int(next() % 12);
        // About half the rounds cut the needle from the text so that it is found; near the end,
        // mid returns fewer than m characters.
        if (length > 0 && next() % 2 == 0) {
            needle = text.mid(int(next() % length), m); // often present
        } else {
            for (int i = 0; i < m; ++i)
                needle += alphabet[int(next() % alphabet.size())];
        }
        // from runs one past size, so the answers at and beyond the end of the text are compared
        // as well.
        for (qsizetype from = 0; from <= text.size() + 1; ++from) {
            QCOMPARE(findText(text, from, needle), text.indexOf(needle, from));
            // findChar takes a single UTF-16 code unit, here the first one of the needle.
            QCOMPARE(findChar(text, from, needle.front().unicode()), text.indexOf(needle.front(), from));
        }
        QCOMPARE(containsText(text, needle), text.contains(needle));
        // An empty needle is found at position 0, as QString::indexOf answers.
        QCOMPARE(findText(text, 0, QStringView()), 0);
    }
}

QTEST_GUILESS_MAIN(TestEngineText)
#include "tst_enginetext.moc"
