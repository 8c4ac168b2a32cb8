// Times the product search on a benchmark shop, exactly as "Suchen..." runs it (the data module's
// search query on the shop connection), and the explorer's product list painted once over all of the
// shop's products, the time the search should stay within:
//   ladora_benchsearch --shop DIR [--repeat N]
// Needs a display for the list, or QT_QPA_PLATFORM=offscreen.
#include "app/productlist.h"
#include "data/datamodule.h"
#include "data/productsearch.h"
#include "data/shoptree.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace ladora;

namespace {

// std::clock() measures the processor time of the process; dividing by CLOCKS_PER_SEC and
// multiplying by 1000 gives milliseconds.
double cpuMs()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

// Works on its own copy. For an even count it takes the upper of the two middle values: {3, 1, 4,
// 2} sorts to {1, 2, 3, 4} and index 2 gives 3. An empty list gives 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("shop"), QStringLiteral("Shop folder."), QStringLiteral("dir")});
    parser.addOption(
        {QStringLiteral("repeat"), QStringLiteral("Runs of each search."), QStringLiteral("n"), QStringLiteral("15")});
    parser.process(app);
    const QString shop = parser.value(QStringLiteral("shop"));
    // A missing or non-numeric value gives 0, which is raised to one run.
    const int repeat = qMax(1, parser.value(QStringLiteral("repeat")).toInt());
    if (shop.isEmpty()) {
        std::fprintf(stderr, "--shop is missing\n");
        return 2;
    }

    TDM dm;
    QString error;
    if (!dm.setDatabaseFolder(QDir(shop).filePath(QStringLiteral("db")), &error) || !dm.openConnection()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QTextStream out(stdout);

    // the list the search has to keep up with: every product, painted once
    TShopTree tree;
    if (!tree.load(QDir(shop).filePath(QStringLiteral("Tree.dat")), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!dm.openProductList(tree, tree.produkteIndex())) {
        std::fprintf(stderr, "the product list cannot be opened\n");
        return 1;
    }
    TProductListModel list;
    list.setListQuery(dm.ProductQuery);
    TProductGrid grid;
    grid.setModel(&list);
    grid.resize(800, 560);
    grid.show();
    // Lets the grid finish showing and laying out, so the first timed repaint measures painting
    // only.
    app.processEvents();
    std::vector<double> paints;
    std::vector<double> reloads;
    std::vector<double> reloadCpu;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer t;
        t.start();
        // repaint() paints synchronously, so the elapsed time covers the whole paint.
        grid.viewport()->repaint();
        paints.push_back(t.nsecsElapsed() / 1e6);
        // what selecting the node costs: the list read again, sorted by article number, painted
        const double cpu = cpuMs();
        t.restart();
        // The list is opened once with false and then again as in the call before the loop; the
        // time covers both calls, the sort and the paint.
        dm.openProductList(tree, tree.produkteIndex(), false);
        dm.openProductList(tree, tree.produkteIndex());
        list.sort(list.artikelNrColumn());
        grid.viewport()->repaint();
        reloads.push_back(t.nsecsElapsed() / 1e6);
        reloadCpu.push_back(cpuMs() - cpu);
    }
    out << "list of " << list.rowCount() << " products painted: " << QString::number(median(paints), 'f', 2)
        << " ms; read again, sorted and painted: " << QString::number(median(reloads), 'f', 2) << " ms ("
        << QString::number(median(reloadCpu), 'f', 2) << " ms processor), medians of " << repeat << "\n";

    struct Case
    {
        const char* name;
        ProductSearchRequest request;
    };
    // Builds a request for a text search in one field; option below builds one for a page option
    // instead, marked by optionPage.
    auto text = [](SearchField field, const char* words) {
        ProductSearchRequest r;
        r.field = field;
        r.text = QString::fromUtf8(words);
        return r;
    };
    auto option = [](SearchOption o) {
        ProductSearchRequest r;
        r.optionPage = true;
        r.option = o;
        return r;
    };
    const Case cases[] = {
        {"Produktbezeichnung \"GROSS\"", text(SearchField::Produktbezeichnung, "GROSS")},
        {"ArtikelNr. \"a009999\"", text(SearchField::ArtikelNr, "a009999")},
        {"BestellNr. \"B5000-\"", text(SearchField::BestellNr, "B5000-")},
        {"Langbeschreibung \"grün porzellan\"", text(SearchField::Langbeschreibung, "grün porzellan")},
        {"Alle Felder \"Größe\" (no match)", text(SearchField::AlleFelder, "Größe")},
        {"Alle Felder \"handbemalt\"", text(SearchField::AlleFelder, "handbemalt")},
        {"Produkte mit Abbildung", option(SearchOption::MitAbbildung)},
        {"unverknüpfte Produkte", option(SearchOption::Unverknuepft)},
    };
    for (const Case& c : cases) {
        std::vector<double> times;
        std::vector<double> cpu;
        int rows = 0;
        for (int i = 0; i < repeat; ++i) {
            QElapsedTimer t;
            const double cpuStart = cpuMs();
            t.start();
            // Each repetition times the whole path: closing the previous search, registering the
            // search functions on the connection, building the statement and opening the query.
            dm.openSuchQuery(false);
            registerSearchFunctions(dm.database());
            const SearchStatement s = searchStatement(c.request);
            if (!dm.openSuchQuery(true, s.sql, s.binds)) {
                std::fprintf(stderr, "%s: the search failed\n", c.name);
                return 1;
            }
            // Only the row count of the last repetition is kept for the report.
            rows = dm.SuchQuery->recordCount();
            times.push_back(t.nsecsElapsed() / 1e6);
            cpu.push_back(cpuMs() - cpuStart);
        }
        out << QString::fromUtf8(c.name) << ": " << rows << " rows, " << QString::number(median(times), 'f', 2)
            << " ms (" << QString::number(median(cpu), 'f', 2) << " ms processor)\n";
    }
    // Closes the last search query before the data module goes out of scope.
    dm.openSuchQuery(false);
    return 0;
}
