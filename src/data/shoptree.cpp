/*
 * Reads and writes the shop tree file and navigates the tree as a flat list. TShopTree keeps its
 * nodes in display order, each with a level, so a node's subtree is the node plus the run of
 * following nodes that lie deeper, and parent, children and ancestors are found by scanning
 * backwards or forwards from an index. toBytes escapes every field, joins fields with tabs between
 * a header line and an "END" line and converts the text to Windows-1252; fromBytes checks all of
 * this, replaces the nodes only when every line passed, and then applies normalize.
 * ExplorerSettings turns ten flags into the ";"-separated tokens kept in cell 0 of the first node.
 */
#include "data/shoptree.h"

#include "support/fileio.h"
#include "support/win1252.h"

#include <QDir>
#include <QFileInfo>

namespace ladora {

namespace {

// Written into the header line; fromBytes refuses a file whose first field differs or whose
// version is not exactly this number.
constexpr const char* kMagic = "LADORA-TREE";
constexpr int kVersion = 1;

QString escapeField(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        default:
            if (isWin1252(QStringView(&c, 1)))
                out += c;
            else
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

bool unescapeField(const QString& s, QString* out)
{
    out->clear();
    out->reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('\\')) {
            *out += c;
            continue;
        }
        if (++i >= s.size())
            return false;
        switch (s.at(i).unicode()) {
        case '\\':
            *out += QLatin1Char('\\');
            break;
        case 't':
            *out += QLatin1Char('\t');
            break;
        case 'r':
            *out += QLatin1Char('\r');
            break;
        case 'n':
            *out += QLatin1Char('\n');
            break;
        case 'u': {
            // The four digits sit at i+1 to i+4, so i+4 must still be inside the string.
            if (i + 4 >= s.size())
                return false;
            bool ok = false;
            const uint code = s.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok)
                return false;
            *out += QChar(char16_t(code));
            // Skips the four digits; the loop's ++i then steps past the last one.
            i += 4;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

} // namespace

// A negative index is ignored; a larger one first pads with empty cells, so setCell(5, v) on a
// node with 2 cells leaves 6 cells.
void TShopTreeNode::setCell(int i, const QString& value)
{
    if (i < 0)
        return;
    while (cells.size() <= i)
        cells.append(QString());
    cells[i] = value;
}

// The order here must match the pointer array in flag() and the token order used by toCell and
// fromCell.
const char* const* ExplorerSettings::names()
{
    static const char* const list[kCount] = {"bSearchKategorie", "bSearchLink",     "bSearchExtern",  "bSearchNoDouble",
                                             "bPriorKategorie",  "bPriorProdukt",   "bTreeAutomatik", "bTreeBranch",
                                             "bSearchBestellNr", "bSearchArtikelNr"};
    return list;
}

// Valid only for 0 to kCount-1; the array is built on each call so that index i reaches the member
// named names()[i].
bool& ExplorerSettings::flag(int i)
{
    bool* flags[kCount] = {&searchKategorie, &searchLink,    &searchExtern, &searchNoDouble,  &priorKategorie,
                           &priorProdukt,    &treeAutomatik, &treeBranch,   &searchBestellNr, &searchArtikelNr};
    Q_ASSERT(i >= 0 && i < kCount);
    return *flags[i];
}

// Starts from the defaults; only a token that trims to exactly "1" or "0" changes a flag, so
// "1;;x" sets searchKategorie and leaves every other flag at its default. Tokens after the tenth
// are ignored.
ExplorerSettings ExplorerSettings::fromCell(const QString& cell)
{
    ExplorerSettings s;
    const QStringList tokens = cell.split(QLatin1Char(';'));
    for (int i = 0; i < kCount && i < tokens.size(); ++i) {
        const QString t = tokens.at(i).trimmed();
        if (t == QLatin1String("1"))
            s.flag(i) = true;
        else if (t == QLatin1String("0"))
            s.flag(i) = false;
    }
    return s;
}

// Always writes all ten tokens; the default settings give "0;0;0;1;1;1;1;0;0;0", the same text as
// kDefaultExplorerSettings.
QString ExplorerSettings::toCell() const
{
    QStringList tokens;
    for (int i = 0; i < kCount; ++i)
        tokens.append(flag(i) ? QStringLiteral("1") : QStringLiteral("0"));
    return tokens.join(QLatin1Char(';'));
}

QByteArray TShopTree::toBytes() const
{
    // The node count in the header lets fromBytes check that no node line is missing.
    QString text = QStringLiteral("%1\t%2\t%3\r\n").arg(QLatin1String(kMagic)).arg(kVersion).arg(nodes.size());
    for (const TShopTreeNode& n : nodes) {
        QStringList fields{QString::number(n.level), QString::number(n.icon), escapeField(n.caption)};
        // Cells past the twentieth are not written; a node with fewer cells is written as it is
        // and padded again by normalize on load.
        for (int i = 0; i < TreeCellCount && i < n.cells.size(); ++i)
            fields.append(escapeField(n.cells.at(i)));
        text += fields.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    text += QStringLiteral("END\r\n");
    return toWin1252(text);
}

bool TShopTree::fromBytes(const QByteArray& data, QString* error, const QString& fileNameForMessages)
{
    // The nodes are cleared at once and again by fail, so every failure leaves the tree empty;
    // lines are parsed into a separate list first.
    nodes.clear();
    const QString name =
        QDir::toNativeSeparators(fileNameForMessages.isEmpty() ? QStringLiteral("Tree.dat") : fileNameForMessages);
    auto fail = [&](const QString& message) {
        nodes.clear();
        if (error)
            *error = message;
        return false;
    };
    auto damaged = [&](int line) {
        return fail(
            QStringLiteral("Die Baumdatei '%1' ist beschädigt (Zeile %2).\r\rDer Shop-Baum kann nicht geladen werden.")
                .arg(name)
                .arg(line));
    };

    // raw CR and LF only ever end lines (inside fields they are escaped), so a copy whose line ends
    // were converted to LF still reads
    QStringList lines = fromWin1252(data).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    const QStringList header = lines.value(0).split(QLatin1Char('\t'));
    if (header.size() != 3 || header.at(0) != QLatin1String(kMagic))
        return fail(
            QStringLiteral(
                "Die Datei '%1' ist keine Baumdatei dieses Programms.\r\rDer Shop-Baum kann nicht geladen werden.")
                .arg(name));
    bool ok = false;
    const int version = header.at(1).toInt(&ok);
    if (!ok || version != kVersion)
        return fail(
            QStringLiteral("Die Baumdatei '%1' hat ein unbekanntes Format (Version %2).").arg(name, header.at(1)));
    const int count = header.at(2).toInt(&ok);
    // Capping the count at the number of lines also keeps count + 3 below from overflowing.
    if (!ok || count < 0 || count > lines.size())
        return damaged(1);
    // the file ends with CR LF, so the split leaves one empty piece after "END"
    if (lines.size() != count + 3 || lines.at(count + 1) != QLatin1String("END") || !lines.last().isEmpty())
        return damaged(qMin(int(lines.size()), count + 2));

    QList<TShopTreeNode> parsed;
    parsed.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int lineNo = i + 2;
        const QStringList fields = lines.at(i + 1).split(QLatin1Char('\t'));
        // Level, icon and caption, followed by at most 20 cells: 3 to 23 fields.
        if (fields.size() < 3 || fields.size() > 3 + TreeCellCount)
            return damaged(lineNo);
        TShopTreeNode n;
        bool okLevel = false, okIcon = false;
        n.level = fields.at(0).toInt(&okLevel);
        n.icon = fields.at(1).toInt(&okIcon);
        if (!okLevel || !okIcon || n.level < 0 || n.icon < -1)
            return damaged(lineNo);
        const int previous = parsed.isEmpty() ? -1 : parsed.last().level;
        if ((parsed.isEmpty() && n.level != 0) || n.level > previous + 1)
            return damaged(lineNo);
        if (!unescapeField(fields.at(2), &n.caption))
            return damaged(lineNo);
        for (int f = 3; f < fields.size(); ++f) {
            QString cell;
            if (!unescapeField(fields.at(f), &cell))
                return damaged(lineNo);
            n.cells.append(cell);
        }
        parsed.append(n);
    }
    // Only now is the tree replaced; normalize then pads and fixes the cells.
    nodes = parsed;
    normalize();
    return true;
}

bool TShopTree::load(const QString& path, QString* error)
{
    nodes.clear();
    QByteArray data;
    // The tree was cleared above, so it stays empty when the file is missing or cannot be read.
    if (!QFileInfo(path).isFile() || !readFileBytes(path, &data)) {
        if (error)
            *error =
                QStringLiteral("Die Baumdatei '%1' kann nicht gelesen werden.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return fromBytes(data, error, path);
}

bool TShopTree::save(const QString& path, QString* error) const
{
    return writeFileAtomic(path, toBytes(), error);
}

void TShopTree::normalize()
{
    for (TShopTreeNode& n : nodes) {
        if (n.cells.size() < 17) {
            // older trees: the target frame cell was added later, so it takes its place at 16
            while (n.cells.size() < CellTarget)
                n.cells.append(QString());
            n.cells.append(QStringLiteral("index_home"));
        }
        // For example, a node with 10 cells gets 6 empty cells, "index_home" as cell 16 and three
        // more empty cells, 20 in all.
        while (n.cells.size() < TreeCellCount)
            n.cells.append(QString());
        while (n.cells.size() > TreeCellCount)
            n.cells.removeLast();
        // Cell 17 is not kept from one load to the next.
        n.cells[CellWork].clear();
    }
    // The rules below need at least one node.
    if (nodes.isEmpty())
        return;
    // The rename happens only when no "Datenpuffer" exists, so two nodes never end up with that
    // caption; only the first "Papierkorb" is renamed.
    if (indexOfCaption(QString::fromLatin1(kCaptionBuffer)) < 0) {
        const int old = indexOfCaption(QString::fromLatin1(kCaptionOldBuffer));
        if (old >= 0)
            nodes[old].caption = QString::fromLatin1(kCaptionBuffer);
    }
    // These ids are set whatever the file held; bufferIndex runs after the rename, so a renamed
    // node also gets -3.
    if (const int k = kategorienIndex(); k >= 0)
        nodes[k].cells[CellId] = QString::fromLatin1(kIdKategorien);
    if (const int b = bufferIndex(); b >= 0)
        nodes[b].cells[CellId] = QString::fromLatin1(kIdBuffer);
    if (nodes.first().cells.at(CellVisible).isEmpty())
        nodes.first().cells[CellVisible] = QString::fromLatin1(kDefaultExplorerSettings);
}

// The level stays 0 here; appendChild sets it from the parent.
TShopTreeNode TShopTree::newCategory(const QString& caption, int id)
{
    TShopTreeNode n;
    n.caption = caption;
    n.icon = 4;
    for (int i = 0; i < TreeCellCount; ++i)
        n.cells.append(QString());
    n.cells[CellVisible] = QStringLiteral("Y");
    n.cells[CellId] = QString::number(id);
    n.cells[CellSortArtikelNr] = QStringLiteral("1");
    n.cells[CellSortName] = QStringLiteral("0");
    n.cells[CellMetaMode] = QStringLiteral("1");
    n.cells[CellAlignment] = QStringLiteral("right");
    n.cells[CellTarget] = QStringLiteral("index_home");
    return n;
}

TShopTree TShopTree::fixedNodes(const QString& rootCaption, const QString& homeCaption, int homeId)
{
    // Only the home page is a page of the site; the containers stay hidden, because the generation
    // run would otherwise turn them into site tree entries and pages of their own.
    auto make = [](const QString& caption, int level, int icon, const QString& id, bool visible) {
        TShopTreeNode n;
        n.caption = caption;
        n.level = level;
        n.icon = icon;
        for (int i = 0; i < TreeCellCount; ++i)
            n.cells.append(QString());
        if (visible)
            n.cells[CellVisible] = QStringLiteral("Y");
        n.cells[CellId] = id;
        n.cells[CellSortArtikelNr] = QStringLiteral("1");
        n.cells[CellSortName] = QStringLiteral("0");
        n.cells[CellMetaMode] = QStringLiteral("0");
        n.cells[CellTarget] = QStringLiteral("index_home");
        return n;
    };
    // Levels 0, 1, 1, 0, 0: the home page and "Kategorien" lie under the root, while "Produkte"
    // (id -2) and "Datenpuffer" are top-level nodes.
    TShopTree t;
    t.nodes.append(make(rootCaption, 0, 0, QStringLiteral("0"), false));
    // make left cell 0 of the hidden root empty; it holds the explorer settings instead.
    t.nodes.first().cells[CellVisible] = QString::fromLatin1(kDefaultExplorerSettings);
    t.nodes.append(make(homeCaption, 1, 1, QString::number(homeId), true));
    t.nodes.append(make(QString::fromLatin1(kCaptionKategorien), 1, 3, QString::fromLatin1(kIdKategorien), false));
    t.nodes.append(make(QString::fromLatin1(kCaptionProdukte), 0, 5, QStringLiteral("-2"), false));
    t.nodes.append(make(QString::fromLatin1(kCaptionBuffer), 0, 14, QString::fromLatin1(kIdBuffer), false));
    return t;
}

// The parent is the nearest node before i with a smaller level; with levels 0, 1, 2, 1, the parent
// of index 3 is index 0. A node at index 0, or with no shallower node before it, has none.
int TShopTree::parentOf(int i) const
{
    if (i <= 0 || i >= size())
        return -1;
    const int level = nodes.at(i).level;
    for (int p = i - 1; p >= 0; --p)
        if (nodes.at(p).level < level)
            return p;
    return -1;
}

// With levels 0, 1, 2, 1, 0, subtreeEnd(1) is 3 and subtreeEnd(0) is 4.
int TShopTree::subtreeEnd(int i) const
{
    if (i < 0 || i >= size())
        return -1;
    int e = i + 1;
    while (e < size() && nodes.at(e).level > nodes.at(i).level)
        ++e;
    return e;
}

// Only nodes exactly one level deeper inside the subtree range count, so grandchildren are
// skipped.
QList<int> TShopTree::childrenOf(int i) const
{
    QList<int> result;
    if (i < 0 || i >= size())
        return result;
    const int end = subtreeEnd(i);
    for (int c = i + 1; c < end; ++c)
        if (nodes.at(c).level == nodes.at(i).level + 1)
            result.append(c);
    return result;
}

// It climbs through parentOf until the level is reached, and gives -1 when the node is shallower
// than the level asked for or the chain of parents runs out.
int TShopTree::ancestorAtLevel(int i, int level) const
{
    if (i < 0 || i >= size() || nodes.at(i).level < level)
        return -1;
    while (i >= 0 && nodes.at(i).level > level)
        i = parentOf(i);
    return i;
}

// The first exact, case-sensitive match, so the fixed-node getters below see only the first node
// with a duplicate caption.
int TShopTree::indexOfCaption(const QString& caption) const
{
    for (int i = 0; i < size(); ++i)
        if (nodes.at(i).caption == caption)
            return i;
    return -1;
}

int TShopTree::kategorienIndex() const
{
    return indexOfCaption(QString::fromLatin1(kCaptionKategorien));
}
int TShopTree::produkteIndex() const
{
    return indexOfCaption(QString::fromLatin1(kCaptionProdukte));
}
int TShopTree::bufferIndex() const
{
    return indexOfCaption(QString::fromLatin1(kCaptionBuffer));
}

QStringList TShopTree::categoryPath(int i) const
{
    QStringList ids;
    // The walk stops at the first node above level 2, so a node at level 0 or 1 gives an empty
    // list.
    while (i >= 0 && i < size() && nodes.at(i).level >= 2) {
        ids.append(nodes.at(i).cell(CellId));
        i = parentOf(i);
    }
    return ids;
}

QStringList TShopTree::subtreeIds(int i) const
{
    QStringList ids;
    // An invalid i makes subtreeEnd return -1, so the list stays empty.
    const int end = subtreeEnd(i);
    for (int c = i; c >= 0 && c < end; ++c)
        ids.append(nodes.at(c).cell(CellId));
    return ids;
}

// The new node goes in at the parent's subtreeEnd, so it becomes the last child and display order
// is kept; with levels 0, 1, 2, 0, appendChild(0, n) inserts at 3 with level 1. The node's own
// level is overwritten, and an invalid parent appends it at level 0.
int TShopTree::appendChild(int parent, const TShopTreeNode& node)
{
    TShopTreeNode n = node;
    if (parent < 0 || parent >= size()) {
        n.level = 0;
        nodes.append(n);
        return size() - 1;
    }
    n.level = nodes.at(parent).level + 1;
    const int at = subtreeEnd(parent);
    nodes.insert(at, n);
    return at;
}

void TShopTree::removeSubtree(int i)
{
    if (i < 0 || i >= size())
        return;
    // The node and all its descendants form one contiguous range.
    nodes.remove(i, subtreeEnd(i) - i);
}

ExplorerSettings TShopTree::explorerSettings() const
{
    // An empty tree gives the default settings.
    return ExplorerSettings::fromCell(nodes.isEmpty() ? QString::fromLatin1(kDefaultExplorerSettings)
                                                      : nodes.first().cell(CellVisible));
}

void TShopTree::setExplorerSettings(const ExplorerSettings& settings)
{
    // On an empty tree this does nothing; setCell pads the first node when needed.
    if (!nodes.isEmpty())
        nodes.first().setCell(CellVisible, settings.toCell());
}

} // namespace ladora
