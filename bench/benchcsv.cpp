// Writes a product catalogue as a supplier or a merchandise system exports it, for timing the import:
//   ladora_benchcsv --out FILE [--rows N]
// Windows-1252 with CR LF, ';' between values, a header line, decimal commas, quoted texts holding
// ';' and doubled quotes, article and order numbers, graduated prices and VAT rates of 19 and 7 %.
// The columns are those of the import's default field list, in its order.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include "support/win1252.h"

#include <cstdio>

using ladora::toWin1252;

// Exits with 2 when --rows is not a positive number or the output file cannot be opened, with 1
// when a write failed, and with 0 otherwise.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("File to write."), QStringLiteral("file")});
    parser.addOption(
        {QStringLiteral("rows"), QStringLiteral("Products."), QStringLiteral("n"), QStringLiteral("100000")});
    parser.process(app);
    // toInt() gives 0 for text that is not a number, so a value like "abc" fails the check below
    // just as "0" or "-5" does.
    const int rows = parser.value(QStringLiteral("rows")).toInt();
    QFile out(parser.value(QStringLiteral("out")));
    if (rows <= 0 || !out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "ladora_benchcsv: --out FILE [--rows N]\n");
        return 2;
    }
    const QStringList things = {QStringLiteral("Gartenschlauch"), QStringLiteral("Rasenmäher"),
                                QStringLiteral("Blumentopf"),     QStringLiteral("Gießkanne"),
                                QStringLiteral("Heckenschere"),   QStringLiteral("Schubkarre"),
                                QStringLiteral("Pflanzkübel"),    QStringLiteral("Gartenstuhl")};
    const QStringList makers = {QStringLiteral("Grünwerk GmbH"), QStringLiteral("Müller & Söhne"),
                                QStringLiteral("Beetbau KG"), QStringLiteral("Flora Österreich")};
    // A fixed seed makes the generator produce the same sequence on every run, so a given --rows
    // always yields the same rows to time against.
    QRandomGenerator random(4711);
    QByteArray buffer;
    // Seventeen column names; every row below appends exactly seventeen values in this order,
    // including empty ones for Anhang, Abbildung and Abbildung_Detail.
    buffer += toWin1252(QStringLiteral(
        "ArtikelNr;BestellNr;Produktbezeichnung;Untertitel;Kurzbeschreibung;Detailbeschreibung;Besonderheiten;"
        "Anhang;Hersteller;Abbildung;Abbildung_Detail;Mwst;Betrag;Betrag2;Anzahl2;Betrag3;Anzahl3\r\n"));
    // Splits cents into euros and a two-digit remainder with a decimal comma: 1234 gives "12,34",
    // 205 gives "2,05" because the remainder is padded with '0'.
    auto money = [](int cents) {
        return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
    };
    for (int i = 1; i <= rows; ++i) {
        const QString thing = things[int(random.bounded(things.size()))];
        // Prices range from 199 to 50198 cents, i.e. 1,99 to 501,98.
        const int cents = 199 + int(random.bounded(50000));
        const int size = 10 + int(random.bounded(90));
        QStringList v;
        // Texts that hold ';' or '"' are wrapped in quotes, with inner quotes doubled, so the
        // splitter must honour quoting. Makers and numbers hold neither and stay bare.
        // Besonderheiten is filled only on every third row and the VAT rate is 7 on every fourth
        // row. The graduated prices truncate by integer division, e.g. 1999 cents * 95 / 100 =
        // 1899.
        v << QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'))
          << QStringLiteral("B%1-%2").arg(i, 6, 10, QLatin1Char('0')).arg(random.bounded(10))
          << QStringLiteral("\"%1 \"\"Profi\"\" %2 cm\"").arg(thing).arg(size)
          << QStringLiteral("Größe %1; Farbe grün").arg(size).prepend(QLatin1Char('"')).append(QLatin1Char('"'))
          << QStringLiteral("\"Robuster %1 aus wetterfestem Material; %2 cm, \"\"langlebig\"\" und leicht.\"")
                 .arg(thing)
                 .arg(size)
          << QStringLiteral("\"Der %1 für Haus und Garten. Maße: %2 x %3 cm; Gewicht %4 kg. Lieferung ohne "
                            "Dekoration.\"")
                 .arg(thing)
                 .arg(size)
                 .arg(size / 2)
                 .arg(money(int(random.bounded(2000))))
          << (i % 3 ? QString() : QStringLiteral("\"frostfest; UV-beständig\"")) << QString()
          << makers[int(random.bounded(makers.size()))] << QString() << QString()
          << (i % 4 ? QStringLiteral("19") : QStringLiteral("7")) << money(cents) << money(cents * 95 / 100)
          << QStringLiteral("5") << money(cents * 90 / 100) << QStringLiteral("10");
        // Every character used here, such as ä, ö, ü, ß and Ö, exists in Windows-1252.
        buffer += toWin1252(v.join(QLatin1Char(';')));
        buffer += "\r\n";
        // Flushes once the buffer passes 1 MiB (1 << 20 bytes), so memory stays bounded however
        // many rows are asked for.
        if (buffer.size() > (1 << 20)) {
            out.write(buffer);
            buffer.clear();
        }
    }
    out.write(buffer);
    // Write errors are only checked here; QFile keeps the last error, so a failed write earlier
    // still turns into exit code 1.
    return out.error() == QFile::NoError ? 0 : 1;
}
