// The design templates as the design selection lists them, and which of them may be deleted.
#include "design/designselect.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

namespace {

// Creates the template folder with an images subfolder; with withDesign false no design.dat is
// written, which leaves a folder that is not a template.
void makeTemplate(const QString& designs, const QString& name, bool withDesign = true)
{
    QDir().mkpath(designs + QLatin1Char('/') + name + QStringLiteral("/images"));
    if (!withDesign)
        return;
    QFile f(designs + QLatin1Char('/') + name + QStringLiteral("/design.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One line is enough for the folder to count as a template.
    f.write("ColorMain=#CCCCCC\r\n");
}

} // namespace

class TestDesignSelect : public QObject
{
    Q_OBJECT
private slots:
    void templatesWithProtectionAndPreview();
    void deletionRefusals_data();
    void deletionRefusals();
    void deleteRemovesOnlyThatFolder();
};

void TestDesignSelect::templatesWithProtectionAndPreview()
{
    // Each test has its own temporary directory, removed when it goes out of scope.
    QTemporaryDir tmp;
    const QString designs = tmp.filePath(QStringLiteral("shopvorlagen"));
    makeTemplate(designs, QStringLiteral("!Standard"));
    makeTemplate(designs, QStringLiteral("Extended Red"));
    makeTemplate(designs, QStringLiteral("Mein Design"));
    // The dot folder and the folder without design.dat must not be listed.
    makeTemplate(designs, QStringLiteral(".versteckt"));
    makeTemplate(designs, QStringLiteral("ohne design"), false);
    // The preview is found despite its upper-case name and extension, and previewFile returns the
    // path with the spelling used on disk.
    QFile preview(designs + QStringLiteral("/Mein Design/Preview.JPG"));
    QVERIFY(preview.open(QIODevice::WriteOnly));
    preview.close();

    const QList<DesignTemplate> list = designTemplates(designs);
    QStringList names;
    for (const DesignTemplate& t : list)
        names << t.name;
    QCOMPARE(names, QStringList({"!Standard", "Extended Red", "Mein Design"}));
    // Protection is decided by name, as for '!Standard' and any 'Extended' design.
    QVERIFY(list.at(0).isProtected);
    QVERIFY(list.at(1).isProtected);
    QVERIFY(!list.at(2).isProtected);
    QCOMPARE(list.at(2).previewFile(), preview.fileName());
    // A template without a preview file gives an empty string.
    QCOMPARE(list.at(0).previewFile(), QString());
}

void TestDesignSelect::deletionRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("refusal");
    // The refusal repeats the name as given, in its own case.
    QTest::newRow("standard in any case") << "!STANDARD"
                                          << "Blau"
                                          << "Design '!STANDARD' ist geschützt und kann nicht gelöscht werden!";
    QTest::newRow("other protected") << "extended teal"
                                     << "Blau"
                                     << "Design 'extended teal' ist geschützt und kann nicht gelöscht werden!";
    // The open shop's design is matched regardless of case.
    QTest::newRow("the shop's design") << "blau"
                                       << "Blau"
                                       << "Design 'blau' wird vom geöffneten Shop verwendet und kann nicht gelöscht "
                                          "werden!";
    // An empty string means deletion is allowed, also when no shop is open.
    QTest::newRow("another design") << "Blau 2"
                                    << "Blau"
                                    << "";
    QTest::newRow("no shop open") << "Blau"
                                  << ""
                                  << "";
}

void TestDesignSelect::deletionRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, current);
    QFETCH(QString, refusal);
    QCOMPARE(designDeletionRefusal(name, current), refusal);
}

void TestDesignSelect::deleteRemovesOnlyThatFolder()
{
    QTemporaryDir tmp;
    const QString designs = tmp.filePath(QStringLiteral("shopvorlagen"));
    makeTemplate(designs, QStringLiteral("!Standard"));
    makeTemplate(designs, QStringLiteral("Blau"));
    makeTemplate(designs, QStringLiteral("Grün"));
    QString error;
    // Deleting the open shop's design fails and leaves its files in place.
    QVERIFY(!deleteDesignTemplate(designs, QStringLiteral("Blau"), QStringLiteral("blau"), &error));
    QVERIFY(QFileInfo::exists(designs + QStringLiteral("/Blau/design.dat")));
    // a name that is a path never reaches the file system
    QVERIFY(!deleteDesignTemplate(designs, QStringLiteral("../shopvorlagen/Grün"), QString(), &error));
    // The path-like name is reported as not found.
    QCOMPARE(error, QStringLiteral("Design '../shopvorlagen/Grün' nicht gefunden!"));
    // 'grün' matches the folder 'Grün' regardless of case, and only that folder is removed.
    QVERIFY(deleteDesignTemplate(designs, QStringLiteral("grün"), QStringLiteral("Blau"), &error));
    QVERIFY(!QFileInfo::exists(designs + QStringLiteral("/Grün")));
    QVERIFY(QFileInfo::exists(designs + QStringLiteral("/Blau/design.dat")));
    QVERIFY(QFileInfo::exists(designs + QStringLiteral("/!Standard/design.dat")));
}

QTEST_GUILESS_MAIN(TestDesignSelect)
#include "tst_designselect.moc"
