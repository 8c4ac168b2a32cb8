/*
 * Checks TStringListCrypt, a string list stored on disk as XOR-ciphered bytes, and the
 * saveCryptList and loadCryptList wrappers around it. It covers the byte layout, the key period,
 * empty lists, read-only and missing files, and files written with other constants.
 */
#include "support/stringcrypt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ladora;

class TestStringCrypt : public QObject
{
    Q_OBJECT
private slots:
    void oneLineIsEightBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("metafilter.dll"));
        TStringListCrypt list;
        list << QStringLiteral("1;Test");
        list.SaveToFile(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        // The six characters plus two more bytes give eight, and the plain word must not appear in
        // the file.
        QCOMPARE(raw.size(), 8);
        QVERIFY(!raw.contains("Test"));
        // Each byte is the plain byte XORed with a fixed mask and with the key byte at the same
        // position, so the first byte uses key index 0.
        QCOMPARE(static_cast<unsigned char>(raw[0]),
                 static_cast<unsigned char>('1' ^ kRegisterMask ^ static_cast<unsigned char>(kRegisterKey[0])));
        TStringListCrypt back;
        back.LoadFromFile(path);
        QCOMPARE(back, QStringList{QStringLiteral("1;Test")});
    }

    void keyRepeatsAfter36Bytes()
    {
        const QByteArray plain(80, 'A');
        const QByteArray enc = TStringListCrypt::cipher(plain);
        // With 80 equal input bytes, bytes 36 to 71 repeat bytes 0 to 35, while the first 36 are
        // not all equal. Ciphering twice restores the input.
        QCOMPARE(enc.mid(36, 36), enc.left(36));
        QVERIFY(enc.left(36) != QByteArray(36, enc[0]));
        QCOMPARE(TStringListCrypt::cipher(enc), plain);
    }

    void emptyListLeavesFileAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.dll"));
        QVERIFY(saveCryptList(path, {QStringLiteral("1;A")}));
        // Saving an empty list reports success but keeps the earlier file, so loading still yields
        // the old line.
        QVERIFY(saveCryptList(path, {}));
        QStringList back;
        QVERIFY(loadCryptList(path, back));
        QCOMPARE(back, QStringList{QStringLiteral("1;A")});
        QStringList untouched{QStringLiteral("x")};
        // A missing file makes loadCryptList return false and leaves the target list untouched.
        QVERIFY(!loadCryptList(dir.filePath(QStringLiteral("none")), untouched));
        QCOMPARE(untouched, QStringList{QStringLiteral("x")});
    }

    void readOnlyFileIsOverwritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.dll"));
        QVERIFY(saveCryptList(path, {QStringLiteral("1;A")}));
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        // The file is read-only for its owner, yet saving must succeed and write both lines.
        QVERIFY(saveCryptList(path, {QStringLiteral("1;A"), QStringLiteral("2;B")}));
        QStringList back;
        QVERIFY(loadCryptList(path, back));
        QCOMPARE(back.size(), 2);
    }

    void readErrorsReachTheCaller()
    {
        QTemporaryDir dir;
        TStringListCrypt list{QStringLiteral("keep")};
        // LoadFromFile throws on a missing file and keeps the list, whereas loadCryptList reports
        // that case as false. A folder with the file's name makes loadCryptList throw.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, list.LoadFromFile(dir.filePath(QStringLiteral("none"))));
        QCOMPARE(list, QStringList{QStringLiteral("keep")});
        // A folder in the way of the file is a read error too, not an empty list.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("r.dll")));
        QStringList target;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, loadCryptList(dir.filePath(QStringLiteral("r.dll")), target));
    }

    void foreignFileReadsWithoutError()
    {
        // Written with other constants: unreadable text, but no failure.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.dll"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Unciphered text decodes to other text, yet loading succeeds, because nothing checks that
        // the content is meaningful.
        f.write("1;Mein Shop\r\n");
        f.close();
        QStringList back;
        QVERIFY(loadCryptList(path, back));
        QVERIFY(!back.contains(QStringLiteral("1;Mein Shop")));
    }

    void splitsLikeAStringList()
    {
        // Lines end at CR LF, LF or a lone CR. A final line break adds no element, but an empty
        // line before it does.
        QCOMPARE(TStringListCrypt::splitLines(QStringLiteral("a\r\nb\nc\rd")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
        QCOMPARE(TStringListCrypt::splitLines(QStringLiteral("a\r\n\r\n")),
                 (QStringList{QStringLiteral("a"), QString()}));
    }
};

QTEST_GUILESS_MAIN(TestStringCrypt)
#include "tst_stringcrypt.moc"
