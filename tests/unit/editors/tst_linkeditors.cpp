// The cores behind the category editor, the link page editor and the link sorting: a tree node's
// cells as the category editor reads and writes them, the checks before anything is written, the
// three sorted places and one editor page storing its rows, on a copy of the empty shop template.
#include "common/testfolders.h"
#include "data/datamodule.h"
#include "design/designvars.h"
#include "editors/core/categoryedit.h"
#include "editors/core/infolinks.h"
#include "editors/core/linksort.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace ladora;

namespace {

// Builds a tree node with the given caption and sets only the listed cells, so each test names
// just the cells it cares about. The caption defaults to "Rosen" when none is given.
TShopTreeNode nodeWith(const QMap<int, QString>& cells, const QString& caption = QStringLiteral("Rosen"))
{
    TShopTreeNode n;
    n.caption = caption;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        n.setCell(it.key(), it.value());
    return n;
}

// Reduces a sort list to its captions in list order, so a whole list is compared in one step.
// sortingMoves joins the result to a string such as "ACDB".
QStringList names(const QList<LinkSortEntry>& list)
{
    QStringList out;
    for (const LinkSortEntry& e : list)
        out << e.caption;
    return out;
}

} // namespace

// Each test slot works on its own copy of the empty shop database. init makes the copy and opens
// the data module on it, and cleanup drops the module again.
class TestLinkEditors : public QObject
{
    Q_OBJECT

private:
    // Parent of every shop copy made during the run. Each test function and data row gets its own
    // subfolder here, and QTemporaryDir removes the whole tree when the test object is destroyed.
    QTemporaryDir m_dir;
    // Installation tree root, read from the LADORA_TREE environment variable in init.
    QString m_tree;
    // Folder of the shop copy used by the test that is currently running.
    QString m_shop;
    // Recreated in init for every test and reset in cleanup, so no open module carries from one
    // test into the next.
    std::unique_ptr<TDM> m_dm;

    // Gives the checks the installation tree, the "!Standard" design, this test's shop copy and an
    // empty fourth argument. checkCategory and checkInfoLink resolve pictures and link targets
    // against these places.
    TemplatePlaces places() const
    {
        return TemplatePlaces::forFolders(m_tree, QStringLiteral("!Standard"), m_shop, QString());
    }

    // Writes a new link row and returns the id that writeLink set on the record. The single
    // sortMenu value goes into all three sort columns, so comparing sort_menu with sort_tree_unten
    // later shows whether a save touched the row. A failed write only logs a warning, and the test
    // then works with whatever id the record still holds. kennung defaults to LinkOwn.
    int insertLink(const QString& text, bool visible, int posi, int sortMenu, int kennung = LinkOwn)
    {
        LinkRecord r;
        r.kennung = kennung;
        r.linktext = text;
        r.sichtbar = visible;
        r.posi = posi;
        r.sortMenu = sortMenu;
        r.sortTreeOben = sortMenu;
        r.sortTreeUnten = sortMenu;
        QString error;
        if (!writeLink(m_dm->database(), &r, &error))
            qWarning("%s", qPrintable(error));
        return r.id;
    }

    // Reads one column of the link row with this id as text. The column name is pasted into the
    // SQL because a column cannot be bound, while the id is passed as a bound value. Every caller
    // gives a fixed column name.
    QString cellOf(int id, const char* column)
    {
        return m_dm->singleValue(QStringLiteral("select %1 from link where id=?").arg(QLatin1String(column)), {id})
            .toString();
    }

private slots:
    // Runs before each test function and each data row. It skips when no built empty shop database
    // is found under LADORA_TREE. Otherwise it copies the empty shop into a folder named after the
    // function and the data tag with spaces removed, such as "shop_categoryChecks_starinthename",
    // so no two rows share a database. It also adds an images folder for the picture checks and
    // resets the design variables, which popupDefaults changes. Only then does it open the data
    // module on the copy's db folder.
    void init()
    {
        m_tree = qEnvironmentVariable("LADORA_TREE");
        if (!QFileInfo::exists(m_tree + QStringLiteral("/global/db/empty/db/shop.db")))
            QSKIP("the empty shop template is not built");
        m_shop = m_dir.filePath(QStringLiteral("shop_%1_%2")
                                    .arg(QString::fromLatin1(QTest::currentTestFunction()))
                                    .arg(QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' '))));
        QVERIFY(test::copyTree(m_tree + QStringLiteral("/global/db/empty"), m_shop));
        QDir().mkpath(m_shop + QStringLiteral("/images"));
        designVars().resetToDefaults();
        m_dm = std::make_unique<TDM>();
        TDM::setTerminateHook([] {});
        // The shop copy is opened through its db subfolder, which is where init checked for
        // shop.db in the installation tree.
        QVERIFY(m_dm->setDatabaseFolder(m_shop + QStringLiteral("/db")));
        QVERIFY(m_dm->openConnection());
    }

    // Dropping the data module after each test means the next init builds a new module on a new
    // copy.
    void cleanup() { m_dm.reset(); }

    // --- category node ---------------------------------------------------------------------------------

    void categoryAlignmentAndTarget_data()
    {
        // The first two columns hold the cells as stored. The last two hold the cells expected
        // after reading into CategoryValues and writing back.
        QTest::addColumn<QString>("align");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("alignWritten");
        QTest::addColumn<QString>("targetWritten");
        // The older German alignment words are written back in their English form: "Rechts"
        // becomes "right" and "Zentriert" becomes "center". A known target such as "_top" is kept.
        QTest::newRow("older German right") << "Rechts"
                                            << "_top"
                                            << "right"
                                            << "_top";
        QTest::newRow("older German centre") << "Zentriert"
                                             << "index_home"
                                             << "center"
                                             << "index_home";
        // An empty target is written back as "index_home".
        QTest::newRow("left") << "left"
                              << ""
                              << "left"
                              << "index_home";
        // "oben" is no known alignment, so the cell is written empty. "_blank" is not kept as a
        // target either and falls back to "index_home".
        QTest::newRow("unknown value chooses nothing") << "oben"
                                                       << "_blank"
                                                       << ""
                                                       << "index_home";
    }

    // out starts as a copy of the input node, so a cell can only differ from the input where
    // writeTo changes it.
    void categoryAlignmentAndTarget()
    {
        QFETCH(QString, align);
        QFETCH(QString, target);
        const TShopTreeNode in = nodeWith({{CellAlignment, align}, {CellTarget, target}});
        TShopTreeNode out = in;
        CategoryValues::fromNode(in).writeTo(&out);
        QTEST(out.cell(CellAlignment), "alignWritten");
        QTEST(out.cell(CellTarget), "targetWritten");
    }

    // Sets every cell to a typical stored form. Flags are stored as "Y", the meta mode as a
    // number, and the popup as \r-separated fields, where the second field of "1\r300\r200…" is
    // the width 300 checked below.
    void categoryCellsRoundTrip()
    {
        const TShopTreeNode in = nodeWith({{CellVisible, "Y"},
                                           {CellSubtitle, "Duftend"},
                                           {CellDescription, "Alte <b>Sorten</b>\r\nneu"},
                                           {CellPicture, "images/rose.gif"},
                                           {CellId, "17"},
                                           {CellMetaTags, "<META NAME=\"keywords\" CONTENT=\"rosen\">"},
                                           {CellMetaMode, "2"},
                                           {CellMenuPicture, "pfeil.gif"},
                                           {CellMenuStyle, "tcss17\r0\r1\r0\r0\r0\r"},
                                           {CellExternal, "Y"},
                                           {CellInfoWindow, "Y"},
                                           {CellUrl, "https://example.com/rosen"},
                                           {CellHeading, "Unsere Rosen"},
                                           {CellWork, "run"},
                                           {CellPopup, "1\r300\r200\r1\r0\r1"},
                                           {CellNoFooter, "Y"}},
                                          QStringLiteral("<i>Rosen</i>"));
        const CategoryValues v = CategoryValues::fromNode(in);
        QCOMPARE(v.metaMode, 2);
        QVERIFY(v.external && v.infoWindow && v.noFooter && v.visible);
        QCOMPARE(v.popup.width, 300);
        // out already holds the same id and work cells as the input, so the comparison below holds
        // whether writeTo writes those two cells or leaves them alone.
        TShopTreeNode out = nodeWith({{CellId, "17"}, {CellWork, "run"}});
        v.writeTo(&out);
        QCOMPARE(out.caption, in.caption);
        // Every cell must match the input except two that the input leaves unset. Alignment is
        // written empty, and target becomes "index_home", as in the "left" row above.
        for (int cell = 0; cell < TreeCellCount; ++cell) {
            const QString expected = cell == CellAlignment ? QString()
                                     : cell == CellTarget  ? "index_home"
                                                           : in.cell(cell);
            QCOMPARE(out.cell(cell), expected);
        }
        // Reading the written node gives equal values, so a second round trip loses nothing.
        QVERIFY(CategoryValues::fromNode(out) == v);
    }

    // The design's WidthWindow and HeightWindow give the popup size. Empty or non-numeric values
    // fall back to 630 × 510.
    void popupDefaults_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("design without window size") << ""
                                                    << "" << 630 << 510;
        QTest::newRow("design's window size") << "700"
                                              << "420" << 700 << 420;
        QTest::newRow("unreadable design values") << "breit"
                                                  << "x" << 630 << 510;
    }

    void popupDefaults()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        designVars().set("WidthWindow", width);
        designVars().set("HeightWindow", height);
        // The standard popup has the window switched on and navigation, resizing and scrollbars
        // switched off. Only the size comes from the design.
        const PopupSettings standard = defaultPopup();
        QVERIFY(standard.popup);
        QVERIFY(!standard.navigation && !standard.resizable && !standard.scrollbars);
        QTEST(standard.width, "w");
        QTEST(standard.height, "h");
        // an empty cell reads the same sizes, with the window off
        const CategoryValues v = CategoryValues::fromNode(nodeWith({}));
        QVERIFY(!v.popup.popup);
        QTEST(v.popup.width, "w");
        QTEST(v.popup.height, "h");
    }

    // An empty field column means the check must pass. An empty message column means the message
    // text is not compared.
    void categoryChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("external");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        const QString linkMessage = QStringLiteral("Geben Sie einen Link in Form: http://... bzw. https://... an!");
        // HTML and "&" in the caption are accepted, and so is a full web address as the link.
        QTest::newRow("html caption with a web link") << "<b>Rosen & Co.</b>" << true << "https://example.com"
                                                      << ""
                                                      << ""
                                                      << ""
                                                      << "";
        // A bare file name of the design is accepted as an external link without a scheme.
        QTest::newRow("template of the design as link") << "Rosen" << true << "shopbasket.html"
                                                        << ""
                                                        << ""
                                                        << ""
                                                        << "";
        QTest::newRow("star in the name") << "Rosen*" << false << ""
                                          << ""
                                          << ""
                                          << "Name"
                                          << "Name unzulässig!\r\rZeichen * ist unzulässig";
        QTest::newRow("blank name") << "  " << false << ""
                                    << ""
                                    << ""
                                    << "Name"
                                    << "Geben Sie einen Kategorienamen an!";
        QTest::newRow("external without link") << "Rosen" << true << ""
                                               << ""
                                               << ""
                                               << "Link" << linkMessage;
        QTest::newRow("external with no web address") << "Rosen" << true << "www example"
                                                      << ""
                                                      << ""
                                                      << "Link" << linkMessage;
        // A relative path with a backslash is not taken as a file of the design, so it is refused
        // like a bad web address.
        QTest::newRow("template path with backslash") << "Rosen" << true << "..\\shopbasket.html"
                                                      << ""
                                                      << ""
                                                      << "Link" << linkMessage;
        // The fields are window on, width 9 and height 200. The width is out of range, so the
        // refusal names PopupWidth.
        QTest::newRow("info window too narrow") << "Rosen" << true << "https://example.com"
                                                << "1\r9\r200"
                                                << ""
                                                << "PopupWidth"
                                                << "";
        // A height of 1001 is above the allowed range while the width of 300 is fine, so the
        // refusal names PopupHeight.
        QTest::newRow("info window too high") << "Rosen" << true << "https://example.com"
                                              << "1\r300\r1001"
                                              << ""
                                              << "PopupHeight"
                                              << "";
        // An empty first field leaves the window flag off. The 9 × 9 size is then not checked,
        // even though infoWindow is set.
        QTest::newRow("unused popup is not checked") << "Rosen" << true << "https://example.com"
                                                     << "\r9\r9"
                                                     << ""
                                                     << ""
                                                     << "";
        // A picture in the temporary root lies outside the installation and outside the shop copy,
        // so it is refused under Picture.
        QTest::newRow("picture outside the shop") << "Rosen" << false << ""
                                                  << ""
                                                  << "outside.gif"
                                                  << "Picture"
                                                  << "";
        // A picture in the shop copy's images folder passes.
        QTest::newRow("picture in the shop") << "Rosen" << false << ""
                                             << ""
                                             << "inside.gif"
                                             << ""
                                             << "";
    }

    void categoryChecks()
    {
        QFETCH(QString, name);
        QFETCH(bool, external);
        QFETCH(QString, link);
        QFETCH(QString, popup);
        QFETCH(QString, picture);
        QFETCH(QString, field);
        QFETCH(QString, message);
        // a picture outside every folder of the installation and the shop, and one in the shop's images
        QFile(m_dir.filePath(QStringLiteral("outside.gif"))).open(QIODevice::WriteOnly);
        QFile(m_shop + QStringLiteral("/images/inside.gif")).open(QIODevice::WriteOnly);
        CategoryValues v;
        v.name = name;
        v.external = external;
        // Any non-empty popup string also requests the info window, so the popup rows are checked
        // with the window wanted.
        v.infoWindow = !popup.isEmpty();
        v.link = link;
        v.popup = PopupSettings::parse(popup);
        if (picture == QLatin1String("outside.gif"))
            v.picture = m_dir.filePath(picture);
        else if (!picture.isEmpty())
            v.picture = m_shop + QStringLiteral("/images/") + picture;
        const SetupProblem p = checkCategory(v, places());
        QCOMPARE(p.field, field);
        if (!message.isEmpty())
            QCOMPARE(p.message, message);
        // Checks both directions: a problem is empty exactly when no field is named.
        QCOMPARE(p.isEmpty(), field.isEmpty());
    }

    // --- link sorting ---------------------------------------------------------------------------------

    void sortingRenumbersVisiblePlaces()
    {
        // the template's rows stay as they are; only own rows are looked at
        QVERIFY(m_dm->runStatement(QStringLiteral("delete from link where kennung<10"), true));
        // Six own rows are added. Two are visible menu rows that tie on sort value 5. Then come a
        // hidden menu row, a row with posi 3, a visible row above, and a row of kind
        // LinkOrderSent. Only the two tied menu rows and the row above land in the lists.
        const int first = insertLink(QStringLiteral("<b>Angebote</b>"), true, PosiMenu, 5);
        const int second = insertLink(QStringLiteral("Gutscheine"), true, PosiMenu, 5);
        const int hidden = insertLink(QStringLiteral("Versteckt"), false, PosiMenu, 7);
        const int odd = insertLink(QStringLiteral("Menü und Baum"), true, 3, 9);
        const int above = insertLink(QStringLiteral("Neuheiten"), true, PosiAbove, 4);
        const int result = insertLink(QStringLiteral("Bestellt"), true, PosiMenu, 1, LinkOrderSent);

        LinkSortLists lists;
        QString error;
        QVERIFY2(lists.load(m_dm->database(), &error), qPrintable(error));
        // same sort value: in the order the rows come; the HTML of a link text is not shown
        QCOMPARE(names(lists.lists[LinkSortLists::Menu]), QStringList({"Angebote", "Gutscheine"}));
        // The tie is resolved in row order, so the row inserted first comes first.
        QCOMPARE(lists.lists[LinkSortLists::Menu].at(0).id, first);
        QCOMPARE(names(lists.lists[LinkSortLists::Above]), QStringList({"Neuheiten"}));
        QVERIFY(lists.lists[LinkSortLists::Below].isEmpty());

        // moveDown swaps the first two menu rows. save then numbers each list from 0 in list
        // order: "Gutscheine" gets 0 and "Angebote" gets 1. The row above has its tree-above value
        // changed from 4 to 0, while its menu value stays 4, so only the column of its own place
        // is written.
        QVERIFY(lists.moveDown(LinkSortLists::Menu, 0));
        QVERIFY2(lists.save(m_dm->database(), &error), qPrintable(error));
        QCOMPARE(cellOf(second, "sort_menu"), QStringLiteral("0"));
        QCOMPARE(cellOf(first, "sort_menu"), QStringLiteral("1"));
        QCOMPARE(cellOf(above, "sort_tree_oben"), QStringLiteral("0"));
        QCOMPARE(cellOf(above, "sort_menu"), QStringLiteral("4"));
        // Rows that are in no list still have equal sort_menu and sort_tree_unten, as insertLink
        // set them, so save did not write them. The hidden row still holds 7.
        for (int untouched : {hidden, odd, result})
            QCOMPARE(cellOf(untouched, "sort_menu"), cellOf(untouched, "sort_tree_unten"));
        QCOMPARE(cellOf(hidden, "sort_menu"), QStringLiteral("7"));

        // A fresh load reads the saved numbers back and shows the new order.
        LinkSortLists again;
        QVERIFY(again.load(m_dm->database()));
        QCOMPARE(names(again.lists[LinkSortLists::Menu]), QStringList({"Gutscheine", "Angebote"}));
    }

    void sortingWithoutLinks()
    {
        // Once every row is hidden, all three lists load empty. Saving empty lists must still
        // succeed.
        QVERIFY(m_dm->runStatement(QStringLiteral("update link set sichtbar=0"), true));
        LinkSortLists lists;
        QVERIFY(lists.load(m_dm->database()));
        for (const auto& l : lists.lists)
            QVERIFY(l.isEmpty());
        QVERIFY(lists.save(m_dm->database()));
    }

    void sortingMoves_data()
    {
        // from is the index that moves. target is used only by drop. order is the expected letter
        // sequence, and at is the index where the moved entry ends up.
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("at");
        // Dropping B at index 1 onto index 3 takes B out and puts it in last place: ABCD becomes
        // ACDB, and B now sits at index 3.
        QTest::newRow("drop onto the last") << "drop" << 1 << 3 << "ACDB" << 3;
        QTest::newRow("drop onto one below") << "drop" << 0 << 2 << "BCAD" << 2;
        QTest::newRow("drop onto one above") << "drop" << 3 << 1 << "ADBC" << 1;
        QTest::newRow("drop onto itself") << "drop" << 2 << 2 << "ABCD" << 2;
        // Moving C at index 2 down swaps it with D, giving ABDC, and C ends at index 3.
        QTest::newRow("second to last down becomes last") << "down" << 2 << 0 << "ABDC" << 3;
        // moveDown on the last entry returns false, so the order stays as it is and at keeps from.
        QTest::newRow("last down stays") << "down" << 3 << 0 << "ABCD" << 3;
        QTest::newRow("first up stays") << "up" << 0 << 0 << "ABCD" << 0;
        QTest::newRow("up") << "up" << 2 << 0 << "ACBD" << 1;
    }

    // at starts as from, so when moveUp or moveDown refuse, the test expects the index not to
    // change. drop returns the new index itself. The four entries are built from a letter and 0.
    void sortingMoves()
    {
        QFETCH(QString, op);
        QFETCH(int, from);
        QFETCH(int, target);
        QFETCH(QString, order);
        LinkSortLists lists;
        for (const char* c : {"A", "B", "C", "D"})
            lists.lists[LinkSortLists::Below].append({QString::fromLatin1(c), 0});
        int at = from;
        if (op == QLatin1String("drop"))
            at = lists.drop(LinkSortLists::Below, from, target);
        else if (op == QLatin1String("down") && lists.moveDown(LinkSortLists::Below, from))
            at = from + 1;
        else if (op == QLatin1String("up") && lists.moveUp(LinkSortLists::Below, from))
            at = from - 1;
        QCOMPARE(names(lists.lists[LinkSortLists::Below]).join(QString()), order);
        QTEST(at, "at");
    }

    // --- link page editor -------------------------------------------------------------------------------

    void contactPageStoresFormAndWindows()
    {
        InfoLinkPage page;
        QString error;
        // Opening the contact page loads the edited row and its two companion rows by kennung.
        // Right after opening, nothing counts as modified.
        QVERIFY2(page.open(m_dm->database(), LinkContact, &error), qPrintable(error));
        QCOMPARE(page.edit.kennung, int(LinkContact));
        QCOMPARE(page.contactSent.kennung, int(LinkContactSent));
        QCOMPARE(page.contactFailed.kennung, int(LinkContactFailed));
        QVERIFY(!page.modified());
        // The untouched companion row is kept so the test can show that post leaves it as it was.
        const LinkRecord failedBefore = page.contactFailed;

        page.edit.name = QStringLiteral("https://example.com/cgi-bin/formmail");
        page.edit.email = QStringLiteral("kontakt@example.com");
        page.edit.sichtbar = true;
        page.contactSent.bezeichnung = QStringLiteral("Danke, \"Gärtner\"!");
        // Changing the edited row or a companion row marks the page as modified. After a
        // successful post, the flag is clear again.
        QVERIFY(page.modified());
        const SetupProblem p = page.post(m_dm->database(), places());
        QVERIFY2(p.isEmpty(), qPrintable(p.message));
        QVERIFY(!page.modified());

        InfoLinkPage again;
        QVERIFY(again.open(m_dm->database(), LinkContact));
        // Reopening reads the stored rows back. The edited row is equal as a whole, and the quotes
        // and umlaut in the companion text survive storage.
        QCOMPARE(again.edit, page.edit);
        QCOMPARE(again.contactSent.bezeichnung, QStringLiteral("Danke, \"Gärtner\"!"));
        QCOMPARE(again.contactFailed, failedBefore);
    }

    void ownLinksInsertedAndDeleted()
    {
        const int before = m_dm->singleValue(QStringLiteral("select count(*) from link")).toInt();
        InfoLinkPage page;
        QVERIFY(page.open(m_dm->database(), LinkOwn));
        // After opening the own-links page no row is current, and nothing counts as modified.
        QCOMPARE(page.current(), -1);
        QVERIFY(!page.modified());
        page.insert();
        page.edit.linktext = QStringLiteral("Gartentipps");
        page.edit.link = QStringLiteral("https://example.com/tipps");
        page.edit.extern_ = true;
        // nothing placed yet
        QCOMPARE(page.post(m_dm->database(), places()).message, QStringLiteral("Keine Position gesetzt!"));
        page.edit.posi = PosiMenu;
        QVERIFY(page.post(m_dm->database(), places()).isEmpty());
        QCOMPARE(page.rows().size(), 1);
        QCOMPARE(m_dm->singleValue(QStringLiteral("select kennung from link where linktext='Gartentipps'")).toInt(),
                 int(LinkOwn));

        page.insert();
        page.cancel(); // a new row given up leaves the stored one current
        QCOMPARE(page.edit.linktext, QStringLiteral("Gartentipps"));
        // Deleting the only stored own row leaves no row current, and the row count returns to the
        // count before the test.
        QVERIFY(page.deleteCurrent(m_dm->database()));
        QCOMPARE(page.current(), -1);
        QCOMPARE(m_dm->singleValue(QStringLiteral("select count(*) from link")).toInt(), before);
    }

    void linkChecks_data()
    {
        // Each row reads the stored link with the given kennung, changes one column and runs the
        // check. When a field is expected but no message is given, the message must contain the
        // typed value.
        QTest::addColumn<int>("kennung");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("star in the link text") << 0 << "Linktext"
                                               << "Service*"
                                               << "Linktext"
                                               << "Linktext unzulässig!\r\rZeichen * ist unzulässig";
        QTest::newRow("blank link text") << 3 << "Linktext"
                                         << " "
                                         << "Linktext"
                                         << "Geben Sie einen Linktext an!";
        // Tags and single quotes are allowed in a link text; only the star is refused.
        QTest::newRow("html and quotes in the link text") << 0 << "Linktext"
                                                          << "<b>Service</b> 'rund um'"
                                                          << ""
                                                          << "";
        QTest::newRow("external without link") << 5 << "Extern"
                                               << ""
                                               << "Link"
                                               << "Geben Sie einen Link in Form: http://... bzw. https://... an!";
        QTest::newRow("cart has no external page") << 2 << "Extern"
                                                   << ""
                                                   << ""
                                                   << "";
        QTest::newRow("no position") << 0 << "posi"
                                     << "0"
                                     << "Position"
                                     << "Keine Position gesetzt!";
        // The Name value here is not a web address, so the check refuses it and names the field.
        QTest::newRow("contact script not a web address") << 1 << "Name"
                                                          << "formmail.pl"
                                                          << "Name"
                                                          << "";
        QTest::newRow("contact e-mail") << 1 << "Email"
                                        << "kontakt(at)example.com"
                                        << "Email"
                                        << "";
        QTest::newRow("imprint e-mail") << 3 << "Email"
                                        << "info@"
                                        << "Email"
                                        << "";
        // A plain personal name is accepted for this kennung, so Name is only checked as a web
        // address for some kinds.
        QTest::newRow("imprint name is no script") << 3 << "Name"
                                                   << "Erika Müller"
                                                   << ""
                                                   << "";
    }

    void linkChecks()
    {
        QFETCH(int, kennung);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, field);
        QFETCH(QString, message);
        LinkRecord l;
        // Starting from the stored row means only the one changed column can cause a refusal.
        QVERIFY(readLink(m_dm->database(), kennung, &l));
        if (column == QLatin1String("Linktext"))
            l.linktext = value;
        else if (column == QLatin1String("Extern"))
            l.extern_ = true, l.link = value;
        else if (column == QLatin1String("posi"))
            l.posi = value.toInt();
        else if (column == QLatin1String("Name"))
            l.name = value;
        else if (column == QLatin1String("Email"))
            l.email = value;
        const SetupProblem p = checkInfoLink(l, places());
        QCOMPARE(p.field, field);
        if (!message.isEmpty())
            QCOMPARE(p.message, message);
        else if (!field.isEmpty()) // the refusal names what was typed
            QVERIFY2(p.message.contains(value), qPrintable(p.message));
    }

    // applyHomeLinkToNode works as follows. The link text becomes the caption, and the node is
    // made visible. metatagId 3 gives meta mode "3", noHinweise gives no footer "Y", and
    // beschreibung becomes the description. The id cell is kept, while the work and popup cells
    // are cleared.
    void homeLinkIntoTreeNode()
    {
        LinkRecord home;
        QVERIFY(readLink(m_dm->database(), LinkHome, &home));
        home.linktext = QStringLiteral("Willkommen");
        home.noHinweise = true;
        home.metatagId = 3;
        TShopTreeNode node = nodeWith({{CellId, "1"}, {CellWork, "x"}, {CellPopup, "1\r300\r300"}});
        applyHomeLinkToNode(home, &node);
        QCOMPARE(node.caption, QStringLiteral("Willkommen"));
        QCOMPARE(node.cell(CellVisible), QStringLiteral("Y"));
        QCOMPARE(node.cell(CellId), QStringLiteral("1"));
        QCOMPARE(node.cell(CellMetaMode), QStringLiteral("3"));
        QCOMPARE(node.cell(CellNoFooter), QStringLiteral("Y"));
        QCOMPARE(node.cell(CellDescription), home.beschreibung);
        QCOMPARE(node.cell(CellWork), QString());
        QCOMPARE(node.cell(CellPopup), QString());
    }
};

QTEST_GUILESS_MAIN(TestLinkEditors)
#include "tst_linkeditors.moc"
