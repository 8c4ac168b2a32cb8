/*
 * Turns error texts from sockets, SQLite via Qt's driver, and exceptions into German messages for
 * the user. errorDisplayText handles a closed connection, lost connections and index errors itself
 * and passes everything else to databaseErrorText. databaseErrorText picks a sentence by the
 * engine's words, then by the primary result code, then by the driver's wording, and appends the
 * original text as detail. showError displays nothing for an empty result. runShowingErrors turns
 * any exception from its work into such a message and returns false.
 */
#include "support/errors.h"
#include "support/messages.h"

namespace ladora {

QString socketErrorText(int code, const QString& text)
{
    return QString::fromLatin1(kResSocketError).arg(code).arg(text);
}

namespace {

// Two carriage returns set the engine's own text apart from the German sentence.
constexpr QLatin1StringView kDatabaseDetail("\r\rMeldung der Datenbank: ");

// SQLite's primary result codes and the words of its own messages for them.
struct EngineFailure
{
    int code;
    const char* engineWords;
    const char* german;
};
// The word search stops at the first matching entry, so order decides between entries. Code 1 is
// SQLite's generic error, so its entries are matched by words only.
constexpr EngineFailure kEngineFailures[] = {
    {5, "database is locked", "Die Shop-Datenbank wird gerade von einem anderen Programm benutzt."},
    {6, "database table is locked", "Die Shop-Datenbank wird gerade von einem anderen Programm benutzt."},
    {8, "readonly database", "Die Shop-Datenbank ist schreibgeschützt."},
    {13, "database or disk is full", "Der Datenträger ist voll."},
    {11, "disk image is malformed", "Die Shop-Datenbank ist beschädigt."},
    {26, "file is not a database", "Die Shop-Datenbank ist beschädigt."},
    {14, "unable to open database", "Die Shop-Datenbank kann nicht geöffnet werden."},
    {10, "disk I/O error", "Lese- oder Schreibfehler auf dem Datenträger."},
    {3, "access permission denied", "Sie haben kein Zugriffsrecht auf die Shop-Datenbank."},
    {19, "constraint failed", "Ein Wert passt nicht zu den Regeln der Shop-Datenbank."},
    {1, "no such table", "Der Shop-Datenbank fehlt eine Tabelle (ältere Version? Starten Sie ladoraupgrade)."},
    {1, "no such column", "Der Shop-Datenbank fehlt ein Feld (ältere Version? Starten Sie ladoraupgrade)."},
    {1, "has no column named", "Der Shop-Datenbank fehlt ein Feld (ältere Version? Starten Sie ladoraupgrade)."},
};

// What the SQLite driver of Qt puts around the engine's message.
constexpr const char* kDriverWords[] = {"Unable to fetch row",
                                        "Unable to execute statement",
                                        "Unable to begin transaction",
                                        "Unable to commit transaction",
                                        "Unable to rollback transaction",
                                        "Error opening database",
                                        "Error closing database",
                                        "Parameter count mismatch",
                                        "Driver not loaded",
                                        "No query",
                                        "Unable to execute multiple statements"};

} // namespace

QString databaseErrorText(const QString& engineText, const QString& nativeCode)
{
    bool hasCode = false;
    // A code that is not a number leaves hasCode false, and every code-based step below is
    // skipped.
    const int extended = nativeCode.toInt(&hasCode);
    // SQLITE_CONSTRAINT_PRIMARYKEY (1555) and SQLITE_CONSTRAINT_UNIQUE (2067)
    if ((hasCode && (extended == 1555 || extended == 2067)) ||
        engineText.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive))
        return QString::fromLatin1(kResDuplicateRecord);
    // The engine's texts are single lines; a text with line breaks was composed here already.
    if (engineText.contains(u'\r') || engineText.contains(u'\n'))
        return engineText;
    // The low byte of an extended code is the primary code: for example, 261 & 0xff is 5, the
    // locked entry.
    const int primary = hasCode ? (extended & 0xff) : -1;
    const char* german = nullptr;
    for (const EngineFailure& f : kEngineFailures) {
        if (engineText.contains(QLatin1String(f.engineWords), Qt::CaseInsensitive)) {
            german = f.german;
            break;
        }
    }
    // Runs only when no words matched. Code 1 is skipped because its three entries differ only by
    // words.
    for (const EngineFailure& f : kEngineFailures) {
        if (!german && f.code == primary && f.code != 1)
            german = f.german;
    }
    // Any other non-zero code still gets the generic sentence.
    if (!german && hasCode && extended != 0)
        german = "Fehler in der Shop-Datenbank.";
    // Unlike the engine's words, the driver's phrases are matched case-sensitively.
    for (const char* words : kDriverWords) {
        if (!german && engineText.contains(QLatin1String(words)))
            german = "Fehler in der Shop-Datenbank.";
    }
    // A text nothing recognises is returned unchanged.
    if (!german)
        return engineText;
    const QString detail = engineText.trimmed();
    // An empty or blank engine text gives the German sentence alone, without the detail separator.
    return detail.isEmpty() ? QString::fromUtf8(german) : QString::fromUtf8(german) + kDatabaseDetail + detail;
}

QString errorDisplayText(const QString& message)
{
    // Empty results make showError display nothing, for example for a connection closed on
    // purpose.
    if (message.isEmpty() || message == QLatin1String(kResConnectionClosed))
        return {};
    const QString lower = message.toLower();
    // Socket errors 0 and 10054, formatted by socketErrorText with an empty text, and the server's
    // termination notices all count as a lost connection.
    if (message.startsWith(socketErrorText(0, {})) || message.startsWith(socketErrorText(10054, {})) ||
        lower.startsWith(QLatin1String("termination connection")) ||
        lower.startsWith(QLatin1String("terminating connection")))
        return QString::fromLatin1(kResConnectionLost);
    if (message.startsWith(QLatin1String("Indexfehler")))
        return QString::fromLatin1(kResDuplicateRecord);
    return databaseErrorText(message);
}

void showError(const QString& message)
{
    const QString text = errorDisplayText(message);
    if (!text.isEmpty())
        ladora::message(text, MsgType::Error);
}

void showError(const std::exception& error)
{
    showError(QString::fromUtf8(error.what()));
}

bool runShowingErrors(const std::function<void()>& work)
{
    try {
        work();
        // Returns true only when the work finishes. A std::exception is shown with its what()
        // text, anything else with a fixed text, and both return false.
        return true;
    } catch (const std::exception& e) {
        showError(e);
    } catch (...) {
        showError(QStringLiteral("Unbekannter Fehler"));
    }
    return false;
}

} // namespace ladora
