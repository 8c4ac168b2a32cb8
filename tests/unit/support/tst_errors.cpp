#include "support/errors.h"
#include "support/messages.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace ladora;

class TestErrors : public QObject
{
    Q_OBJECT
private slots:
    void replacements_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("clean close shows nothing") << "Verbindung erfolgreich geschlossen"
                                                   << "";
        QTest::newRow("empty shows nothing") << ""
                                             << "";
        QTest::newRow("socket 0") << "Socket Fehler # 0\r\n"
                                  << "Verbindung wurde unterbrochen";
        QTest::newRow("socket 10054 with more text") << "Socket Fehler # 10054\r\nConnection reset"
                                                     << "Verbindung wurde unterbrochen";
        QTest::newRow("other socket error stays") << "Socket Fehler # 10061\r\nConnection refused"
                                                  << "Socket Fehler # 10061\r\nConnection refused";
        QTest::newRow("termination any case") << "Termination Connection by peer"
                                              << "Verbindung wurde unterbrochen";
        QTest::newRow("terminating") << "terminating connection"
                                     << "Verbindung wurde unterbrochen";
        QTest::newRow("duplicate key") << "Indexfehler: Schlüssel doppelt"
                                       << "Datensatz ist schon eingetragen!";
        QTest::newRow("closing text inside a longer message stays") << "Fehler: Verbindung erfolgreich geschlossen?"
                                                                    << "Fehler: Verbindung erfolgreich geschlossen?";
        QTest::newRow("plain message") << "Datei fehlt"
                                       << "Datei fehlt";
    }
    void replacements()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorDisplayText(message), shown);

        Messages::resetLog();
        Messages::setNextAnswer(MsgAnswer::Ok);
        showError(message);
        QCOMPARE(Messages::count(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty()) {
            QCOMPARE(Messages::last().text, shown);
            QCOMPARE(Messages::last().type, MsgType::Error);
        }
        Messages::clearNextAnswers();
    }

    void exceptionMessage()
    {
        Messages::resetLog();
        Messages::setNextAnswer(MsgAnswer::Ok);
        showError(std::runtime_error("Datei gesperrt: ä"));
        QCOMPARE(Messages::last().text, QStringLiteral("Datei gesperrt: ä"));
    }

    void exceptionsStopAtTheWindowLevel()
    {
        Messages::resetLog();
        Messages::setNextAnswer(MsgAnswer::Ok);
        QVERIFY(!runShowingErrors([] { throw std::runtime_error("Indexfehler: doppelt"); }));
        QCOMPARE(Messages::last().text, QStringLiteral("Datensatz ist schon eingetragen!"));
        QVERIFY(!runShowingErrors([] { throw 42; }));
        QCOMPARE(Messages::count(), 2);
        int ran = 0;
        QVERIFY(runShowingErrors([&ran] { ++ran; }));
        QCOMPARE(ran, 1);
        QCOMPARE(Messages::count(), 2);
        Messages::clearNextAnswers();
    }

    void waitsProcessEvents()
    {
        int fired = 0;
        QTimer::singleShot(0, this, [&fired] { ++fired; });
        waitMs(30);
        QCOMPARE(fired, 1);
        QMetaObject::invokeMethod(
            this, [&fired] { ++fired; }, Qt::QueuedConnection);
        pumpMs(30);
        QCOMPARE(fired, 2);
    }
};

QTEST_GUILESS_MAIN(TestErrors)
#include "tst_errors.moc"
