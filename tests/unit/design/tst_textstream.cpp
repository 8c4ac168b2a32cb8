// A page too large to hold goes through the fill steps in pieces: wherever it is cut, each step
// must give exactly what its whole-text form gives.
#include "design/render.h"
#include "design/textstream.h"

#include <QtTest>

#include <functional>

using namespace ladora;

namespace {

using Chain = std::function<QString(const QList<QStringView>& pieces)>;

// The text cut at every single place, into single characters and into runs of three.
QList<QList<QStringView>> cuttings(QStringView text)
{
    QList<QList<QStringView>> all;
    // Every split into two pieces, from an empty first piece (at 0) to an empty last piece (at
    // size); "abc" gives 4 splits.
    for (qsizetype at = 0; at <= text.size(); ++at)
        all.append({text.left(at), text.mid(at)});
    QList<QStringView> ones, threes;
    for (qsizetype at = 0; at < text.size(); ++at)
        ones.append(text.mid(at, 1));
    // The last run may be shorter: "abcd" gives "abc" and "d". For empty text, both of these lists
    // stay empty.
    for (qsizetype at = 0; at < text.size(); at += 3)
        threes.append(text.mid(at, 3));
    all.append(ones);
    all.append(threes);
    return all;
}

// The step is built from its own arguments followed by the collector it writes to. Each piece goes
// in through put, and finish ends the stream before the collected text is read.
template <typename Step, typename... Args> QString streamed(const QList<QStringView>& pieces, Args&&... args)
{
    TextCollector out;
    Step step(std::forward<Args>(args)..., out);
    for (QStringView p : pieces)
        step.put(p);
    step.finish();
    return out.text();
}

} // namespace

class TestTextStream : public QObject
{
    Q_OBJECT

private slots:
    void fillStep_data();
    void fillStep();
    void commentLines_data();
    void commentLines();
    void placeholders_data();
    void placeholders();
    void listNesting_data();
    void listNesting();
};

void TestTextStream::fillStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("first");
    // The replacement contains the token itself, so any rescan of the step's own output would show
    // up as a difference from the whole-text result.
    QTest::newRow("first of several") << "a{X}b{X}{X}c" << true;
    // Doubled braces and an unclosed token at the end put partial matches right where a cut can
    // fall.
    QTest::newRow("all") << "{X}{X}{{X}}{X" << false;
    // Near misses only: another letter, no opening brace, lower case.
    QTest::newRow("none") << "{Y} X} {x}" << false;
    QTest::newRow("only the token") << "{X}" << true;
}

void TestTextStream::fillStep()
{
    QFETCH(QString, text);
    QFETCH(bool, first);
    QString whole = text;
    if (first)
        fillFirst(whole, u"{X}", QStringLiteral("<{X}>"));
    else
        fillAll(whole, u"{X}", QStringLiteral("<{X}>"));
    // Each cutting, including those that split the token across pieces, must match the whole-text
    // result exactly.
    for (const QList<QStringView>& pieces : cuttings(text))
        QCOMPARE(streamed<FillStep>(pieces, QStringLiteral("{X}"), QStringLiteral("<{X}>"),
                                    first ? FillMode::First : FillMode::All),
                 whole);
}

void TestTextStream::commentLines_data()
{
    QTest::addColumn<QString>("text");
    // The texts mark lines meant to go (weg) or stay (bleibt); the test itself only checks that
    // streaming matches stripCommentLines.
    QTest::newRow("comments") << "  a  \r\n// weg\r\n/// weg\r\n// --> bleibt\r\n//bleibt\r\n\r\n\tb";
    // Mixed CR, LF and CRLF endings with a CR at the very end, so some cuts fall between a CR and
    // its LF.
    QTest::newRow("line ends") << "a\rb\nc\r\n\r\nd\n\r";
    // Trailing blanks include a no-break space, and the last line has no line break at all.
    QTest::newRow("blank endings") << QStringLiteral("//    \r\n//  \u00a0x  \r\n   \r\n x \t\u00a0");
    // These lines are shorter than or equal to the comment marks, so a piece can end before the
    // step can tell whether a line is a comment.
    QTest::newRow("short lines") << "/\r\n//\r\n// \r\n// -\r\n// -->";
    // One line of 300 characters (20 runs of 15), far longer than any single piece.
    QTest::newRow("long line") << QStringLiteral(" <li>eins</li> ").repeated(20) + QStringLiteral("\r\n// x ");
    QTest::newRow("empty") << QString();
}

void TestTextStream::commentLines()
{
    QFETCH(QString, text);
    const QString whole = stripCommentLines(text);
    for (const QList<QStringView>& pieces : cuttings(text))
        QCOMPARE(streamed<CommentLineStep>(pieces), whole);
}

void TestTextStream::placeholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("filled") << "x{A}y{B}{B}{A}z";
    QTest::newRow("braces inside") << "{x{A}}{{B}{A{B}";
    QTest::newRow("unclosed") << "{A}{{A";
    QTest::newRow("long braces") << "{AAAAAAAAAAAAAAAAAA {A}}{A}{";
    QTest::newRow("value with placeholders") << "{C}{B}";
}

void TestTextStream::placeholders()
{
    QFETCH(QString, text);
    PlaceholderTable table;
    // The value of {C} holds {A} and {B}, and the value of {B} holds {A}, so the rows show whether
    // filled values are scanned again, whatever rule apply follows.
    table.add(QStringLiteral("{C}"), QStringLiteral("[{A}{B}]"));
    table.add(QStringLiteral("{A}"), QStringLiteral("1"));
    // Only {B} is set to fill its first place; the other two use the default mode.
    table.add(QStringLiteral("{B}"), QStringLiteral("2{A}"), FillMode::First);
    const QString whole = table.apply(text);
    for (const QList<QStringView>& pieces : cuttings(text))
        QCOMPARE(streamed<PlaceholderStep>(pieces, table), whole);
}

void TestTextStream::listNesting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("nested");
    // A nested list that follows a closed entry is moved inside that entry, before its </li>.
    QTest::newRow("list after its entry") << "<ul><li>A</li><ul><li>a1</li><li>a2</li></ul><li>B</li></ul>"
                                          << "<ul><li>A<ul><li>a1</li><li>a2</li></ul></li><li>B</li></ul>";
    // When two levels close together, each list moves into the entry before it.
    QTest::newRow("three levels, closing together")
        << "<ul><li>A</li><ul><li>a</li><ul><li>x</li></ul></ul><li>B</li></ul>"
        << "<ul><li>A<ul><li>a<ul><li>x</li></ul></li></ul></li><li>B</li></ul>";
    // A <dt> heading becomes an <li> entry, and the product list that follows moves inside it.
    QTest::newRow("entry without page and its products")
        << "<ul><dt><a class=k>K</a></dt><ul><li><a href=\"s1.html#i2\">P</a></li></ul></ul>"
        << "<ul><li><a class=k>K</a><ul><li><a href=\"s1.html#i2\">P</a></li></ul></li></ul>";
    // A list with no entry before it gets a new <li> of its own around it.
    QTest::newRow("list straight in a list") << "<ul><ul><li>a</li></ul><li>b</li></ul>"
                                             << "<ul><li><ul><li>a</li></ul></li><li>b</li></ul>";
    // Lists that are already nested, other tags starting with u or l, and a cut-off "<l" at the
    // end all pass unchanged.
    QTest::newRow("valid lists and other tags stay")
        << "<ul class=x><li><a href=\"s1.html\">a<br></a><ul><li>b</li></ul></li></ul> <u>x</u> <l"
        << "<ul class=x><li><a href=\"s1.html\">a<br></a><ul><li>b</li></ul></li></ul> <u>x</u> <l";
}

// Wherever the list is cut into pieces, the entries come out nested.
void TestTextStream::listNesting()
{
    QFETCH(QString, text);
    QFETCH(QString, nested);
    for (const QList<QStringView>& pieces : cuttings(text))
        QCOMPARE(streamed<ListNestingStep>(pieces), nested);
}

QTEST_GUILESS_MAIN(TestTextStream)
#include "tst_textstream.moc"
