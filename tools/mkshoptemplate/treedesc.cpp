/*
 * Turns the UTF-8 tree description into a list of category nodes and checks their depths and ids.
 * It then places them under the "Kategorien" node of the fixed tree from TShopTree::fixedNodes.
 * The home page node's cells are copied from the link row with kennung 4, and icons depend on
 * which node ids appear in zuordnung, so the database must already hold both tables filled. Any
 * failure returns false with a message in *error and leaves *tree untouched, because the tree is
 * assigned only at the very end.
 */
#include "treedesc.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace ladora::tmpl {

// Tree description, UTF-8, one directive a line; "#" starts a comment line:
//   root: <caption>                   caption of the first node
//   explorer: <ten 0/1 tokens>        explorer settings in cell 0 of the first node
//   home: <id>                        id of the home page node
//   kategorie <depth>: <caption>      a category; depth 1 lies directly below "Kategorien"
//     <key>: <value>                  indented lines set cells of the category above
// Keys: id (required), sichtbar, untertitel, beschreibung, bild, sort-artikelnr, sort-name, metatags,
// metamodus, menubild, menustil, ausrichtung, extern, infofenster, link, ueberschrift, ziel, popup,
// ohne-hinweise. Unset cells keep the values of a category made in the explorer. In values "\n"
// stands for CR LF, "\r" for CR and "\\" for a backslash.

namespace {

// Maps each indented property key to its cell index; the table is a function-local static built on
// the first call and shared afterwards.
const QHash<QString, int>& cellKeys()
{
    static const QHash<QString, int> keys = {{QStringLiteral("sichtbar"), CellVisible},
                                             {QStringLiteral("untertitel"), CellSubtitle},
                                             {QStringLiteral("beschreibung"), CellDescription},
                                             {QStringLiteral("bild"), CellPicture},
                                             {QStringLiteral("id"), CellId},
                                             {QStringLiteral("sort-artikelnr"), CellSortArtikelNr},
                                             {QStringLiteral("sort-name"), CellSortName},
                                             {QStringLiteral("metatags"), CellMetaTags},
                                             {QStringLiteral("metamodus"), CellMetaMode},
                                             {QStringLiteral("menubild"), CellMenuPicture},
                                             {QStringLiteral("menustil"), CellMenuStyle},
                                             {QStringLiteral("ausrichtung"), CellAlignment},
                                             {QStringLiteral("extern"), CellExternal},
                                             {QStringLiteral("infofenster"), CellInfoWindow},
                                             {QStringLiteral("link"), CellUrl},
                                             {QStringLiteral("ueberschrift"), CellHeading},
                                             {QStringLiteral("ziel"), CellTarget},
                                             {QStringLiteral("popup"), CellPopup},
                                             {QStringLiteral("ohne-hinweise"), CellNoFooter}};
    return keys;
}

// Resolves the escapes of a value: "\n" becomes CR LF, "\r" becomes CR, and a backslash before any
// other character keeps just that character. For example "a\nb\\c" yields "a", CR, LF, "b\c".
QString unescape(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash in the last position has nothing to escape and is copied as is.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            if (n == QLatin1Char('n'))
                out += QLatin1String("\r\n");
            else if (n == QLatin1Char('r'))
                out += QLatin1Char('\r');
            else
                out += n;
        } else {
            out += c;
        }
    }
    return out;
}

// Maps a truthy database value to "Y" and anything else to an empty cell, the same Y/empty
// convention the visibility cell uses.
QString boolCell(const QVariant& v)
{
    return v.toBool() ? QStringLiteral("Y") : QString();
}

// The home page node mirrors the link row of kind 4, field for field as the link page editor
// writes it back.
bool fillHomeNode(const QSqlDatabase& db, TShopTreeNode* node, QString* error)
{
    QSqlQuery q(db);
    // Only the first row of kind 4 is used; a script without one cannot produce a template.
    if (!q.exec(QStringLiteral("select * from link where kennung=4")) || !q.next()) {
        *error = QStringLiteral("Keine Homepage (link mit kennung 4) im Skript");
        return false;
    }
    const QSqlRecord r = q.record();
    // Looks columns up by name, so a column missing from the row yields an invalid variant and
    // thus an empty cell.
    const auto v = [&](const char* name) { return r.value(QString::fromLatin1(name)); };
    node->caption = v("Linktext").toString();
    // The home page node is visible whatever the link row holds.
    node->setCell(CellVisible, QStringLiteral("Y"));
    node->setCell(CellSubtitle, v("Untertitel").toString());
    node->setCell(CellDescription, v("Beschreibung").toString());
    node->setCell(CellPicture, v("Abbildung").toString());
    node->setCell(CellMetaTags, v("Metatags").toString());
    node->setCell(CellMetaMode, v("Metatag_id").toString());
    node->setCell(CellMenuPicture, v("Linkimage").toString());
    node->setCell(CellMenuStyle, v("Linkformat").toString());
    node->setCell(CellAlignment, v("Ausrichtung").toString());
    node->setCell(CellHeading, v("Bezeichnung").toString());
    node->setCell(CellTarget, v("Linktarget").toString());
    // Work and popup cells are cleared rather than copied.
    node->setCell(CellWork, QString());
    node->setCell(CellPopup, QString());
    node->setCell(CellNoFooter, boolCell(v("NoHinweise")));
    return true;
}

} // namespace

bool buildTree(const QString& descriptionFile, const QSqlDatabase& db, TShopTree* tree, int* homeId, QString* error)
{
    QFile file(descriptionFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Baumbeschreibung %1 nicht lesbar").arg(descriptionFile);
        return false;
    }
    // CR is stripped so files with CR LF or LF line ends split alike, and index i + 1 is the line
    // number used in error messages.
    const QStringList lines = QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));

    // Defaults apply when the root, explorer or home directives are absent: caption "Shop", the
    // built-in explorer settings and home id 1.
    QString rootCaption = QStringLiteral("Shop");
    QString explorer = QString::fromLatin1(kDefaultExplorerSettings);
    *homeId = 1;
    QList<TShopTreeNode> categories;
    QSet<QString> ids;
    // Captures a lower-case key, an optional space plus number (the depth), then the value after
    // the colon. For example "kategorie 2: Schuhe" gives key "kategorie", depth "2" and value
    // "Schuhe".
    static const QRegularExpression directiveRe(QStringLiteral("^([a-z-]+)(?: (\\d+))?:\\s*(.*)$"));
    // Ten 0/1 tokens joined by semicolons, e.g. "1;0;1;1;0;0;1;0;1;1".
    static const QRegularExpression settingsRe(QStringLiteral("^[01](;[01]){9}$"));
    int previousDepth = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString raw = lines[i];
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto bad = [&](const QString& why) {
            *error = QStringLiteral("%1, Zeile %2: %3").arg(descriptionFile).arg(i + 1).arg(why);
            return false;
        };
        const auto m = directiveRe.match(line);
        if (!m.hasMatch())
            return bad(QStringLiteral("unverständliche Zeile"));
        const QString key = m.captured(1);
        const QString value = unescape(m.captured(3));
        // Indentation is judged on the untrimmed line: any leading whitespace makes it a property
        // of the most recently described category, whatever that category's depth. Repeating a key
        // overwrites the earlier value.
        if (raw.at(0).isSpace()) {
            if (categories.isEmpty())
                return bad(QStringLiteral("Eigenschaft ohne Kategorie"));
            const auto cell = cellKeys().constFind(key);
            // A property written with a number before the colon is rejected just like an unknown
            // key.
            if (cell == cellKeys().constEnd() || !m.captured(2).isEmpty())
                return bad(QStringLiteral("unbekannte Eigenschaft %1").arg(key));
            categories.last().setCell(*cell, value);
            continue;
        }
        if (key == QLatin1String("root")) {
            rootCaption = value;
        } else if (key == QLatin1String("explorer")) {
            if (!settingsRe.match(value).hasMatch())
                return bad(QStringLiteral("Explorer-Einstellungen brauchen zehn Werte 0 oder 1"));
            explorer = value;
        } else if (key == QLatin1String("home")) {
            bool ok = false;
            *homeId = value.toInt(&ok);
            if (!ok || *homeId <= 0)
                return bad(QStringLiteral("Homepage-Id muss eine Zahl über 0 sein"));
        } else if (key == QLatin1String("kategorie")) {
            const int depth = m.captured(2).toInt();
            // The depth may rise by at most one step but drop by any amount, and previousDepth
            // starts at 0, so the first category must have depth 1. For example 1, 2, 3, 1 is
            // accepted, 1, 3 is not, and "kategorie:" without a number parses as 0 and fails.
            if (depth < 1 || depth > previousDepth + 1)
                return bad(QStringLiteral("Kategorie-Tiefe %1 passt nicht zur vorigen").arg(depth));
            if (value.trimmed().isEmpty())
                return bad(QStringLiteral("Kategorie ohne Namen"));
            previousDepth = depth;
            TShopTreeNode node = TShopTree::newCategory(value, 0);
            // Stored one level deeper than the described depth, so depth 1 becomes level 2; the
            // icon loop below treats every level above 1 as a category.
            node.level = depth + 1;
            // The id cell is cleared so that a category without an id line fails the check below
            // whatever newCategory put there.
            node.setCell(CellId, QString());
            categories.append(node);
        } else {
            return bad(QStringLiteral("unbekannte Anweisung %1").arg(key));
        }
    }

    // Ids: numeric, positive, unique and distinct from the home page node.
    ids.insert(QString::number(*homeId));
    // The home id is in the set before the loop, so a category that reuses it is reported as a
    // duplicate.
    for (const TShopTreeNode& c : categories) {
        bool ok = false;
        const int id = c.cell(CellId).toInt(&ok);
        if (!ok || id <= 0) {
            *error = QStringLiteral("Kategorie '%1' hat keine gültige id").arg(c.caption);
            return false;
        }
        if (ids.contains(c.cell(CellId))) {
            *error = QStringLiteral("Kategorie-id %1 ist doppelt vergeben").arg(c.cell(CellId));
            return false;
        }
        ids.insert(c.cell(CellId));
    }

    // Index 1 of the fixed tree is the home page node, as both fillHomeNode and the icon loop rely
    // on. The root's visibility cell holds the explorer settings instead of "Y".
    TShopTree t = TShopTree::fixedNodes(rootCaption, QString(), *homeId);
    t.nodes[0].setCell(CellVisible, explorer);
    if (!fillHomeNode(db, &t.nodes[1], error))
        return false;
    // the container nodes come hidden from fixedNodes, so the generator's tree walk skips them
    const int kategorien = t.kategorienIndex();
    // Inserting at the end of the Kategorien subtree with a rising index keeps the categories in
    // file order after anything already below that node.
    int insertAt = t.subtreeEnd(kategorien);
    for (const TShopTreeNode& c : categories)
        t.nodes.insert(insertAt++, c);

    // Icons as the explorer computes them.
    QSet<QString> linked;
    QSqlQuery q(db);
    // A node counts as having products when its id appears as kategorie_id in at least one
    // zuordnung row.
    if (!q.exec(QStringLiteral("select distinct kategorie_id from zuordnung"))) {
        *error = QStringLiteral("zuordnung nicht lesbar");
        return false;
    }
    while (q.next())
        linked.insert(q.value(0).toString());
    // The home page and buffer nodes get their own icon pairs. Other nodes above level 1 pick
    // icons by visibility and index k = 2·products + meta: a visible category with products and no
    // own meta tags has k = 2 and icon 10, and a hidden one with only meta tags has k = 1 and icon
    // 19. Nodes at level 1 or below keep the icon fixedNodes gave them.
    for (int i = 0; i < t.size(); ++i) {
        TShopTreeNode& n = t.nodes[i];
        const bool products = linked.contains(n.cell(CellId));
        if (i == 1) {
            n.icon = products ? 12 : 1;
        } else if (i == t.bufferIndex()) {
            n.icon = products ? 15 : 14;
        } else if (n.level > 1) {
            // Own meta tags need metamodus "2" and a non-blank metatags cell; either alone does
            // not count.
            const bool meta = n.cell(CellMetaMode) == QLatin1String("2") && !n.cell(CellMetaTags).trimmed().isEmpty();
            static const int visibleIcons[] = {4, 9, 10, 11};
            static const int hiddenIcons[] = {16, 19, 18, 17};
            const int k = (products ? 2 : 0) + (meta ? 1 : 0);
            n.icon = n.cell(CellVisible) == QLatin1String("Y") ? visibleIcons[k] : hiddenIcons[k];
        }
    }
    *tree = t;
    return true;
}

} // namespace ladora::tmpl
