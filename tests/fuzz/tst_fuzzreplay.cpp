// A fuzz target run over its seed corpus, as the normal suite does it: each seed whole, cut in
// half, without its last bytes and with one byte changed, the damage files suffer most.
#include "fuzzcheck.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <stdexcept>
#include <string>

namespace ladora::fuzz {

// Unlike the libFuzzer build, this throws rather than aborting, so a broken FUZZ_CHECK fails only
// the current row through the catch in replay. The message carries the file and line of the check,
// and the remaining seeds still run.
void propertyBroken(const char* what, const char* file, int line)
{
    throw std::runtime_error(std::string(file) + ':' + std::to_string(line) + ": " + what);
}

} // namespace ladora::fuzz

class TestFuzzReplay : public QObject
{
    Q_OBJECT
private slots:
    void replay_data();
    void replay();
};

void TestFuzzReplay::replay_data()
{
    QTest::addColumn<QByteArray>("input");
    QStringList files;
    // LADORA_FUZZ_SEEDS holds places separated by '|'. A folder is walked with its subfolders, a
    // file is taken as is, and anything else is skipped; the QVERIFY2 below fails if nothing was
    // found at all.
    for (const QString& place : QStringLiteral(LADORA_FUZZ_SEEDS).split(u'|', Qt::SkipEmptyParts)) {
        if (QFileInfo(place).isDir()) {
            QDirIterator it(place, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        } else if (QFileInfo(place).isFile()) {
            files << place;
        }
    }
    QVERIFY2(!files.isEmpty(), LADORA_FUZZ_SEEDS);
    // Sorting makes the row order, and so the order of failures, the same on every run.
    files.sort();
    for (const QString& path : std::as_const(files)) {
        QFile f(path);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = f.readAll();
        // Rows are named by parent folder and file name, e.g. ".../seeds/a.bin" gives
        // "seeds/a.bin".
        const QString name = QFileInfo(path).dir().dirName() + u'/' + QFileInfo(path).fileName();
        QByteArray changed = bytes;
        if (!changed.isEmpty())
            changed[changed.size() / 3] = char(changed.at(changed.size() / 3) ^ 0x5A);
        QTest::newRow(qPrintable(name)) << bytes;
        QTest::newRow(qPrintable(name + QStringLiteral(" cut in half"))) << bytes.left(bytes.size() / 2);
        // qMin keeps chopped() from being asked for more bytes than a seed shorter than 4 has, so
        // such a seed just becomes empty.
        QTest::newRow(qPrintable(name + QStringLiteral(" last 4 bytes cut"))) << bytes.chopped(qMin(4, bytes.size()));
        QTest::newRow(qPrintable(name + QStringLiteral(" one byte changed"))) << changed;
    }
}

void TestFuzzReplay::replay()
{
    QFETCH(QByteArray, input);
    try {
        // The target must return 0; a thrown property failure is turned into a test failure with
        // its message.
        QCOMPARE(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size())), 0);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
}

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
