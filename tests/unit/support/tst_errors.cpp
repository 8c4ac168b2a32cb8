/*
 * Checks how error texts become what the user sees. errorDisplayText rewrites or hides known
 * engine and socket messages. databaseErrorText turns driver text and a native code into German
 * sentences. showError and runShowingErrors pass messages and exceptions to the Messages log.
 * Messages acts as a recorder: each slot resets its log, queues an Ok answer so no dialog waits
 * for input, and then reads back the count and the last entry. The wait helpers are checked for
 * handing control to the event loop.
 */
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
        // A clean close and empty text both map to empty text, and replacements() then expects
        // showError to log nothing.
        QTest::newRow("clean close shows nothing") << "Verbindung erfolgreich geschlossen"
                                                   << "";
        QTest::newRow("empty shows nothing") << ""
                                             << "";
        // Socket errors 0 and 10054 become the interruption text whatever follows the code, while
        // another code such as 10061 passes unchanged.
        QTest::newRow("socket 0") << "Socket Fehler # 0\r\n"
                                  << "Verbindung wurde unterbrochen";
        QTest::newRow("socket 10054 with more text") << "Socket Fehler # 10054\r\nConnection reset"
                                                     << "Verbindung wurde unterbrochen";
        QTest::newRow("other socket error stays") << "Socket Fehler # 10061\r\nConnection refused"
                                                  << "Socket Fehler # 10061\r\nConnection refused";
        // The termination words are matched regardless of case.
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

        // Clearing the log first makes count() reflect only this row. clearNextAnswers() drops the
        // queued answer when nothing was shown and so nothing used it.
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

    void databaseTexts_data()
    {
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QString>("nativeCode");
        QTest::addColumn<QString>("shown");
        // Engine failures get a German lead sentence, then two carriage returns and this label,
        // then the unchanged engine text.
        const QString detail = QStringLiteral("\r\rMeldung der Datenbank: ");
        // With an empty native code, the kind of failure is found from the words of the engine
        // text alone.
        QTest::newRow("locked, by the words") << "database is locked Unable to fetch row"
                                              << ""
                                              << "Die Shop-Datenbank wird gerade von einem anderen Programm benutzt." +
                                                     detail + "database is locked Unable to fetch row";
        QTest::newRow("full, by the code") << "Unable to commit transaction"
                                           << "13"
                                           << "Der Datenträger ist voll." + detail + "Unable to commit transaction";
        QTest::newRow("extended code of a damaged file")
            << "database disk image is malformed"
            << "267"
            << "Die Shop-Datenbank ist beschädigt." + detail + "database disk image is malformed";
        QTest::newRow("missing table of an old shop")
            << "no such table: preis Unable to execute statement"
            << "1"
            << "Der Shop-Datenbank fehlt eine Tabelle (ältere Version? Starten Sie ladoraupgrade)." + detail +
                   "no such table: preis Unable to execute statement";
        QTest::newRow("unknown engine failure")
            << "near \"selec\": syntax error"
            << "1"
            << "Fehler in der Shop-Datenbank." + detail + "near \"selec\": syntax error";
        QTest::newRow("driver words alone") << "Unable to begin transaction"
                                            << ""
                                            << "Fehler in der Shop-Datenbank." + detail + "Unable to begin transaction";
        // A duplicate key gives the short text alone, with no database detail, whether it is found
        // by native code or by the UNIQUE constraint words.
        QTest::newRow("duplicate key by code") << "whatever"
                                               << "1555"
                                               << "Datensatz ist schon eingetragen!";
        QTest::newRow("duplicate key by words") << "UNIQUE constraint failed: ust.id"
                                                << ""
                                                << "Datensatz ist schon eingetragen!";
        // Text that already holds a German sentence stays as it is, even when a native code is
        // given.
        QTest::newRow("German message with detail stays")
            << "Die Links können nicht gelesen oder gespeichert werden.\r\rdatabase is locked"
            << "5"
            << "Die Links können nicht gelesen oder gespeichert werden.\r\rdatabase is locked";
        QTest::newRow("German sentence stays") << "Die Shopdatenbank wurde nicht gefunden."
                                               << ""
                                               << "Die Shopdatenbank wurde nicht gefunden.";
    }
    void databaseTexts()
    {
        QFETCH(QString, engineText);
        QFETCH(QString, nativeCode);
        QFETCH(QString, shown);
        QCOMPARE(databaseErrorText(engineText, nativeCode), shown);
        // once put into German a text stays as it is, also in the error display
        QCOMPARE(databaseErrorText(shown, nativeCode), shown);
        // Only rows without a native code are compared with errorDisplayText, since that function
        // receives the text alone.
        if (nativeCode.isEmpty())
            QCOMPARE(errorDisplayText(engineText), shown);
    }

    void exceptionMessage()
    {
        Messages::resetLog();
        Messages::setNextAnswer(MsgAnswer::Ok);
        // A non-ASCII letter in what() must arrive intact in the logged text.
        showError(std::runtime_error("Datei gesperrt: ä"));
        QCOMPARE(Messages::last().text, QStringLiteral("Datei gesperrt: ä"));
    }

    void exceptionsStopAtTheWindowLevel()
    {
        Messages::resetLog();
        Messages::setNextAnswer(MsgAnswer::Ok);
        // A throwing callable makes runShowingErrors return false and log the error through the
        // same replacement, so the Indexfehler text becomes the duplicate message. A non-standard
        // exception such as an int is caught as well and still adds a message.
        QVERIFY(!runShowingErrors([] { throw std::runtime_error("Indexfehler: doppelt"); }));
        QCOMPARE(Messages::last().text, QStringLiteral("Datensatz ist schon eingetragen!"));
        QVERIFY(!runShowingErrors([] { throw 42; }));
        QCOMPARE(Messages::count(), 2);
        // A callable that returns normally yields true, runs exactly once and logs nothing more.
        int ran = 0;
        QVERIFY(runShowingErrors([&ran] { ++ran; }));
        QCOMPARE(ran, 1);
        QCOMPARE(Messages::count(), 2);
        Messages::clearNextAnswers();
    }

    void waitsProcessEvents()
    {
        int fired = 0;
        // A zero-delay timer and a queued call run only once the event loop gets control, so each
        // count proves that waitMs and pumpMs process pending events while they wait.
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
