// Design templates: which names a new one may have.
#include "design/designtemplates.h"

#include <QtTest>

using namespace ladora;

class TestDesignTemplates : public QObject
{
    Q_OBJECT
private slots:
    void newName_data();
    void newName();
};

void TestDesignTemplates::newName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain") << "Mein Design"
                           << "";
    // Umlauts, ß, digits and these punctuation marks are all accepted.
    QTest::newRow("every allowed sign") << "Ä&Ö(Ü)+ß-x.[1]_y"
                                        << "";
    QTest::newRow("empty") << ""
                           << "Designname unzulässig!";
    // Names of only spaces, and names starting with a dot, get the short message without a
    // character line.
    QTest::newRow("blank") << "   "
                           << "Designname unzulässig!";
    QTest::newRow("hidden folder") << ".geheim"
                                   << "Designname unzulässig!";
    QTest::newRow("parent folder") << ".."
                                   << "Designname unzulässig!";
    // A forbidden character adds two CRs and a line naming that character.
    QTest::newRow("slash") << "a/b"
                           << "Designname unzulässig!\r\rZeichen / ist unzulässig";
    QTest::newRow("backslash") << "a\\b"
                               << "Designname unzulässig!\r\rZeichen \\ ist unzulässig";
    QTest::newRow("colon") << "c:"
                           << "Designname unzulässig!\r\rZeichen : ist unzulässig";
    // é is refused although umlauts are accepted.
    QTest::newRow("accent") << "Café"
                            << "Designname unzulässig!\r\rZeichen é ist unzulässig";
}

void TestDesignTemplates::newName()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QCOMPARE(designNameRefusal(name), message);
}

// The tests run without a QCoreApplication.
QTEST_APPLESS_MAIN(TestDesignTemplates)
#include "tst_designtemplates.moc"
