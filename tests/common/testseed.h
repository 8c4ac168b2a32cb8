#pragma once
// Seeds of tests that pick their cases at random: a new one each run, or the one in
// LADORA_TEST_SEED, so a failure whose message names its seed can be run again as it was.
#include <QByteArray>
#include <QRandomGenerator>
#include <QtGlobal>

namespace ladora::test {

inline quint32 testSeed()
{
    bool ok = false;
    const quint32 fixed = qEnvironmentVariable("LADORA_TEST_SEED").toUInt(&ok);
    return ok ? fixed : QRandomGenerator::global()->generate();
}

// Text for QVERIFY2: the seed and how to replay it.
inline QByteArray seedNote(quint32 seed)
{
    return "LADORA_TEST_SEED=" + QByteArray::number(seed);
}

} // namespace ladora::test
