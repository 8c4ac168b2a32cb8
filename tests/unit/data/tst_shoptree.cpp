/*
 * Tests TShopTree: a flat list of nodes in document order, each with a level, a caption and a row
 * of 20 text cells. Trees are read from and written to a Windows-1252 text format that treeFile
 * below builds. That format has a header with the node count, one tab-separated line per node, and
 * an END line. fromBytes and load reject damaged input with a German message, after which the
 * tests expect the tree to be empty. Loading also repairs old data: short cell rows are padded,
 * the Papierkorb node is renamed, and an empty settings cell on the root gets defaults. fixedNodes
 * builds the five standard nodes that appendChild, removeSubtree and the navigation helpers work
 * on.
 */
#include "data/shoptree.h"

#include "support/fileio.h"
#include "support/win1252.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

namespace {
// Builds a version 1 tree file: a header line with the node count, the node lines, and END, all
// ended by CRLF and encoded as Windows-1252.
QByteArray treeFile(const QStringList& nodeLines)
{
    QString text = QStringLiteral("LADORA-TREE\t1\t%1\r\n").arg(nodeLines.size());
    for (const QString& l : nodeLines)
        text += l + QStringLiteral("\r\n");
    text += QStringLiteral("END\r\n");
    return toWin1252(text);
}
// Builds a node line as level, a literal 0, the caption, and `cells` cells. Each cell is `fill`
// followed by its index, for example x0, x1 with the default fill.
QString line(int level, const QString& caption, int cells, const QString& fill = QStringLiteral("x"))
{
    QStringList f{QString::number(level), QStringLiteral("0"), caption};
    for (int i = 0; i < cells; ++i)
        f.append(fill + QString::number(i));
    return f.join(QLatin1Char('\t'));
}
} // namespace

class TestShopTree : public QObject
{
    Q_OBJECT

private slots:
    void padding_data();
    void padding();
    void papierkorbBecomesDatenpuffer();
    void datenpufferWinsOverPapierkorb();
    void defaultExplorerSettings();
    void roundTripKeepsEveryCharacter();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void fixedNodesAndNavigation();
};

void TestShopTree::padding_data()
{
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("cell16");
    // With 16 or fewer cells given, the missing cells are padded and CellTarget gets index_home.
    // With 17 or more, the given x16 is kept, which shows CellTarget is index 16.
    QTest::newRow("16 cells") << 16 << "index_home";
    QTest::newRow("5 cells") << 5 << "index_home";
    QTest::newRow("0 cells") << 0 << "index_home";
    QTest::newRow("17 cells") << 17 << "x16";
    QTest::newRow("20 cells") << 20 << "x16";
}

void TestShopTree::padding()
{
    QFETCH(int, cells);
    QFETCH(QString, cell16);
    TShopTree t;
    QString error;
    // The root needs one cell of its own. Node 1 carries the cell count under test.
    QVERIFY2(t.fromBytes(treeFile({line(0, "Shop", 1, "r"), line(1, "Node", cells)}), &error), qPrintable(error));
    const TShopTreeNode& n = t.node(1);
    // Every node ends up with exactly 20 cells, whatever number the line held.
    QCOMPARE(n.cells.size(), 20);
    QCOMPARE(n.cell(CellTarget), cell16);
    QVERIFY(n.cell(CellWork).isEmpty()); // the working cell is always emptied
    // Index 18 is only filled when the line itself supplied 20 cells.
    QVERIFY(n.cell(18).isEmpty() || cells == 20);
    if (cells > 0)
        QCOMPARE(n.cell(0), QStringLiteral("x0"));
}

void TestShopTree::papierkorbBecomesDatenpuffer()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("Tree.dat"));
    // Five top-level and level-1 nodes in the old layout, with a Papierkorb node at index 4.
    QVERIFY(writeFileAtomic(path, treeFile({line(0, "Shop", 20), line(1, "Start", 20), line(1, "Kategorien", 20),
                                            line(0, "Produkte", 20), line(0, "Papierkorb", 20)})));
    TShopTree t;
    QVERIFY(t.load(path));
    // Loading renames Papierkorb to Datenpuffer and gives it the id -3. The Kategorien node at
    // index 2 gets the id -1.
    QCOMPARE(t.node(4).caption, QStringLiteral("Datenpuffer"));
    QCOMPARE(t.node(4).cell(CellId), QStringLiteral("-3"));
    QCOMPARE(t.node(2).cell(CellId), QStringLiteral("-1"));
    QVERIFY(t.save(path));
    TShopTree again;
    QVERIFY(again.load(path));
    QCOMPARE(again.bufferIndex(), 4);
    QByteArray written;
    QVERIFY(readFileBytes(path, &written));
    // After save, the old name is gone from the file, so a reload finds the buffer under its new
    // caption at index 4.
    QVERIFY(!fromWin1252(written).contains(QStringLiteral("Papierkorb")));
}

void TestShopTree::datenpufferWinsOverPapierkorb()
{
    TShopTree t;
    // When a Datenpuffer node already exists, the Papierkorb node keeps its caption. The existing
    // Datenpuffer gets id -3.
    QVERIFY(t.fromBytes(treeFile({line(0, "Shop", 20), line(0, "Papierkorb", 20), line(0, "Datenpuffer", 20)})));
    QCOMPARE(t.node(1).caption, QStringLiteral("Papierkorb"));
    QCOMPARE(t.node(2).cell(CellId), QStringLiteral("-3"));
}

void TestShopTree::defaultExplorerSettings()
{
    TShopTree t;
    // A root line with no cells gets the default settings string of ten flags in cell 0.
    QVERIFY(t.fromBytes(treeFile({line(0, "Shop", 0), line(1, "Start", 20)})));
    QCOMPARE(t.node(0).cell(0), QStringLiteral("0;0;0;1;1;1;1;0;0;0"));
    ExplorerSettings s = t.explorerSettings();
    QVERIFY(s.searchNoDouble && s.treeAutomatik && !s.treeBranch);
    s.searchArtikelNr = true;
    t.setExplorerSettings(s);
    // searchArtikelNr is the tenth flag, so setting it flips only the last 0 to 1.
    QCOMPARE(t.node(0).cell(0), QStringLiteral("0;0;0;1;1;1;1;0;0;1"));
    // a set cell is left as it is
    QVERIFY(t.fromBytes(treeFile({line(0, "Shop", 1, "1;1;1;1;1;1;1;1;1;")})));
    // The stored nine flags stay. The empty tenth slot after the trailing semicolon comes back as
    // 0.
    QCOMPARE(t.node(0).cell(0), QStringLiteral("1;1;1;1;1;1;1;1;1;0"));
}

void TestShopTree::roundTripKeepsEveryCharacter()
{
    TShopTree t = TShopTree::fixedNodes();
    const QString tricky = QStringLiteral("Größe\t\"a\\b\"\r\nZeile 2 € \u4e2d \\u0041");
    // The node is appended under Kategorien (level 1), so it lands at level 2. The test expects
    // icon 4 for a category.
    int c = t.appendChild(t.kategorienIndex(), TShopTree::newCategory(tricky, 7));
    t.node(c).setCell(CellDescription, tricky);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("Tree.dat"));
    QVERIFY(t.save(path));
    TShopTree back;
    QString error;
    QVERIFY2(back.load(path, &error), qPrintable(error));
    QCOMPARE(back.size(), t.size());
    QCOMPARE(back.node(c).caption, tricky);
    QCOMPARE(back.node(c).cell(CellDescription), tricky);
    QCOMPARE(back.node(c).level, 2);
    QCOMPARE(back.node(c).icon, 4);
    QCOMPARE(back.node(c).cells, t.node(c).cells);
    // a copy whose line ends became LF reads the same
    QByteArray lf = t.toBytes();
    // Every CRLF in the file becomes a bare LF. fromBytes must still split the lines the same way.
    lf.replace("\r\n", "\n");
    TShopTree fromLf;
    QVERIFY(fromLf.fromBytes(lf));
    QCOMPARE(fromLf.node(c).caption, tricky);
}

void TestShopTree::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");
    const QByteArray good = treeFile({line(0, "Shop", 20), line(1, "Start", 20), line(1, "Kategorien", 20)});
    // An empty input and a binary blob both fail the header check before any parsing.
    QTest::newRow("empty") << QByteArray() << "keine Baumdatei";
    QTest::newRow("foreign") << QByteArray("\x00\x01PK binary", 11) << "keine Baumdatei";
    // Cutting 40 bytes loses part of a node line and END. Cutting 5 bytes removes exactly
    // "END\r\n".
    QTest::newRow("truncated") << good.left(good.size() - 40) << "beschädigt";
    QTest::newRow("no end") << good.left(good.size() - 5) << "beschädigt";
    // Version 9 is not read, and the error names the format, not the content.
    QTest::newRow("future version") << QByteArray("LADORA-TREE\t9\t0\r\nEND\r\n") << "unbekanntes Format";
    QTest::newRow("level jump") << treeFile({line(0, "Shop", 20), line(2, "Deep", 20)}) << "beschädigt (Zeile 3)";
    QTest::newRow("first not root") << treeFile({line(1, "Shop", 20)}) << "beschädigt (Zeile 2)";
    // Twenty-one cells is one more than the 20 a node holds.
    QTest::newRow("too many cells") << treeFile({line(0, "Shop", 21)}) << "beschädigt";
    QTest::newRow("bad escape") << treeFile({QStringLiteral("0\t0\tA\\q")}) << "beschädigt";
    QTest::newRow("bad level") << treeFile({QStringLiteral("x\t0\tA")}) << "beschädigt";
    // Any line after END makes the file damaged.
    QTest::newRow("line after end") << good + QByteArray("0\t0\tX\r\n") << "beschädigt";
    // A declared count of 999999999 with no node lines is refused as damaged.
    QTest::newRow("huge count") << QByteArray("LADORA-TREE\t1\t999999999\r\nEND\r\n") << "beschädigt";
}

void TestShopTree::damagedFilesAreRefused()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    TShopTree t;
    QString error;
    QVERIFY(!t.fromBytes(data, &error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    // A failed read leaves no partial tree behind.
    QVERIFY(t.isEmpty());
}

void TestShopTree::fixedNodesAndNavigation()
{
    TShopTree t = TShopTree::fixedNodes(QStringLiteral("Mein Shop"), QStringLiteral("Startseite"), 1);
    // Five fixed nodes: root, home page and Kategorien at levels 0 and 1, then Produkte and the
    // buffer at level 0.
    QCOMPARE(t.size(), 5);
    QCOMPARE(t.node(0).level, 0);
    QCOMPARE(t.node(1).level, 1);
    QCOMPARE(t.kategorienIndex(), 2);
    QCOMPARE(t.node(2).level, 1);
    QVERIFY(t.produkteIndex() >= 0);
    QCOMPARE(t.node(t.bufferIndex()).level, 0);
    QCOMPARE(t.node(t.bufferIndex()).cell(CellId), QStringLiteral("-3"));
    // only the home page is a page of the site; the containers stay out of the generated tree
    QCOMPARE(t.node(0).cell(CellVisible), QStringLiteral("0;0;0;1;1;1;1;0;0;0"));
    QCOMPARE(t.node(1).cell(CellVisible), QStringLiteral("Y"));
    for (const int container : {t.kategorienIndex(), t.produkteIndex(), t.bufferIndex()})
        QVERIFY2(t.node(container).cell(CellVisible).isEmpty(), qPrintable(t.node(container).caption));
    // appendChild inserts after the parent's whole subtree and returns the new index. So b under a
    // lands at 4 and c under 2 lands at 5, after a's subtree.
    const int a = t.appendChild(2, TShopTree::newCategory(QStringLiteral("A"), 10));
    const int b = t.appendChild(a, TShopTree::newCategory(QStringLiteral("B"), 11));
    const int c = t.appendChild(2, TShopTree::newCategory(QStringLiteral("C"), 12));
    QCOMPARE(a, 3);
    QCOMPARE(b, 4);
    QCOMPARE(c, 5);
    QCOMPARE(t.node(b).level, 3);
    QCOMPARE(t.parentOf(b), a);
    // The path runs from the node up through its category ancestors, ids only: B's 11, then A's
    // 10.
    QCOMPARE(t.categoryPath(b), (QStringList{"11", "10"}));
    QCOMPARE(t.subtreeIds(a), (QStringList{"10", "11"}));
    QCOMPARE(t.childrenOf(2), (QList<int>{a, c}));
    QCOMPARE(t.ancestorAtLevel(b, 1), 2);
    // Removing a also removes its child b. C moves down to index 3.
    t.removeSubtree(a);
    QCOMPARE(t.node(3).caption, QStringLiteral("C"));
    // newCategory's defaults, checked on a node that has moved, to show its cells moved with it.
    QCOMPARE(t.node(3).cell(CellSortArtikelNr), QStringLiteral("1"));
    QCOMPARE(t.node(3).cell(CellMetaMode), QStringLiteral("1"));
    QCOMPARE(t.node(3).cell(CellAlignment), QStringLiteral("right"));
}

QTEST_GUILESS_MAIN(TestShopTree)
#include "tst_shoptree.moc"
