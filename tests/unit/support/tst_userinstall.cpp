/*
 * Tests the per-user install: seedUserFolder copies a read-only program tree into the user's data
 * folder, and chooseInstallationFolder picks either the program folder or that copy. init builds
 * the program tree once under the shared temporary folder and makes it read-only, then wipes the
 * home part so each test starts without a user folder. cleanupTestCase restores folder permissions
 * before deleting, since the read-only tree could not be removed otherwise. Each test checks the
 * returned InstallationFolder and what is left on disk beside it.
 */
#include "common/testfolders.h"
#include "support/tools.h"
#include "support/userinstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

namespace {

// QVERIFY2 adds the path to the failure message; a failure returns only from this helper.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY2(test::writeTestFile(path, bytes), qPrintable(path));
}

// Files and folders of a system-wide install: nobody but root may change them.
void makeReadOnly(const QString& root)
{
    // All paths are gathered before any permissions change, so the iteration never walks folders
    // already locked; the root is added last.
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    paths << root;
    for (const QString& p : paths)
        QFile::setPermissions(p, QFileInfo(p).isDir() ? QFileDevice::Permissions(0x5555)
                                                      : QFileDevice::Permissions(0x4444));
}

} // namespace

class TestUserInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_program; // the installed tree
    QString m_data;    // the user's XDG data folder

private slots:
    void init()
    {
        QVERIFY(m_tmp.isValid());
        m_program = m_tmp.filePath(QStringLiteral("usr/lib/ladora"));
        m_data = m_tmp.filePath(QStringLiteral("home/.local/share"));
        // The user side is wiped before every test, while the program tree persists across tests.
        deleteTree(m_tmp.filePath(QStringLiteral("home")), true);
        // The program tree is written only once, because after makeReadOnly further writes into it
        // would fail.
        if (!QFileInfo::exists(m_program)) {
            writeFile(m_program + QStringLiteral("/ladora"), "program");
            writeFile(m_program + QStringLiteral("/ladora.html"), "<html>");
            writeFile(m_program + QStringLiteral("/global/db/empty/db/shop.db"), "empty shop");
            writeFile(m_program + QStringLiteral("/global/listen/importfields.dat"), "fields");
            writeFile(m_program + QStringLiteral("/shopvorlagen/!Standard/design.dat"), "design");
            QDir().mkpath(m_program + QStringLiteral("/dll"));
            QDir().mkpath(m_program + QStringLiteral("/shops"));
            makeReadOnly(m_program);
        }
    }

    void cleanupTestCase()
    {
        // the read-only tree must go with the temporary folder
        QDirIterator it(m_tmp.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::setPermissions(it.next(), QFileDevice::Permissions(0x7755));
        deleteTree(m_tmp.path(), true);
    }

    void firstStartSeedsSecondReuses()
    {
        const QString user = m_data + QStringLiteral("/ladora");
        // The first call copies the program tree's data parts into the user folder and reports it
        // as per-user.
        InstallationFolder f = seedUserFolder(m_program, user);
        QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
        QCOMPARE(f.path, user);
        QVERIFY(f.perUser);
        QCOMPARE(test::readTestFile(user + QStringLiteral("/global/db/empty/db/shop.db")), QByteArray("empty shop"));
        QCOMPARE(test::readTestFile(user + QStringLiteral("/shopvorlagen/!Standard/design.dat")), QByteArray("design"));
        // Empty program folders are recreated in the user copy too.
        QVERIFY(QFileInfo(user + QStringLiteral("/dll")).isDir());
        QVERIFY(QFileInfo(user + QStringLiteral("/shops")).isDir());
        // the program, its help and settings stay with the program
        QVERIFY(!QFileInfo::exists(user + QStringLiteral("/ladora")));
        QVERIFY(!QFileInfo::exists(user + QStringLiteral("/ladora.html")));
        // the user's copy takes changes although the installed files are read-only
        QVERIFY(QFileInfo(user + QStringLiteral("/global/db/empty/db/shop.db")).permissions() &
                QFileDevice::WriteOwner);
        QVERIFY(QFileInfo(user).permissions() & QFileDevice::WriteOwner);
        QVERIFY(isFolderWritable(user + QStringLiteral("/shops")));
        // no temporary folder or lock left beside it
        QCOMPARE(QDir(m_data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("ladora")});

        // second start: the folder and what the user did in it stay as they are
        writeFile(user + QStringLiteral("/shops/1/Tree.dat"), "mein Shop");
        writeFile(user + QStringLiteral("/global/listen/importfields.dat"), "geändert");
        // Seeding again with the folder present must return it as it is, without copying over the
        // user's edits.
        f = seedUserFolder(m_program, user);
        QCOMPARE(f.path, user);
        QCOMPARE(test::readTestFile(user + QStringLiteral("/shops/1/Tree.dat")), QByteArray("mein Shop"));
        QCOMPARE(test::readTestFile(user + QStringLiteral("/global/listen/importfields.dat")), QByteArray("geändert"));
    }

    void halfSeededLeftoverIsReplaced()
    {
        const QString user = m_data + QStringLiteral("/ladora");
        // A sibling named ladora.seed-<suffix> counts as an interrupted seed; it must be removed
        // and the user folder seeded fresh.
        const QString leftover = m_data + QStringLiteral("/ladora.seed-Ab12Cd");
        writeFile(leftover + QStringLiteral("/global/db/empty/db/shop.db"), "half");
        const InstallationFolder f = seedUserFolder(m_program, user);
        QCOMPARE(f.path, user);
        QVERIFY(!QFileInfo::exists(leftover));
        QCOMPARE(test::readTestFile(user + QStringLiteral("/global/db/empty/db/shop.db")), QByteArray("empty shop"));
        QVERIFY(QFileInfo(user + QStringLiteral("/global/listen/importfields.dat")).isFile());
    }

    void folderThatCannotBeMade_data()
    {
        QTest::addColumn<QString>("user");
        // the data folder is a file; a name the file system refuses for the temporary folder
        QTest::newRow("parent is a file") << QStringLiteral("file/ladora");
        // 250 characters alone stay under the common 255-byte name limit, so only the longer
        // temporary name is refused.
        QTest::newRow("name too long") << QString(250, QLatin1Char('l'));
    }
    void folderThatCannotBeMade()
    {
        QFETCH(QString, user);
        writeFile(m_data + QStringLiteral("/file"), "no folder");
        const QString path = m_data + QLatin1Char('/') + user;
        const InstallationFolder f = seedUserFolder(m_program, path);
        // On failure the path is empty and the error starts with the message naming the target in
        // native separators.
        QVERIFY(f.path.isEmpty());
        QVERIFY2(f.error.startsWith(QStringLiteral("Der Ordner für Ihre Shops '%1' kann nicht angelegt werden.")
                                        .arg(QDir::toNativeSeparators(path))),
                 qPrintable(f.error));
        // nothing half-seeded is left
        QCOMPARE(QDir(m_data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("file")});
    }

    void writableProgramFolderIsUsedAsItIs()
    {
        QTemporaryDir portable;
        // A writable program folder is used directly, in cleaned form, and no user copy is made.
        const InstallationFolder f = chooseInstallationFolder(portable.path(), m_data + QStringLiteral("/ladora"));
        QCOMPARE(f.path, QDir::cleanPath(portable.path()));
        QVERIFY(!f.perUser);
        QVERIFY(!QFileInfo::exists(m_data + QStringLiteral("/ladora")));
    }

    void readOnlyProgramFolderGivesUserFolder()
    {
        // The superuser finds every folder writable, so the per-user branch can't be reached.
        if (isFolderWritable(m_program))
            QSKIP("this user may write into read-only folders (root)");
        const InstallationFolder f = chooseInstallationFolder(m_program, m_data + QStringLiteral("/ladora"));
        QCOMPARE(f.path, m_data + QStringLiteral("/ladora"));
        QVERIFY(f.perUser);
    }
};

QTEST_GUILESS_MAIN(TestUserInstall)
#include "tst_userinstall.moc"
