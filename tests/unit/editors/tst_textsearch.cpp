// The text editor's search and replace on a plain document: options, confirmation answers and the
// remembered histories.
#include "editors/core/textsearch.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

namespace {

// Keeps the text in memory. select records the last selection in public fields and replace edits
// the text, so tests can read back both what was found and what was changed.
class StringDocument : public SearchDocument
{
public:
    explicit StringDocument(const QString& text) : m_text(text) {}
    QString text() const override { return m_text; }
    void select(qsizetype start, qsizetype length) override
    {
        selStart = start;
        selLength = length;
    }
    void replace(qsizetype start, qsizetype length, const QString& with) override
    {
        m_text.replace(start, length, with);
    }
    // -1 shows that select was never called.
    qsizetype selStart = -1;
    qsizetype selLength = 0;

private:
    QString m_text;
};

// Maps one answer character of a data row to a confirmation answer. Any other character, such as
// 'x', means Cancel.
ReplaceAnswer answerOf(QChar c)
{
    switch (c.unicode()) {
    case 'y':
        return ReplaceAnswer::Yes;
    case 'n':
        return ReplaceAnswer::No;
    case 'a':
        return ReplaceAnswer::All;
    default:
        return ReplaceAnswer::Cancel;
    }
}

} // namespace

class TestTextSearch : public QObject
{
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void replace_data();
    void replace();
    void historiesAreKept();
};

// found is the expected start of the selected match, or -1 when nothing is found. For example
// "Tabelle table TABLE" without case finds "table" at 8, because "Tabelle" does not contain it.
void TestTextSearch::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("options"); // c case, w whole words, b backwards, k from caret, s selection
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("found");

    QTest::newRow("ignoring case") << "Tabelle table TABLE"
                                   << "table"
                                   << "" << 0 << 8;
    // Without the k option the caret is not used: the search starts at the beginning even with the
    // caret at 3, so "Table" is found at 0.
    QTest::newRow("with case") << "Table table"
                               << "Table"
                               << "c" << 3 << 0;
    QTest::newRow("whole word skips parts") << "tables table"
                                            << "table"
                                            << "w" << 0 << 7;
    // With whole words, '<' and '>' end a word, so "td" at 1 counts.
    QTest::newRow("word ends at a tag") << "<td>x</td>"
                                        << "td"
                                        << "w" << 0 << 1;
    // From caret 1 the "ab" at 0 is already behind, so the next one starts at 3.
    QTest::newRow("from the caret") << "ab ab ab"
                                    << "ab"
                                    << "k" << 1 << 3;
    // Backwards from caret 5 the occurrence at 3 is found, not the one at 6.
    QTest::newRow("backwards from the caret") << "ab ab ab"
                                              << "ab"
                                              << "bk" << 5 << 3;
    // Backwards without the caret starts at the end of the text and finds the last occurrence, at
    // 6.
    QTest::newRow("backwards from the end") << "ab ab ab"
                                            << "ab"
                                            << "b" << 0 << 6;
    QTest::newRow("only in the selection") << "xx ab ab"
                                           << "ab"
                                           << "s" << 0 << 3;
    QTest::newRow("absent") << "abc"
                            << "z"
                            << "" << 0 << -1;
}

void TestTextSearch::find()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, options);
    QFETCH(int, caret);
    QFETCH(int, found);
    TextSearchState state;
    state.searchText = what;
    state.caseSensitive = options.contains(u'c');
    state.wholeWords = options.contains(u'w');
    state.backwards = options.contains(u'b');
    state.fromCaret = options.contains(u'k');
    state.selectionOnly = options.contains(u's');
    // The selection bounds are passed on every row, but rows without 's' find matches beyond them.
    // For example "tables table" finds 7, a match ending at 12 past the bound 11.
    StringDocument doc(text);
    // the selection of the "only in the selection" row: "ab" at 3 up to the text's end minus one
    const bool hit = TextSearcher(state).find(doc, caret, 2, text.size() - 1);
    QCOMPARE(hit, found >= 0);
    if (hit) {
        QCOMPARE(doc.selStart, found);
        // The selection covers exactly the searched text, never a longer word around it.
        QCOMPARE(doc.selLength, what.size());
    }
}

// all is true when the dialog was closed with replace all; otherwise only the next occurrence is
// replaced. asked is how many confirmation questions the callback must get.
void TestTextSearch::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("options"); // c case, w whole words, b backwards, q with confirmation
    QTest::addColumn<bool>("all");        // closed with "&Alles ersetzen"
    QTest::addColumn<QString>("answers"); // y Yes, n No, a All, x Cancel
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("asked");

    QTest::newRow("OK replaces the next one") << "a a a"
                                              << "a"
                                              << "b"
                                              << "" << false << ""
                                              << "b a a" << 0;
    QTest::newRow("all replaces every one") << "a a a"
                                            << "a"
                                            << "bb"
                                            << "" << true << ""
                                            << "bb bb bb" << 0;
    QTest::newRow("OK with confirmation: one") << "a a a"
                                               << "a"
                                               << "b"
                                               << "q" << false << "y"
                                               << "b a a" << 1;
    // Each of the three occurrences is asked about. The answers y, n, y turn "a a a" into "b a b"
    // after three questions.
    QTest::newRow("all with confirmation asks each") << "a a a"
                                                     << "a"
                                                     << "b"
                                                     << "q" << true << "yny"
                                                     << "b a b" << 3;
    // After No for the first occurrence, All replaces the second and every later one without
    // asking again: two questions.
    QTest::newRow("all yes stops asking") << "a a a"
                                          << "a"
                                          << "b"
                                          << "q" << true << "na"
                                          << "a b b" << 2;
    // Cancel after one Yes stops the run, so only the first occurrence changes.
    QTest::newRow("cancel stops") << "a a a"
                                  << "a"
                                  << "b"
                                  << "q" << true << "yx"
                                  << "b a a" << 2;
    QTest::newRow("whole words only") << "ab a ba a"
                                      << "a"
                                      << "X"
                                      << "w" << true << ""
                                      << "ab X ba X" << 0;
    QTest::newRow("case decides") << "A a A"
                                  << "A"
                                  << "b"
                                  << "c" << true << ""
                                  << "b a b" << 0;
    QTest::newRow("backwards OK takes the last") << "a a a"
                                                 << "a"
                                                 << "b"
                                                 << "b" << false << ""
                                                 << "a a b" << 0;
    // An occurrence whose replacement equals it is skipped without a question, so confirmation
    // asks nothing and the text stays the same.
    QTest::newRow("same text skips every one") << "a a"
                                               << "a"
                                               << "a"
                                               << "q" << true << ""
                                               << "a a" << 0;
    // The search goes on after the inserted "aa", so the new text is never matched again and each
    // original occurrence changes once.
    QTest::newRow("replacement holding the text") << "a a"
                                                  << "a"
                                                  << "aa"
                                                  << "" << true << ""
                                                  << "aa aa" << 0;
}

void TestTextSearch::replace()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(QString, options);
    QFETCH(bool, all);
    QFETCH(QString, answers);
    QFETCH(QString, result);
    QFETCH(int, asked);
    TextSearchState state;
    state.searchText = what;
    state.replaceText = with;
    state.caseSensitive = options.contains(u'c');
    state.wholeWords = options.contains(u'w');
    state.backwards = options.contains(u'b');
    state.confirmation = options.contains(u'q');
    StringDocument doc(text);
    int questions = 0;
    // The callback gets the start and length of the occurrence in question and returns the answer.
    // Once the data row's answers run out it answers Cancel.
    TextSearcher(state).replace(doc, 0, 0, 0, all, [&](qsizetype start, qsizetype length) {
        // the occurrence asked about is the selected one
        [&] {
            QCOMPARE(doc.selStart, start);
            QCOMPARE(doc.text().mid(start, length), what);
        }();
        return questions < answers.size() ? answerOf(answers[questions++]) : ReplaceAnswer::Cancel;
    });
    QCOMPARE(doc.text(), result);
    QCOMPARE(questions, asked);
}

// remember puts a text first and keeps at most 10 entries. After "text 1" to "text 11" the oldest,
// "text 1", has dropped out.
void TestTextSearch::historiesAreKept()
{
    TextSearchState state;
    for (int i = 1; i <= 11; ++i)
        TextSearchState::remember(state.searchHistory, QStringLiteral("text %1").arg(i));
    QCOMPARE(state.searchHistory.size(), 10);
    QCOMPARE(state.searchHistory.first(), QStringLiteral("text 11"));
    QVERIFY(!state.searchHistory.contains(QStringLiteral("text 1")));
    // a known text moves to the top instead of appearing twice
    TextSearchState::remember(state.searchHistory, QStringLiteral("text 5"));
    QCOMPARE(state.searchHistory.first(), QStringLiteral("text 5"));
    QCOMPARE(state.searchHistory.count(QStringLiteral("text 5")), 1);

    QTemporaryDir dir;
    state.searchText = QStringLiteral("text 5");
    state.wholeWords = true;
    state.replaceHistory = {QStringLiteral("b"), QStringLiteral("a")};
    {
        // The inner scope destroys the QSettings, which writes it to the ini file before the file
        // is opened again for reading.
        QSettings s(dir.filePath(QStringLiteral("t.ini")), QSettings::IniFormat);
        state.write(s);
    }
    QSettings s(dir.filePath(QStringLiteral("t.ini")), QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("SearchWholeWords")).toInt(), 1);
    // A history is stored as one string, its entries joined by the character U+0001.
    QCOMPARE(s.value(QStringLiteral("ReplaceTextHistory")).toString(), QStringLiteral("b\u0001a"));
    TextSearchState back;
    back.read(s);
    QCOMPARE(back.searchHistory, state.searchHistory);
    QCOMPARE(back.replaceHistory, state.replaceHistory);
    QVERIFY(back.wholeWords);
    // confirmation was never set on either state, so read() leaves it at its default of true.
    QVERIFY(back.confirmation); // default
}

QTEST_GUILESS_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
