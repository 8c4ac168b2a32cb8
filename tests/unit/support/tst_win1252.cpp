/*
 * Checks the Windows-1252 conversion and the file helpers built on it. Every byte value must
 * survive a decode and re-encode, and known characters must give their expected bytes, with
 * unmappable ones becoming '?'. Text files must be written and read byte for byte, and relative
 * names must resolve without regard to case inside a base folder.
 */
#include "support/fileio.h"
#include "support/win1252.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ladora;

class TestWin1252 : public QObject
{
    Q_OBJECT
private slots:
    // All 256 byte values must decode to one character each, so the text has exactly 256
    // characters and encodes back to the same bytes.
    void allBytesRoundTrip()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString text = fromWin1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(toWin1252(text), all);
    }

    void knownCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("umlauts") << QStringLiteral("äöüßÄÖÜ") << QByteArray("\xE4\xF6\xFC\xDF\xC4\xD6\xDC");
        QTest::newRow("euro and quotes") << QStringLiteral("€„“") << QByteArray("\x80\x84\x93");
        QTest::newRow("outside the code page") << QStringLiteral("a\u4E2Db") << QByteArray("a?b");
        // A character above U+FFFF is two UTF-16 units in a QString but must become a single '?',
        // so the result has three bytes, not four.
        QTest::newRow("surrogate pair is one character") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
    }
    void knownCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toWin1252(text), bytes);
    }

    void textFileIsByteForByte()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        QVERIFY(writeTextFile(path, QStringLiteral("Größe\r\nzwei\n")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file must hold exactly the encoded bytes, with CR LF and the bare LF kept as given.
        QCOMPARE(f.readAll(), QByteArray("Gr\xF6\xDF" "e\r\nzwei\n"));
        QCOMPARE(readTextFile(path), QStringLiteral("Größe\r\nzwei\n"));
        // A limit of 3 yields the first three characters, which in this one-byte encoding are also
        // the first three bytes.
        QCOMPARE(readTextFile(path, 3), QStringLiteral("Grö"));
        QCOMPARE(readTextFile(dir.filePath(QStringLiteral("missing"))), QString());
    }

    void resolvesNamesWithoutCase()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Designs/!Standard/Images")));
        QVERIFY(writeTextFile(dir.filePath(QStringLiteral("Designs/!Standard/Images/Logo.GIF")), QStringLiteral("x")));
        // Backslash and slash both separate parts, and each part is matched without case, so the
        // result carries the spelling found on disk.
        QCOMPARE(resolveCaseInsensitive(dir.path(), QStringLiteral("designs\\!standard/images/logo.gif")),
                 dir.filePath(QStringLiteral("Designs/!Standard/Images/Logo.GIF")));
        QCOMPARE(resolveCaseInsensitive(dir.path(), QStringLiteral("designs/nothing")), QString());
        // Names that leave the base folder, through ".." or as an absolute path, give an empty
        // string just like names that do not exist.
        QCOMPARE(resolveCaseInsensitive(dir.path(), QStringLiteral("../etc")), QString());
        QCOMPARE(resolveCaseInsensitive(dir.path(), QStringLiteral("/etc")), QString());
    }
};

QTEST_GUILESS_MAIN(TestWin1252)
#include "tst_win1252.moc"
