#pragma once
#include <QString>
#include <exception>
#include <functional>

namespace ladora {

// Texts of the error display that other parts (the FTP upload) produce and compare with.
inline constexpr const char* kResConnectionClosed = "Verbindung erfolgreich geschlossen";
inline constexpr const char* kResSocketError = "Socket Fehler # %1\r\n%2"; // number, text
inline constexpr const char* kResConnectionLost = "Verbindung wurde unterbrochen";
inline constexpr const char* kResDuplicateRecord = "Datensatz ist schon eingetragen!";

// A failure of the database engine in German words, its own text after them as the detail:
// "<German sentence>\r\rMeldung der Datenbank: <engine text>". A duplicate key becomes
// "Datensatz ist schon eingetragen!". nativeCode is SQLite's (extended) result code as text when
// known. Texts that are no engine text, and texts already put into German, come back unchanged.
QString databaseErrorText(const QString& engineText, const QString& nativeCode = QString());

// The socket error text as the FTP client reports it.
QString socketErrorText(int code, const QString& text);

// What the error display shows for a message: empty when nothing is to be shown. A clean close
// shows nothing, broken connections one German sentence, a duplicate key of the database a plain hint.
QString errorDisplayText(const QString& message);

// Shows the message as an error box after the replacements above; nothing for an empty result.
void showError(const QString& message);
void showError(const std::exception& error);

// Runs work at the window level: an exception it throws is shown by the error display instead of
// leaving the window. False when something was thrown.
bool runShowingErrors(const std::function<void()>& work);

} // namespace ladora
