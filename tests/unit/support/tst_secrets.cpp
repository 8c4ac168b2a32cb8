// Where the program keeps passwords: guarded memory that copies and moves correctly, and a process
// that writes no core file.
#include "support/guardedsecret.h"
#include "support/platform.h"

#include <QTest>

#include <cstring>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif
#if defined(Q_OS_LINUX)
#include <sys/prctl.h>
#endif

using namespace ladora;

class TestSecrets : public QObject
{
    Q_OBJECT

private slots:
    void guardedSecretKeepsItsText()
    {
        const QString plain = QStringLiteral("Pässwört:42 €");
        GuardedSecret a(plain);
        QCOMPARE(a.toString(), plain);
        QCOMPARE(QByteArray(a.utf8()), plain.toUtf8());
        QCOMPARE(a.size(), std::size_t(plain.toUtf8().size()));

        // A copy has its own memory; the original may go first.
        auto* original = new GuardedSecret(plain);
        const GuardedSecret copy(*original);
        QVERIFY(copy.utf8() != original->utf8());
        QVERIFY(copy == *original);
        delete original;
        QCOMPARE(copy.toString(), plain);

        GuardedSecret moved(std::move(a));
        QCOMPARE(moved.toString(), plain);
        QVERIFY(a.isEmpty()); // NOLINT: the moved-from state is part of the contract
        QCOMPARE(QByteArray(a.utf8()), QByteArray());

        GuardedSecret other(QStringLiteral("anders"));
        QVERIFY(!(other == moved));
        other = moved;
        QVERIFY(other == moved);
        other = GuardedSecret();
        QVERIFY(other.isEmpty());
        QVERIFY(!(other == moved));
    }

    void noCoreFile()
    {
        QVERIFY(disableCoreDumps());
#if defined(Q_OS_UNIX)
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_CORE, &limit), 0);
        QCOMPARE(limit.rlim_cur, rlim_t(0));
        QCOMPARE(limit.rlim_max, rlim_t(0));
#endif
#if defined(Q_OS_LINUX)
        QCOMPARE(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
#endif
    }
};

QTEST_GUILESS_MAIN(TestSecrets)
#include "tst_secrets.moc"
