// Damaged design, globals and field files are told apart from sound ones and can be given the
// template's values again.
#include "design/designfiles.h"
#include "design/settingscheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ladora;

namespace {

// Reads the whole file, or gives an empty array when it cannot be opened, so a missing template
// only shows up through the checks that use the bytes.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so paths such as shopDir or a design folder inside a fresh
// temporary directory can be written; old content is truncated.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString standardDesign()
{
    // Both template paths come from environment variables, so these tests depend on them pointing
    // at a source tree and an installed tree.
    return qEnvironmentVariable("LADORA_SOURCE_DIR") + "/install/shopvorlagen/!Standard/design.dat";
}

QString emptyTemplate()
{
    return qEnvironmentVariable("LADORA_TREE") + "/global/db/empty";
}

} // namespace

class TestSettingsCheck : public QObject
{
    Q_OBJECT
private slots:
    void problems_data();
    void problems();
    void restoredFromTheTemplates();
};

void TestSettingsCheck::problems_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem"); // start of the message after the file name; empty: sound
    const QByteArray sound = bytesOf(standardDesign());
    // Every row is derived from these bytes; if they were empty, the cut rows would be the same as
    // the empty row.
    QVERIFY(sound.size() > 1000);
    QTest::newRow("the template itself") << sound << "";
    // Losing the last tenth still counts as sound, while keeping only a third is reported as
    // missing entries, so the checker's limit lies between these two cuts.
    QTest::newRow("a few lines lost at the end") << sound.left(sound.size() * 9 / 10) << "";
    // A trailing 0x1A byte must not be counted as damage.
    QTest::newRow("old editor's end-of-file mark") << sound + "\x1a"
                                                   << "";
    QTest::newRow("cut to a third") << sound.left(sound.size() / 3) << " ist beschädigt: es fehlen";
    QTest::newRow("empty") << QByteArray() << " ist leer.";
    // Only blanks and line breaks count as empty, the same as a file of zero length.
    QTest::newRow("only blanks") << QByteArray("\r\n \r\n") << " ist leer.";
    // Three hundred NUL bytes are not empty, but they hold no text.
    QTest::newRow("zero bytes") << QByteArray(300, '\0') << " ist beschädigt: sie enthält keinen Text.";
    // Neither a line without '=' nor one with nothing before the '=' is a valid entry.
    QTest::newRow("no key=value line") << QByteArray("Text ohne Einträge\r\n=ohne Namen\r\n")
                                       << " ist beschädigt: sie enthält keinen gültigen Eintrag.";
}

void TestSettingsCheck::problems()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath("design.dat");
    write(path, bytes);
    // The expected keys are all the keys of the standard template, read as Latin-1, and each file
    // is checked against that full set.
    const QStringList keys = parseKeyValues(QString::fromLatin1(bytesOf(standardDesign()))).keys();
    const QString said = settingsFileProblem(path, keys);
    if (problem.isEmpty()) {
        QVERIFY2(said.isEmpty(), qPrintable(said));
        return;
    }
    // Only the start is compared: the message names the file with native separators, and any
    // details that follow may vary.
    QVERIFY2(said.startsWith("Die Datei " + QDir::toNativeSeparators(path) + problem), qPrintable(said));
}

void TestSettingsCheck::restoredFromTheTemplates()
{
    QTemporaryDir dir;
    // Design templates live under shopvorlagen and the shop's own files under shop, both inside
    // the temporary directory.
    const DesignPlaces places{dir.filePath("shopvorlagen"), dir.filePath("shop")};
    QVERIFY(QDir().mkpath(places.designsDir + "/Test"));
    QVERIFY(QFile::copy(standardDesign(), places.designsDir + "/Test/design.dat"));
    const QByteArray fields = bytesOf(emptyTemplate() + "/fields.dat");
    const QByteArray globals = bytesOf(emptyTemplate() + "/globals.dat");
    QVERIFY(!fields.isEmpty() && !globals.isEmpty());
    // Each file is damaged in its own way (non-text bytes, empty, cut to 40 bytes), and each
    // counts as one problem.
    write(places.shopDir + "/design.dat", QByteArray(100, '\x02'));
    write(places.shopDir + "/globals.dat", QByteArray());
    write(places.shopDir + "/fields.dat", fields.left(40));
    QCOMPARE(shopSettingsProblems(places, "Test", emptyTemplate()).size(), 3);

    QString error;
    // Restoring takes the chosen design name and the empty template folder, and reports a failure
    // through error.
    QVERIFY2(restoreShopSettings(places, "Test", emptyTemplate(), &error), qPrintable(error));
    QVERIFY(shopSettingsProblems(places, "Test", emptyTemplate()).isEmpty());
    // the template's design applies again; the damaged files stay for a look
    QVERIFY(!QFile::exists(places.shopDir + "/design.dat"));
    // globals.dat and fields.dat come back byte for byte from the empty template folder.
    QCOMPARE(bytesOf(places.shopDir + "/globals.dat"), globals);
    QCOMPARE(bytesOf(places.shopDir + "/fields.dat"), fields);
    // One kept copy per damaged file, named with .defekt- in it, sits beside the restored files.
    QCOMPARE(QDir(places.shopDir).entryList({"*.defekt-*"}, QDir::Files).size(), 3);

    // a damaged design template cannot be mended from a shop
    write(places.designsDir + "/Test/design.dat", "kaputt");
    // Restoring refuses when the chosen design template is itself damaged, and the error names
    // that template file.
    QVERIFY(!restoreShopSettings(places, "Test", emptyTemplate(), &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(places.designsDir + "/Test/design.dat")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestSettingsCheck)
#include "tst_settingscheck.moc"
