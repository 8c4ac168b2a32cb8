// The built ladoraupgrade in a copy of the installation tree, run as an installation script would
// run it (no display), on a shop of the old structure made from the demo template that uses a design
// of an older version; the upgraded shop is then opened and generated as the main program does it.
#include "oldshop.h"

#include "common/testfolders.h"
#include "data/datamodule.h"
#include "data/shoptree.h"
#include "generator/run.h"
#include "support/stringcrypt.h"

#include <QDate>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;
using namespace upgradetest;
using ladora::test::copyInstallation;
using ladora::test::copyTree;

namespace {

const int kShopNr = 3;
const QByteArray kAdvertColour = "#3366FF";

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A design as an older version left it, made from the shipped one: its keys under section lines,
// without the text, tree, cart and footer-link keys added since, the footer link's colour in
// "werbung.inc", a section of a removed feature, and the price behind the options placeholder.
bool makeOldDesign(const QString& shipped, const QString& folder)
{
    if (!copyTree(shipped, folder))
        return false;
    static const QRegularExpression added(
        QStringLiteral("^(?:[^=]*(?:Cart|Werbung)[^=]*|Tree[^=]*|TextButtonContinue|TextButtonSendBestellung|"
                       "TextOhneMWSt)="));
    QByteArray design = "[Text]\r\n";
    for (const QByteArray& line : readBytes(folder + QStringLiteral("/design.dat")).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !added.match(QString::fromLatin1(trimmed)).hasMatch())
            design += trimmed + "\r\n";
    }
    design += "[Subinfo]\r\nSubinfoVisible=1\r\n";
    if (!writeBytes(folder + QStringLiteral("/design.dat"), design) ||
        !writeBytes(folder + QStringLiteral("/werbung.inc"), "<div style=\"color:" + kAdvertColour + ";\"></div>"))
        return false;
    // the price and net price of today's templates give way to the one old price line
    static const QRegularExpression price(
        QStringLiteral("[^\\n]*\\{PREIS\\}[^\\n]*\\n|\\{OHNE_MWST_START\\}.*\\{OHNE_MWST_ENDE\\}\\r?\\n"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::InvertedGreedinessOption);
    for (const char* name : {"produkt.inc", "produktdetail.inc"}) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        QString text = QString::fromLatin1(readBytes(path));
        if (text.count(QStringLiteral("{OPTIONEN}</div>")) != 1)
            return false;
        text.remove(price);
        text.replace(QStringLiteral("{OPTIONEN}</div>"),
                     QStringLiteral("{OPTIONEN}<b>{WAEHRUNG} {PREIS}</b>\r\n</div>"));
        if (text.count(QStringLiteral("{PREIS}")) != 1 || !writeBytes(path, text.toLatin1()))
            return false;
    }
    return true;
}

// Generated files whose text matches.
QStringList exportFilesWith(const QString& exportDir, const QRegularExpression& text)
{
    QStringList files;
    QDirIterator it(exportDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (text.match(QString::fromLatin1(readBytes(path))).hasMatch())
            files << QDir(exportDir).relativeFilePath(path);
    }
    return files;
}

struct Installation
{
    QTemporaryDir dir;
    QString root;
    QString shopDir;
    QString output;
    bool ok = false;

    Installation()
    {
        root = dir.path();
        if (!copyInstallation(root, QStringLiteral("ladoraupgrade")))
            return;
        shopDir = root + QStringLiteral("/shops/") + QString::number(kShopNr);
        QString error;
        if (!copyTree(root + QStringLiteral("/global/db/demoshop"), shopDir) ||
            !degradeDatabase(shopDir + QStringLiteral("/db"), oldStructure(), &error) ||
            !onFile(shopTableFile(shopDir + QStringLiteral("/db"), QStringLiteral("zuordnung")),
                    {QStringLiteral("INSERT INTO zuordnung VALUES (3, 99999)")}, &error) ||
            !onFile(shopTableFile(shopDir + QStringLiteral("/db"), QStringLiteral("shop")),
                    {QStringLiteral("UPDATE shop SET design='mein design'")}, &error) ||
            !makeOldDesign(root + QStringLiteral("/shopvorlagen/!Standard"),
                           root + QStringLiteral("/shopvorlagen/Mein Design")))
            return;
        TStringListCrypt reg;
        reg << QStringLiteral("%1;Gartenshop").arg(kShopNr);
        reg.SaveToFile(root + QStringLiteral("/dll/metafilter.dll"));
        QSettings ini(root + QStringLiteral("/ladora.INI"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Programm/Titel"), QStringLiteral("www.example.org"));
        ini.sync();
        ok = true;
    }

    int upgrade(const QStringList& arguments = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // as from a console without any display
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(root + QStringLiteral("/ladoraupgrade"), arguments);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        output = QString::fromLocal8Bit(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

} // namespace

class TestUpgradeProgram : public QObject
{
    Q_OBJECT

private slots:
    void upgradedShopOpensAndGenerates();
    void failureGivesExitStatusAndMessage();
};

void TestUpgradeProgram::upgradedShopOpensAndGenerates()
{
    Installation inst;
    QVERIFY(inst.ok);
    const QString standard = inst.root + QStringLiteral("/shopvorlagen/!Standard");
    const auto shipped = fileHashes(standard);
    const auto templates = fileHashes(inst.root + QStringLiteral("/global/db"));

    QCOMPARE(inst.upgrade(), 0);

    // what the installation brings along is current already and stays as it is
    QCOMPARE(changedFiles(shipped, fileHashes(standard)), QStringList());
    QCOMPARE(changedFiles(templates, fileHashes(inst.root + QStringLiteral("/global/db"))), QStringList());
    const QString old = inst.root + QStringLiteral("/shopvorlagen/Mein Design");
    QVERIFY(!QFile::exists(old + QStringLiteral("/werbung.inc")));
    QVERIFY(!readBytes(old + QStringLiteral("/design.dat")).contains("[Subinfo]"));

    // opened through the data module as the explorer opens it
    TDM dm;
    QString error;
    QVERIFY2(dm.setDatabaseFolder(inst.shopDir + QStringLiteral("/db"), &error), qPrintable(error));
    QVERIFY(dm.openShopQuery(true));
    QCOMPARE(dm.ShopQuery->recordCount(), 1);
    QCOMPARE(dm.ShopQuery->value(QStringLiteral("Ohne_MWSt_Sichtbar")).toBool(), false);
    QVERIFY(dm.singleValue(QStringLiteral("select count(*) from produkt")).toInt() > 0);
    QCOMPARE(dm.singleValue(QStringLiteral("select min(Datum) from produkt")).toString(),
             QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(dm.singleValue(QStringLiteral("select count(*) from zuordnung where produkt_id=99999")).toInt(), 0);

    // generated from the upgraded installation with the upgraded old design
    TShopTree tree;
    QVERIFY2(tree.load(inst.shopDir + QStringLiteral("/Tree.dat"), &error), qPrintable(error));
    RunConfig c;
    c.preview = true;
    c.installDir = inst.root;
    c.shopDir = inst.shopDir;
    c.shopNr = kShopNr;
    c.shopName = QStringLiteral("Gartenshop");
    c.connectionName = dm.shopDb().connectionName();
    c.tree = tree;
    c.generatorUrl = QStringLiteral("www.example.org");
    GenerationRun run(c);
    RunObserver observer;
    QVERIFY2(run.run(observer) == RunResult::Success, qPrintable(run.errorMessage()));
    const QString exported = run.exportDir();
    QVERIFY(QFileInfo::exists(exported + QStringLiteral("/index.html")));
    // the footer link with the program's address, in the colour taken from werbung.inc
    const auto literal = [](const QString& text) { return QRegularExpression(QRegularExpression::escape(text)); };
    QVERIFY(!exportFilesWith(exported, literal(QStringLiteral("title=\"Diese Seiten wurden erstellt mit "
                                                              "www.example.org\">www.example.org</a>")))
                 .isEmpty());
    QVERIFY(
        !exportFilesWith(exported, literal(QStringLiteral("color:") + QString::fromLatin1(kAdvertColour))).isEmpty());
    // the new price line, filled, on the product pages; none of its placeholders left anywhere
    QVERIFY(!exportFilesWith(exported,
                             QRegularExpression(QStringLiteral("<td class=waehrung>[^<]+ \\d+,\\d\\d&nbsp;</td>")))
                 .isEmpty());
    QCOMPARE(exportFilesWith(exported, QRegularExpression(QStringLiteral("\\{(?:WAEHRUNG|PREIS|OHNE_MWST|TEXT_OHNE)"))),
             QStringList());
    dm.closeAll();
}

void TestUpgradeProgram::failureGivesExitStatusAndMessage()
{
    Installation inst;
    QVERIFY(inst.ok);
    QString error;
    QVERIFY2(degradeDatabase(inst.shopDir + QStringLiteral("/db"), {{"zuordnung", {"produkt_id"}, {}}}, &error),
             qPrintable(error));
    const auto before = fileHashes(inst.shopDir);
    QCOMPARE(inst.upgrade({QStringLiteral("-nr=3")}), 1);
    QVERIFY2(inst.output.contains(QStringLiteral("Der Shop 'Gartenshop' kann nicht angepasst werden")),
             qPrintable(inst.output));
    QCOMPARE(changedFiles(before, fileHashes(inst.shopDir)), QStringList());
}

QTEST_GUILESS_MAIN(TestUpgradeProgram)
#include "tst_upgradeprogram.moc"
