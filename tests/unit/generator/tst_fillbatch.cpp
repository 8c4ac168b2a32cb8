/*
 * Checks that gen::FillBatch, which records first-occurrence and all-occurrence fills and applies
 * them in one call, gives the same text as fillFirst and fillAll applied one after the other. Each
 * row gives a start text and a list of steps. The steps are applied directly to one copy and
 * recorded in a batch for a second copy, then the two copies are compared. The rows cover values
 * that carry tokens, repeated tokens, braces that form no token, removal, and tokens no step
 * names.
 */
#include "generator/runtext.h"

#include <QtTest>

using namespace ladora;

// One scan must give what the fills give one after the other.
class TestFillBatch : public QObject
{
    Q_OBJECT

private slots:
    void sameAsOneAfterTheOther_data();
    void sameAsOneAfterTheOther();
};

// all chooses fillAll over fillFirst for this step.
struct Step
{
    QString token;
    QString value;
    bool all;
};
// Registers the step list so QTest can hold it in a data column.
Q_DECLARE_METATYPE(QList<Step>)

void TestFillBatch::sameAsOneAfterTheOther_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Step>>("steps");
    const auto S = [](const char* t, const char* v, bool all) {
        return Step{QString::fromUtf8(t), QString::fromUtf8(v), all};
    };
    QTest::newRow("first and all") << QStringLiteral("{A}{B}{A}{B}")
                                   << QList<Step>{S("{A}", "a", false), S("{B}", "b", true)};
    // Step by step: "<head><meta {AUTO}></head>{AUTO}", then the first {AUTO}, now inside the meta
    // tag, becomes x.
    QTest::newRow("value holds a later token")
        << QStringLiteral("<head>{METATAGS}</head>{AUTO}")
        << QList<Step>{S("{METATAGS}", "<meta {AUTO}>", false), S("{AUTO}", "x", false)};
    // "{A}{B}" becomes "1{B}", then "1{A}". The {A} brought in later is left, since its step has
    // already run.
    QTest::newRow("value holds an earlier token")
        << QStringLiteral("{A}{B}") << QList<Step>{S("{A}", "1", false), S("{B}", "{A}", false)};
    QTest::newRow("value keeps its own token")
        << QStringLiteral("[{END}]") << QList<Step>{S("{END}", "row{END}", false), S("{I}", "7", true)};
    // "{X}{X}{X}" becomes "1{X}{X}", then "122".
    QTest::newRow("first then all of the same token")
        << QStringLiteral("{X}{X}{X}") << QList<Step>{S("{X}", "1", false), S("{X}", "2", true)};
    // Expected "{5} { 5} }{I": only complete {I} sequences are filled, and the unclosed "{I"
    // stays.
    QTest::newRow("nested and open braces") << QStringLiteral("{{I}} { {I}} }{I") << QList<Step>{S("{I}", "5", true)};
    QTest::newRow("removal") << QStringLiteral("a{R}b{R}c") << QList<Step>{S("{R}", "", true)};
    // Price rows: each row block goes in front of the end marker and is filled by the fills after it.
    QTest::newRow("rows") << QStringLiteral("{W}<{I}>{R}")
                          << QList<Step>{S("{R}", "[{W}{P}{I}]{R}", false),
                                         S("{W}", "EUR", false),
                                         S("{I}", "7", true),
                                         S("{P}", "1", true),
                                         S("{R}", "[{W}{P}{I}]{R}", false),
                                         S("{W}", "USD", false),
                                         S("{I}", "7", true),
                                         S("{P}", "2", true),
                                         S("{R}", "", false),
                                         S("{P}", "", true)};
    QTest::newRow("unknown tokens stay") << QStringLiteral("{FONT_X}{I}{COLOR_Y}") << QList<Step>{S("{I}", "i", false)};
}

void TestFillBatch::sameAsOneAfterTheOther()
{
    QFETCH(QString, text);
    QFETCH(QList<Step>, steps);
    QString expected = text;
    gen::FillBatch batch;
    for (const Step& s : steps) {
        if (s.all) {
            fillAll(expected, s.token, s.value);
            batch.all(s.token, s.value);
        } else {
            fillFirst(expected, s.token, s.value);
            batch.first(s.token, s.value);
        }
    }
    QString actual = text;
    // One apply over the recorded steps must match the text built step by step above.
    batch.apply(actual);
    QCOMPARE(actual, expected);
}

QTEST_GUILESS_MAIN(TestFillBatch)
#include "tst_fillbatch.moc"
