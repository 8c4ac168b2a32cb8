// Writes a synthetic installation with one shop for timing the generation run:
//   ladora_benchshop --out DIR [--products N] [--categories M] [--pictures K]
// DIR gets shopvorlagen/Bench (the benchmark design), global/ and shops/1 (eleven tables, Tree.dat).
#include "benchtemplates.h"

#include "data/schema.h"
#include "data/shopdb.h"
#include "data/shoptree.h"
#include "support/fileio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

using namespace ladora;

namespace {

// Binds values by position, 0 to size - 1, in list order, then executes. On failure the driver's
// message goes into *error, which must not be null, and false is returned.
bool run(QSqlQuery& q, const QVariantList& values, QString* error)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (q.exec())
        return true;
    *error = q.lastError().text();
    return false;
}

// Draws count words uniformly from the twenty below and joins them with spaces; a count of 0 gives
// an empty string. Each call advances rnd, so the text depends on the order of calls.
QString words(QRandomGenerator& rnd, int count)
{
    static const char* const kWords[] = {"Tasse",
                                         "Becher",
                                         "Kanne",
                                         "Teller",
                                         "Schale",
                                         "Glas",
                                         "rot",
                                         "blau",
                                         "grün",
                                         "groß",
                                         "klein",
                                         "Porzellan",
                                         "Steingut",
                                         "handbemalt",
                                         "modern",
                                         "klassisch",
                                         "spülmaschinenfest",
                                         "Geschenk",
                                         "Küche",
                                         "Garten"};
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::fromUtf8(kWords[rnd.bounded(int(std::size(kWords)))]);
    return out.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Target folder (must not exist)."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("products"), QStringLiteral("Number of products."), QStringLiteral("n"),
                      QStringLiteral("10000")});
    parser.addOption({QStringLiteral("categories"), QStringLiteral("Number of categories."), QStringLiteral("m"),
                      QStringLiteral("500")});
    parser.addOption({QStringLiteral("pictures"), QStringLiteral("Number of distinct product pictures (0: none)."),
                      QStringLiteral("k"), QStringLiteral("0")});
    parser.process(app);
    const QString out = parser.value(QStringLiteral("out"));
    // Zero or a negative number writes no products; the loop below simply does not run.
    const int products = parser.value(QStringLiteral("products")).toInt();
    // At least one category, so p % categories below never divides by zero.
    const int categories = qMax(1, parser.value(QStringLiteral("categories")).toInt());
    const int pictures = parser.value(QStringLiteral("pictures")).toInt();
    // A folder that already exists is refused, so no run ever writes over an earlier one.
    if (out.isEmpty() || QFileInfo::exists(out)) {
        std::fprintf(stderr, "--out must name a folder that does not exist yet\n");
        return 2;
    }

    const QString design = out + QStringLiteral("/shopvorlagen/Bench");
    const QString shop = out + QStringLiteral("/shops/1");
    for (const char* d : {"global/pool", "global/vorlagen", "global/listen", "global/images", "shops/1/images"})
        QDir().mkpath(out + QLatin1Char('/') + QLatin1String(d));
    QDir().mkpath(design);
    // LADORA_SOURCE is a path fixed at build time, so these copies need that source tree to be
    // present when the tool runs.
    if (!QFile::copy(QStringLiteral(LADORA_SOURCE "/install/shopvorlagen/!Standard/design.dat"),
                     design + QStringLiteral("/design.dat"))) {
        std::fprintf(stderr, "cannot copy the standard design.dat\n");
        return 1;
    }
    writeTextFile(design + QStringLiteral("/defaults.dat"),
                  QStringLiteral("Eingangsseite=\r\nStartseite=index.html\r\n"));
    writeBenchDesign(design);
    // The quick-search script and the search-engine sitemap as a real installation has them.
    QDir().mkpath(design + QStringLiteral("/js"));
    if (!QFile::copy(QStringLiteral(LADORA_SOURCE "/install/shopvorlagen/!Standard/js/js_searchdata.js"),
                     design + QStringLiteral("/js/js_searchdata.js")) ||
        !QFile::copy(QStringLiteral(LADORA_SOURCE "/install/global/vorlagen/sitemap_ext.html"),
                     out + QStringLiteral("/global/vorlagen/sitemap_ext.html"))) {
        std::fprintf(stderr, "cannot copy the search script or the sitemap template\n");
        return 1;
    }
    writeTextFile(shop + QStringLiteral("/fields.dat"),
                  QStringLiteral("ADRESS_NAME_MUST=1\r\nADRESS_NAME_CHECKTEXT=Bitte mindestens %d Zeichen\r\n"
                                 "ADRESS_NAME_MINLENGTH=2\r\nADRESS_EMAIL_MUST=1\r\nADRESS_EMAIL_CHECKTYP=2\r\n"
                                 "ADRESS_EMAIL_CHECKTEXT=Bitte eine gültige EMail-Adresse eingeben\r\n"));

    // Each picture is a plain 160 x 120 colour; the hue steps by 37 degrees modulo 360, so i = 10
    // gives 370 % 360 = 10. Zero or negative writes none.
    for (int i = 0; i < pictures; ++i) {
        QImage img(160, 120, QImage::Format_RGB32);
        img.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
        img.save(shop + QStringLiteral("/images/bild%1.png").arg(i));
    }

    QString error;
    // The tables are created on disk first; the ShopDb below only opens them.
    if (!createShopTables(shop + QStringLiteral("/db"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    ShopDb db(QStringLiteral("bench"));
    if (!db.open(shop + QStringLiteral("/db"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // The tree: categories below "Kategorien", up to three levels deep.
    TShopTree tree = TShopTree::fixedNodes(QStringLiteral("Benchshop"), QStringLiteral("Startseite"), 1);
    QVector<int> categoryIds;
    QVector<int> indexOf; // tree index per category
    // A fixed seed repeats the same tree and texts for the same arguments.
    QRandomGenerator rnd(42);
    // The first min(categories, 20) categories go straight under "Kategorien". Each later one
    // picks a random earlier category and nests under it only if that node's level is below 4;
    // otherwise it also goes under "Kategorien".
    const int topLevel = qMin(categories, 20);
    for (int c = 0; c < categories; ++c) {
        // Ids start at 100; the indexer row written later holds 100 + categories, the first id
        // left unused.
        const int id = 100 + c;
        int parent = tree.kategorienIndex();
        if (c >= topLevel) {
            const int p = rnd.bounded(c);
            if (tree.node(indexOf.at(p)).level < 4)
                parent = indexOf.at(p);
        }
        TShopTreeNode n = TShopTree::newCategory(QStringLiteral("Kategorie %1 %2").arg(c).arg(words(rnd, 1)), id);
        // Every fifth category gets a heading. Those with c % 13 == 1 list by article number
        // ("2"), those with c % 13 == 2 by name ("1").
        if (c % 5 == 0)
            n.cells[CellHeading] = QStringLiteral("Alles über %1").arg(words(rnd, 2));
        // Some categories list their products sorted.
        if (c % 13 == 1)
            n.cells[CellSortArtikelNr] = QStringLiteral("2");
        else if (c % 13 == 2)
            n.cells[CellSortName] = QStringLiteral("1");
        // appendChild returns the index of the new node, so every stored index at or past it must
        // shift; otherwise later parents would point at the wrong nodes.
        const int at = tree.appendChild(parent, n);
        // Indices after the insertion point moved by one.
        for (int& i : indexOf)
            if (i >= at)
                ++i;
        indexOf << at;
        categoryIds << id;
    }
    if (!tree.save(shop + QStringLiteral("/Tree.dat"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // All inserts form one transaction; the lambda returns false at the first failure, with the
    // message in err.
    const bool ok = db.inTransaction(
        [&](QString* err) {
            QSqlQuery q(db.database());
            // Prepares and runs one statement with optional positional values; the same query
            // object is reused for each fixed row.
            const auto exec = [&](const QString& sql, const QVariantList& values = {}) {
                return q.prepare(sql) && run(q, values, err);
            };
            if (!exec(QStringLiteral(
                          "insert into shop (design, Browsertitel, Waehrung, Metatags, Vorkasse_Sichtbar, "
                          "Rechnung_Sichtbar, "
                          "Nachnahme_Sichtbar, Nachnahmegebühr, Nachnahmegebühr_Ust_Id, Umsatzsteuer_Sichtbar, "
                          "Bestellung_Action, Email_Bestellung, shop_url) values ('Bench', 'Benchshop', 'EUR', ?, 1, "
                          "1, 1, 4.5, "
                          "1, 1, 'http://www.example.com/cgi-bin/order.pl', 'order@example.com', "
                          "'http://www.example.com')"),
                      {QStringLiteral("<meta name=\"description\" content=\"Ein Shop zum Messen\">\r\n"
                                      "<meta name=\"keywords\" content=\"Tassen, Becher\">")}) ||
                !exec(QStringLiteral("insert into indexer values (?)"), {100 + categories}) ||
                !exec(QStringLiteral("insert into ust (id, Bezeichnung, Wert) values (0, 'ohne', 0), (1, 'voll', 19), "
                                     "(2, 'ermäßigt', 7)")) ||
                !exec(QStringLiteral("insert into versand (Versandart, Versandkosten, Umsatzsteuer_Id, Inland, "
                                     "Versand_Entfall, Versand_Entfall_Ab) values ('Paket', 4.9, 1, 1, 1, 100), "
                                     "('Express', 12.5, 1, 1, 0, 0), ('Welt', 25, 1, 0, 0, 0)")) ||
                !exec(QStringLiteral("insert into kreditkarte values ('Visa', 1), ('Mastercard', 1)")))
                return false;
            // Six links with their ids, texts, visibility and position values, inserted one
            // statement each.
            const char* const links[] = {"(0, 'Service', 1, 1)",   "(1, 'Kontakt', 0, 1)",    "(2, 'Warenkorb', 1, 4)",
                                         "(3, 'Impressum', 1, 4)", "(4, 'Startseite', 1, 2)", "(5, 'Sitemap', 1, 4)"};
            for (const char* l : links)
                if (!exec(QStringLiteral("insert into link (kennung, Linktext, Sichtbar, posi) values ") +
                          QLatin1String(l)))
                    return false;

            // Four statements are prepared once and rebound for every product, price, property and
            // category link.
            QSqlQuery product(db.database());
            QSqlQuery price(db.database());
            QSqlQuery property(db.database());
            QSqlQuery assign(db.database());
            product.prepare(QStringLiteral(
                "insert into produkt (id, ArtikelNr, Produktbezeichnung, Untertitel, Hersteller, Kurzbeschreibung, "
                "RahmenKurz, Detailbeschreibung, RahmenDetail, Besonderheiten, Anhang, Abbildung, Abbildung_Detail, "
                "Ausrichtung, Ausrichtung_Detail, Sichtbar, Sichtbar_Detail, Umsatzsteuer_Id) values "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'left', 'right', ?, ?, ?)"));
            price.prepare(
                QStringLiteral("insert into preis (id, produkt_id, BestellNr, Betrag, Betrag2, Anzahl2, Betrag3, "
                               "Anzahl3) values (?, ?, ?, ?, ?, ?, ?, ?)"));
            property.prepare(QStringLiteral(
                "insert into eigenschaft (produkt_id, preis_id, Bezeichnung, Optionen) values (?, ?, ?, ?)"));
            assign.prepare(QStringLiteral("insert into zuordnung values (?, ?)"));
            // priceId counts across all products, so price ids run from 1 to the total number of
            // variants.
            int priceId = 0;
            for (int p = 1; p <= products; ++p) {
                // Pictures repeat in a cycle: with 3 pictures, product 4 gets bild1.png for both
                // the list and the detail picture.
                const QString picture = pictures > 0 ? QStringLiteral("bild%1.png").arg(p % pictures) : QString();
                // Every fourth product has RahmenKurz 0, every 50th is hidden and every 7th has no
                // detail page. Umsatzsteuer_Id is 1 + p % 2, so odd products get 2 (7 %) and even
                // ones 1 (19 %).
                if (!run(product,
                         {p, QStringLiteral("A%1").arg(p, 6, 10, QLatin1Char('0')),
                          QStringLiteral("Produkt %1 %2").arg(p).arg(words(rnd, 2)), words(rnd, 4),
                          QStringLiteral("Hersteller"), words(rnd, 30), p % 4 != 0 ? 1 : 0, words(rnd, 80), 1,
                          QStringLiteral("%1\r\n%2\r\n\r\n%3").arg(words(rnd, 3), words(rnd, 3), words(rnd, 3)),
                          QStringLiteral("Lieferzeit 2-3 Tage"), picture, picture,
                          // a few products hidden, some without a detail page
                          p % 50 != 0 ? 1 : 0, p % 7 != 0 ? 1 : 0, 1 + p % 2},
                         err))
                    return false;
                // Each product gets one to three price variants.
                const int variants = 1 + rnd.bounded(3);
                for (int v = 0; v < variants; ++v) {
                    ++priceId;
                    // The amount ranges from 1.00 to 200.99, with 95 % of it from 10 pieces and 90
                    // % from 50.
                    const double amount = 1 + rnd.bounded(20000) / 100.0;
                    if (!run(price,
                             {priceId, p, QStringLiteral("B%1-%2").arg(p).arg(v), amount, amount * 0.95, 10,
                              amount * 0.9, 50},
                             err))
                        return false;
                    // Only the first variant of each product gets the "Farbe" property and its
                    // options.
                    if (v == 0 &&
                        !run(property, {p, priceId, QStringLiteral("Farbe"), QStringLiteral("rot\r\nblau|2\r\ngrün")},
                             err))
                        return false;
                }
                // Each product links to category p % categories, and every fifth one to a second
                // at (p * 7 + 3) % categories. With 500 categories, p = 5 links to indexes 5 and
                // 38.
                if (!run(assign, {categoryIds.at(p % categories), p}, err))
                    return false;
                if (p % 5 == 0 && !run(assign, {categoryIds.at((p * 7 + 3) % categories), p}, err))
                    return false;
                // The first ten products are also linked under id 1.
                if (p <= 10 && !run(assign, {1, p}, err))
                    return false;
            }
            return true;
        },
        &error);
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The transaction has ended by now, so closing releases the connection before the summary is
    // printed.
    db.close();
    QTextStream(stdout) << "Shop written: " << shop << " (" << products << " products, " << categories
                        << " categories)\n";
    return 0;
}
