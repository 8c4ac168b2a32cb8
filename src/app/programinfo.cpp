/*
 * Turns the options "--help"/"-h" and "--version" into text for standard output before any window
 * exists. programInfoText scans the arguments, and printProgramInfo builds that list from argv and
 * writes the text. The first matching option in argument order wins, so "--version --help" prints
 * only the version line. When neither option is given the text is empty and the caller starts
 * normally.
 */
#include "app/programinfo.h"
#include "support/appstate.h"

#include <cstdio>

namespace ladora {

namespace {

// One line with the build's file version and the version text, ending in a newline so it can stand
// alone or head the help.
QString versionLine()
{
    return QStringLiteral("ladora %1 (%2)\n").arg(QLatin1String(LADORA_FILE_VERSION), QLatin1String(kVersionText));
}

QString usage()
{
    return QStringLiteral(
        "Aufruf: ladora [Optionen]\n"
        "\n"
        "Ladora erstellt Web-Shops: Produkte, Kategorien, Versand, Zahlung und Aussehen bearbeiten, den Shop\n"
        "erzeugen, im Browser ansehen und per FTP veröffentlichen.\n"
        "\n"
        "Optionen:\n"
        "  -nr=<Nummer>  den Shop mit dieser Nummer ohne Startdialog öffnen\n"
        "  -minimize     mit verkleinertem Fenster starten\n"
        "  -start        nur mit -nr=: den Shop ohne Rückfrage veröffentlichen, etwa aus einem\n"
        "                zeitgesteuerten Auftrag; Rückgabewert 0 bei Erfolg, sonst 1 und die Meldung\n"
        "                auf der Standardfehlerausgabe\n"
        "  -h, --help    diese Hilfe anzeigen\n"
        "  --version     die Version anzeigen\n"
        "\n"
        "Beispiel: ladora -nr=1 -start\n"
        "\n"
        "Die Shops liegen im Ordner des Programms, wenn er beschreibbar ist, sonst in\n"
        "~/.local/share/ladora (beim ersten Start aus den Vorlagen des Programms angelegt).\n"
        "Das Handbuch öffnet F1 im Programm.\n");
}

} // namespace

QString programInfoText(const QStringList& arguments)
{
    // Stops at the first option of either kind; every other argument, known or not, is ignored
    // here rather than rejected.
    for (const QString& arg : arguments) {
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            return versionLine() + QLatin1Char('\n') + usage();
        if (arg == QLatin1String("--version"))
            return versionLine();
    }
    return {};
}

bool printProgramInfo(int argc, char** argv)
{
    QStringList arguments;
    // Index 0 is the program name and is skipped; each argument is decoded with the local 8-bit
    // encoding.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString text = programInfoText(arguments);
    if (text.isEmpty())
        return false;
    // Written as UTF-8 bytes through stdio rather than Qt streams, so no Qt application object is
    // involved; the flush puts the text out before the caller returns and the process ends.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return true;
}

} // namespace ladora
