#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace ladora {

// Cells of a tree node record.
enum TreeCell : int {
    CellVisible = 0, // "Y"; on the first node: the explorer settings
    CellSubtitle = 1,
    CellDescription = 2,
    CellPicture = 3,
    CellId = 4,
    CellSortArtikelNr = 5,
    CellSortName = 6,
    CellMetaTags = 7,
    CellMetaMode = 8,
    CellMenuPicture = 9,
    CellMenuStyle = 10,
    CellAlignment = 11,
    CellExternal = 12,
    CellInfoWindow = 13,
    CellUrl = 14,
    CellHeading = 15,
    CellTarget = 16,
    CellWork = 17, // working cell of the generation run, emptied on load
    CellPopup = 18,
    CellNoFooter = 19,
    TreeCellCount = 20
};

struct TShopTreeNode
{
    QString caption; // may contain HTML
    int level = 0;   // 0 for top-level nodes
    int icon = 0;    // image list position
    QStringList cells;

    QString cell(int i) const { return i >= 0 && i < cells.size() ? cells.at(i) : QString(); }
    void setCell(int i, const QString& value);
};

// The ten explorer settings kept in cell 0 of the first node as "0"/"1" tokens separated by ";".
struct ExplorerSettings
{
    bool searchKategorie = false; // bSearchKategorie
    bool searchLink = false;      // bSearchLink
    bool searchExtern = false;    // bSearchExtern
    bool searchNoDouble = true;   // bSearchNoDouble
    bool priorKategorie = true;   // bPriorKategorie
    bool priorProdukt = true;     // bPriorProdukt
    bool treeAutomatik = true;    // bTreeAutomatik
    bool treeBranch = false;      // bTreeBranch
    bool searchBestellNr = false; // bSearchBestellNr
    bool searchArtikelNr = false; // bSearchArtikelNr

    static constexpr int kCount = 10;
    // The setting names ("bSearchKategorie", ...) in the stored order; flag(i) is the setting named names()[i].
    static const char* const* names();
    bool& flag(int i);
    bool flag(int i) const { return const_cast<ExplorerSettings*>(this)->flag(i); }
    bool operator==(const ExplorerSettings&) const = default;

    static ExplorerSettings fromCell(const QString& cell); // missing tokens keep their defaults
    QString toCell() const;
};
inline constexpr const char* kDefaultExplorerSettings = "0;0;0;1;1;1;1;0;0;0";

inline constexpr const char* kCaptionKategorien = "Kategorien";
inline constexpr const char* kCaptionProdukte = "Produkte";
inline constexpr const char* kCaptionBuffer = "Datenpuffer";
inline constexpr const char* kCaptionOldBuffer = "Papierkorb";
inline constexpr const char* kIdKategorien = "-1";
inline constexpr const char* kIdBuffer = "-3";

// The shop tree: nodes in display order (parents before children, collapsed ones included), so a
// node's index is its absolute position.
//
// Tree.dat layout, version 1. Windows-1252 text, lines end with CR LF:
//   line 1:  "LADORA-TREE" TAB "1" TAB <node count>
//   then one line per node in display order:
//            <level> TAB <icon> TAB <caption> TAB <cell 0> TAB ... TAB <cell n-1>   (n <= 20)
//   last:    "END"
// Inside captions and cells, backslash, tab, CR and LF are written as "\\", "\t", "\r", "\n", and a
// character that Windows-1252 cannot hold as "\uXXXX" (UTF-16 unit, four hex digits), so nothing
// is lost. The first node has level 0 and every level is at most one deeper than the one before.
// The count and the closing line let a truncated file be recognised.
class TShopTree
{
public:
    QList<TShopTreeNode> nodes;

    bool isEmpty() const { return nodes.isEmpty(); }
    int size() const { return int(nodes.size()); }
    TShopTreeNode& node(int i) { return nodes[i]; }
    const TShopTreeNode& node(int i) const { return nodes.at(i); }

    // Reads the file and applies the load rules (normalize). A missing, damaged or foreign file
    // leaves the tree empty and gives a German message.
    bool load(const QString& path, QString* error = nullptr);
    // Writes the file atomically.
    bool save(const QString& path, QString* error = nullptr) const;
    QByteArray toBytes() const;
    bool fromBytes(const QByteArray& data, QString* error = nullptr, const QString& fileNameForMessages = QString());

    // Load rules: every node padded to 20 cells ("index_home" as cell 16 when it had fewer than 17,
    // then empty cells), cell 17 emptied, a "Papierkorb" node renamed "Datenpuffer" when there is no
    // "Datenpuffer", the ids of "Kategorien" (-1) and of the buffer node (-3), and the default
    // explorer settings in an empty cell 0 of the first node.
    void normalize();

    // The fixed nodes of a new shop: root, home page node, "Kategorien", "Produkte", "Datenpuffer".
    // Only the home page node is visible (cell 0 "Y"); the root's cell 0 holds the explorer settings.
    static TShopTree fixedNodes(const QString& rootCaption = QStringLiteral("Shop"),
                                const QString& homeCaption = QStringLiteral("Startseite"), int homeId = 1);
    // A node record with the defaults of a new category (cells 0 "Y", 4 id, 5 "1", 6 "0", 8 "1",
    // 11 "right", 16 "index_home"; icon 4).
    static TShopTreeNode newCategory(const QString& caption, int id);

    // Navigation over the flat list; -1 when there is none.
    int parentOf(int i) const;
    int subtreeEnd(int i) const; // one past the last descendant
    QList<int> childrenOf(int i) const;
    int ancestorAtLevel(int i, int level) const; // the node itself when it is at that level
    int indexOfCaption(const QString& caption) const;
    int kategorienIndex() const;
    int produkteIndex() const;
    int bufferIndex() const;
    // Ids (cell 4) of the node and its ancestors down to level 2, the node first.
    QStringList categoryPath(int i) const;
    // Ids of the node and all its descendants, the node first.
    QStringList subtreeIds(int i) const;

    // Editing keeps the display order consistent; return the index of the new node.
    int appendChild(int parent, const TShopTreeNode& node);
    void removeSubtree(int i);

    ExplorerSettings explorerSettings() const;
    void setExplorerSettings(const ExplorerSettings& settings);
};

} // namespace ladora
